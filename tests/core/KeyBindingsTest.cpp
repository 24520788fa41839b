// Key bindings: the default table, chord texts, conflicts, matching presses,
// the recording state machine and the keymap stored in user_config.json.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/KeyBindings.hpp"
#include "core/KeyCodes.hpp"

namespace {

using namespace keycode;

// A keyboard for one frame: the keys pressed and the modifiers held.
class FakeKeys : public KeyInput {
public:
    std::set<int> down;
    bool c = false, s = false, a = false, sup = false, mac = false;
    bool pressed(int key, bool) const override { return down.count(key) > 0; }
    bool ctrl() const override { return c; }
    bool shift() const override { return s; }
    bool alt() const override { return a; }
    bool super() const override { return sup; }
    bool macBehaviour() const override { return mac; }
};

KeyBindings defaults() {
    KeyBindings b;
    b.resetToDefaults();
    return b;
}

} // namespace

TEST(KeyBindings, DefaultTableAndStoredKeyNumbers) {
    const KeyBindings b = defaults();
    EXPECT_EQ(b.currentMap().size(), 94u);
    struct Case {
        KeyAction action;
        const char* name;
        const char* chord;
        int key;
    };
    const Case cases[] = {
        {1, "File: New", "Ctrl+N", 559},
        {5, "File: Save As", "Ctrl+Shift+S", 564},
        {6, "File: Close Project", "None", 0},
        {8, "File: Settings", "Ctrl+,", 597},
        {9, "View: Fit to Screen", "Home", 519},
        {12, "View/Transform: Rotate", "Space", 524},
        {21, "Edit: Delete", "Delete", 522},
        {47, "Schematic: Delete Last Wire Segment", "Backspace", 523},
        {46, "Schematic: End Wire", "Escape", 526},
        {57, "PCB: Switch Layer", "Tab", 512},
        {59, "PCB: Update from Schematic", "F8", 579},
        {60, "PCB: Decrease Trace Width", "[", 603},
        {61, "PCB: Increase Trace Width", "]", 605},
        {73, "AI: Toggle Copilot Panel", "Ctrl+Space", 524},
        {78, "Simulation: Stop", "Shift+F5", 576},
        {81, "3D View: Toggle 3D Viewer", "3", 539},
        {85, "PCB: Next Copper Layer", "=", 602},
        {86, "PCB: Previous Copper Layer", "-", 598},
        {87, "PCB: Top Layer (F.Cu)", "PgUp", 517},
        {88, "PCB: Bottom Layer (B.Cu)", "PgDn", 518},
        {92, "PCB: Corner Order (while routing)", "/", 600},
        {94, "PCB: Tune Length (while routing)", "7", 543},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(actionName(c.action), c.name);
        EXPECT_EQ(chordText(b.binding(c.action)), c.chord);
        EXPECT_EQ(b.binding(c.action).key, c.key);
    }
    for (const auto& [id, chord] : b.currentMap()) EXPECT_FALSE(chord.alt) << id;
    EXPECT_EQ(actionName(0), "Unknown");
    EXPECT_EQ(actionName(95), "Unknown");
    EXPECT_EQ(actionContexts(95), 63);
    EXPECT_EQ(b.binding(200), KeyChord{});
}

TEST(KeyBindings, ChordTextNamesKeys) {
    EXPECT_EQ(chordText({0, true, true, true}), "None");
    EXPECT_EQ(chordText({letter('A'), true, true, true}), "Ctrl+Shift+Alt+A");
    EXPECT_EQ(chordText({KeypadSubtract}), "Num -");
    EXPECT_EQ(chordText({KeypadAdd}), "Num +");
    EXPECT_EQ(chordText({Keypad0 + 7}), "Keypad7");
    EXPECT_EQ(chordText({Apostrophe}), "'");
    EXPECT_EQ(chordText({Backslash}), "\\");
    EXPECT_EQ(chordText({GraveAccent}), "`");
    EXPECT_EQ(chordText({MouseLeft}), "MouseLeft");
    EXPECT_EQ(chordText({9999}), "Unknown");
}

TEST(KeyBindings, OnlyPlaceComponentAndPlaceArcConflictByDefault) {
    KeyBindings b = defaults();
    for (KeyAction a = 1; a <= 94; ++a) {
        const auto conflicts = b.findConflicts(a);
        if (a == 31) EXPECT_EQ(conflicts, std::vector<KeyAction>{40});
        else if (a == 40) EXPECT_EQ(conflicts, std::vector<KeyAction>{31});
        else EXPECT_TRUE(conflicts.empty()) << actionName(a);
    }
    // Two unbound actions never conflict; the same chord in disjoint editors does not either.
    EXPECT_TRUE(b.findConflicts(6).empty());
    EXPECT_EQ(b.binding(41), b.binding(52));  // both O: schematic vs board
    // Re-binding the board's Measure to Ctrl+S clashes with File: Save (all contexts).
    b.setBinding(84, {letter('S'), true});
    EXPECT_EQ(b.findConflicts(84), std::vector<KeyAction>{4});
}

TEST(KeyBindings, PressesMatchModifiersExactly) {
    KeyBindings b = defaults();
    FakeKeys k;
    k.down = {letter('S')};
    EXPECT_FALSE(b.isPressed(4, false, k));  // Ctrl+S without Ctrl
    k.c = true;
    EXPECT_TRUE(b.isPressed(4, false, k));
    k.s = true;
    EXPECT_FALSE(b.isPressed(4, false, k));  // Shift held: Save As, not Save
    EXPECT_TRUE(b.isPressed(5, false, k));

    // Command stands for Ctrl only with macOS behaviour.
    FakeKeys mac;
    mac.down = {letter('S')};
    mac.sup = true;
    EXPECT_FALSE(b.isPressed(4, false, mac));
    mac.mac = true;
    EXPECT_TRUE(b.isPressed(4, false, mac));

    // A plain key does not fire while a modifier is held.
    FakeKeys w;
    w.down = {letter('W')};
    EXPECT_TRUE(b.isPressed(32, false, w));
    w.a = true;
    EXPECT_FALSE(b.isPressed(32, false, w));

    // Ctrl+Shift+Z always redoes, even when Redo is bound elsewhere.
    b.setBinding(23, {letter('R'), true, false, false});
    FakeKeys z;
    z.down = {letter('Z')};
    z.c = z.s = true;
    EXPECT_TRUE(b.isPressed(23, false, z));

    // Backspace deletes only while Delete is the delete key.
    FakeKeys bs;
    bs.down = {Backspace};
    EXPECT_TRUE(b.isPressed(21, false, bs));
    b.setBinding(21, {letter('K')});
    EXPECT_FALSE(b.isPressed(21, false, bs));

    // An unbound action never fires.
    FakeKeys any;
    any.down = {0};
    EXPECT_FALSE(b.isPressed(6, false, any));
}

TEST(KeyBindings, RecordingStateMachine) {
    KeyBindings b = defaults();
    FakeKeys idle;
    EXPECT_EQ(b.pollRecording(idle), RecordingIdle);

    // Ctrl held and A pressed records Ctrl+A; Enter confirms.
    b.startRecording(4);
    EXPECT_TRUE(b.isRecording(4));
    FakeKeys ctrlA;
    ctrlA.c = true;
    ctrlA.down = {letter('A')};
    EXPECT_EQ(b.pollRecording(ctrlA), RecordingGoesOn);
    EXPECT_EQ(b.recordedChord(), (KeyChord{letter('A'), true, false, false}));
    FakeKeys enter;
    enter.down = {Enter};
    EXPECT_EQ(b.pollRecording(enter), RecordingConfirmed);
    EXPECT_EQ(b.binding(4), (KeyChord{letter('A'), true, false, false}));
    EXPECT_EQ(b.recordingAction(), 0);

    // Re-recording the same action: modifiers alone record nothing; two keys in
    // one frame, the lower key number wins; keypad Enter confirms too.
    b.startRecording(4);
    FakeKeys mods;
    mods.c = mods.s = true;
    mods.down = {LeftCtrl, LeftShift, RightAlt};
    b.pollRecording(mods);
    EXPECT_EQ(b.recordedChord().key, 0);
    FakeKeys two;
    two.down = {letter('Q'), function(2)};
    b.pollRecording(two);
    EXPECT_EQ(b.recordedChord(), (KeyChord{letter('Q')}));
    FakeKeys kpEnter;
    kpEnter.down = {KeypadEnter};
    EXPECT_EQ(b.pollRecording(kpEnter), RecordingConfirmed);
    EXPECT_EQ(b.binding(4), (KeyChord{letter('Q')}));

    // Escape leaves the old chord.
    b.startRecording(4);
    FakeKeys space;
    space.down = {Space};
    b.pollRecording(space);
    EXPECT_EQ(b.recordedChord().key, Space);  // Space is recorded, not skipped
    FakeKeys esc;
    esc.down = {Escape};
    EXPECT_EQ(b.pollRecording(esc), RecordingCancelled);
    EXPECT_EQ(b.binding(4), (KeyChord{letter('Q')}));

    // Delete clears the recording; Enter then unbinds. A mouse click records like a key.
    b.startRecording(4);
    FakeKeys click;
    click.down = {MouseLeft};
    b.pollRecording(click);
    EXPECT_EQ(b.recordedChord().key, MouseLeft);
    FakeKeys del;
    del.down = {Delete};
    EXPECT_EQ(b.pollRecording(del), RecordingGoesOn);
    EXPECT_EQ(b.recordedChord().key, 0);
    EXPECT_TRUE(b.isRecording(4));
    EXPECT_EQ(b.pollRecording(enter), RecordingConfirmed);
    EXPECT_EQ(b.binding(4).key, 0);

    // Starting another action replaces the recording; stopping changes nothing.
    b.startRecording(1);
    b.startRecording(2);
    EXPECT_FALSE(b.isRecording(1));
    EXPECT_TRUE(b.isRecording(2));
    b.stopRecording();
    EXPECT_EQ(b.recordingAction(), 0);
    EXPECT_EQ(b.binding(2), defaults().binding(2));
}

TEST(KeyBindings, KeymapRoundTripStoresOnlyDifferences) {
    KeyBindings b = defaults();
    nlohmann::json top = nlohmann::json::object();
    writeKeymap(b, top);
    EXPECT_EQ(top["keymap"], nlohmann::json::object());
    EXPECT_EQ(top["keymapVersion"], 1);

    b.setBinding(4, {letter('W'), true, false, true});  // re-bound
    b.setBinding(1, {});                                // unbound although it has a default
    b.setBinding(150, {letter('K'), false, true});      // an id this build does not know
    b.setBinding(151, {});                              // unknown and unbound: nothing to keep
    writeKeymap(b, top);
    const nlohmann::json expected = {
        {"1", {{"key", 0}, {"ctrl", false}, {"shift", false}, {"alt", false}}},
        {"4", {{"key", letter('W')}, {"ctrl", true}, {"shift", false}, {"alt", true}}},
        {"150", {{"key", letter('K')}, {"ctrl", false}, {"shift", true}, {"alt", false}}}};
    EXPECT_EQ(top["keymap"], expected);

    // Loading into fresh defaults gives the same bindings back; an unbound
    // action stays unbound because the file is of the current version.
    KeyBindings loaded = defaults();
    const nlohmann::json reread = nlohmann::json::parse(top.dump(4));
    const KeymapReadResult r = readKeymap(loaded, reread);
    EXPECT_TRUE(r.present);
    EXPECT_EQ(r.applied, 3);
    EXPECT_EQ(r.restored, 0);
    for (KeyAction a : {1, 4, 150}) EXPECT_EQ(loaded.binding(a), b.binding(a)) << a;
    nlohmann::json again = nlohmann::json::object();
    writeKeymap(loaded, again);
    EXPECT_EQ(again["keymap"], expected);

    // Binding back to the default removes the member at the next save.
    loaded.setBinding(4, loaded.defaultBinding(4));
    writeKeymap(loaded, again);
    EXPECT_FALSE(again["keymap"].contains("4"));
}

TEST(KeyBindings, OlderConfigurationGetsNewDefaultsBack) {
    KeyBindings b = defaults();
    const nlohmann::json old = {{"keymap", {{"1", {{"key", 0}}}, {"4", {{"key", letter('W')}, {"ctrl", true}}}}}};
    std::ostringstream captured;
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    const KeymapReadResult r = readKeymap(b, old);
    std::cout.rdbuf(saved);
    EXPECT_EQ(r.restored, 1);
    EXPECT_EQ(chordText(b.binding(1)), "Ctrl+N");
    EXPECT_EQ(chordText(b.binding(4)), "Ctrl+W");
    EXPECT_EQ(captured.str(), "[Config] Restored 1 default key binding(s) added since this config was written.\n");

    // Members that cannot be read are skipped; the others still apply.
    KeyBindings c = defaults();
    const nlohmann::json bad = {{"keymapVersion", 1},
                                {"keymap",
                                 {{"x12", {{"key", 600}}},
                                  {"12", "Space"},
                                  {"13", {{"key", "H"}}},
                                  {"14", {{"key", 999999999999}}},
                                  {"15", {{"key", letter('G')}, {"shift", "yes"}}},
                                  {"16", {{"key", letter('U')}}}}}};
    const KeymapReadResult rb = readKeymap(c, bad);
    EXPECT_EQ(rb.skipped, 5);
    EXPECT_EQ(rb.applied, 1);
    EXPECT_EQ(c.binding(16), (KeyChord{letter('U')}));
    EXPECT_EQ(c.binding(12), defaults().binding(12));

    // No keymap: nothing happens.
    EXPECT_FALSE(readKeymap(c, nlohmann::json::array()).present);
    EXPECT_FALSE(readKeymap(c, nlohmann::json{{"session", {}}}).present);
}

TEST(KeyBindings, SearchMatchesNameOrChord) {
    const KeyBindings b = defaults();
    std::vector<std::string> hits;
    for (KeyAction a = 1; a <= 94; ++a)
        if (keyMappingMatches(b, a, "ctrl+s")) hits.push_back(actionName(a));
    // A plain substring test: "ctrl+shift+s" contains "ctrl+s" as well.
    EXPECT_EQ(hits, (std::vector<std::string>{"File: Save", "File: Save As", "File: Export", "View: Zoom to Selection",
                                              "Schematic: Expand Bus", "PCB: Auto Route", "AI: Toggle Copilot Panel",
                                              "PCB: Draw Polygon"}));
    int files = 0;
    bool setupProfile = false;
    for (KeyAction a = 1; a <= 94; ++a)
        if (keyMappingMatches(b, a, "FILE")) {
            ++files;
            setupProfile = setupProfile || a == 80;
        }
    EXPECT_EQ(files, 9);
    EXPECT_TRUE(setupProfile);
}

TEST(KeyCodes, TableRoundTripsAndNamesKeys) {
    for (int k = Tab; k < NamedKeyEnd; ++k) {
        const Origin o = originOf(k);
        if (o.source == Source::Keyboard) {
            EXPECT_EQ(keyFromGlfw(o.code), k) << keyName(k);
        }
        EXPECT_NE(keyName(k), "Unknown") << k;
    }
    EXPECT_EQ(keyName(Space), "Space");
    EXPECT_EQ(keyName(function(12)), "F12");
    EXPECT_EQ(keyName(MouseWheelY), "MouseWheelY");
    EXPECT_EQ(keyName(GamepadStart + 23), "GamepadRStickDown");
    EXPECT_EQ(originOf(MouseRight).source, Source::MouseButton);
    EXPECT_EQ(originOf(MouseRight).code, 1);
    EXPECT_EQ(originOf(GamepadStart).source, Source::Unavailable);
    EXPECT_EQ(originOf(42).source, Source::Unavailable);
    EXPECT_EQ(keyFromGlfw(-1), 0);
}
