#include "app/ui/WorkspaceLayout.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "AI/ui/AI_Copilot_Panel.hpp"
#include "account/UserConfig.hpp"
#include "app/ui/DockLayout.hpp"
#include "app/ui/EditorArea.hpp"
#include "app/ui/GUIManager.hpp"
#include "documents/DocumentManager.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/PathContainment.hpp"
#include "uikit/ui/PlannedFeatureWindow.hpp"

namespace fs = std::filesystem;

namespace {

struct LayoutState {
    DockSlots::Slots slots;
    bool firstLayout = true;          // the layout step has not run yet
    bool reloaded = false;            // the settings were loaded again while running
    std::optional<DockSlots::Slots> loadedSlots;  // the ids that came with them
    // Read from the settings file, applied once the whole file is read.
    std::string readLayout;
    std::optional<DockSlots::Slots> readSlots;
    std::size_t lastLayoutHash = 0;
};

LayoutState& layoutState() {
    static LayoutState s;
    return s;
}

constexpr const char* kSettingsType = "DravolentDock";
int g_layoutEntry = 0, g_slotsEntry = 0;  // addresses identify the two entries

std::array<Dock::NodeId, 8> configIds(const UserConfig& c) {
    return {c.dockLeftColumnId, c.dockRightColumnId, c.dockCentreColumnId, c.dockLeftTopId,
            c.dockLeftBottomId, c.dockRightTopId,    c.dockRightBottomId,  c.dockBottomId};
}

// Writes the eight persisted ids to the configuration when any differs.
void saveDockSlotIds(const DockSlots::Slots& slots) {
    UserConfig& c = UserConfig::instance();
    const auto ids = slots.persisted();
    if (ids == configIds(c)) return;
    c.dockLeftColumnId = ids[0];
    c.dockRightColumnId = ids[1];
    c.dockCentreColumnId = ids[2];
    c.dockLeftTopId = ids[3];
    c.dockLeftBottomId = ids[4];
    c.dockRightTopId = ids[5];
    c.dockRightBottomId = ids[6];
    c.dockBottomId = ids[7];
    c.save();
}

Dock::Rect mainArea() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    return {vp->Pos.x, vp->Pos.y, vp->Size.x, vp->Size.y};
}

void* settingsOpen(ImGuiContext*, ImGuiSettingsHandler*, const char* name) {
    if (std::strcmp(name, "Layout") == 0) {
        layoutState().readLayout.clear();
        return &g_layoutEntry;
    }
    if (std::strcmp(name, "Slots") == 0) return &g_slotsEntry;
    return nullptr;
}

void settingsLine(ImGuiContext*, ImGuiSettingsHandler*, void* entry, const char* line) {
    LayoutState& s = layoutState();
    if (entry == &g_layoutEntry) {
        if (line[0] != '\0') {
            s.readLayout += line;
            s.readLayout += '\n';
        }
    } else if (entry == &g_slotsEntry) {
        if (auto slots = DockSlots::parseSlotsLine(line)) s.readSlots = slots;
    }
}

void settingsReadInit(ImGuiContext*, ImGuiSettingsHandler*) {
    layoutState().readLayout.clear();
    layoutState().readSlots.reset();
}

void settingsApply(ImGuiContext*, ImGuiSettingsHandler*) {
    LayoutState& s = layoutState();
    if (s.readLayout.empty()) return;
    std::string error;
    if (!Dock::loadLayout(DockSlots::withoutDocumentWindows(s.readLayout), &error)) {
        std::fprintf(stderr, "[Layout] the saved panel layout was not used: %s\n", error.c_str());
    } else if (!s.firstLayout) {
        // Loaded while running (a preset): adopt it on the next layout step.
        s.reloaded = true;
        s.loadedSlots = s.readSlots;
    }
    s.readLayout.clear();
    s.readSlots.reset();
}

void settingsWrite(ImGuiContext*, ImGuiSettingsHandler* handler, ImGuiTextBuffer* out) {
    const std::string text = DockSlots::withoutDocumentWindows(Dock::saveLayout());
    out->appendf("[%s][Layout]\n", handler->TypeName);
    out->append(text.c_str());
    out->appendf("\n[%s][Slots]\n%s\n\n", handler->TypeName, DockSlots::slotsLine(layoutState().slots).c_str());
}

std::string presetFileName(const std::string& name) { return name + ".ini"; }

bool validPresetName(const std::string& name) {
    // The name becomes "<name>.ini" inside the folder and nothing else.
    return platform::isSingleFileName(name) && platform::isSingleFileName(presetFileName(name));
}

} // namespace

const DockSlots::Slots& dockSlots() { return layoutState().slots; }

void installDockLayoutSettings() {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    if (!ctx || ImGui::FindSettingsHandler(kSettingsType)) return;
    ImGuiSettingsHandler handler;
    handler.TypeName = kSettingsType;
    handler.TypeHash = ImHashStr(kSettingsType);
    handler.ReadInitFn = settingsReadInit;
    handler.ReadOpenFn = settingsOpen;
    handler.ReadLineFn = settingsLine;
    handler.ApplyAllFn = settingsApply;
    handler.WriteAllFn = settingsWrite;
    ctx->SettingsHandlers.push_back(handler);
}

void installPlannedWindowDocking() {
    PlannedWindowFrame frame;
    frame.begin = [](const char* name, bool* open) {
        // A window that was not asked for in the previous frame has just been
        // opened (a menu, a rail button, a key); it and one that has just
        // been docked become their node's tab in front.
        struct Asked {
            int frame = -1;
            bool docked = false;
        };
        static std::map<std::string, Asked> asked;
        const int now = ImGui::GetFrameCount();
        const bool docked = Dock::isWindowDocked(name);
        Asked& last = asked[name];
        if (last.frame < now - 1 || (docked && !last.docked)) Dock::tree().selectWindow(name);
        last = {now, docked};
        ImGuiWindowFlags flags = 0;
        if (!ImGui::FindWindowByName(name) || docked) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
        return Dock::beginDocked(name, open, flags);
    };
    frame.end = [] { Dock::end(); };
    setPlannedWindowFrame(std::move(frame));
}

void dockWindowIfLoose(const std::string& window, Dock::NodeId node) {
    if (window.empty() || node == 0 || Dock::isMovingWindow()) return;
    Dock::Tree& tree = Dock::tree();
    if (DockSlots::shouldDockLoose(tree, window, node, mainArea())) tree.dockWindow(window, node);
}

void dockWindowsIntoEditor(const std::vector<std::string>& windows) {
    Dock::Tree& tree = Dock::tree();
    GUIManager& gui = GUIManager::instance();
    std::vector<std::string> moved;
    for (const std::string& w : windows) {
        const Dock::WindowState* ws = tree.window(w);
        if (ws && ws->dock != 0 && ws->dock == gui.editorDockNode()) continue;
        tree.dockWindow(w, 0);
        moved.push_back(w);
    }
    const Dock::NodeId target = DockSlots::editorDockNode(tree, gui.mainDockSpaceId(), dockSlots());
    for (const std::string& w : moved) tree.dockWindow(w, target);
}

void GUIManager::updateDockLayout() {
    buildDefaultDockLayout();
    trackDockSlots();
    editorDockNode_ = DockSlots::editorDockNode(Dock::tree(), mainDockSpaceId_, layoutState().slots);
    if (!editorDockNode_) editorDockNode_ = mainDockSpaceId_;
    const Dock::Rect editor = Dock::tree().nodeRect(editorDockNode_);
    if (editor.w > 0.0f && editor.h > 0.0f) setPlannedWindowArea(editor.x, editor.y, editor.w, editor.h);
    assignCompanionSlots();
    keepPanelsDocked();

    // The layout is not a window of the interface library, so its changes
    // do not mark the settings for saving by themselves.
    if (ImGui::GetFrameCount() % 60 == 0) {
        const std::size_t h = std::hash<std::string>{}(Dock::saveLayout());
        if (h != layoutState().lastLayoutHash) {
            layoutState().lastLayoutHash = h;
            ImGui::MarkIniSettingsDirty();
        }
    }
}

void GUIManager::buildDefaultDockLayout() {
    LayoutState& s = layoutState();
    if (!s.firstLayout && !resetLayout && !s.reloaded) return;
    const bool reset = resetLayout;
    const bool reloaded = s.reloaded;
    s.firstLayout = false;
    resetLayout = false;
    s.reloaded = false;

    Dock::Tree& tree = Dock::tree();
    const Dock::NodeId space = mainDockSpaceId_;
    bool adopted = false;
    if (!reset) {
        DockSlots::Slots saved;
        if (reloaded && s.loadedSlots)
            saved = *s.loadedSlots;
        else
            saved.setPersisted(configIds(UserConfig::instance()));
        if (auto slots = DockSlots::adopt(tree, space, saved)) {
            s.slots = *slots;
            adopted = true;
            std::fprintf(stderr, "[Layout] adopted the saved panel layout\n");
        }
    }
    s.loadedSlots.reset();
    if (!adopted) {
        Dock::Rect r = tree.nodeRect(space);
        if (r.w < 1 || r.h < 1) {
            const ImGuiViewport* vp = ImGui::GetMainViewport();
            r = {vp->WorkPos.x, vp->WorkPos.y, vp->WorkSize.x, vp->WorkSize.y};
        }
        s.slots = DockSlots::buildDefault(tree, space, r.w, r.h);
        tree.setNodePos(space, r.x, r.y);
        tree.finish(space);
        std::fprintf(stderr, "[Layout] built the default panel layout\n");
    }
    saveDockSlotIds(s.slots);

    // Open documents whose windows lost their place go back to the editor
    // slot, and their companion slots are worked out again.
    const Dock::NodeId editor = DockSlots::editorDockNode(tree, space, s.slots);
    for (const auto& doc : documents_->documents) {
        if (!doc) continue;
        doc->dockNode = 0;
        const std::string name = documentWindowName(*doc);
        if (tree.windowNode(name) == 0 && tree.hasWindow(name)) tree.dockWindow(name, editor);
    }
}

void GUIManager::trackDockSlots() {
    if (Dock::isMovingWindow()) return;
    Dock::Tree& tree = Dock::tree();
    if (!tree.getNode(mainDockSpaceId_)) return;
    LayoutState& s = layoutState();
    if (!DockSlots::track(tree, mainDockSpaceId_, s.slots)) return;
    saveDockSlotIds(s.slots);
    for (const auto& doc : documents_->documents)
        if (doc) doc->dockNode = 0;
}

void GUIManager::assignCompanionSlots() {
    if (!UserConfig::instance().panelsFollowEditor || Dock::isMovingWindow()) return;
    Dock::Tree& tree = Dock::tree();
    for (const auto& doc : documents_->documents) {
        if (!doc) continue;
        const std::string name = documentWindowName(*doc);
        const Dock::NodeId node = tree.windowNode(name);
        if (!node || !tree.getNode(node)) continue;  // floating windows keep what they had
        const Dock::NodeId root = tree.rootOf(node);
        if (root == doc->dockNode) continue;
        const DockSlots::Companions c = DockSlots::companionsFor(tree, mainDockSpaceId_, layoutState().slots, node);
        doc->layersDock = c.layers;
        doc->libraryDock = c.library;
        doc->propertiesDock = c.properties;
        doc->zoneManagerDock = c.zoneManager;
        doc->dockNode = c.root;
    }
}

void GUIManager::keepPanelsDocked() {
    const Dock::NodeId editor = editorDockNode_;
    if (copilot_->reviewWindowOpen) dockWindowIfLoose("AI Planned BOM & Schematic Review", editor);
    if (assemblyViewOpen) dockWindowIfLoose("Assembly###AssemblyView", editor);
    if (!UserConfig::instance().panelsFollowEditor) return;

    const DockSlots::Slots& s = layoutState().slots;
    dockWindowIfLoose("Project Structure", s.leftTop);
    dockWindowIfLoose("AI Copilot Panel", s.leftBottom);
    if (auto owner = libraryPanelOwner(1)) dockWindowIfLoose("Library###Library_Sch", owner->libraryDock);
    if (auto owner = libraryPanelOwner(2)) dockWindowIfLoose("Footprints###Library_Pcb", owner->libraryDock);
    dockWindowIfLoose("Properties###Properties3D", s.rightBottom);
    const Dock::Tree& tree = Dock::tree();
    for (const auto& doc : documents_->documents) {
        if (!doc) continue;
        dockWindowIfLoose(companionWindowName("Properties", "Properties", *doc), doc->propertiesDock);
        dockWindowIfLoose(companionWindowName("Layers", "Layers", *doc), doc->layersDock);
        dockWindowIfLoose(companionWindowName("DFM & DRC Check", "DFM", *doc), doc->libraryDock);
        if (tree.getNode(doc->zoneManagerDock))
            dockWindowIfLoose(companionWindowName("Zone Manager", "ZoneMgr", *doc), doc->zoneManagerDock);
    }
}

// ---- Layout presets ---------------------------------------------------------

fs::path layoutPresetsFolder() {
    const std::string config = UserConfig::configFilePath();
    if (config.empty()) return {};
    const fs::path folder = fs::path(config).parent_path() / "layouts";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

std::vector<std::string> layoutPresetNames() {
    std::vector<std::string> names;
    const fs::path folder = layoutPresetsFolder();
    std::error_code ec;
    if (folder.empty()) return names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e) || e || it->path().extension().string() != ".ini") continue;
        names.push_back(it->path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool saveLayoutPreset(const std::string& name) {
    if (!validPresetName(name) || !ImGui::GetCurrentContext()) return false;
    const fs::path folder = layoutPresetsFolder();
    if (folder.empty()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.IniFilename) ImGui::SaveIniSettingsToDisk(io.IniFilename);
    std::size_t size = 0;
    const char* text = ImGui::SaveIniSettingsToMemory(&size);
    const platform::FileWriteResult r = platform::writeFileAtomic(folder / presetFileName(name), std::string_view(text, size));
    if (!r.ok) std::fprintf(stderr, "[Layout] %s\n", r.message.c_str());
    return r.ok;
}

bool loadLayoutPreset(const std::string& name) {
    if (!validPresetName(name) || !ImGui::GetCurrentContext()) return false;
    const fs::path folder = layoutPresetsFolder();
    if (folder.empty()) return false;
    const fs::path file = folder / presetFileName(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    platform::FileReadResult r = platform::readFileText(file);
    if (!r.ok) return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.IniFilename) {
        const platform::FileWriteResult w = platform::writeFileAtomic(io.IniFilename, r.text);
        if (!w.ok) std::fprintf(stderr, "[Layout] %s\n", w.message.c_str());
    }
    // Applied before the next frame's windows, never in the middle of one.
    GUIManager::instance().postToMainThread(
        [text = std::move(r.text)] { ImGui::LoadIniSettingsFromMemory(text.c_str(), text.size()); });
    return true;
}

bool removeLayoutPreset(const std::string& name) {
    if (!validPresetName(name)) return false;
    const fs::path folder = layoutPresetsFolder();
    if (folder.empty()) return false;
    std::error_code ec;
    return fs::remove(folder / presetFileName(name), ec) && !ec;
}
