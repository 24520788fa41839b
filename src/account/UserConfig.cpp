#include "account/UserConfig.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/AppPaths.hpp"
#include "platform/AtomicFile.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

template <class T>
void take(const json& obj, const char* key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        // a value of the wrong type keeps the current one
    }
}

} // namespace

UserConfig& UserConfig::instance() {
    static UserConfig config;
    return config;
}

UserConfig::UserConfig() = default;
UserConfig::~UserConfig() = default;

std::string UserConfig::configFilePath() {
    const platform::FolderResult folder = platform::userConfigDir();
    if (!folder.ok) {
        std::fprintf(stderr, "[Config] no configuration folder: %s\n", folder.message.c_str());
        return {};
    }
    return (folder.path / "user_config.json").string();
}

std::string UserConfig::imguiIniPath() {
    const std::string config = configFilePath();
    if (config.empty()) return {};
    return (fs::path(config).parent_path() / "imgui.ini").string();
}

void UserConfig::load() {
    const std::string path = configFilePath();
    if (!path.empty()) loadFrom(path);
}

void UserConfig::loadFrom(const std::string& path) {
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in) return;
    json root;
    try {
        root = json::parse(in);
    } catch (const json::exception& e) {
        std::fprintf(stderr, "[Config] could not read %s: %s\n", path.c_str(), e.what());
        return;
    }
    if (!root.is_object()) return;
    loaded_ = std::make_unique<json>(root);

    if (auto a = root.find("auth"); a != root.end() && a->is_object()) {
        take(*a, "token", token);
        take(*a, "email", email);
        take(*a, "username", username);
    }
    if (auto t = root.find("telemetry"); t != root.end() && t->is_object()) {
        take(*t, "enabled", telemetryEnabled);
        take(*t, "explicitChoice", telemetryExplicitChoice);
        take(*t, "installId", installId);
    }
    auto s = root.find("session");
    if (s == root.end() || !s->is_object()) return;
    const json& o = *s;
    take(o, "openProjects", openProjects);
    if (o.find("openProjects") == o.end()) {
        std::string lastProject;
        take(o, "lastProject", lastProject);
        if (!lastProject.empty()) openProjects = {lastProject};
    }
    take(o, "openAssembly", openAssembly);
    take(o, "openDocs", openDocs);
    take(o, "standaloneFiles", standaloneFiles);
    take(o, "lastOpenDir", lastOpenDir);
    take(o, "lastSaveDir", lastSaveDir);
    take(o, "lastProjectDir", lastProjectDir);
    take(o, "lastImportDir", lastImportDir);
    take(o, "lastExportDir", lastExportDir);
    take(o, "lastUsedDir", lastUsedDir);
    take(o, "multiMonitor", multiMonitor);
    take(o, "panelsFollowEditor", panelsFollowEditor);
    take(o, "crossProbe", crossProbe);
    take(o, "crossProbePan", crossProbePan);
    take(o, "dockLeftColumnId", dockLeftColumnId);
    take(o, "dockRightColumnId", dockRightColumnId);
    take(o, "dockCentreColumnId", dockCentreColumnId);
    take(o, "dockLeftTopId", dockLeftTopId);
    take(o, "dockLeftBottomId", dockLeftBottomId);
    take(o, "dockRightTopId", dockRightTopId);
    take(o, "dockRightBottomId", dockRightBottomId);
    take(o, "dockBottomId", dockBottomId);
    take(o, "appTheme", appTheme);
    take(o, "schCanvasTheme", schCanvasTheme);
    take(o, "uiFontFamily", uiFontFamily);
    take(o, "uiFontPath", uiFontPath);
    take(o, "uiFontSize", uiFontSize);
    take(o, "uiIconScale", uiIconScale);
    take(o, "uiDensity", uiDensity);
    take(o, "uiCorners", uiCorners);
    take(o, "uiAccent", uiAccent);
    take(o, "velkanoStyle", velkanoStyle);
    take(o, "useMilUnit", useMilUnit);
    take(o, "rotationStepDeg", rotationStepDeg);
    take(o, "defaultTraceWidthMil", defaultTraceWidthMil);
    take(o, "gridVisible", gridVisible);
    take(o, "gridSnapEnabled", gridSnapEnabled);
    take(o, "gridStepMils", gridStepMils);
    take(o, "crosshairVisible", crosshairVisible);
    take(o, "windowX", windowX);
    take(o, "windowY", windowY);
    take(o, "windowW", windowW);
    take(o, "windowH", windowH);
    take(o, "windowMaximized", windowMaximized);
    take(o, "autoSaveEnabled", autoSaveEnabled);
    take(o, "autoSaveIntervalSec", autoSaveIntervalSec);
    take(o, "simAnalysisType", simAnalysisType);
    take(o, "simStopTime", simStopTime);
    take(o, "simStopTimeUnit", simStopTimeUnit);
    take(o, "simTimeStep", simTimeStep);
    take(o, "simTimeStepUnit", simTimeStepUnit);
    take(o, "simEngineNgspiceCliPath", simEngineNgspiceCliPath);
    take(o, "simEngineXycePath", simEngineXycePath);
    take(o, "simEngineLTspicePath", simEngineLTspicePath);
    take(o, "simSelectedEngine", simSelectedEngine);
    take(o, "view3dColors", view3dColors);
    take(o, "view3dShowFab", view3dShowFab);
    take(o, "view3dPin1", view3dPin1);
}

void UserConfig::save() {
    const std::string path = configFilePath();
    if (!path.empty()) saveTo(path);
}

void UserConfig::saveTo(const std::string& path) {
    json root = loaded_ ? *loaded_ : json::object();
    json& a = root["auth"];
    if (!a.is_object()) a = json::object();
    a["token"] = token;
    a["email"] = email;
    a["username"] = username;
    json& t = root["telemetry"];
    if (!t.is_object()) t = json::object();
    t["enabled"] = telemetryEnabled;
    t["explicitChoice"] = telemetryExplicitChoice;
    t["installId"] = installId;
    json& o = root["session"];
    if (!o.is_object()) o = json::object();
    o.erase("lastProject");
    o["openProjects"] = openProjects;
    o["openAssembly"] = openAssembly;
    o["openDocs"] = openDocs;
    o["standaloneFiles"] = standaloneFiles;
    o["lastOpenDir"] = lastOpenDir;
    o["lastSaveDir"] = lastSaveDir;
    o["lastProjectDir"] = lastProjectDir;
    o["lastImportDir"] = lastImportDir;
    o["lastExportDir"] = lastExportDir;
    o["lastUsedDir"] = lastUsedDir;
    o["multiMonitor"] = multiMonitor;
    o["panelsFollowEditor"] = panelsFollowEditor;
    o["crossProbe"] = crossProbe;
    o["crossProbePan"] = crossProbePan;
    o["dockLeftColumnId"] = dockLeftColumnId;
    o["dockRightColumnId"] = dockRightColumnId;
    o["dockCentreColumnId"] = dockCentreColumnId;
    o["dockLeftTopId"] = dockLeftTopId;
    o["dockLeftBottomId"] = dockLeftBottomId;
    o["dockRightTopId"] = dockRightTopId;
    o["dockRightBottomId"] = dockRightBottomId;
    o["dockBottomId"] = dockBottomId;
    o["appTheme"] = appTheme;
    o["schCanvasTheme"] = schCanvasTheme;
    o["uiFontFamily"] = uiFontFamily;
    o["uiFontPath"] = uiFontPath;
    o["uiFontSize"] = uiFontSize;
    o["uiIconScale"] = uiIconScale;
    o["uiDensity"] = uiDensity;
    o["uiCorners"] = uiCorners;
    o["uiAccent"] = uiAccent;
    o["velkanoStyle"] = velkanoStyle;
    o["useMilUnit"] = useMilUnit;
    o["rotationStepDeg"] = rotationStepDeg;
    o["defaultTraceWidthMil"] = defaultTraceWidthMil;
    o["gridVisible"] = gridVisible;
    o["gridSnapEnabled"] = gridSnapEnabled;
    o["gridStepMils"] = gridStepMils;
    o["crosshairVisible"] = crosshairVisible;
    o["windowX"] = windowX;
    o["windowY"] = windowY;
    o["windowW"] = windowW;
    o["windowH"] = windowH;
    o["windowMaximized"] = windowMaximized;
    o["autoSaveEnabled"] = autoSaveEnabled;
    o["autoSaveIntervalSec"] = autoSaveIntervalSec;
    o["simAnalysisType"] = simAnalysisType;
    o["simStopTime"] = simStopTime;
    o["simStopTimeUnit"] = simStopTimeUnit;
    o["simTimeStep"] = simTimeStep;
    o["simTimeStepUnit"] = simTimeStepUnit;
    o["simEngineNgspiceCliPath"] = simEngineNgspiceCliPath;
    o["simEngineXycePath"] = simEngineXycePath;
    o["simEngineLTspicePath"] = simEngineLTspicePath;
    o["simSelectedEngine"] = simSelectedEngine;
    o["view3dColors"] = view3dColors;
    o["view3dShowFab"] = view3dShowFab;
    o["view3dPin1"] = view3dPin1;

    try {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        const auto written = platform::writeFileAtomic(fs::path(path), root.dump(4), ".tmp");
        if (!written.ok)
            std::fprintf(stderr, "[Config] %s\n", written.message.c_str());
        else
            loaded_ = std::make_unique<json>(std::move(root));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Config] could not write %s: %s\n", path.c_str(), e.what());
    }
}

void UserConfig::remember(std::string& slot, const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    const fs::path p(path);
    const std::string folder = fs::is_directory(p, ec) ? p.string() : p.parent_path().string();
    if (folder.empty()) return;
    if (slot == folder && lastUsedDir == folder) return;
    slot = folder;
    lastUsedDir = folder;
    save();
}

void UserConfig::rememberOpenDir(const std::string& path) { remember(lastOpenDir, path); }
void UserConfig::rememberSaveDir(const std::string& path) { remember(lastSaveDir, path); }
void UserConfig::rememberProjectDir(const std::string& path) { remember(lastProjectDir, path); }
void UserConfig::rememberImportDir(const std::string& path) { remember(lastImportDir, path); }
void UserConfig::rememberExportDir(const std::string& path) { remember(lastExportDir, path); }
