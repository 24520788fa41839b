#pragma once
// Keyboard shortcuts: 94 fixed, named actions, each with at most one key
// chord, and the process-wide table of current and default chords. Key
// numbers are Dear ImGui 1.9x ImGuiKey values (see KeyCodes.hpp), which is
// also what user_config.json stores.
//
// The model here is window-free: key presses come through a KeyInput. The
// two members that read the live interface state (isPressed without an
// input, pollRecording without an input) are defined by the interface
// library (app/ui/KeyMappingsView.cpp).
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

using KeyAction = int;  // 1..94; 0 no action
using KeyContext = int; // bits: 1 schematic, 2 board, 4 symbol editor, 8 footprint editor, 16 simulation, 32 3-D view

struct KeyChord {
    int key = 0;  // ImGuiKey value; 0 unbound
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool operator==(const KeyChord&) const = default;
};

// What the key bindings read of the keyboard in one frame.
class KeyInput {
public:
    virtual ~KeyInput() = default;
    // The key (ImGuiKey value) went down this frame (or repeated, with `repeat`).
    virtual bool pressed(int key, bool repeat) const = 0;
    virtual bool ctrl() const = 0;
    virtual bool shift() const = 0;
    virtual bool alt() const = 0;
    virtual bool super() const { return false; }
    // Command (Super) stands for Ctrl, as on macOS.
    virtual bool macBehaviour() const { return false; }
};

// Recording results of pollRecording.
enum RecordingPoll { RecordingIdle = 0, RecordingGoesOn = 1, RecordingConfirmed = 2, RecordingCancelled = 3 };

inline constexpr int kKeyActionCount = 94;
namespace keyaction {
inline constexpr KeyAction FileSave = 4, FileSettings = 8, EditDelete = 21, EditRedo = 23,
                           SchematicPlaceComponent = 31, SchematicPlaceArc = 40, Toggle3DViewer = 81;
}

class KeyBindings {
public:
    static KeyBindings& instance();
    KeyBindings() = default;

    // Every action back to its default chord; the default map becomes a copy.
    void resetToDefaults();
    KeyChord binding(KeyAction action) const;
    KeyChord defaultBinding(KeyAction action) const;
    void setBinding(KeyAction action, const KeyChord& chord);
    // Puts the default back for every action with a bound default whose
    // current chord is missing or unbound; returns how many were set.
    int restoreMissingDefaults();

    // Whether the action's chord was pressed this frame.
    bool isPressed(KeyAction action, bool repeat, const KeyInput& input) const;
    // The same against the interface's live keyboard (interface library).
    bool isPressed(KeyAction action, bool repeat = false) const;

    // Other actions sharing the chord in an overlapping context, ascending.
    std::vector<KeyAction> findConflicts(KeyAction action) const;

    void startRecording(KeyAction action);
    void stopRecording();
    bool isRecording(KeyAction action) const { return recording_ != 0 && recording_ == action; }
    KeyAction recordingAction() const { return recording_; }
    KeyChord recordedChord() const { return recorded_; }
    // One frame of recording (see RecordingPoll). On RecordingConfirmed the
    // binding has changed and the caller saves the configuration.
    int pollRecording(const KeyInput& input);
    // The same against the live keyboard; saves the user configuration on
    // confirmation (interface library).
    int pollRecording();

    const std::map<KeyAction, KeyChord>& currentMap() const { return current_; }
    const std::map<KeyAction, KeyChord>& defaultMap() const { return defaults_; }

private:
    std::map<KeyAction, KeyChord> current_;
    std::map<KeyAction, KeyChord> defaults_;
    KeyAction recording_ = 0;
    KeyChord recorded_;
};

// Display text of an action ("Unknown" outside 1..94).
std::string actionName(KeyAction action);
KeyContext actionContexts(KeyAction action);
// "Ctrl+Shift+S", "PgUp", "Num -", "None" for an unbound chord.
std::string chordText(const KeyChord& chord);
// The built-in default chord of an action (unbound outside 1..94).
KeyChord builtInDefaultChord(KeyAction action);
// Case-insensitive match of the key-mappings search on the action's name or
// the text of its current chord.
bool keyMappingMatches(const KeyBindings& bindings, KeyAction action, const std::string& search);

// user_config.json members. writeKeymap sets "keymap" (one member per action
// whose chord differs from its default, named by the id in decimal) and
// "keymapVersion" 1 on `top`.
nlohmann::json keymapDifferences(const KeyBindings& bindings);
void writeKeymap(const KeyBindings& bindings, nlohmann::json& top);

struct KeymapReadResult {
    bool present = false;  // the top level held a "keymap" object
    int applied = 0;       // members applied through setBinding
    int skipped = 0;       // members whose name or value could not be read
    int restored = 0;      // defaults put back for a configuration older than version 1
};
// Applies the "keymap" of a configuration's top level. For a configuration
// without "keymapVersion" (or below 1) the defaults of actions it did not
// know are restored, and a count above 0 is reported on standard output
// ("[Config] Restored N default key binding(s) ..."). The caller saves the
// configuration afterwards.
KeymapReadResult readKeymap(KeyBindings& bindings, const nlohmann::json& top);
