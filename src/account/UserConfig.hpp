#pragma once
// The user's configuration, kept in user_config.json in the program's
// configuration folder. One process-wide instance; read at start-up and
// written whenever a preference changes. Fields are read and written directly
// on the user-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class UserConfig {
public:
    static UserConfig& instance();

    UserConfig();
    ~UserConfig();
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;

    // user_config.json in the user configuration folder (created when
    // missing); empty when no such folder can be had.
    static std::string configFilePath();
    // imgui.ini beside user_config.json; empty likewise.
    static std::string imguiIniPath();

    // Reads the file; keys that are missing, or of the wrong type, keep their
    // current values. A missing or unreadable file leaves every value as it
    // is. Sections this build does not know are kept and written back.
    void load();
    void loadFrom(const std::string& path);
    // Writes every section (indent 4) through an atomic replace. Failures are
    // reported to standard error with the tag [Config] and otherwise ignored.
    void save();
    void saveTo(const std::string& path);

    // Stores the folder of a chosen path (the path itself when it is a folder)
    // in the slot and in lastUsedDir; saves when either changed.
    void rememberOpenDir(const std::string& path);
    void rememberSaveDir(const std::string& path);
    void rememberProjectDir(const std::string& path);
    void rememberImportDir(const std::string& path);
    void rememberExportDir(const std::string& path);

    // Account ("auth").
    std::string token;
    std::string email;
    std::string username;

    // Usage statistics ("telemetry").
    bool telemetryEnabled = true;
    bool telemetryExplicitChoice = false;
    std::string installId;

    // Session ("session"): restore lists.
    std::vector<std::string> openProjects;
    std::string openAssembly;
    std::vector<std::string> openDocs;
    std::vector<std::string> standaloneFiles;
    // Remembered folders.
    std::string lastOpenDir, lastSaveDir, lastProjectDir, lastImportDir, lastExportDir, lastUsedDir;
    // Workspace.
    bool multiMonitor = true;
    bool panelsFollowEditor = true;
    bool crossProbe = true;
    bool crossProbePan = true;
    std::uint32_t dockLeftColumnId = 0, dockRightColumnId = 0, dockCentreColumnId = 0;
    std::uint32_t dockLeftTopId = 0, dockLeftBottomId = 0, dockRightTopId = 0, dockRightBottomId = 0;
    std::uint32_t dockBottomId = 0;
    // Appearance.
    std::string appTheme = "dark";
    std::string schCanvasTheme = "auto";
    std::string uiFontFamily = "roboto";
    std::string uiFontPath;
    float uiFontSize = 18.0f;
    float uiIconScale = 1.0f;
    int uiDensity = 1;
    int uiCorners = 1;
    std::uint32_t uiAccent = 0;
    std::string velkanoStyle = "smooth";
    // Units and editing.
    bool useMilUnit = true;
    float rotationStepDeg = 90.0f;
    float defaultTraceWidthMil = 0.5f;
    bool gridVisible = true;
    bool gridSnapEnabled = true;
    float gridStepMils = 25.0f;
    bool crosshairVisible = false;
    // Window geometry (windowX -100000: never saved).
    int windowX = -100000, windowY = -100000;
    int windowW = 1920, windowH = 1080;
    bool windowMaximized = false;
    // Autosave.
    bool autoSaveEnabled = true;
    int autoSaveIntervalSec = 300;
    // Simulation.
    int simAnalysisType = 0;
    float simStopTime = 5.0f;
    int simStopTimeUnit = 1;
    float simTimeStep = 10.0f;
    int simTimeStepUnit = 2;
    std::string simEngineNgspiceCliPath, simEngineXycePath, simEngineLTspicePath;
    int simSelectedEngine = 0;
    // 3-D view.
    std::vector<float> view3dColors;
    bool view3dShowFab = false;
    bool view3dPin1 = false;

private:
    void remember(std::string& slot, const std::string& path);
    std::unique_ptr<nlohmann::json> loaded_;  // the file as last read, unknown sections included
};
