#include "core/KeyBindings.hpp"

#include <charconv>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/KeyCodes.hpp"

namespace {

using namespace keycode;

struct ActionRow {
    const char* name;
    KeyChord chord;
};

constexpr KeyChord none() { return {}; }
constexpr KeyChord key(int k) { return {k, false, false, false}; }
constexpr KeyChord ctrl(int k) { return {k, true, false, false}; }
constexpr KeyChord shift(int k) { return {k, false, true, false}; }
constexpr KeyChord ctrlShift(int k) { return {k, true, true, false}; }

// Index = action id - 1.
const ActionRow kActions[kKeyActionCount] = {
    {"File: New", ctrl(letter('N'))},
    {"File: Open Project", ctrl(letter('P'))},
    {"File: Open File", ctrl(letter('O'))},
    {"File: Save", ctrl(letter('S'))},
    {"File: Save As", ctrlShift(letter('S'))},
    {"File: Close Project", none()},
    {"File: Export", ctrlShift(letter('E'))},
    {"File: Settings", ctrl(Comma)},
    {"View: Fit to Screen", key(Home)},
    {"View: Zoom 100%", ctrl(digit(0))},
    {"View: Zoom to Selection", ctrlShift(letter('F'))},
    {"View/Transform: Rotate", key(Space)},
    {"View/Transform: Flip Horizontal", shift(letter('H'))},
    {"View/Transform: Flip Vertical", none()},
    {"View: Toggle Grid", shift(letter('G'))},
    {"View: Toggle Unit (mm/mil)", shift(letter('U'))},
    {"View: Toggle Crosshair", shift(letter('C'))},
    {"Edit: Cut", ctrl(letter('X'))},
    {"Edit: Copy", ctrl(letter('C'))},
    {"Edit: Paste", ctrl(letter('V'))},
    {"Edit: Delete", key(Delete)},
    {"Edit: Undo", ctrl(letter('Z'))},
    {"Edit: Redo", ctrl(letter('Y'))},
    {"Edit: Properties", ctrl(letter('E'))},
    {"Edit: Select All", ctrl(letter('A'))},
    {"Edit: Mirror", key(letter('F'))},
    {"Edit: Move", none()},
    {"Edit: Drag (with Wires)", key(letter('D'))},
    {"Edit: Align Horizontal", shift(letter('Y'))},
    {"Edit: Align Vertical", shift(letter('X'))},
    {"Schematic: Place Component", key(letter('A'))},
    {"Schematic: Place Wire", key(letter('W'))},
    {"Schematic: Place Net Label", key(letter('N'))},
    {"Schematic: Place Power Port", key(letter('P'))},
    {"Schematic: Place GND", key(letter('G'))},
    {"Schematic: Place Text", key(letter('T'))},
    {"Schematic: Place Line", shift(letter('L'))},
    {"Schematic: Place Rectangle", key(letter('R'))},
    {"Schematic: Place Circle", key(letter('E'))},
    {"Schematic: Place Arc", key(letter('A'))},
    {"Schematic: Place Polygon", key(letter('O'))},
    {"Schematic: Place Junction", key(letter('J'))},
    {"Schematic: Place Net Harness", key(letter('H'))},
    {"Schematic: Load Recent Component", ctrl(letter('L'))},
    {"Schematic: Toggle Wire Mode", none()},
    {"Schematic: End Wire", key(Escape)},
    {"Schematic: Delete Last Wire Segment", key(Backspace)},
    {"Schematic: Create Bus", key(letter('B'))},
    {"Schematic: Expand Bus", ctrlShift(letter('B'))},
    {"PCB: Place Track", key(letter('X'))},
    {"PCB: Place Via", key(letter('V'))},
    {"PCB: Place Footprint", key(letter('O'))},
    {"PCB: Place Copper Pour", none()},
    {"PCB: Place Keepout", none()},
    {"PCB: Interactive Route", none()},
    {"PCB: Auto Route", ctrlShift(letter('W'))},
    {"PCB: Switch Layer", key(Tab)},
    {"PCB: Toggle DRC", none()},
    {"PCB: Update from Schematic", key(function(8))},
    {"PCB: Decrease Trace Width", key(LeftBracket)},
    {"PCB: Increase Trace Width", key(RightBracket)},
    {"Lib Symbol: Add Pin", key(letter('P'))},
    {"Lib Symbol: Draw Rectangle", key(letter('R'))},
    {"Lib Symbol: Draw Circle", key(letter('C'))},
    {"Lib Symbol: Draw Arc", key(letter('A'))},
    {"Lib Symbol: Draw Polygon", shift(letter('P'))},
    {"Lib Symbol: Edit Properties", key(letter('E'))},
    {"Lib Footprint: Add Pad", key(letter('P'))},
    {"Lib Footprint: Draw Silkscreen", key(letter('S'))},
    {"Lib Footprint: Draw Courtyard", key(letter('C'))},
    {"Lib Footprint: Add Hole", key(letter('H'))},
    {"Lib Footprint: Edit Properties", key(letter('E'))},
    {"AI: Toggle Copilot Panel", ctrl(Space)},
    {"AI: Toggle Component Generator", ctrl(letter('I'))},
    {"AI: Auto Route PCB", none()},
    {"AI: Analyze Simulation", none()},
    {"Simulation: Run", key(function(5))},
    {"Simulation: Stop", shift(function(5))},
    {"Simulation: Add Probe", key(letter('V'))},
    {"Simulation: Setup Profile", none()},
    {"3D View: Toggle 3D Viewer", key(digit(3))},
    {"3D View: Export STEP/VRML", none()},
    {"3D View: Reset Camera", key(Home)},
    {"PCB: Measure", key(letter('M'))},
    {"PCB: Next Copper Layer", key(Equal)},
    {"PCB: Previous Copper Layer", key(Minus)},
    {"PCB: Top Layer (F.Cu)", key(PageUp)},
    {"PCB: Bottom Layer (B.Cu)", key(PageDown)},
    {"PCB: Via to Layer...", shift(letter('V'))},
    {"PCB: Place Mounting Hole", key(letter('H'))},
    {"PCB: Draw Polygon", ctrlShift(letter('P'))},
    {"PCB: Corner Order (while routing)", key(Slash)},
    {"Schematic: Place No-Connect Flag", key(letter('Q'))},
    {"PCB: Tune Length (while routing)", key(digit(7))},
};

bool validAction(KeyAction a) { return a >= 1 && a <= kKeyActionCount; }

KeyChord lookup(const std::map<KeyAction, KeyChord>& m, KeyAction a) {
    const auto it = m.find(a);
    return it == m.end() ? KeyChord{} : it->second;
}

// Equality for storage: an unbound chord is "None" whatever its flags say.
bool sameForStorage(const KeyChord& a, const KeyChord& b) {
    if (a.key == 0 && b.key == 0) return true;
    return a == b;
}

std::string keyLabel(int key) {
    switch (key) {
    case PageUp: return "PgUp";
    case PageDown: return "PgDn";
    case Apostrophe: return "'";
    case Comma: return ",";
    case Minus: return "-";
    case Period: return ".";
    case Slash: return "/";
    case Semicolon: return ";";
    case Equal: return "=";
    case LeftBracket: return "[";
    case Backslash: return "\\";
    case RightBracket: return "]";
    case GraveAccent: return "`";
    case KeypadSubtract: return "Num -";
    case KeypadAdd: return "Num +";
    default: return keyName(key);
    }
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

KeyBindings& KeyBindings::instance() {
    static KeyBindings bindings;
    return bindings;
}

void KeyBindings::resetToDefaults() {
    current_.clear();
    for (KeyAction a = 1; a <= kKeyActionCount; ++a) current_[a] = kActions[a - 1].chord;
    defaults_ = current_;
}

KeyChord KeyBindings::binding(KeyAction action) const { return lookup(current_, action); }
KeyChord KeyBindings::defaultBinding(KeyAction action) const { return lookup(defaults_, action); }
void KeyBindings::setBinding(KeyAction action, const KeyChord& chord) { current_[action] = chord; }

int KeyBindings::restoreMissingDefaults() {
    int count = 0;
    for (const auto& [action, chord] : defaults_) {
        if (chord.key == 0) continue;
        const auto it = current_.find(action);
        if (it == current_.end() || it->second.key == 0) {
            current_[action] = chord;
            ++count;
        }
    }
    return count;
}

bool KeyBindings::isPressed(KeyAction action, bool repeat, const KeyInput& in) const {
    const auto it = current_.find(action);
    if (it == current_.end() || it->second.key == 0) return false;
    const KeyChord& chord = it->second;
    const bool ctrl = in.ctrl() || (in.macBehaviour() && in.super());
    const bool shift = in.shift();
    const bool alt = in.alt();
    if (action == keyaction::EditRedo && ctrl && shift && !alt && in.pressed(letter('Z'), repeat)) return true;
    if (ctrl != chord.ctrl || shift != chord.shift || alt != chord.alt) return false;
    if (in.pressed(chord.key, repeat)) return true;
    if (action == keyaction::EditDelete && chord.key == Delete) return in.pressed(Backspace, repeat);
    return false;
}

std::vector<KeyAction> KeyBindings::findConflicts(KeyAction action) const {
    std::vector<KeyAction> out;
    const KeyChord chord = binding(action);
    if (chord.key == 0) return out;
    const KeyContext contexts = actionContexts(action);
    for (KeyAction other = 1; other <= kKeyActionCount; ++other) {
        if (other == action) continue;
        if ((actionContexts(other) & contexts) == 0) continue;
        if (binding(other) == chord) out.push_back(other);
    }
    return out;
}

void KeyBindings::startRecording(KeyAction action) {
    recording_ = action;
    recorded_ = KeyChord{};
}

void KeyBindings::stopRecording() {
    recording_ = 0;
    recorded_ = KeyChord{};
}

int KeyBindings::pollRecording(const KeyInput& in) {
    if (recording_ == 0) return RecordingIdle;
    if (in.pressed(Enter, false) || in.pressed(KeypadEnter, false)) {
        current_[recording_] = recorded_;
        stopRecording();
        return RecordingConfirmed;
    }
    if (in.pressed(Escape, false)) {
        stopRecording();
        return RecordingCancelled;
    }
    if (in.pressed(Delete, false) || in.pressed(Backspace, false)) {
        recorded_ = KeyChord{};
        return RecordingGoesOn;
    }
    for (int k = Tab; k <= MouseWheelY; ++k) {
        if (k == Delete || k == Backspace || k == Enter || k == Escape || k == KeypadEnter) continue;
        if (k >= LeftCtrl && k <= RightSuper) continue;
        if (in.pressed(k, false)) {
            recorded_ = KeyChord{k, in.ctrl(), in.shift(), in.alt()};
            break;
        }
    }
    return RecordingGoesOn;
}

std::string actionName(KeyAction action) { return validAction(action) ? kActions[action - 1].name : "Unknown"; }

KeyContext actionContexts(KeyAction a) {
    if (a >= 1 && a <= 8) return 63;
    if (a >= 9 && a <= 30) return 31;
    if ((a >= 31 && a <= 35) || (a >= 41 && a <= 49) || a == 93) return 1;
    if ((a >= 36 && a <= 40) || (a >= 73 && a <= 76)) return 3;
    if ((a >= 50 && a <= 61) || (a >= 84 && a <= 92) || a == 94) return 2;
    if (a >= 62 && a <= 67) return 4;
    if (a >= 68 && a <= 72) return 8;
    if (a >= 77 && a <= 80) return 16;
    if (a >= 81 && a <= 83) return 32;
    return 63;
}

std::string chordText(const KeyChord& chord) {
    if (chord.key == 0) return "None";
    std::string out;
    if (chord.ctrl) out += "Ctrl+";
    if (chord.shift) out += "Shift+";
    if (chord.alt) out += "Alt+";
    return out + keyLabel(chord.key);
}

KeyChord builtInDefaultChord(KeyAction action) { return validAction(action) ? kActions[action - 1].chord : KeyChord{}; }

bool keyMappingMatches(const KeyBindings& bindings, KeyAction action, const std::string& search) {
    if (search.empty()) return true;
    const std::string s = lowerAscii(search);
    return lowerAscii(actionName(action)).find(s) != std::string::npos ||
           lowerAscii(chordText(bindings.binding(action))).find(s) != std::string::npos;
}

nlohmann::json keymapDifferences(const KeyBindings& bindings) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [action, chord] : bindings.currentMap()) {
        if (sameForStorage(chord, bindings.defaultBinding(action))) continue;
        out[std::to_string(action)] = {{"key", chord.key}, {"ctrl", chord.ctrl}, {"shift", chord.shift}, {"alt", chord.alt}};
    }
    // A default the current map lacks counts as unbound now.
    for (const auto& [action, chord] : bindings.defaultMap()) {
        if (chord.key != 0 && bindings.currentMap().count(action) == 0)
            out[std::to_string(action)] = {{"key", 0}, {"ctrl", false}, {"shift", false}, {"alt", false}};
    }
    return out;
}

void writeKeymap(const KeyBindings& bindings, nlohmann::json& top) {
    if (!top.is_object()) top = nlohmann::json::object();
    top["keymap"] = keymapDifferences(bindings);
    top["keymapVersion"] = 1;
}

namespace {

bool parseActionId(const std::string& name, int& id) {
    if (name.empty()) return false;
    const char* first = name.data();
    const char* last = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(first, last, id);
    return ec == std::errc() && ptr == last;
}

bool readFlag(const nlohmann::json& obj, const char* name, bool& out) {
    const auto it = obj.find(name);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

} // namespace

KeymapReadResult readKeymap(KeyBindings& bindings, const nlohmann::json& top) {
    KeymapReadResult result;
    if (!top.is_object()) return result;
    const auto keymap = top.find("keymap");
    if (keymap == top.end() || !keymap->is_object()) return result;
    result.present = true;
    for (const auto& [name, value] : keymap->items()) {
        int id = 0;
        KeyChord chord;
        bool ok = parseActionId(name, id) && value.is_object();
        if (ok) {
            const auto k = value.find("key");
            if (k != value.end()) {
                if (!k->is_number_integer() || k->get<long long>() < std::numeric_limits<int>::min() ||
                    k->get<long long>() > std::numeric_limits<int>::max())
                    ok = false;
                else
                    chord.key = static_cast<int>(k->get<long long>());
            }
        }
        ok = ok && readFlag(value, "ctrl", chord.ctrl) && readFlag(value, "shift", chord.shift) &&
             readFlag(value, "alt", chord.alt);
        if (!ok) {
            ++result.skipped;
            continue;
        }
        bindings.setBinding(id, chord);
        ++result.applied;
    }
    const auto version = top.find("keymapVersion");
    const bool current = version != top.end() && version->is_number() && version->get<double>() >= 1.0;
    if (!current) {
        result.restored = bindings.restoreMissingDefaults();
        if (result.restored > 0)
            std::cout << "[Config] Restored " << result.restored
                      << " default key binding(s) added since this config was written." << std::endl;
    }
    return result;
}
