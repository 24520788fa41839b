#include "uikit/ui/ImageTextures.hpp"

#include <GL/glew.h>

#include "core/Digest.hpp"

unsigned int uploadRgbaTexture(const unsigned char* pixels, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

unsigned int loadImageTexture(const std::string& pathUtf8, int& width, int& height, PictureStatistics* statistics) {
    int w = 0, h = 0;
    DecodedPixels px = decodeImageFile(pathUtf8, w, h);
    if (!px) return 0;
    if (statistics) *statistics = pictureStatistics(px.get(), w, h);
    const unsigned int texture = uploadRgbaTexture(px.get(), w, h);
    width = w;
    height = h;
    return texture;
}

unsigned int loadInvertedImageTexture(const std::string& pathUtf8, int& width, int& height) {
    int w = 0, h = 0;
    DecodedPixels px = decodeImageFile(pathUtf8, w, h);
    if (!px) return 0;
    invertLightness(px.get(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const unsigned int texture = uploadRgbaTexture(px.get(), w, h);
    width = w;
    height = h;
    return texture;
}

unsigned int textureFromBase64Image(const std::string& base64, int* width, int* height) {
    const std::string bytes = base64Decode(base64);
    if (bytes.empty()) return 0;
    int w = 0, h = 0;
    DecodedPixels px = decodeImageBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h);
    if (!px) return 0;
    const unsigned int texture = uploadRgbaTexture(px.get(), w, h);
    if (width) *width = w;
    if (height) *height = h;
    return texture;
}

void deleteTexture(unsigned int texture) {
    if (texture == 0) return;
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}
