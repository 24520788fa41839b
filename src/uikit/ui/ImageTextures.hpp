#pragma once
// Pictures as OpenGL textures: from image files, from Base64 text, and in a
// lightness-inverted variant for pictures drawn for a dark background. The
// caller owns every texture it receives and deletes it with deleteTexture.
// User-interface thread (the OpenGL context must be current).
#include <string>

#include "core/ImagePixels.hpp"

// An RGBA texture with linear filters and no mipmaps; stays bound.
unsigned int uploadRgbaTexture(const unsigned char* pixels, int width, int height);
// 0 (width and height untouched) when the picture cannot be decoded.
unsigned int loadImageTexture(const std::string& pathUtf8, int& width, int& height,
                              PictureStatistics* statistics = nullptr);
unsigned int loadInvertedImageTexture(const std::string& pathUtf8, int& width, int& height);
// 0 when the text decodes to no bytes or to no picture.
unsigned int textureFromBase64Image(const std::string& base64, int* width = nullptr, int* height = nullptr);
void deleteTexture(unsigned int texture);
