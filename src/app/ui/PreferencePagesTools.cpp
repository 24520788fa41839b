// The Workspace, Simulation, Libraries, 3D Viewer and Updates pages of the
// Preferences window, and the live side of the layout presets.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "account/Telemetry.hpp"
#include "account/UserConfig.hpp"
#include "uikit/ui/ToastsView.hpp"
#include "app/AboutInfo.hpp"
#include "app/PreferencePages.hpp"
#include "app/PreferencesModel.hpp"
#include "app/UpdateCheck.hpp"
#include "app/ui/FileChoice.hpp"
#include "app/ui/GUIManager.hpp"
#include "app/ui/PanelUtilities.hpp"
#include "app/ui/PreferencesWindow.hpp"
#include "app/ui/StartupFailureDialog.hpp"
#include "uikit/ui/ThemeWidgets.hpp"
#include "app/ui/WorkspaceLayout.hpp"
#include "documents/ProjectWorkspace.hpp"
#include "library/KicadLibraryStore.hpp"
#include "library/LibrarySources.hpp"
#include "mechanical/View3DAppearance.hpp"
#include "simulation/SimEngines.hpp"

using prefs::glyph;

namespace {

std::string g(unsigned cp, const char* text) { return glyph(cp) + text; }

ImVec4 withAlpha(ImVec4 c, float a) {
    c.w = a;
    return c;
}

const ImVec4 kRed(0.95f, 0.45f, 0.42f, 1.0f);
const ImVec4 kGreen(0.35f, 0.82f, 0.48f, 1.0f);
const ImVec4 kOrange(0.92f, 0.62f, 0.28f, 1.0f);

// A tinted pill taking one frame-height line: fill at alpha 0.18, text
// raised to 4.5:1, fully curved ends when the style rounds frames.
void pill(const std::string& text, const ImVec4& colour) {
    const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
    const float F = ImGui::GetFrameHeight();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 size(ts.x + 16.0f, ts.y + 4.0f);
    const ImVec2 a(p.x, p.y + (F - size.y) * 0.5f);
    const float radius = ImGui::GetStyle().FrameRounding > 0.0f ? 999.0f : 0.0f;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(a, ImVec2(a.x + size.x, a.y + size.y), ImGui::ColorConvertFloat4ToU32(withAlpha(colour, 0.18f)),
                      std::min(radius, size.y * 0.5f));
    dl->AddText(ImVec2(a.x + 8.0f, a.y + 2.0f), ImGui::ColorConvertFloat4ToU32(ensureTextContrast(colour, 4.5f)),
                text.c_str());
    ImGui::Dummy(ImVec2(size.x, F));
}

bool redGlyphButton(const char* id, unsigned icon) {
    const float F = ImGui::GetFrameHeight();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const bool clicked = subtleButton(id, ImVec2(F, F));
    const std::string text = glyph(icon);
    const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
    ImGui::GetWindowDrawList()->AddText(ImVec2(p.x + (F - ts.x) * 0.5f, p.y + (F - ts.y) * 0.5f),
                                        ImGui::ColorConvertFloat4ToU32(ensureTextContrast(kRed, 4.5f)), text.c_str());
    return clicked;
}

} // namespace

// --- Workspace -------------------------------------------------------------

void drawWorkspacePage(GUIManager& gui) {
    UserConfig& config = UserConfig::instance();
    prefs::PreferencesState& st = prefs::preferencesState();
    static std::vector<std::string> presets;
    static bool fresh = false;

    const std::string panelsIcon = glyph(0xF0DB);
    beginCard("##panels", "Panels", panelsIcon.c_str());
    if (beginFormTable("##panelRows", 300)) {
        // Dear ImGui 1.86 has no platform windows, so no panel can leave the
        // main window: the row says so instead of offering a switch.
        formRow("Detachable panels",
                "Not available in this build: its Dear ImGui 1.86 has no platform windows, so panels cannot be "
                "dragged out onto another monitor. Dragged away from their place, they float inside the main window.");
        const char* unavailable = "Unavailable";
        alignNextItemRight(ImGui::CalcTextSize(unavailable).x);
        ImGui::AlignTextToFramePadding();
        ImGui::TextDisabled("%s", unavailable);
        formRow("Companion panels follow their editor",
                "Properties, Layers, DFM and Library dock beside the drawing they belong to, so moving the drawing "
                "takes them along. Panels you placed yourself stay put.");
        if (toggleSwitch("##panelsFollow", config.panelsFollowEditor, true)) config.save();
        formRow("Cross-probe between views",
                "A part picked on the schematic, the board or in 3D is highlighted in the other two.");
        if (toggleSwitch("##crossProbe", config.crossProbe, true)) config.save();
        formRow("Bring a probed part into view",
                "When the part is off screen in another view, that view pans to it (the zoom stays).");
        if (toggleSwitch("##crossProbePan", config.crossProbePan, true)) config.save();
        formRow("Default layout", "Put every panel back where a fresh install has it.");
        const std::string reset = g(0xF0E2, "  Reset layout");
        alignNextItemRight(buttonWidthFor(reset.c_str()));
        if (subtleButton(reset.c_str())) gui.resetLayout = true;
        endFormTable();
    }
    endCard();

    const std::string windowIcon = glyph(0xF2D0);
    beginCard("##window", "Window", windowIcon.c_str());
    if (beginFormTable("##windowRows", 300)) {
        formRow("Restore on launch",
                "Size, position and monitor come back next time. If that monitor is gone, the window opens on the "
                "primary one.");
        const std::string text = prefs::windowRowText(config);
        alignNextItemRight(ImGui::CalcTextSize(text.c_str()).x);
        ImGui::AlignTextToFramePadding();
        ImGui::TextDisabled("%s", text.c_str());
        endFormTable();
    }
    endCard();

    const std::string presetIcon = glyph(0xF02E);
    beginCard("##presets", "Layout presets", presetIcon.c_str());
    if (!fresh) {
        presets = layoutPresetNames();
        fresh = true;
    }
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextDisabled("Save the panel arrangement you are using now under a name, and switch back to it later.");
    char name[64];
    std::snprintf(name, sizeof name, "%s", st.presetName.c_str());
    const std::string save = g(0xF0C7, "  Save current");
    const float saveWidth = buttonWidthFor(save.c_str());
    ImGui::SetNextItemWidth(std::max(40.0f, ImGui::GetContentRegionAvail().x - saveWidth - ImGui::GetStyle().ItemSpacing.x));
    const bool enter = ImGui::InputTextWithHint("##presetName", "Preset name, e.g. Routing", name, sizeof name,
                                                ImGuiInputTextFlags_EnterReturnsTrue);
    st.presetName = name;
    ImGui::SameLine();
    ImGui::BeginDisabled(st.presetName.empty());
    const bool pressed = primaryButton(save.c_str());
    ImGui::EndDisabled();
    if ((pressed || enter) && !st.presetName.empty()) {
        if (!saveLayoutPreset(st.presetName))
            Toasts::push(2, "Layout preset not saved",
                         "\"" + st.presetName + "\" could not be saved. A preset name is a plain name, without / or \\.");
        st.presetName.clear();
        fresh = false;
    }
    if (presets.empty()) {
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::TextDisabled("%s", g(0xF05A, "  No presets saved yet.").c_str());
        ImGui::Dummy(ImVec2(0, 4));
    } else if (beginFormTable("##presetRows", 210)) {
        std::string removeName;
        for (const std::string& preset : presets) {
            ImGui::PushID(preset.c_str());
            const std::string label = glyph(0xF02E) + "  " + preset;
            formRow(label.c_str());
            const std::string apply = g(0xF00C, "  Apply");
            const float F = ImGui::GetFrameHeight();
            alignNextItemRight(buttonWidthFor(apply.c_str()) + ImGui::GetStyle().ItemSpacing.x + F);
            if (subtleButton(apply.c_str())) loadLayoutPreset(preset);
            ImGui::SameLine();
            if (redGlyphButton("##del", 0xF1F8)) removeName = preset;
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Delete \"%s\"", preset.c_str());
            ImGui::PopID();
        }
        endFormTable();
        if (!removeName.empty()) {
            removeLayoutPreset(removeName);
            fresh = false;
        }
    }
    endCard();
}

// --- Simulation ------------------------------------------------------------

void drawSimulationPage() {
    UserConfig& config = UserConfig::instance();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    auto unitCombo = [&](const char* id, int stored, void (*set)(UserConfig&, int)) {
        ImGui::SetNextItemWidth(70);
        const int shown = prefs::clampChoice(stored);
        if (ImGui::BeginCombo(id, prefs::kTimeUnits[static_cast<std::size_t>(shown)])) {
            for (int i = 0; i < 4; ++i)
                if (ImGui::Selectable(prefs::kTimeUnits[static_cast<std::size_t>(i)], i == shown)) set(config, i);
            ImGui::EndCombo();
        }
    };

    const std::string analysisIcon = glyph(0xF83E);
    beginCard("##analysis", "Analysis", analysisIcon.c_str());
    if (beginFormTable("##analysisRows", 300)) {
        formRow("Default analysis", "Used when a new simulation starts. Kept across restarts.");
        const int shown = prefs::clampChoice(config.simAnalysisType);
        ImGui::SetNextItemWidth(-FLT_MIN);
        if (ImGui::BeginCombo("##analysis", prefs::kAnalysisNames[static_cast<std::size_t>(shown)])) {
            for (int i = 0; i < 4; ++i)
                if (ImGui::Selectable(prefs::kAnalysisNames[static_cast<std::size_t>(i)], i == shown))
                    prefs::setDefaultAnalysis(config, i);
            ImGui::EndCombo();
        }
        endFormTable();
    }
    endCard();

    const std::string transientIcon = glyph(0xF2F2);
    beginCard("##transient", "Transient defaults", transientIcon.c_str());
    if (beginFormTable("##transientRows", 300)) {
        formRow("Stop time");
        float stop = config.simStopTime;
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 70 - spacing);
        if (ImGui::InputFloat("##stopTime", &stop, 0.0f, 0.0f, "%.3f")) prefs::setStopTime(config, stop);
        ImGui::SameLine();
        unitCombo("##stopUnit", config.simStopTimeUnit, &prefs::setStopTimeUnit);
        formRow("Time step");
        float step = config.simTimeStep;
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 70 - spacing);
        if (ImGui::InputFloat("##timeStep", &step, 0.0f, 0.0f, "%.3f")) prefs::setTimeStep(config, step);
        ImGui::SameLine();
        unitCombo("##stepUnit", config.simTimeStepUnit, &prefs::setTimeStepUnit);
        endFormTable();
    }
    endCard();
    drawEnginesCard();
}

void drawEnginesCard() {
    UserConfig& config = UserConfig::instance();
    prefs::PreferencesState& st = prefs::preferencesState();
    static FileChoice browse;
    static int browseRow = -1;
    const std::string enginesIcon = glyph(0xF085);
    beginCard("##engines", "Engines", enginesIcon.c_str());
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::PushStyleColor(ImGuiCol_Text, ensureTextContrast(ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], 4.5f));
    ImGui::TextWrapped("Dravolent ships one engine: ngspice, running inside the application. The three below are "
                       "separate programs you install yourself. Leave a path empty to look on PATH.");
    ImGui::PopStyleColor();
    prefs::loadEnginePaths(st, config);
    if (beginFormTable("##engineRows", 360)) {
        const float F = ImGui::GetFrameHeight();
        const float spacing = ImGui::GetStyle().ItemSpacing.x;
        for (int row = 0; row < 3; ++row) {
            const prefs::EngineRow& engine = prefs::engineRows()[static_cast<std::size_t>(row)];
            ImGui::PushID(row);
            SimEngines::Availability availability;
            if (auto backend = SimEngines::backendFor(engine.engineId)) availability = backend->probe();
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(engine.name);
            ImGui::SameLine(0, 10);
            if (availability.found) pill(g(0xF00C, " found"), kGreen);
            else pill("not found", kOrange);
            if (!availability.detail.empty()) {
                ImGui::PushStyleColor(ImGuiCol_Text,
                                      ensureTextContrast(ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], 4.5f));
                ImGui::TextWrapped("%s", availability.detail.c_str());
                ImGui::PopStyleColor();
            }
            ImGui::TableSetColumnIndex(1);
            std::string& path = st.enginePaths[static_cast<std::size_t>(row)];
            char buffer[1024];
            std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
            ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 2 * F - 2 * spacing);
            if (ImGui::InputTextWithHint("##path", "on PATH", buffer, sizeof buffer)) path = buffer;
            if (ImGui::IsItemDeactivatedAfterEdit()) prefs::storeEnginePath(st, row, config);
            ImGui::SameLine();
            if (subtleButton(glyph(0xF07C).c_str(), ImVec2(F, F)) && !browse.busy()) {
                browseRow = row;
                browse.ask({PathPrompt::Mode::OpenFile, "Select the engine executable", path, {}, ""},
                           [](const std::vector<std::string>& paths) {
                               if (paths.empty() || browseRow < 0) return;
                               prefs::PreferencesState& s = prefs::preferencesState();
                               s.enginePaths[static_cast<std::size_t>(browseRow)] = paths.front();
                               prefs::storeEnginePath(s, browseRow, UserConfig::instance());
                           });
            }
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Browse...");
            ImGui::SameLine();
            ImGui::BeginDisabled(path.empty());
            if (subtleButton(glyph(0xF00D).c_str(), ImVec2(F, F))) {
                path.clear();
                prefs::storeEnginePath(st, row, config);
            }
            ImGui::EndDisabled();
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Clear (look on PATH)");
            ImGui::PopID();
        }
        endFormTable();
    }
    endCard();
    browse.draw();
}

// --- Libraries -------------------------------------------------------------

void drawLibrariesPage(GUIManager& /*gui*/) {
    KicadLibraryStore& store = KicadLibraryStore::instance();
    LibraryManager::WindowState& manager = LibraryManager::windowState();
    static FileChoice chooser;
    const std::vector<LibrarySource> sources = LibraryManager::sources(store);

    const std::string overviewIcon = glyph(0xF200);
    beginCard("##libOverview", "Overview", overviewIcon.c_str());
    if (beginFormTable("##libOverviewRows", 300)) {
        formRow("Library Manager",
                "Browse every part, preview its symbol, footprint and 3D model, edit it, and choose which parts the "
                "Library panel lists.");
        const std::string open = g(0xF35D, "  Open Library Manager");
        alignNextItemRight(buttonWidthFor(open.c_str()));
        if (primaryButton(open.c_str())) {
            manager.open = true;
            manager.focusRequested = true;
            manager.mode = 0;
        }
        formRow("Online catalog",
                "Browse the Dravolent component store by category and install parts ahead of time, one by one, by "
                "selection or a whole category.");
        const std::string browse = g(0xF54E, "  Browse online catalog");
        alignNextItemRight(buttonWidthFor(browse.c_str()));
        if (subtleButton(browse.c_str())) {
            manager.open = true;
            manager.focusRequested = true;
            manager.mode = 1;
        }
        formRow("Loaded");
        int symbols = 0;
        for (const LibrarySource& s : sources) symbols += s.symbolCount;
        const std::string loaded = prefs::loadedText(sources.size(), symbols);
        alignNextItemRight(ImGui::CalcTextSize(loaded.c_str()).x);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(loaded.c_str());
        formRow("Library cache", "Downloaded libraries, the part index and datasheets live here.");
        std::string cache = libraryCacheDir().string();
        const float F = ImGui::GetFrameHeight();
        ImGui::BeginDisabled();
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - F - ImGui::GetStyle().ItemSpacing.x);
        char buffer[1024];
        std::snprintf(buffer, sizeof buffer, "%s", cache.c_str());
        ImGui::InputText("##cachePath", buffer, sizeof buffer, ImGuiInputTextFlags_ReadOnly);
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (subtleButton(g(0xF0C5, "##copyCache").c_str(), ImVec2(F, F))) ImGui::SetClipboardText(cache.c_str());
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy path");
        endFormTable();
    }
    endCard();

    const std::string sourcesIcon = glyph(0xF07C);
    beginCard("##libSources", "Sources", sourcesIcon.c_str());
    ImGui::Dummy(ImVec2(0, 4));
    const float w = (ImGui::GetContentRegionAvail().x - 2 * ImGui::GetStyle().ItemSpacing.x) / 3.0f;
    if (subtleButton(g(0xF65E, "  Add folder...").c_str(), ImVec2(w, 0)))
        chooser.ask({PathPrompt::Mode::SelectFolder, "Add Library Folder", UserConfig::instance().lastImportDir, {}, ""},
                    [](const std::vector<std::string>& paths) {
                        if (paths.empty()) return;
                        UserConfig::instance().rememberImportDir(paths.front());
                        addLibraryFolderSource(KicadLibraryStore::instance(), paths.front());
                    });
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("A folder of KiCad libraries (.kicad_sym, .pretty)");
    ImGui::SameLine();
    if (subtleButton(g(0xF56F, "  Add symbol file...").c_str(), ImVec2(w, 0)))
        chooser.ask({PathPrompt::Mode::OpenFiles, "Add KiCad Symbol Files", "", {"*.kicad_sym"}, "KiCad Symbol"},
                    [](const std::vector<std::string>& paths) { addSymbolFileSource(paths); });
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("One or more .kicad_sym files");
    ImGui::SameLine();
    const bool converting = libraryConversionRunning();
    ImGui::BeginDisabled(converting);
    if (subtleButton(g(0xF2DB, "  Import Altium...").c_str(), ImVec2(w, 0)))
        chooser.ask({PathPrompt::Mode::OpenFile, "Import Altium Library", "",
                     {"*.SchLib", "*.PcbLib", "*.IntLib", "*.LibPkg"}, "Altium Library (SchLib/PcbLib/IntLib/LibPkg)"},
                    [](const std::vector<std::string>& paths) {
                        if (paths.empty()) return;
                        setLibraryStatusMessage("Altium libraries cannot be converted by this build yet; " +
                                                std::filesystem::path(paths.front()).filename().string() +
                                                " was not imported.");
                    });
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Converts .SchLib, .PcbLib, .IntLib and .LibPkg");

    const std::string status = libraryStatusMessage();
    if (converting) {
        ImGui::TextColored(ImGui::GetStyle().Colors[ImGuiCol_CheckMark], "%s",
                           g(0xF110, "  Converting the Altium library...").c_str());
    } else if (!status.empty()) {
        ImGui::TextColored(ensureTextContrast(ImVec4(0.45f, 0.85f, 0.55f, 1.0f), 4.5f), "%s  %s",
                           glyph(0xF058).c_str(), status.c_str());
    }

    if (sources.empty()) {
        emptyState(glyph(0xF518).c_str(), "No libraries yet", "Add a folder, a symbol file or an Altium library above.");
    } else if (beginFormTable("##libSourceRows", 230)) {
        std::optional<LibrarySource> removeSource;
        int index = 0;
        for (const LibrarySource& source : sources) {
            ImGui::PushID(index++);
            const prefs::SourceLook look = prefs::sourceLook(source);
            const std::string label = glyph(look.icon) + "  " + source.name;
            formRow(label.c_str(), source.path.empty() ? nullptr : source.path.c_str(), true);
            const float F = ImGui::GetFrameHeight();
            const float spacing = ImGui::GetStyle().ItemSpacing.x;
            const float columnStart = ImGui::GetCursorPosX();
            const float columnWidth = ImGui::GetContentRegionAvail().x;
            pill(look.pill, ImGui::GetStyle().Colors[ImGuiCol_CheckMark]);
            ImGui::SameLine();
            char count[32];
            std::snprintf(count, sizeof count, "%d", source.symbolCount);
            const float countX = columnStart + columnWidth - F - spacing - ImGui::CalcTextSize(count).x;
            ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), countX));
            ImGui::AlignTextToFramePadding();
            ImGui::TextDisabled("%s", count);
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", prefs::symbolCountTooltip(source.symbolCount).c_str());
            ImGui::SameLine();
            ImGui::SetCursorPosX(columnStart + columnWidth - F);
            if (redGlyphButton("##rm", 0xF1F8)) removeSource = source;
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Remove from library (files stay on disk)");
            ImGui::PopID();
        }
        endFormTable();
        if (removeSource) removeLibrarySource(store, *removeSource);
    }
    endCard();
    chooser.draw();
}

// --- 3D Viewer -------------------------------------------------------------

bool drawMaskSwatches() {
    View3D::Appearance& look = View3D::sharedAppearance();
    const float F = ImGui::GetFrameHeight();
    const ImVec4 accent = ImGui::GetStyle().Colors[ImGuiCol_CheckMark];
    ImVec4 outline = ImGui::GetStyle().Colors[ImGuiCol_Text];
    outline.w = 0.08f;
    const int current = View3D::currentMaskPreset(look);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    bool clicked = false;
    const auto& presets = View3D::maskPresets();
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        if (i) ImGui::SameLine(0, 0.35f * F);
        ImGui::PushID(i);
        const ImVec2 p = ImGui::GetCursorScreenPos();
        if (ImGui::InvisibleButton("##mask", ImVec2(F, F))) {
            View3D::applyMaskPreset(look, i);
            clicked = true;
        }
        const bool hovered = ImGui::IsItemHovered();
        const View3D::MaskPreset& preset = presets[static_cast<std::size_t>(i)];
        const ImVec2 c(p.x + F * 0.5f, p.y + F * 0.5f);
        dl->AddCircleFilled(c, F * 0.5f - 3, ImGui::ColorConvertFloat4ToU32(
                                                 ImVec4(preset.mask[0], preset.mask[1], preset.mask[2], 1.0f)));
        dl->AddCircle(c, F * 0.5f - 3, ImGui::ColorConvertFloat4ToU32(outline), 0, 1.0f);
        if (i == current) dl->AddCircle(c, F * 0.5f - 0.5f, ImGui::ColorConvertFloat4ToU32(withAlpha(accent, 1.0f)), 0, 2.0f);
        else if (hovered) dl->AddCircle(c, F * 0.5f - 0.5f, ImGui::ColorConvertFloat4ToU32(withAlpha(accent, 0.5f)), 0, 2.0f);
        if (hovered) ImGui::SetTooltip("%s", preset.name);
        ImGui::PopID();
    }
    return clicked;
}

void draw3dViewerPage() {
    View3D::Appearance& look = View3D::sharedAppearance();
    bool changed = false;
    const std::string boardIcon = glyph(0xF1B2);
    beginCard("##board3d", "Board", boardIcon.c_str());
    if (beginFormTable("##boardRows", 260)) {
        formRow("Solder mask", "White comes with black silkscreen.");
        if (drawMaskSwatches()) changed = true;
        formRow("Surface finish", "The metal on pads and holes.");
        std::vector<std::string> names;
        for (const View3D::SurfaceFinish& f : View3D::surfaceFinishes()) names.emplace_back(f.name);
        int finish = View3D::currentSurfaceFinish(look);
        if (segmentedControl("##finish", finish, names)) {
            View3D::applySurfaceFinish(look, finish);
            changed = true;
        }
        endFormTable();
    }
    endCard();

    const std::string displayIcon = glyph(0xF06E);
    beginCard("##display3d", "Display", displayIcon.c_str());
    if (beginFormTable("##displayRows", 300)) {
        formRow("Assembly layer", "Fab outlines and values. Not printed on the board.");
        if (toggleSwitch("##fab", look.showFab, true)) changed = true;
        formRow("Highlight pin 1", "Pad 1 of every part in orange.");
        if (toggleSwitch("##pin1", look.pin1, true)) changed = true;
        endFormTable();
    }
    endCard();

    const std::string materialsIcon = glyph(0xF53F);
    beginCard("##materials", "Custom colours", materialsIcon.c_str());
    if (beginFormTable("##matRows", 260)) {
        const ImGuiColorEditFlags flags =
            ImGuiColorEditFlags_NoAlpha | ImGuiColorEditFlags_DisplayHex | ImGuiColorEditFlags_PickerHueBar;
        struct Row {
            const char* label;
            const char* hint;
            const char* id;
            View3D::Rgb* colour;
        } rows[] = {{"Solder mask", "The board surface.", "##board", &look.mask},
                    {"Trace under mask", nullptr, "##trace", &look.trace},
                    {"Pad / plating", nullptr, "##pad", &look.pad},
                    {"Silkscreen", nullptr, "##silk", &look.silk}};
        for (Row& r : rows) {
            formRow(r.label, r.hint);
            ImGui::SetNextItemWidth(-FLT_MIN);
            if (ImGui::ColorEdit3(r.id, r.colour->data(), flags)) changed = true;
        }
        endFormTable();
    }
    endCard();
    ImGui::TextDisabled("%s", (g(0xF05A, "  Open the preview from View ") + g(0xF105, " 3D Viewer.")).c_str());

    if (changed) {
        View3D::storeAppearance();
        View3D::requestRedraw();
    }
}

// --- Updates ---------------------------------------------------------------

void drawUpdatesPage(GUIManager& /*gui*/) {
    const std::string icon = glyph(0xF05A);
    beginCard("##version", "This copy", icon.c_str());
    if (beginFormTable("##versionRows", 300)) {
        formRow("Version");
        alignNextItemRight(ImGui::CalcTextSize(about::kVersion).x);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(about::kVersion);

        formRow("Usage statistics",
                "Feature names, counts, session length, version and OS. Never project contents, file names, part "
                "numbers or AI prompts. Off until you switch it on.");
        bool share = Telemetry::isEnabled();
        if (toggleSwitch("##shareUsage", share, true)) Telemetry::setConsent(share);

        const updates::Notice notice = updates::currentNotice();
        formRow("Updates", notice.available ? "A newer version is ready to download." : "You are on the latest version.");
        if (notice.available) {
            const std::string get = g(0xF019, "  Get ") + notice.version;
            alignNextItemRight(buttonWidthFor(get.c_str()));
            if (primaryButton(get.c_str())) openUrlWithShell(about::siteUrl("/download"));
        } else {
            const std::string check = g(0xF2F1, "  Check now");
            alignNextItemRight(buttonWidthFor(check.c_str()));
            if (subtleButton(check.c_str())) updates::startCheckInBackground();
        }
        endFormTable();
    }
    endCard();
}
