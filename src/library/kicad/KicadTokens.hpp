#pragma once
// The lexical layer of the KiCad footprint reader: the text split into one
// flat token list walked with a cursor, backslash escapes of quoted texts,
// millimetre numbers read as mils, and KiCad layer names (and pad layer
// wildcards) mapped to the board's layer ids (BoardLayerId).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace KicadData {

// "(" and ")" are tokens of their own; every other token is an atom: a bare
// word, or a quoted string kept with its quotes and its backslash escapes as
// written. A quote inside a bare word starts quoting, so `a"b c"` is one
// token; an unterminated quote runs to the end of the text. Never fails.
std::vector<std::string> tokenize(std::string_view text);

// A position in a token list, shared by every reader of one text; each
// reader leaves it behind what it consumed. At the end `next` and `peek`
// give an empty token (neither "(" nor ")"), so readers that read up to
// a ")" also stop at `atEnd`.
class TokenCursor {
public:
    explicit TokenCursor(const std::vector<std::string>& tokens) : tokens_(tokens) {}

    // The token at the position, advancing past it; empty (and no move) at the end.
    std::string next();
    std::string peek() const;
    bool atEnd() const { return pos_ >= tokens_.size(); }
    // Consumes tokens up to and including the ")" that closes the group the
    // cursor is in (or up to the end of the list).
    void skipGroup();

    size_t position() const { return pos_; }

private:
    const std::vector<std::string>& tokens_;
    size_t pos_ = 0;
};

// \" -> ", \\ -> \, \n, \r, \t -> line feed, carriage return, tab. Before
// any other character the backslash is kept, as is a trailing backslash.
std::string unescapeBackslashes(std::string_view text);

// True when the token begins with a digit, '+', '-' or '.'.
bool looksNumeric(std::string_view token);

// The leading decimal number of the token (millimetres) in mils; trailing
// text is ignored. No number, or a value beyond float range, gives 0.
float parseMm(std::string_view token);

// Angles, ratios, scales: the leading decimal number of the token, unitless.
// Throws std::invalid_argument("invalid stof argument") when the token does
// not begin with a number and std::out_of_range("stof argument out of range")
// when the value is beyond float range; the reader lets that end the parse.
float parseStrictFloat(std::string_view token);

// The leading decimal integer of the token. Throws std::invalid_argument
// ("invalid stoi argument") or std::out_of_range ("stoi argument out of
// range"); callers catch it themselves.
int parseStrictInt(std::string_view token);

// A KiCad layer name (quotes removed when the token has them at both ends)
// as a board layer id. Case-sensitive; inner copper In1.Cu..In30.Cu gives
// 1..30; anything unknown (adhesive, Margin, inner layers past 30) gives
// Dwgs.User (43). Id 32 is never produced.
int layerIdFromName(std::string_view name);

// A pad's layer entry as ids: "*.Cu" gives every copper layer (0, 1..30, 31),
// "*.Mask", "*.Paste", "*.SilkS", "*.Fab", "*.CrtYd" the front then the back
// layer, "F&B.Cu" F.Cu and B.Cu, "*In.Cu" the inner copper layers 1..30,
// "*.Adhes" nothing, and any other name its single layerIdFromName id.
std::vector<int> expandPadLayers(std::string_view name);

} // namespace KicadData
