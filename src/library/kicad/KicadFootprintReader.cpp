#include "library/kicad/KicadFootprintReader.hpp"

#include "core/Notifications.hpp"
#include "library/kicad/KicadGraphics.hpp"
#include "library/kicad/KicadPads.hpp"
#include "platform/AtomicFile.hpp"

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace KicadData {

namespace {

std::string unquote(std::string token) {
    if (token.size() > 1 && token.front() == '"') return token.substr(1, token.size() - 2);
    return token;
}

// A quoted text without its quotes and escapes (KiCad writes \" and \\ in
// every quoted text); a bare word as written.
std::string quotedText(const std::string& token) {
    if (token.size() > 1 && token.front() == '"') return unescapeBackslashes(unquote(token));
    return token;
}

// Skips what is left of the current group, including its ")".
void finishGroup(TokenCursor& cursor) {
    while (!cursor.atEnd()) {
        std::string t = cursor.next();
        if (t == ")") return;
        if (t == "(") cursor.skipGroup();
    }
}

bool isGraphicKeyword(std::string_view key) {
    static constexpr std::string_view kKeys[] = {"fp_line", "gr_line", "fp_circle", "gr_circle", "fp_arc",
                                                 "gr_arc",  "fp_poly", "gr_poly",   "fp_curve",  "gr_curve",
                                                 "fp_rect", "gr_rect", "fp_text",   "gr_text"};
    for (std::string_view k : kKeys)
        if (k == key) return true;
    return false;
}

bool readXyz(TokenCursor& cursor, std::array<float, 3>& out, bool mm, float factor) {
    if (cursor.peek() != "(") return false;
    cursor.next();
    if (cursor.peek() != "xyz") {
        cursor.skipGroup();
        return false;
    }
    cursor.next();
    for (float& v : out) v = mm ? parseMm(cursor.next()) : parseStrictFloat(cursor.next()) * factor;
    finishGroup(cursor);
    return true;
}

void readEffects(TokenCursor& cursor, TextJustify& justify, GraphicData& text, bool& hidden) {
    while (!cursor.atEnd()) {
        std::string t = cursor.next();
        if (t == ")") return;
        if (t == "hide") {
            hidden = true;
            continue;
        }
        if (t != "(") continue;
        std::string key = cursor.next();
        if (key == "font") {
            while (!cursor.atEnd()) {
                std::string f = cursor.next();
                if (f == ")") break;
                if (f != "(") continue;
                std::string fk = cursor.next();
                if (fk == "size") {
                    text.h = parseMm(cursor.next());
                    text.w = parseMm(cursor.next());
                } else if (fk == "thickness") {
                    text.thickness = parseMm(cursor.next());
                }
                finishGroup(cursor);
            }
        } else if (key == "hide") {
            std::string x = cursor.peek();
            hidden = hidden || x != "no";
            if (x != ")") cursor.skipGroup();
            else cursor.next();
        } else if (key == "justify") {
            parseJustify(cursor, justify);
        } else {
            cursor.skipGroup();
        }
    }
}

void readProperty(TokenCursor& cursor, FootprintData& fp, float referenceAngle) {
    std::string name = unquote(cursor.next());
    if (name != "Reference" && name != "Value") {
        finishGroup(cursor);
        return;
    }
    GraphicData text;
    text.type = GraphicData::Text;
    text.role = name == "Reference" ? GraphicData::Reference : GraphicData::Value;
    text.text = unescapeBackslashes(unquote(cursor.next()));
    TextJustify justify;
    bool hidden = false;
    while (!cursor.atEnd()) {
        std::string t = cursor.next();
        if (t == ")") break;
        if (t == "hide") {
            hidden = true;
            continue;
        }
        if (t != "(") continue;
        std::string key = cursor.next();
        if (key == "at") {
            text.pos.x = parseMm(cursor.next());
            text.pos.y = parseMm(cursor.next());
            text.start = text.pos;
            if (cursor.peek() != ")" && looksNumeric(cursor.peek())) text.angle = -parseStrictFloat(cursor.next());
            if (cursor.peek() == "unlocked") {
                cursor.next();
                justify.upright = false;
            }
            finishGroup(cursor);
        } else if (key == "unlocked") {
            std::string x = cursor.peek();
            justify.upright = x == "no";
            if (x != ")") cursor.skipGroup();
            else cursor.next();
        } else if (key == "layer") {
            text.layer = layerIdFromName(unquote(cursor.next()));
            finishGroup(cursor);
        } else if (key == "hide") {
            std::string x = cursor.peek();
            hidden = x != "no";
            if (x != ")") cursor.skipGroup();
            else cursor.next();
        } else if (key == "effects") {
            readEffects(cursor, justify, text, hidden);
        } else {
            cursor.skipGroup();
        }
    }
    text.hide = hidden;
    placeText(text, justify, referenceAngle);
    (text.role == GraphicData::Reference ? fp.referenceText : fp.valueText) = std::move(text);
}

void readNetTies(TokenCursor& cursor, FootprintData& fp) {
    while (!cursor.atEnd()) {
        std::string t = cursor.next();
        if (t == ")") return;
        if (t == "(") {
            cursor.skipGroup();
            continue;
        }
        std::string body = unquote(t);
        std::vector<std::string> pads;
        size_t from = 0;
        while (from <= body.size()) {
            size_t comma = body.find(',', from);
            if (comma == std::string::npos) comma = body.size();
            std::string piece = body.substr(from, comma - from);
            size_t a = piece.find_first_not_of(' ');
            if (a != std::string::npos) pads.push_back(piece.substr(a, piece.find_last_not_of(' ') - a + 1));
            from = comma + 1;
        }
        if (pads.size() >= 2) fp.netTieGroups.push_back(std::move(pads));
    }
}

void readFootprint(TokenCursor& cursor, std::vector<FootprintData>& out, float referenceAngle) {
    FootprintData fp;
    float rotation = 0;
    std::optional<float> clearance;
    std::optional<int32_t> zoneConnect;
    if (!cursor.atEnd() && cursor.peek() != ")") fp.name = quotedText(cursor.next());
    while (!cursor.atEnd()) {
        std::string t = cursor.next();
        if (t == ")") break;
        if (t != "(") continue;
        std::string key = cursor.next();
        if (key == "at") {
            cursor.next();
            cursor.next();
            if (cursor.peek() != ")" && looksNumeric(cursor.peek())) rotation = -parseStrictFloat(cursor.next());
            finishGroup(cursor);
        } else if (key == "layer") {
            std::string layer = unquote(cursor.next());
            fp.onBottom = layer == "B.Cu" || layer == "B.Fab";
            finishGroup(cursor);
        } else if (key == "pad") {
            PadData pad;
            parsePad(cursor, pad, rotation);
            fp.pads.push_back(std::move(pad));
        } else if (isGraphicKeyword(key)) {
            GraphicData item;
            parseGraphic(cursor, item, key, rotation, referenceAngle);
            if (item.role == GraphicData::Reference) fp.referenceText = std::move(item);
            else if (item.role == GraphicData::Value) fp.valueText = std::move(item);
            else fp.graphics.push_back(std::move(item));
        } else if (key == "property") {
            readProperty(cursor, fp, referenceAngle);
        } else if (key == "model") {
            FootprintModel model;
            parseModel(cursor, model);
            fp.models.push_back(std::move(model));
        } else if (key == "attr") {
            while (!cursor.atEnd()) {
                std::string a = cursor.next();
                if (a == ")") break;
                if (a == "(") cursor.skipGroup();
                else fp.attributeWords.push_back(a);
            }
        } else if (key == "tags") {
            // KiCad's keywords: words separated by blanks, in one text.
            while (!cursor.atEnd()) {
                std::string t = cursor.next();
                if (t == ")") break;
                if (t == "(") {
                    cursor.skipGroup();
                    continue;
                }
                const std::string words = quotedText(t);
                for (size_t at = words.find_first_not_of(" \t\r\n"); at != std::string::npos;) {
                    const size_t end = words.find_first_of(" \t\r\n", at);
                    fp.tags.push_back(words.substr(at, end == std::string::npos ? std::string::npos : end - at));
                    at = end == std::string::npos ? end : words.find_first_not_of(" \t\r\n", end);
                }
            }
        } else if (key == "net_tie_pad_groups") {
            readNetTies(cursor, fp);
        } else if (key == "clearance") {
            float c = parseMm(cursor.next());
            if (c > 0) clearance = c;
            finishGroup(cursor);
        } else if (key == "zone_connect") {
            try {
                int z = parseStrictInt(cursor.next());
                if (z >= 0 && z <= 3) zoneConnect = z;
            } catch (const std::exception&) {
            }
            finishGroup(cursor);
        } else if (key == "descr") {
            fp.description = quotedText(cursor.next());
            finishGroup(cursor);
        } else {
            cursor.skipGroup();
        }
    }
    for (PadData& pad : fp.pads) {
        if (clearance && !pad.clearance) pad.clearance = clearance;
        if (zoneConnect && !pad.zoneConnect) pad.zoneConnect = zoneConnect;
    }
    if (!fp.referenceText) {
        for (auto it = fp.graphics.begin(); it != fp.graphics.end(); ++it) {
            if (it->type == GraphicData::Text &&
                (it->text == "${REFERENCE}" || it->text == "REF**" || it->text == "%R")) {
                GraphicData ref = std::move(*it);
                fp.graphics.erase(it);
                ref.role = GraphicData::Reference;
                fp.referenceText = std::move(ref);
                break;
            }
        }
    }
    out.push_back(std::move(fp));
}

} // namespace

void parseModel(TokenCursor& cursor, FootprintModel& model) {
    model.path = quotedText(cursor.next());
    while (!cursor.atEnd()) {
        std::string t = cursor.next();
        if (t == ")") return;
        if (t == "hide") {
            model.show = false;
            continue;
        }
        if (t != "(") continue;
        std::string key = cursor.next();
        if (key == "hide") {
            std::string x = cursor.peek();
            model.show = x == "no";
            if (x != ")") cursor.skipGroup();
            else cursor.next();
        } else if (key == "offset") {
            readXyz(cursor, model.offset, true, 1.0f);
            finishGroup(cursor);
        } else if (key == "at") {
            readXyz(cursor, model.offset, false, 1000.0f);
            finishGroup(cursor);
        } else if (key == "scale") {
            readXyz(cursor, model.scale, false, 1.0f);
            finishGroup(cursor);
        } else if (key == "rotate") {
            readXyz(cursor, model.rotation, false, 1.0f);
            finishGroup(cursor);
        } else {
            cursor.skipGroup();
        }
    }
}

bool parseFootprints(std::string_view text, std::vector<FootprintData>& out, float referenceAngle) {
    std::vector<std::string> tokens = tokenize(text);
    TokenCursor cursor(tokens);
    while (!cursor.atEnd()) {
        if (cursor.next() != "(") continue;
        std::string key = cursor.next();
        if (key == "footprint" || key == "module") readFootprint(cursor, out, referenceAngle);
        else cursor.skipGroup();
    }
    return !out.empty();
}

bool loadFootprintFile(const std::string& path, std::vector<FootprintData>& out) {
    std::filesystem::path file(std::u8string(path.begin(), path.end()));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || ec) {
        Notifications::instance().push("[Error] File does not exist or is not a regular file: " + path, 3);
        return false;
    }
    platform::FileReadResult read = platform::readFileText(file);
    if (!read.ok) return false;
    try {
        return parseFootprints(read.text, out, 0.0f);
    } catch (const std::exception& e) {
        Notifications::instance().push(std::string("[Error] Exception while parsing footprint library: ") + e.what(), 3);
        return false;
    }
}

} // namespace KicadData
