#include "app/ui/MainMenuBar.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "account/UserConfig.hpp"
#include "app/PerfMonitor.hpp"
#include "uikit/ui/FileChooser.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/MenuActions.hpp"
#include "app/ui/MenuWindows.hpp"
#include "app/ui/MenusExtra.hpp"
#include "app/ui/PerformanceWindow.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "app/ui/WindowFrame.hpp"
#include "documents/DocumentManager.hpp"
#include "fabrication/ui/FabricationWindows.hpp"
#include "mechanical/ui/View3DWindow.hpp"
#include "pcb/PcbDocument.hpp"

namespace {

constexpr const char* kProductName = "DravolentEDA";
constexpr const char* kProductVersion = "v2.0.4";

MenuBarFrame& frameRecord() {
    static MenuBarFrame f;
    return f;
}

// Escape closes the menu that is open from this bar, submenus included.
// The interface library leaves that to its keyboard navigation, which the
// program does not turn on; without this the menu stayed open after Escape,
// and the next click on another menu's title closed it instead of opening
// that menu. Call between BeginMainMenuBar and the first menu.
void closeOpenMenuOnEscape() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.OpenPopupStack.empty() || g.OpenPopupStack[0].OpenParentId != ImGui::GetCurrentWindow()->IDStack.back())
        return;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) ImGui::ClosePopupToLevel(0, true);
}

// Opens one top-level menu, noting where its title sits.
bool beginTopMenu(const std::string& label) {
    MenuBarFrame& f = frameRecord();
    f.menuLabels.push_back(label);
    f.menuX.push_back(ImGui::GetCursorPosX());
    return ImGui::BeginMenu(label.c_str());
}

void drawMenu(GUIManager& gui, const MenuDef& menu) {
    if (beginTopMenu(menu.label())) {
        drawMenuEntries(gui, menu.entries);
        ImGui::EndMenu();
    }
}

// A menu drawn by other code: its title is noted from the cursor movement.
template <typename Draw>
void drawOtherMenu(const MenuTitle& title, Draw&& draw) {
    MenuBarFrame& f = frameRecord();
    f.menuLabels.push_back(title.icon + title.title);
    f.menuX.push_back(ImGui::GetCursorPosX());
    draw();
}

void drawAccountMenu(GUIManager& gui, float barWidth) {
    MenuBarFrame& f = frameRecord();
    const std::string label = iconUtf8(0xF2BD) + "  " + gui.accountDisplayName();
    const float x = accountMenuX(barWidth, ImGui::CalcTextSize(label.c_str()).x, ImGui::GetCursorPosX());
    ImGui::SetCursorPosX(x);
    f.accountX = x;
    f.accountLabel = label;
    ImGui::PushStyleColor(ImGuiCol_PopupBg, shadeWindowBg(0.035f));
    ImGui::PushStyleColor(ImGuiCol_Text, ensureTextContrast(ImVec4(0.4f, 0.8f, 1.0f, 1.0f), 4.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 12));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0f);
    const bool open = ImGui::BeginMenu((label + "###AccountMenu").c_str());
    ImGui::PopStyleColor();  // the text colour: items inside use the theme's
    if (open) {
        const UserConfig& config = UserConfig::instance();
        const bool signedIn = config.signedIn || !config.token.empty();
        if (signedIn)
            ImGui::TextDisabled("Signed in as %s", gui.accountEmail().c_str());
        else
            ImGui::TextDisabled("Not signed in");
        ImGui::Separator();
        if (signedIn) {
            if (ImGui::MenuItem((iconUtf8(0xF3FD) + " Account Dashboard").c_str()))
                announceFeatureNotBuilt("Account dashboard", "Shows the account's plan, usage and devices.");
            if (ImGui::MenuItem((iconUtf8(0xF2F5) + " Sign Out...").c_str()))
                menuShellState().logoutConfirmRequested = true;
        } else {
            if (ImGui::MenuItem((iconUtf8(0xF2F6) + " Sign In...").c_str()))
                announceFeatureNotBuilt("Sign in", "Signs in to the Dravolent account through the browser.");
        }
        ImGui::EndMenu();
    }
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

void drawCaption(GUIManager& gui, const ImVec2& barPos, float barWidth, float barHeight, float menusEnd,
                 float accountX) {
    MenuBarFrame& f = frameRecord();
    const auto doc = gui.documents().activeDocument();
    const std::string name = doc ? doc->name() : std::string();
    const float productW = ImGui::CalcTextSize(kProductName).x;
    const float versionW = ImGui::CalcTextSize(kProductVersion).x;
    const float docW = name.empty() ? 0.0f : ImGui::CalcTextSize(name.c_str()).x;
    const CaptionLayout c = captionLayout(barWidth, menusEnd, accountX, productW, versionW, docW);
    f.caption = c;
    f.documentName = name;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float y = barPos.y + (barHeight - ImGui::GetFontSize()) * 0.5f;
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    const ImU32 dim = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    if (c.productShown) {
        dl->AddText(ImVec2(barPos.x + c.productX, y), text, kProductName);
        dl->AddText(ImVec2(barPos.x + c.versionX, y), dim, kProductVersion);
    }
    if (c.documentShown) dl->AddText(ImVec2(barPos.x + c.documentX, y), dim, name.c_str());
}

void drawWindowButtons(GUIManager& gui, float barWidth, float barHeight) {
    frameRecord().buttonsX = barWidth - kWindowButtonsWidth;
    ImGui::SetCursorPos(ImVec2(barWidth - kWindowButtonsWidth, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 0.12f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1, 1, 1, 0.20f));
    const ImVec2 size(kWindowButtonWidth, barHeight);
    GLFWwindow* window = gui.mainWindow();
    if (readableButton((iconUtf8(0xF2D1) + "##dvMin").c_str(), size) && window) glfwIconifyWindow(window);
    ImGui::SameLine(0, 0);
    const bool maximised = window && isWindowMaximized(window);
    if (readableButton((iconUtf8(maximised ? 0xF2D2 : 0xF2D0) + "##dvMax").c_str(), size) && window)
        toggleWindowMaximized(window);
    ImGui::SameLine(0, 0);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.9f, 0.22f, 0.22f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.7f, 0.15f, 0.15f, 1.0f));
    if (readableButton((iconUtf8(0xF00D) + "##dvClose").c_str(), size)) gui.requestQuit();
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(2);
}

// The windows drawn inside the bar between the View and Tools menus.
void drawWindowsBetweenViewAndTools(GUIManager& gui) {
    MenuShellState& s = menuShellState();
    if (s.gerberViewerShown) GerberViewer::draw(&s.gerberViewerShown);
    drawPerformanceOverlay();
    if (s.viewer3dShown) {
        if (auto board = ShellCommands::boardFor3dView(gui))
            draw3DViewWindow(&s.viewer3dShown, *board);
        else
            s.viewer3dShown = false;
    }
}

} // namespace

const MenuBarFrame& lastMenuBarFrame() { return frameRecord(); }

void noteMenuItem(const std::string& label) {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    frameRecord().items.push_back({label, a.x, a.y, b.x - a.x, b.y - a.y});
}

void drawMenuEntries(GUIManager& gui, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::Separator: ImGui::Separator(); break;
        case MenuEntry::Kind::SeparatorText:
            ImGui::Spacing();
            ImGui::TextDisabled("%s", e.text.c_str());
            ImGui::Separator();
            break;
        case MenuEntry::Kind::Status: {
            const ImVec4 colour = ensureTextContrast(ImVec4(0.4f, 0.8f, 1.0f, 1.0f), 4.5f);
            ImGui::TextColored(colour, "  %s", e.label().c_str());
            break;
        }
        case MenuEntry::Kind::Submenu: {
            const bool open = ImGui::BeginMenu(e.label().c_str(), e.enabled);
            if (!open) noteMenuItem(e.label());  // once open, the last item is its window's
            if (open) {
                drawMenuEntries(gui, e.children);
                ImGui::EndMenu();
            }
            break;
        }
        case MenuEntry::Kind::Item: {
            const char* shortcut = e.shortcut.empty() ? nullptr : e.shortcut.c_str();
            const bool chosen = ImGui::MenuItem(e.label().c_str(), shortcut, e.checkable && e.checked, e.enabled);
            noteMenuItem(e.label());
            if (!e.tooltip.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip("%s", e.tooltip.c_str());
            if (chosen) performMenuCommand(gui, e.command, e.argument);
            break;
        }
        }
    }
}

void drawMainMenuBar(GUIManager& gui) {
    MenuBarFrame& f = frameRecord();
    f = MenuBarFrame{};
    const KeyBindings& keys = KeyBindings::instance();
    const MenuState state = gatherMenuState(gui);

    if (ImGui::BeginMainMenuBar()) {
        f.barOpen = true;
        const ImVec2 barPos = ImGui::GetWindowPos();
        const float barWidth = ImGui::GetWindowWidth();
        const float barHeight = ImGui::GetWindowHeight();
        f.barX = barPos.x;
        f.barY = barPos.y;
        f.barWidth = barWidth;
        f.barHeight = barHeight;

        closeOpenMenuOnEscape();
        drawMenu(gui, buildFileMenu(state, keys));
        drawMenu(gui, buildEditMenu(state, keys));
        drawMenu(gui, buildViewMenu(state, keys));
        drawWindowsBetweenViewAndTools(gui);
        {
            MenuBarFrame& rec = frameRecord();
            const MenuDef tools = buildToolsMenu(state, keys);
            rec.menuLabels.push_back(tools.label());
            rec.menuX.push_back(ImGui::GetCursorPosX());
            if (ImGui::BeginMenu(tools.label().c_str())) {
                // The update targets may read a project file: only while open.
                drawMenuEntries(gui, buildToolsMenu(gatherMenuState(gui, true), keys).entries);
                ImGui::EndMenu();
            }
        }
        const std::vector<MenuTitle>& titles = menuTitles();
        drawOtherMenu(titles[4], [&] { drawSimulationMenu(gui); });
        drawOtherMenu(titles[5], [&] { drawPreferencesMenu(gui); });
        drawOtherMenu(titles[6], [&] { drawHelpMenu(gui); });

        const float menusEnd = ImGui::GetCursorPosX() + 16.0f;
        f.menusEnd = menusEnd;
        drawAccountMenu(gui, barWidth);
        drawCaption(gui, barPos, barWidth, barHeight, menusEnd, f.accountX);
        drawWindowButtons(gui, barWidth, barHeight);
        handleCaptionDrag(gui.mainWindow(), barPos.x + menusEnd - 16.0f, barPos.x + f.accountX, barPos.y,
                          barPos.y + barHeight);
        ImGui::EndMainMenuBar();
    }

    handleWindowEdgeResize(gui.mainWindow());
    drawWindowsAfterMenuBar(gui);
    drawMenuDialogs(gui);
    FileChooser::update();
}
