#pragma once
// The reader of KiCad symbol libraries (.kicad_sym, KiCad 6 and later; the
// symbol definitions embedded in a .kicad_sch read the same way). It works on
// the text with a few scanning operations rather than a tree: sub-expressions
// found by their head word, the text after a word, the first quoted value,
// numbers read from the start of a text. What these find in an unusual file is
// what the reader delivers, so they are declared here and tested on their own.
//
// Every quoted text (names, numbers, property keys and values, texts) ends at
// the first quote not escaped by a backslash and is read with its escapes
// undone (\" \\ \n \r), the inverse of what the library writer does.
//
// Everything lands in the symbol frame of SymbolData: millimetres, Y down
// (the file's Y negated), pin orientations clockwise ((360 - a) mod 360),
// library text angles divided by 10. Derived symbols only record their
// parent's name in `extends`; completing them is the library store's job.
#include "library/KicadSymbolData.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KicadData {

// Reads the file at the UTF-8 path and appends one record per symbol, in file
// order (the list is not cleared). False only when the file cannot be opened
// ("Error: Could not open KiCad library file: <path>" on standard error, the
// list unchanged); nothing in the content makes it fail.
bool loadSymbolLibraryFile(const std::string& path, std::vector<SymbolData>& symbols);

// The same reading on text already in memory. Never fails or throws on any
// input; a symbol without a quoted name is skipped.
void readSymbolLibraryText(std::string_view text, std::vector<SymbolData>& symbols);

// A stacked pin number "[1-4,7]" as its pin numbers (1, 2, 3, 4, 7): items
// split at commas and trimmed, ranges a-b of up to 6 digits each with
// b >= a and fewer than 1000 numbers expanded, other items kept as written.
// Anything that is not a bracketed list (or gives no item) is the single
// number as written. Never empty, and never longer than
// kMaxStackedPinNumbers (the numbers past it are left out).
inline constexpr size_t kMaxStackedPinNumbers = 10000;
std::vector<std::string> expandStackedPinNumbers(std::string_view number);

// How many bytes the copies one read makes may take (the extra pins of
// stacked pin numbers here, the alias records of a legacy library): 16 per
// byte of text plus 1 MiB. Real libraries stay far below it; a hostile file
// cannot turn a few bytes into gigabytes. Copies past it are not made.
size_t symbolCopyBudget(size_t textBytes);

// ---- Scanning operations (plain byte comparisons, case-sensitive) ----

// The outermost sub-expressions "(key ...)" of text, in order, each from its
// "(" to its ")" inclusive. The key is a word (no parentheses, quotes or
// backslashes) and must be followed by whitespace, a parenthesis or the end
// of the text ("pin" does not match "pin_names"); parentheses inside double
// quotes do not count, and a backslash passes over the next character
// anywhere. A sub-expression that never closes is not returned. The views
// point into text.
std::vector<std::string_view> findSubExpressions(std::string_view text, std::string_view key);

// The text after the first occurrence of word (a plain substring) and the
// whitespace after it, without the text's last character (the ")" of a
// one-level expression). Empty when the word is absent.
std::string_view textAfterWord(std::string_view text, std::string_view word);

// Up to maxCount floats read from the start of text, each after optional
// whitespace; reading stops at the first place where no number stands
// ("1.27 2.54) (end" gives 1.27 and 2.54). Values beyond float range stop
// reading too.
std::vector<float> readLeadingNumbers(std::string_view text, size_t maxCount);

// The first "(color R G B A)" of text packed as RGBA (red in the low byte);
// 0 when there is none, fewer than three numbers, or all four are 0. A
// missing alpha counts as 1; alpha 0 or less gives an opaque colour.
uint32_t readColor(std::string_view text);
// Fill code of the first "(fill (type ...))": 1 outline, 2 background,
// 3 color (2 when its colour reads as 0), 0 otherwise.
int32_t readFillType(std::string_view expression);
uint32_t readFillColor(std::string_view expression);
// The first "(width" inside the first "(stroke"; 0 when absent or not above 0.
float readStrokeWidth(std::string_view expression);
uint32_t readStrokeColor(std::string_view expression);
// The hide flag of a pin_names or pin_numbers expression: a "(hide" child
// without the letters "no" in its value, or (older files) a bare word hide.
bool readHideFlag(std::string_view expression);
// The hide flag of a pin: a direct child "(hide ...)" not saying no, or a
// bare word hide among the pin's direct items.
bool readPinHidden(std::string_view pin);
// The first number of the first "(size" of text when above 0, else fallback.
float readTextSize(std::string_view text, float fallback);
// The value of the first (property "<key>" "<value>") of text whose value is
// not empty; empty when there is none. The key is matched as written; the
// value ends at the first quote not escaped by a backslash and comes back
// with its escapes undone.
std::string findPropertyValue(std::string_view text, std::string_view key);

} // namespace KicadData
