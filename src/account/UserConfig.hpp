#pragma once
// The user's configuration: one process-wide record of every per-user
// setting, kept in user_config.json in the user configuration folder
// (platform::userConfigDir), with imgui.ini and the saved layouts beside it.
// The GUI manager loads it once at start; every change of a setting is
// followed by save(), which rewrites the whole file at once.
//
// File: one JSON object with the sections "auth", "telemetry", "session",
// "ai", "keymap" and "keymapVersion" (1); keys in byte order, indent 4,
// UTF-8 text, 32-bit floats widened to 64 bits. Sections this build does not
// know are kept and written back.
//
// Secrets never go into the file. The sign-in token and the AI keys live in
// the per-user secret store (SecretStore.hpp) under "account.token",
// "ai.key", "ai.fast_key" and "ai.provider_keys.<preset id>"; the file only
// names the entries that hold a value ("tokenRef" in "auth"; "key_ref",
// "fast_key_ref" and "provider_key_refs" in "ai"). Loading always takes the
// secrets from the store by their fixed names, never by what a reference
// says. A file written by an older version may still carry the secrets in
// clear ("auth.token", "ai.key", "ai.fast_key", "ai.provider_keys"): loading
// moves them to the store and rewrites the file without them.
//
// Fields are read and written directly on the user-interface thread. Other
// threads read workerView(), a copy published at every load and save.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Whether the hosted AI service takes the person's own provider keys and
// their choice of who pays. Off: the provider mode is always "credit".
inline constexpr bool ownProviderKeysOnHostedService = false;

// A provider that takes the person's own key.
struct AiProviderPreset {
    std::string id;
    std::string displayName;
    std::string baseUrl;
    std::string keyPlaceholder;
    std::string keyPage;
    std::string model;
    std::string fastModel;
};

// The built-in table: "openrouter", "deepseek", "google", "deepinfra".
const std::vector<AiProviderPreset>& aiProviderPresets();
// The row with exactly that id, or none.
std::optional<AiProviderPreset> findAiProviderPreset(const std::string& id);
// The id of the first row whose base address's host name occurs in url
// (case-sensitive substring), or an empty text.
std::string aiProviderPresetForUrl(const std::string& url);
// "credit" without a key; with one, the preset of the base address, or
// "custom" when it has none.
std::string aiProviderModeFor(const std::string& baseUrl, bool hasKey);

inline constexpr const char* kDefaultAiModel = "google/gemini-2.5-flash";

// The stored state of one board layer.
struct LayerConfig {
    std::int32_t color = 0;  // packed as Dear ImGui packs colours (alpha in the top byte)
    bool isVisible = true;
    bool isLocked = false;
    // The colour as a layer table applies it: a colour without alpha
    // (alpha byte 0) gets full alpha.
    std::uint32_t appliedColor() const;
    bool operator==(const LayerConfig&) const = default;
};

class UserConfig {
public:
    static UserConfig& instance();

    UserConfig();
    ~UserConfig();
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;

    // The per-user data folder (platform::userConfigDir); empty when none can
    // be had (the reason goes to standard error).
    static std::string dataFolder();
    // user_config.json in that folder (made when missing); empty likewise.
    static std::string configPath();
    static std::string configFilePath() { return configPath(); }
    // imgui.ini beside user_config.json; empty likewise.
    static std::string imguiIniPath();

    // Reads the file, then the secrets from the secret store. A missing file
    // leaves the settings as they are and writes nothing. A file that does
    // not parse is copied to user_config.json.unreadable and otherwise left
    // alone. A key of the wrong type is skipped (its setting keeps its value)
    // and the other keys are still read; the problems go to standard error
    // as "Config Load Error: <section>.<key>: ...", never with their values.
    // The key bindings are applied to KeyBindings::instance(). The file is
    // rewritten at the end when it was written before key-binding version 1
    // or still held a secret in clear.
    void load();
    void loadFrom(const std::string& path);
    // Writes every section (an atomic replace, mode 0600) and the secrets
    // that changed to the secret store. Failures go to standard error with
    // the tag [Config]; nothing is thrown.
    void save();
    void saveTo(const std::string& path);

    // Stores the folder of a path chosen in a file dialog in the slot and in
    // lastUsedDir: the text before the first "|"; that path when it is a
    // folder, else its parent; the working folder when that is empty; made
    // absolute and normal. Saves unless both already held it.
    void rememberDir(std::string& slot, const std::string& chosen);
    void rememberOpenDir(const std::string& path);
    void rememberSaveDir(const std::string& path);
    void rememberProjectDir(const std::string& path);
    void rememberImportDir(const std::string& path);
    void rememberExportDir(const std::string& path);

    // Session lists. addOpenProject skips a path already listed, addOpenDoc
    // does not, addStandaloneFile moves an equal path to the end.
    void clearOpenProjects() { openProjects.clear(); }
    void addOpenProject(const std::string& path);
    void clearOpenDocs() { openDocs.clear(); }
    void addOpenDoc(const std::string& path) { openDocs.push_back(path); }
    void clearStandaloneFiles() { standaloneFiles.clear(); }
    void addStandaloneFile(const std::string& path);

    // Forgets the signed-in account (token, e-mail, name, picture, expiry)
    // and saves; the token leaves the secret store. False when the store
    // kept the token (it would sign the person in again at the next start).
    bool clearAccount();

    // "credit" while ownProviderKeysOnHostedService is off; otherwise
    // provider, or aiProviderModeFor(base_url, key set).
    std::string aiProviderMode() const;
    // Stores a new AI key (empty clears it), also under the current preset
    // when the provider mode is one, and saves.
    void setAiKey(const std::string& newKey);
    // Switches who pays or which preset is used, keeping each preset's own
    // key, and saves.
    void selectAiProvider(const std::string& name);

    // Why saved secrets could not be read or stored, as a sentence for the
    // person; empty when all is well.
    const std::string& secretsProblem() const { return secretsProblem_; }

    // What worker threads may read: a copy of these settings as they were
    // at the last load or save. Any thread.
    struct WorkerView {
        std::string token;
        std::string email;
        std::string installId;
        std::string provider, model, fast_model, base_url, fast_base_url, key, fast_key;
        // Board layer preferences, read by boards loaded on worker threads.
        int copperLayerCount = 2;
        std::map<int, LayerConfig> layerConfigs;
    };
    WorkerView workerView() const;

    // Account ("auth"). The token is kept in the secret store.
    std::string token;
    std::string email;
    std::string username;
    std::string avatarPath;
    std::int64_t tokenExpiresAt = 0;
    // True while a token is stored: set by loading and by the account state,
    // cleared by clearAccount.
    bool signedIn = false;

    // Usage statistics ("telemetry"): the person's choice and whether one
    // was made.
    bool telemetryEnabled = false;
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
    float aiReviewBomColumnW = 0.0f;
    float aiReviewHealthColumnW = 0.0f;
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
    std::string velkanoStyle = "smooth";  // "pixel" or smooth drawing of the agent's figure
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
    bool simCheckModelsOnRun = true;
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
    // Board layers.
    int copperLayerCount = 2;
    std::map<int, LayerConfig> layerConfigs;

    // AI ("ai"). key, fast_key and the preset keys are kept in the secret store.
    std::string key;
    std::string provider;
    std::map<std::string, std::string> provider_keys;  // preset id -> key
    std::string model = kDefaultAiModel;
    std::string fast_model = kDefaultAiModel;
    std::string base_url;  // the "openrouter" preset's address in a new configuration
    std::string fast_base_url;
    std::string fast_key;

private:
    void readSecrets(const nlohmann::json& root, bool fileRead, bool& needsSaving);
    void storeSecrets();
    void publishWorkerView();

    std::unique_ptr<nlohmann::json> loaded_;  // the file as last read, unknown sections included
    // The secrets as the store last held them (name -> value): save writes
    // only those that changed, so a configuration that never loaded cannot
    // wipe the store.
    std::map<std::string, std::string> storedSecrets_;
    std::string secretsProblem_;
    mutable std::mutex viewMutex_;
    WorkerView view_;
};
