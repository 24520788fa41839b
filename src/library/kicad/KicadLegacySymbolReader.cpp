#include "library/kicad/KicadLegacySymbolReader.hpp"

#include "library/kicad/KicadSymbolReader.hpp"
#include "library/kicad/KicadTokens.hpp"
#include "platform/AtomicFile.hpp"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>

namespace KicadData {

namespace {

constexpr float kMmPerLegacyUnit = 0.0254f;  // legacy files count in mils

float coord(const std::string& word) { return parseStrictFloat(word) * kMmPerLegacyUnit; }

bool filledWord(const std::vector<std::string>& t) { return t.back() == "F" || t.back() == "f"; }

std::string symbolName(const std::string& word) {
    std::string name = unquote(word);
    if (!name.empty() && name.front() == '~') name.erase(0, 1);
    return name;
}

void readPolyline(const std::vector<std::string>& t, SymbolData& s) {
    PolylineData p;
    const int count = parseStrictInt(t[1]);
    for (int k = 0; k < count; ++k) {
        const size_t i = 5 + 2 * static_cast<size_t>(k);
        if (i + 1 >= t.size()) break;
        p.points.push_back({coord(t[i]), -coord(t[i + 1])});
    }
    p.filled = filledWord(t);
    s.polylines.push_back(std::move(p));
}

void readRectangle(const std::vector<std::string>& t, SymbolData& s) {
    RectData r;
    r.x1 = coord(t[1]);
    r.y1 = -coord(t[2]);
    r.x2 = coord(t[3]);
    r.y2 = -coord(t[4]);
    r.filled = filledWord(t);
    s.rectangles.push_back(r);
}

void readCircle(const std::vector<std::string>& t, SymbolData& s) {
    CircleData c;
    c.centerX = coord(t[1]);
    c.centerY = -coord(t[2]);
    c.radius = coord(t[3]);
    c.filled = filledWord(t);
    s.circles.push_back(c);
}

// The middle point lies on the circle at the plain mean of the two angles
// (tenths of a degree), without wrapping at 360.
void readArc(const std::vector<std::string>& t, SymbolData& s) {
    const float cx = parseStrictFloat(t[1]);
    const float cy = parseStrictFloat(t[2]);
    const float r = parseStrictFloat(t[3]);
    const float a1 = parseStrictFloat(t[4]);
    const float a2 = parseStrictFloat(t[5]);
    ArcData a;
    a.startX = coord(t[10]);
    a.startY = -coord(t[11]);
    a.endX = coord(t[12]);
    a.endY = -coord(t[13]);
    const double m = ((a1 / 10.0 + a2 / 10.0) * 0.5) * std::numbers::pi / 180.0;
    a.midX = static_cast<float>(cx * kMmPerLegacyUnit + std::cos(m) * r * kMmPerLegacyUnit);
    a.midY = static_cast<float>(-(cy * kMmPerLegacyUnit + std::sin(m) * r * kMmPerLegacyUnit));
    s.arcs.push_back(a);
}

void readPin(const std::vector<std::string>& t, SymbolData& s) {
    PinData pin;
    pin.electricalType = "unspecified";
    pin.graphicStyle = "line";
    pin.name = unquote(t[1]);
    if (pin.name == "~") pin.name.clear();
    pin.number = unquote(t[2]);
    pin.x = coord(t[3]);
    pin.y = -coord(t[4]);
    pin.length = coord(t[5]);
    const std::string& dir = t[6];
    pin.orientation = dir == "U" ? 270.f : dir == "L" ? 180.f : dir == "D" ? 90.f : 0.f;
    if (t.size() >= 10) {
        try {
            pin.unit = parseStrictInt(t[9]);
        } catch (const std::exception&) {
            pin.unit = 0;
        }
    }
    s.pins.push_back(std::move(pin));
}

// About what a copy of the record takes in memory.
size_t recordBytes(const SymbolData& s) {
    size_t n = sizeof(SymbolData) + s.name.size() + s.referencePrefix.size() + s.footprint.size() + s.footprintName.size();
    for (const PinData& p : s.pins) n += sizeof(PinData) + p.name.size() + p.number.size();
    for (const PolylineData& p : s.polylines) n += sizeof(PolylineData) + p.points.size() * sizeof(Point2f);
    n += s.rectangles.size() * sizeof(RectData) + s.circles.size() * sizeof(CircleData) + s.arcs.size() * sizeof(ArcData);
    return n;
}

void readDrawingLine(const std::vector<std::string>& t, SymbolData& s) {
    const std::string& kind = t[0];
    const size_t n = t.size();
    if (kind == "P" && n >= 5) readPolyline(t, s);
    else if (kind == "S" && n >= 5) readRectangle(t, s);
    else if (kind == "C" && n >= 4) readCircle(t, s);
    else if (kind == "A" && n >= 14) readArc(t, s);
    else if (kind == "X" && n >= 9) readPin(t, s);
}

} // namespace

std::vector<std::string> splitLegacyLine(std::string_view line, char separator) {
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            word += c;
        } else if (c == separator && !inQuotes) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string unquote(std::string_view word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return std::string(word.substr(1, word.size() - 2));
    return std::string(word);
}

void readLegacySymbolLibraryText(std::string_view text, std::vector<SymbolData>& symbols) {
    SymbolData current;
    std::vector<std::string> aliases;
    size_t budget = symbolCopyBudget(text.size());
    bool inSymbol = false;
    bool inDrawing = false;

    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> t = splitLegacyLine(line, ' ');
        if (t.empty()) continue;
        const size_t n = t.size();

        if (t[0] == "DEF") {
            current = SymbolData();
            aliases.clear();
            if (n >= 2) current.name = symbolName(t[1]);
            inSymbol = true;
            inDrawing = false;
            if (n >= 10) current.isPower = t[9] == "P";
            else if (n >= 3) current.isPower = t[2].starts_with("#PWR") || t[2].starts_with("#FLG");
        } else if (t[0] == "ENDDEF") {
            if (inSymbol) {
                symbols.push_back(current);
                const size_t bytes = recordBytes(current);
                for (const std::string& alias : aliases) {
                    // Each alias is a whole copy; a hostile file cannot make a
                    // few bytes of names into gigabytes of copies.
                    if (bytes + alias.size() > budget) break;
                    budget -= bytes + alias.size();
                    symbols.push_back(current);
                    symbols.back().name = alias;
                }
            }
            inSymbol = false;
        } else if (inSymbol && !inDrawing) {
            const std::string& t0 = t[0];
            if (t0.size() >= 2 && t0[0] == 'F' && t0[1] >= '0' && t0[1] <= '9') {
                const int k = parseStrictInt(std::string_view(t0).substr(1));
                if (n >= 2) {
                    const std::string v = unquote(t[1]);
                    if (k == 0) {
                        current.referencePrefix = v;
                    } else if (k == 1) {
                        if (current.name.empty()) current.name = v;
                    } else if (k == 2) {
                        current.footprint = v;
                        current.footprintName = v;
                    }
                }
            } else if (t0 == "DRAW") {
                inDrawing = true;
            } else if (t0 == "ALIAS") {
                for (size_t i = 1; i < n; ++i) aliases.push_back(symbolName(t[i]));
            }
        } else if (inDrawing) {
            if (t[0] == "ENDDRAW") inDrawing = false;
            else readDrawingLine(t, current);
        }
    }
}

bool loadLegacySymbolLibrary(const std::string& path, std::vector<SymbolData>& symbols) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    const platform::FileReadResult read = platform::readFileText(file);
    if (!read.ok) return false;
    readLegacySymbolLibraryText(read.text, symbols);
    return true;
}

} // namespace KicadData
