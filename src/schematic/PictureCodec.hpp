#pragma once
// Pictures placed on sheets are kept as the bytes of an image file. These
// helpers tell the format from the first bytes, complete a bare
// device-independent bitmap (a BMP without its 14-byte file header, as it
// comes from the clipboard) into a BMP file, and convert pictures to PNG for
// the formats that take nothing else. Pure functions; safe on any thread.
#include <string>
#include <vector>

// ".png", ".jpg", ".bmp", ".gif", or empty when the format is not recognised.
std::string pictureExtension(const std::vector<unsigned char>& bytes);

// A complete BMP file when the input is a bare bitmap (no "BM", a known
// bitmap header size, and a pixel offset that lies inside the file);
// otherwise an unchanged copy.
std::vector<unsigned char> wrapDibAsBmp(const std::vector<unsigned char>& bytes);

// PNG file bytes: a PNG comes back unchanged; any other picture (bare
// bitmaps included) is decoded and re-encoded. Empty when the picture cannot
// be converted.
std::vector<unsigned char> convertPictureToPng(const std::vector<unsigned char>& bytes);
