// Key bindings against the interface library's live keyboard: the key code
// table checked against the window system's header, presses and the
// recording of a new chord through real Dear ImGui frames.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <utility>

#include "core/KeyBindings.hpp"
#include "core/KeyCodes.hpp"
#include "app/ui/KeyMappingsView.hpp"
#include "UiKitTestSupport.hpp"

using namespace keycode;

TEST(KeyCodeTable, MatchesTheWindowSystemCodes) {
    const std::pair<int, int> keys[] = {
        {Tab, GLFW_KEY_TAB},           {LeftArrow, GLFW_KEY_LEFT},      {RightArrow, GLFW_KEY_RIGHT},
        {UpArrow, GLFW_KEY_UP},        {DownArrow, GLFW_KEY_DOWN},      {PageUp, GLFW_KEY_PAGE_UP},
        {PageDown, GLFW_KEY_PAGE_DOWN}, {Home, GLFW_KEY_HOME},          {End, GLFW_KEY_END},
        {Insert, GLFW_KEY_INSERT},     {Delete, GLFW_KEY_DELETE},       {Backspace, GLFW_KEY_BACKSPACE},
        {Space, GLFW_KEY_SPACE},       {Enter, GLFW_KEY_ENTER},         {Escape, GLFW_KEY_ESCAPE},
        {LeftCtrl, GLFW_KEY_LEFT_CONTROL}, {LeftShift, GLFW_KEY_LEFT_SHIFT}, {LeftAlt, GLFW_KEY_LEFT_ALT},
        {LeftSuper, GLFW_KEY_LEFT_SUPER}, {RightCtrl, GLFW_KEY_RIGHT_CONTROL}, {RightShift, GLFW_KEY_RIGHT_SHIFT},
        {RightAlt, GLFW_KEY_RIGHT_ALT}, {RightSuper, GLFW_KEY_RIGHT_SUPER}, {Menu, GLFW_KEY_MENU},
        {digit(0), GLFW_KEY_0},        {digit(9), GLFW_KEY_9},          {letter('A'), GLFW_KEY_A},
        {letter('Z'), GLFW_KEY_Z},     {function(1), GLFW_KEY_F1},      {function(12), GLFW_KEY_F12},
        {function(24), GLFW_KEY_F24},  {Apostrophe, GLFW_KEY_APOSTROPHE}, {Comma, GLFW_KEY_COMMA},
        {Minus, GLFW_KEY_MINUS},       {Period, GLFW_KEY_PERIOD},       {Slash, GLFW_KEY_SLASH},
        {Semicolon, GLFW_KEY_SEMICOLON}, {Equal, GLFW_KEY_EQUAL},       {LeftBracket, GLFW_KEY_LEFT_BRACKET},
        {Backslash, GLFW_KEY_BACKSLASH}, {RightBracket, GLFW_KEY_RIGHT_BRACKET}, {GraveAccent, GLFW_KEY_GRAVE_ACCENT},
        {CapsLock, GLFW_KEY_CAPS_LOCK}, {ScrollLock, GLFW_KEY_SCROLL_LOCK}, {NumLock, GLFW_KEY_NUM_LOCK},
        {PrintScreen, GLFW_KEY_PRINT_SCREEN}, {Pause, GLFW_KEY_PAUSE},  {Keypad0, GLFW_KEY_KP_0},
        {Keypad0 + 9, GLFW_KEY_KP_9},  {KeypadDecimal, GLFW_KEY_KP_DECIMAL}, {KeypadDivide, GLFW_KEY_KP_DIVIDE},
        {KeypadMultiply, GLFW_KEY_KP_MULTIPLY}, {KeypadSubtract, GLFW_KEY_KP_SUBTRACT}, {KeypadAdd, GLFW_KEY_KP_ADD},
        {KeypadEnter, GLFW_KEY_KP_ENTER}, {KeypadEqual, GLFW_KEY_KP_EQUAL}, {Oem102, GLFW_KEY_WORLD_1},
    };
    for (const auto& [key, glfw] : keys) {
        SCOPED_TRACE(keyName(key));
        EXPECT_EQ(originOf(key).source, Source::Keyboard);
        EXPECT_EQ(originOf(key).code, glfw);
        EXPECT_EQ(keyFromGlfw(glfw), key);
    }
    // Every keyboard key of the table has a window-system code in the interface's key state range.
    int keyboard = 0;
    for (int k = Tab; k < NamedKeyEnd; ++k)
        if (originOf(k).source == Source::Keyboard) {
            ++keyboard;
            EXPECT_LT(originOf(k).code, 512);
        }
    EXPECT_EQ(keyboard, 118);  // every named keyboard key of Dear ImGui 1.9x except AppBack and AppForward
}

namespace {

// A Dear ImGui context whose frames are driven by hand.
class LiveKeys : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ImGui::GetCurrentContext();
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->AddFontDefault();
        io.Fonts->Build();
        KeyBindings::instance().resetToDefaults();
    }
    void TearDown() override {
        KeyBindings::instance().stopRecording();
        KeyBindings::instance().resetToDefaults();
        ImGui::DestroyContext(ctx_);
        ImGui::SetCurrentContext(previous_);
    }
    // One frame with these window-system keys held; `body` runs inside it.
    template <typename F>
    void frame(std::initializer_list<int> glfwKeys, bool ctrl, F&& body) {
        ImGuiIO& io = ImGui::GetIO();
        for (bool& d : io.KeysDown) d = false;
        for (int k : glfwKeys) io.KeysDown[k] = true;
        io.KeyCtrl = ctrl;
        io.KeyShift = io.KeyAlt = io.KeySuper = false;
        ImGui::NewFrame();
        body();
        ImGui::EndFrame();
    }

    uikit_test::ConfigSandbox sandbox_;
    ImGuiContext* ctx_ = nullptr;
    ImGuiContext* previous_ = nullptr;
};

} // namespace

TEST_F(LiveKeys, ChordsFireOnTheFrameTheKeyGoesDown) {
    KeyBindings& kb = KeyBindings::instance();
    bool save = false, undo = false;
    frame({GLFW_KEY_S}, true, [&] { save = kb.isPressed(keyaction::FileSave); });
    EXPECT_TRUE(save);
    frame({GLFW_KEY_S}, true, [&] { save = kb.isPressed(keyaction::FileSave); });
    EXPECT_FALSE(save);  // held, not pressed again
    frame({}, false, [] {});
    frame({GLFW_KEY_S}, false, [&] { save = kb.isPressed(keyaction::FileSave); });
    EXPECT_FALSE(save);  // without Ctrl
    frame({}, false, [] {});
    frame({GLFW_KEY_BACKSPACE}, false, [&] { undo = kb.isPressed(keyaction::EditDelete); });
    EXPECT_TRUE(undo);
    EXPECT_FALSE(kb.isPressed(keyaction::FileSave));  // outside a frame nothing is pressed either
}

TEST_F(LiveKeys, RecordingANewChordThroughRealFrames) {
    KeyBindings& kb = KeyBindings::instance();
    kb.startRecording(keyaction::FileSave);
    int result = -1;
    frame({GLFW_KEY_LEFT_CONTROL}, true, [&] { result = kb.pollRecording(); });
    EXPECT_EQ(result, RecordingGoesOn);
    EXPECT_EQ(kb.recordedChord().key, 0);  // a modifier alone records nothing
    frame({GLFW_KEY_LEFT_CONTROL, GLFW_KEY_K}, true, [&] { result = kb.pollRecording(); });
    EXPECT_EQ(chordText(kb.recordedChord()), "Ctrl+K");
    frame({}, false, [&] { result = kb.pollRecording(); });
    frame({GLFW_KEY_ENTER}, false, [&] { result = kb.pollRecording(); });
    EXPECT_EQ(result, RecordingConfirmed);
    EXPECT_EQ(chordText(kb.binding(keyaction::FileSave)), "Ctrl+K");
    EXPECT_TRUE(std::filesystem::exists(UserConfig::configFilePath()));  // the change was saved

    // The new chord works at once; the old one no longer does.
    bool fired = false;
    frame({GLFW_KEY_K}, true, [&] { fired = kb.isPressed(keyaction::FileSave); });
    EXPECT_TRUE(fired);
    frame({}, false, [] {});
    frame({GLFW_KEY_S}, true, [&] { fired = kb.isPressed(keyaction::FileSave); });
    EXPECT_FALSE(fired);

    // A mouse click records MouseLeft; Escape then keeps the old chord.
    kb.startRecording(keyaction::FileSave);
    ImGui::GetIO().MouseDown[0] = true;
    frame({}, false, [&] { kb.pollRecording(); });
    ImGui::GetIO().MouseDown[0] = false;
    EXPECT_EQ(kb.recordedChord().key, MouseLeft);
    frame({GLFW_KEY_ESCAPE}, false, [&] { result = kb.pollRecording(); });
    EXPECT_EQ(result, RecordingCancelled);
    EXPECT_EQ(chordText(kb.binding(keyaction::FileSave)), "Ctrl+K");
}

TEST_F(LiveKeys, KeyboardNavigationDoesNotCaptureTheKeyboard) {
    ImGuiIO& io = ImGui::GetIO();
    // The key map the window system back-end installs.
    const std::pair<int, int> map[] = {
        {ImGuiKey_Tab, GLFW_KEY_TAB},       {ImGuiKey_LeftArrow, GLFW_KEY_LEFT}, {ImGuiKey_RightArrow, GLFW_KEY_RIGHT},
        {ImGuiKey_UpArrow, GLFW_KEY_UP},    {ImGuiKey_DownArrow, GLFW_KEY_DOWN}, {ImGuiKey_PageUp, GLFW_KEY_PAGE_UP},
        {ImGuiKey_PageDown, GLFW_KEY_PAGE_DOWN}, {ImGuiKey_Home, GLFW_KEY_HOME}, {ImGuiKey_End, GLFW_KEY_END},
        {ImGuiKey_Insert, GLFW_KEY_INSERT}, {ImGuiKey_Delete, GLFW_KEY_DELETE}, {ImGuiKey_Backspace, GLFW_KEY_BACKSPACE},
        {ImGuiKey_Space, GLFW_KEY_SPACE},   {ImGuiKey_Enter, GLFW_KEY_ENTER},   {ImGuiKey_Escape, GLFW_KEY_ESCAPE},
        {ImGuiKey_KeyPadEnter, GLFW_KEY_KP_ENTER}, {ImGuiKey_A, GLFW_KEY_A}, {ImGuiKey_C, GLFW_KEY_C},
        {ImGuiKey_V, GLFW_KEY_V},           {ImGuiKey_X, GLFW_KEY_X},           {ImGuiKey_Y, GLFW_KEY_Y},
        {ImGuiKey_Z, GLFW_KEY_Z}};
    for (const auto& [imguiKey, glfw] : map) io.KeyMap[imguiKey] = glfw;
    configureKeyboardNavigation(io);
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NavNoCaptureKeyboard);
    frame({}, false, [] {
        ImGui::Begin("w");
        ImGui::Button("b");
        ImGui::End();
    });
    frame({GLFW_KEY_DOWN}, false, [] {
        ImGui::Begin("w");
        ImGui::Button("b");
        ImGui::End();
    });
    EXPECT_FALSE(io.WantCaptureKeyboard);
}
