// The General, Editing, Grid & Snap and Appearance pages of the Preferences
// window. What they store is decided in app/PreferencePages; this draws it.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "account/UserConfig.hpp"
#include "core/KeyBindings.hpp"
#include "app/PreferencePages.hpp"
#include "app/PreferencesModel.hpp"
#include "app/ui/FileChoice.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/InterfaceFonts.hpp"
#include "app/ui/PanelUtilities.hpp"
#include "app/ui/PillBadge.hpp"
#include "app/ui/PreferencesWindow.hpp"
#include "app/ui/ThemePalettes.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "documents/DocumentManager.hpp"

using prefs::glyph;

namespace {

std::string g(unsigned cp, const char* text) { return glyph(cp) + text; }


ImVec4 unpack(std::uint32_t c) { return ImGui::ColorConvertU32ToFloat4(c); }

} // namespace

// --- General ---------------------------------------------------------------

void drawGeneralPage(GUIManager& gui) {
    UserConfig& config = UserConfig::instance();
    const std::string unitsIcon = glyph(0xF546), saveIcon = glyph(0xF0C7);
    beginCard("##units", "Units", unitsIcon.c_str());
    if (beginFormTable("##unitsRows", 300)) {
        formRow("Display units", "Lengths in panels, rulers and the status bar.");
        int units = prefs::unitsIndex(config);
        if (segmentedControl("units", units, {"Mil", "Millimeter"})) prefs::setUnitsIndex(config, units);
        endFormTable();
    }
    endCard();

    beginCard("##autosave", "Autosave", saveIcon.c_str());
    if (beginFormTable("##autosaveRows", 300)) {
        formRow("Keep a recovery copy of unsaved changes",
                "On a timer, beside each modified file (name.pcbxml.autosave). Your files are written only by Save; "
                "after a crash, reopening one offers its changes back.");
        bool on = config.autoSaveEnabled;
        if (toggleSwitch("##autosave", on, true)) prefs::setAutosaveEnabled(config, &gui.documents(), on);
        formRow("Interval");
        int minutes = prefs::autosaveMinutesShown(config.autoSaveIntervalSec);
        ImGui::BeginDisabled(!config.autoSaveEnabled);
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::SliderInt("##interval", &minutes, 1, 60, prefs::autosaveSliderFormat(minutes)))
            prefs::setAutosaveMinutes(config, &gui.documents(), minutes);
        ImGui::EndDisabled();
        endFormTable();
    }
    endCard();
}

// --- Editing ---------------------------------------------------------------

void drawEditingPage() {
    UserConfig& config = UserConfig::instance();
    const std::string rotIcon = glyph(0xF021), boardIcon = glyph(0xF2DB);
    beginCard("##rotation", "Rotation", rotIcon.c_str());
    if (beginFormTable("##rotRows", 300)) {
        formRow("Rotate step", "Applied each time Rotate is pressed, in the schematic and the PCB editor.");
        int segment = prefs::rotationSegment(config.rotationStepDeg);
        if (segmentedControl("rotStep", segment, {"15\xC2\xB0", "45\xC2\xB0", "90\xC2\xB0"}))
            prefs::setRotationSegment(config, segment);
        endFormTable();
    }
    endCard();

    beginCard("##pcbDefaults", "New boards", boardIcon.c_str());
    if (beginFormTable("##pcbRows", 300)) {
        formRow("Default trace width (mil)",
                "Used by boards created from now on. Change the current board in its Properties panel.");
        float width = config.defaultTraceWidthMil;
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::InputFloat("##traceWidth", &width, 0.1f, 1.0f, "%.2f")) prefs::setDefaultTraceWidth(config, width);
        endFormTable();
    }
    endCard();
}

// --- Grid & Snap -----------------------------------------------------------

void drawGridSnapPage() {
    UserConfig& config = UserConfig::instance();
    const bool mil = config.useMilUnit;
    const std::string gridIcon = glyph(0xF84C), snapIcon = glyph(0xF076);
    const KeyBindings& bindings = KeyBindings::instance();

    beginCard("##grid", "Grid", gridIcon.c_str());
    if (beginFormTable("##gridRows", 300)) {
        std::string hint = prefs::shortcutHint(bindings, prefs::kActionToggleGrid);
        formRow("Show grid", hint.c_str());
        bool shown = isGridShown();
        if (toggleSwitch("##grid", shown, true)) setGridShown(shown);
        hint = prefs::shortcutHint(bindings, prefs::kActionToggleCrosshair);
        formRow("Crosshair at cursor", hint.c_str());
        bool cross = isCrosshairShown();
        if (toggleSwitch("##crosshair", cross, true)) setCrosshairShown(cross);
        endFormTable();
    }
    endCard();

    beginCard("##snap", "Snap", snapIcon.c_str());
    if (beginFormTable("##snapRows", 300)) {
        formRow("Snap to grid", "Hold Alt to place something off-grid without turning this off.");
        bool snap = isGridSnapOn();
        if (toggleSwitch("##snap", snap, true)) setGridSnapOn(snap);

        formRow("Grid step",
                "The visible grid and the snap grid are one value: what you see is what things land on.");
        const float current = currentGridStepMils();
        const std::string preview = prefs::gridStepPreview(current, mil);
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::BeginCombo("##gridStep", preview.c_str())) {
            for (float v : gridStepPresets()) {
                const std::string label = prefs::gridStepLabel(v, mil);
                const bool selected = std::fabs(v - current) <= 0.01f;
                if (ImGui::Selectable(label.c_str(), selected)) setGridStepMils(v);
                if (selected) ImGui::SetItemDefaultFocus();
            }
            ImGui::EndCombo();
        }

        formRow(mil ? "Custom step (mil)" : "Custom step (mm)");
        float shown = prefs::customStepShown(current, mil);
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::InputFloat("##customStep", &shown, 0.0f, 0.0f, "%.4g"))
            setGridStepMils(prefs::customStepToMils(shown, mil));
        endFormTable();
    }
    endCard();
}

// --- Appearance ------------------------------------------------------------

namespace {

// Process-wide preview state, never saved.
struct PreviewState {
    bool snap = true;
    bool toggle = true;
    float opacity = 0.4f;
    char text[64] = "Thi\xE1\xBA\xBFt k\xE1\xBA\xBF ngu\xE1\xBB\x93n 5V";
    int segment = 1;
};

PreviewState& preview() {
    static PreviewState p;
    return p;
}

constexpr const char* kActivities[14] = {"Ready",  "Thinking", "Writing", "Reading",   "Searching",
                                         "Drawing", "Routing",  "Checking", "Simulating", "Building",
                                         "Asking", "Done",     "Retrying", "Offline"};

bool drawAccentSwatches(UserConfig& config) {
    bool changed = false;
    const int current = prefs::currentAccentSwatch(config.uiAccent);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const auto& presets = prefs::accentPresets();
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        if (i) ImGui::SameLine(0, 8);
        ImGui::PushID(i);
        const ImVec2 p = ImGui::GetCursorScreenPos();
        if (ImGui::InvisibleButton("##sw", ImVec2(24, 24))) {
            config.uiAccent = prefs::accentValueForSwatch(i);
            changed = true;
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", presets[static_cast<std::size_t>(i)].name);
        const ImVec2 c(p.x + 12, p.y + 12);
        const auto& pr = presets[static_cast<std::size_t>(i)];
        const ImU32 colour = IM_COL32(pr.r, pr.g, pr.b, 255);
        if (i == current) {
            dl->AddCircle(c, 13.0f, ImGui::GetColorU32(ImGuiCol_Text), 0, 2.0f);
            dl->AddCircleFilled(c, 9.0f, colour);
        } else {
            dl->AddCircleFilled(c, 11.0f, colour);
        }
        ImGui::PopID();
    }
    ImGui::SameLine(0, 8);
    ImVec4 accent = unpack(prefs::effectiveAccent(config.uiAccent));
    const bool rounded = ImGui::GetStyle().FrameRounding > 0.0f;
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, rounded ? 999.0f : 0.0f);
    float rgb[3] = {accent.x, accent.y, accent.z};
    if (ImGui::ColorEdit3("##accentCustom", rgb, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel)) {
        config.uiAccent = ImGui::ColorConvertFloat4ToU32(ImVec4(rgb[0], rgb[1], rgb[2], 1.0f));
        changed = true;
    }
    ImGui::PopStyleVar();
    if (ImGui::IsItemHovered() && !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId))
        ImGui::SetTooltip("%s", prefs::customAccentTooltip(config.uiAccent));
    return changed;
}

} // namespace

void drawAgentFigureGallery() {
    const ImGuiStyle& style = ImGui::GetStyle();
    float cell = 72.0f;
    for (const char* name : kActivities) cell = std::max(cell, ImGui::CalcTextSize(name).x);
    const int columns = prefs::galleryColumns(ImGui::GetContentRegionAvail().x, style.ItemSpacing.x, cell);
    const std::string figure = glyph(0xE000);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (int i = 0; i < 14; ++i) {
        if (i % columns != 0) ImGui::SameLine(0, 2 * style.ItemSpacing.x);
        ImGui::PushID(i);
        ImGui::BeginGroup();
        const ImVec2 p = ImGui::GetCursorScreenPos();
        const ImVec2 box(p.x + (cell - 72.0f) * 0.5f, p.y);
        ImGui::Dummy(ImVec2(cell, 72.0f));
        if (ImGui::IsItemVisible()) {
            dl->AddRectFilled(box, ImVec2(box.x + 72, box.y + 72), ImGui::ColorConvertFloat4ToU32(shadeWindowBg(0.05f)),
                              12.0f);
            const float size = ImGui::GetFontSize() * 2.2f;
            const ImVec2 ts = ImGui::CalcTextSize(figure.c_str());
            const float scale = size / ImGui::GetFontSize();
            dl->AddText(ImGui::GetFont(), size,
                        ImVec2(box.x + 36 - ts.x * scale * 0.5f, box.y + 36 - ts.y * scale * 0.5f),
                        ImGui::GetColorU32(ImGuiCol_CheckMark), figure.c_str());
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Velkano: %s", kActivities[i]);
        const float tw = ImGui::CalcTextSize(kActivities[i]).x;
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (cell - tw) * 0.5f);
        ImGui::TextDisabled("%s", kActivities[i]);
        ImGui::EndGroup();
        ImGui::PopID();
    }
    ImGui::Dummy(ImVec2(0, 4));
}

void drawAppearancePage() {
    UserConfig& config = UserConfig::instance();
    bool styleChanged = false, fontsChanged = false;
    static FileChoice fontChoice;
    static char fontBuffer[1024] = "";

    const std::string themeIcon = glyph(0xF042);
    beginCard("##theme", "Theme", themeIcon.c_str());
    if (beginFormTable("##themeRows", 330)) {
        formRow("Mode", "Light is a soft grey, not white. The PCB canvas stays dark in both, as board views do.");
        int theme = prefs::themeIndex(config.appTheme);
        if (segmentedControl("theme", theme, {g(0xF185, "  Light"), g(0xF186, "  Dark"), g(0xF042, "  Auto")})) {
            config.appTheme = prefs::themeValue(theme);
            applyAppTheme();
            config.save();
        }
        formRow("Schematic canvas",
                "Auto follows Mode: Paper in Light, Dark otherwise. Paper shows symbols in their own colours, as "
                "printed; Dark is the classic dark sheet. PDF export is always paper.");
        int canvas = prefs::canvasThemeIndex(config.schCanvasTheme);
        if (segmentedControl("canvasTheme", canvas, {g(0xF042, "  Auto"), g(0xF15C, "  Paper"), g(0xF186, "  Dark")})) {
            config.schCanvasTheme = prefs::canvasThemeValue(canvas);
            config.save();
        }
        formRow("Accent color", "Buttons, selections, switches and the active tab.");
        if (drawAccentSwatches(config)) styleChanged = true;
        endFormTable();
    }
    endCard();

    const std::string aiIcon = glyph(0xE000);
    beginCard("##velkano", "AI mascot", aiIcon.c_str());
    if (beginFormTable("##velkanoRows", 330)) {
        formRow("Style",
                "Velkano acts out what the AI is doing \xE2\x80\x94 reading a datasheet, routing, checking, simulating. "
                "Smooth is vector art; Pixel is the same character on a pixel grid.");
        int style = prefs::figureStyleIsPixel(config) ? 1 : 0;
        if (segmentedControl("velkanoStyle", style, {g(0xF55B, "  Smooth"), g(0xF00A, "  Pixel")})) {
            prefs::setFigureStylePixel(config, style == 1);
            config.save();
        }
        endFormTable();
    }
    drawAgentFigureGallery();
    endCard();

    const std::string textIcon = glyph(0xF031);
    beginCard("##text", "Text and icons", textIcon.c_str());
    if (beginFormTable("##textRows", 300)) {
        formRow("Interface font", "Menus, panels and dialogs. Canvas text keeps the drawing font.");
        const std::vector<InterfaceFont>& table = interfaceFontTable();
        const std::string previewLabel = prefs::fontPreviewLabel(config.uiFontFamily, table);
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::BeginCombo("##font", previewLabel.c_str())) {
            for (const InterfaceFont& f : table) {
                if (ImGui::Selectable(f.label.c_str(), f.id == config.uiFontFamily)) {
                    config.uiFontFamily = f.id;
                    fontsChanged = true;
                }
            }
            const std::string custom = g(0xF07C, "  Custom file...");
            if (ImGui::Selectable(custom.c_str(), config.uiFontFamily == "custom")) {
                config.uiFontFamily = "custom";
                if (!config.uiFontPath.empty()) fontsChanged = true;
            }
            ImGui::EndCombo();
        }
        if (config.uiFontFamily == "custom") {
            formRow("Font file", ".ttf, .otf or .ttc");
            if (fontBuffer[0] == '\0' && !config.uiFontPath.empty())
                std::snprintf(fontBuffer, sizeof fontBuffer, "%s", config.uiFontPath.c_str());
            const float F = ImGui::GetFrameHeight();
            ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - F - ImGui::GetStyle().ItemSpacing.x);
            ImGui::InputTextWithHint("##customFont", "Path to a font file", fontBuffer, sizeof fontBuffer);
            if (ImGui::IsItemDeactivatedAfterEdit() && config.uiFontPath != fontBuffer) {
                config.uiFontPath = fontBuffer;
                fontsChanged = true;
            }
            ImGui::SameLine();
            const std::string browse = g(0xF07C, "##browseFont");
            if (subtleButton(browse.c_str(), ImVec2(F, F)))
                fontChoice.ask({PathPrompt::Mode::OpenFile, "Choose a font", fontBuffer, {"*.ttf", "*.otf", "*.ttc"},
                                "Font Files"},
                               [](const std::vector<std::string>& paths) {
                                   if (paths.empty()) return;
                                   std::snprintf(fontBuffer, sizeof fontBuffer, "%s", paths.front().c_str());
                                   UserConfig& c = UserConfig::instance();
                                   c.uiFontPath = paths.front();
                                   requestFontRebuild();
                                   applyAppTheme();
                                   c.save();
                               });
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Browse...");
        }
        const std::string status = fontStatusMessage();
        if (!status.empty()) {
            ImGui::PushStyleColor(ImGuiCol_Text, ensureTextContrast(ImVec4(1.0f, 0.6f, 0.3f, 1.0f), 4.5f));
            ImGui::TextWrapped("%s %s - using Roboto.", glyph(0xF071).c_str(), status.c_str());
            ImGui::PopStyleColor();
        }
        formRow("Font size");
        float size = config.uiFontSize;
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::SliderFloat("##fontSize", &size, 12.0f, 26.0f, "%.0f px")) {
            config.uiFontSize = std::round(size);
            styleChanged = true;
        }
        formRow("Icon size", "Icons in menus, buttons and panels.");
        int icon = prefs::iconSliderValue(config.uiIconScale);
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::SliderInt("##iconSize", &icon, 60, 160, "%d%%")) config.uiIconScale = icon / 100.0f;
        if (ImGui::IsItemDeactivatedAfterEdit()) {
            config.uiIconScale = icon / 100.0f;
            fontsChanged = true;
        }
        ImGui::Dummy(ImVec2(0, 2));
        int preset = prefs::iconPresetIndex(config.uiIconScale);
        if (segmentedControl("iconPreset", preset, {"Small", "Normal", "Large"})) {
            config.uiIconScale = prefs::kIconPresets[static_cast<std::size_t>(preset)];
            fontsChanged = true;
        }
        endFormTable();
    }
    endCard();

    const std::string layoutIcon = glyph(0xF009);
    beginCard("##layout", "Layout", layoutIcon.c_str());
    if (beginFormTable("##layoutRows", 300)) {
        formRow("Density", "Space around buttons, fields and list rows.");
        int density = std::clamp(config.uiDensity, 0, 2);
        if (segmentedControl("density", density, {"Compact", "Comfortable", "Spacious"})) {
            config.uiDensity = density;
            styleChanged = true;
        }
        formRow("Corners");
        int corners = std::clamp(config.uiCorners, 0, 2);
        if (segmentedControl("corners", corners, {"Square", "Default", "Rounded"})) {
            config.uiCorners = corners;
            styleChanged = true;
        }
        endFormTable();
    }
    endCard();

    const std::string previewIcon = glyph(0xF06E);
    beginCard("##preview", "Preview", previewIcon.c_str());
    {
        PreviewState& pv = preview();
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::TextUnformatted(g(0xF2DB, "  U1  STM32F103C8T6").c_str());
        ImGui::SameLine();
        drawPillBadge("DRC clean", ImVec4(0.35f, 0.82f, 0.48f, 1.0f));
        const std::string line = g(0xF5FD, "  F.Cu     ") + g(0xF546, "  0.254 mm");
        ImGui::TextDisabled("%s", line.c_str());
        primaryButton(g(0xF0C7, "  Save").c_str());
        ImGui::SameLine();
        subtleButton(g(0xF56E, "  Export").c_str());
        ImGui::SameLine();
        ImGui::Checkbox("Snap to grid", &pv.snap);
        ImGui::SameLine();
        toggleSwitch("##previewToggle", pv.toggle);
        ImGui::SetNextItemWidth(200);
        ImGui::SliderFloat("##previewSlider", &pv.opacity, 0.0f, 1.0f, "Opacity %.2f");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(220);
        ImGui::InputText("##previewText", pv.text, sizeof pv.text);
        segmentedControl("previewSeg", pv.segment, {g(0xF03A, " BOM"), g(0xF542, " Netlist"), g(0xF1B2, " 3D")}, 360);
        ImGui::Dummy(ImVec2(0, 4));
    }
    endCard();

    if (subtleButton(g(0xF0E2, "  Reset appearance").c_str())) {
        resetAppearance();
        prefs::setFigureStylePixel(config, false);
        fontBuffer[0] = '\0';
        applyAppTheme();
        styleChanged = fontsChanged = true;
    }
    ImGui::SameLine();
    ImGui::TextDisabled("Canvas text keeps the drawing font, so the board shows what Gerber and PDF print.");

    if (fontsChanged) requestFontRebuild();
    if (styleChanged || fontsChanged) {
        applyAppTheme();
        config.save();
    }
    fontChoice.draw();
}
