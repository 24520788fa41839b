#include "account/UserConfig.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "account/SecretStore.hpp"
#include "account/Toasts.hpp"
#include "core/KeyBindings.hpp"
#include "platform/AppPaths.hpp"
#include "platform/AtomicFile.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

// ---------------------------------------------------------------------------
// Provider presets

const std::vector<AiProviderPreset>& aiProviderPresets() {
    static const std::vector<AiProviderPreset> presets = {
        {"openrouter", "OpenRouter", "https://openrouter.ai/api/v1", "sk-or-v1-...", "https://openrouter.ai/keys",
         "google/gemini-2.5-pro", "google/gemini-2.5-flash"},
        {"deepseek", "DeepSeek", "https://api.deepseek.com/v1", "sk-...", "https://platform.deepseek.com/api_keys",
         "deepseek-chat", "deepseek-chat"},
        {"google", "Google AI", "https://generativelanguage.googleapis.com/v1beta/openai", "AIza...",
         "https://aistudio.google.com/app/apikey", "gemini-2.5-pro", "gemini-2.5-flash"},
        {"deepinfra", "DeepInfra", "https://api.deepinfra.com/v1/openai", "...", "https://deepinfra.com/dash/api_keys",
         "deepseek-ai/DeepSeek-V4.1-Flash", "deepseek-ai/DeepSeek-V4.1-Flash"},
    };
    return presets;
}

namespace {

std::string hostOf(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const std::string& defaultBaseUrl() {
    static const std::string url = aiProviderPresets().front().baseUrl;
    return url;
}

void trimTrailingSlashes(std::string& url) {
    while (url.size() > 1 && url.back() == '/') url.pop_back();
}

bool isPresetId(const std::string& id) { return findAiProviderPreset(id).has_value(); }

std::string presetSecretName(const std::string& id) { return SecretStore::kAiProviderKeyPrefix + id; }

} // namespace

std::optional<AiProviderPreset> findAiProviderPreset(const std::string& id) {
    for (const AiProviderPreset& p : aiProviderPresets())
        if (p.id == id) return p;
    return std::nullopt;
}

std::string aiProviderPresetForUrl(const std::string& url) {
    for (const AiProviderPreset& p : aiProviderPresets()) {
        const std::string host = hostOf(p.baseUrl);
        if (!host.empty() && url.find(host) != std::string::npos) return p.id;
    }
    return {};
}

std::string aiProviderModeFor(const std::string& baseUrl, bool hasKey) {
    if (!hasKey) return "credit";
    const std::string id = aiProviderPresetForUrl(baseUrl);
    return id.empty() ? "custom" : id;
}

std::uint32_t LayerConfig::appliedColor() const {
    const auto packed = static_cast<std::uint32_t>(color);
    return (packed & 0xFF000000u) == 0 ? packed | 0xFF000000u : packed;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// Reads typed values, collecting a line per key that could not be read.
struct Reader {
    std::vector<std::string> errors;
    std::string section;

    const json* find(const json& obj, const char* key) {
        const auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    void fail(const char* key, const char* expected) {
        errors.push_back(section + "." + key + ": expected " + expected);
    }

    void take(const json& obj, const char* key, bool& out) {
        const json* v = find(obj, key);
        if (!v) return;
        if (v->is_boolean())
            out = v->get<bool>();
        else
            fail(key, "a boolean");
    }
    void take(const json& obj, const char* key, std::string& out) {
        const json* v = find(obj, key);
        if (!v) return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            fail(key, "a string");
    }
    template <class Number>
    void takeNumber(const json& obj, const char* key, Number& out) {
        const json* v = find(obj, key);
        if (!v) return;
        if (!v->is_number()) return fail(key, "a number");
        if constexpr (std::is_floating_point_v<Number>) {
            out = static_cast<Number>(v->get<double>());
        } else {
            const double d = v->get<double>();
            if (v->is_number_float() &&
                (d < static_cast<double>(std::numeric_limits<Number>::min()) ||
                 d > static_cast<double>(std::numeric_limits<Number>::max())))
                return fail(key, "a number in range");
            out = v->is_number_float() ? static_cast<Number>(d) : v->get<Number>();
        }
    }
    void take(const json& obj, const char* key, int& out) { takeNumber(obj, key, out); }
    void take(const json& obj, const char* key, std::uint32_t& out) { takeNumber(obj, key, out); }
    void take(const json& obj, const char* key, std::int64_t& out) { takeNumber(obj, key, out); }
    void take(const json& obj, const char* key, float& out) { takeNumber(obj, key, out); }
    void take(const json& obj, const char* key, std::vector<std::string>& out) {
        const json* v = find(obj, key);
        if (!v) {
            out.clear();
            return;
        }
        std::vector<std::string> list;
        if (v->is_array()) {
            for (const json& item : *v) {
                if (!item.is_string()) return fail(key, "a list of texts");
                list.push_back(item.get<std::string>());
            }
            out = std::move(list);
        } else {
            fail(key, "a list of texts");
        }
    }
    void take(const json& obj, const char* key, std::vector<float>& out) {
        const json* v = find(obj, key);
        if (!v) {
            out.clear();
            return;
        }
        std::vector<float> list;
        if (!v->is_array()) return fail(key, "a list of numbers");
        for (const json& item : *v) {
            if (!item.is_number()) return fail(key, "a list of numbers");
            list.push_back(static_cast<float>(item.get<double>()));
        }
        out = std::move(list);
    }
};

// Parses a decimal layer id ("-3", "12"); false for anything else.
bool parseLayerId(const std::string& text, int& id) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    id = static_cast<int>(v);
    return true;
}

void copyAside(const fs::path& file) {
    const fs::path aside = fs::path(file.string() + ".unreadable");
    std::error_code ec;
    fs::copy_file(file, aside, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "[Config] could not keep a copy of the unreadable %s: %s\n", file.c_str(),
                     ec.message().c_str());
        return;
    }
    ::chmod(aside.c_str(), 0600);
    std::fprintf(stderr, "[Config] the unreadable configuration was kept as %s\n", aside.c_str());
}

// The secret members and their store names, in one place.
struct SecretSlot {
    std::string name;
    std::string* member;
    const char* what;  // for messages
};

} // namespace

UserConfig& UserConfig::instance() {
    static UserConfig config;
    return config;
}

UserConfig::UserConfig() : base_url(defaultBaseUrl()) { publishWorkerView(); }
UserConfig::~UserConfig() = default;

std::string UserConfig::dataFolder() {
    const platform::FolderResult folder = platform::userConfigDir();
    if (!folder.ok) {
        std::fprintf(stderr, "[Config] no configuration folder: %s\n", folder.message.c_str());
        return {};
    }
    return folder.path.string();
}

std::string UserConfig::configPath() {
    const std::string folder = dataFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / "user_config.json").string();
}

std::string UserConfig::imguiIniPath() {
    const std::string config = configPath();
    if (config.empty()) return {};
    return (fs::path(config).parent_path() / "imgui.ini").string();
}

void UserConfig::load() {
    const std::string path = configPath();
    if (!path.empty()) loadFrom(path);
}

void UserConfig::loadFrom(const std::string& path) {
    // The key-binding table needs its defaults before the file's bindings
    // are laid over them.
    KeyBindings& bindings = KeyBindings::instance();
    if (bindings.defaultMap().empty()) bindings.resetToDefaults();

    bool needsSaving = false;
    bool fileRead = false;
    bool parseFailed = false;
    json root = json::object();
    std::error_code ec;
    if (fs::exists(fs::path(path), ec)) {
        const platform::FileReadResult text = platform::readFileText(fs::path(path));
        if (!text.ok) {
            std::fprintf(stderr, "Config Load Error: %s\n", text.message.c_str());
            parseFailed = true;
        } else {
            try {
                root = json::parse(text.text);
                fileRead = true;
            } catch (const json::parse_error& e) {
                // The parser's message quotes the text it stopped at, which
                // may be a secret: report only where it stopped.
                std::fprintf(stderr, "Config Load Error: %s is not valid JSON (stopped at byte %zu)\n", path.c_str(),
                             static_cast<std::size_t>(e.byte));
                parseFailed = true;
            }
            if (fileRead && !root.is_object()) {
                std::fprintf(stderr, "Config Load Error: %s does not hold a JSON object\n", path.c_str());
                fileRead = false;
                parseFailed = true;
                root = json::object();
            }
        }
        if (parseFailed) copyAside(fs::path(path));
    }

    Reader r;
    if (fileRead) {
        loaded_ = std::make_unique<json>(root);
        if (const json* a = r.find(root, "auth")) {
            r.section = "auth";
            if (!a->is_object()) {
                r.errors.push_back("auth: expected an object");
            } else {
                r.take(*a, "email", email);
                if (a->contains("username"))
                    r.take(*a, "username", username);
                else
                    username = "Engineer";
                r.take(*a, "avatarPath", avatarPath);
                r.take(*a, "tokenExpiresAt", tokenExpiresAt);
            }
        }
        if (const json* t = r.find(root, "telemetry"); t && t->is_object()) {
            r.section = "telemetry";
            r.take(*t, "enabled", telemetryEnabled);
            r.take(*t, "explicitChoice", telemetryExplicitChoice);
            r.take(*t, "installId", installId);
        }
        if (const json* s = r.find(root, "session")) {
            r.section = "session";
            if (!s->is_object()) {
                r.errors.push_back("session: expected an object");
            } else {
                const json& o = *s;
                r.take(o, "openProjects", openProjects);
                if (!o.contains("openProjects")) {
                    std::string lastProject;
                    r.take(o, "lastProject", lastProject);
                    if (!lastProject.empty()) openProjects = {lastProject};
                }
                r.take(o, "openAssembly", openAssembly);
                r.take(o, "openDocs", openDocs);
                r.take(o, "standaloneFiles", standaloneFiles);
                r.take(o, "lastOpenDir", lastOpenDir);
                r.take(o, "lastSaveDir", lastSaveDir);
                r.take(o, "lastProjectDir", lastProjectDir);
                r.take(o, "lastExportDir", lastExportDir);
                r.take(o, "lastImportDir", lastImportDir);
                r.take(o, "lastUsedDir", lastUsedDir);
                r.take(o, "multiMonitor", multiMonitor);
                r.take(o, "panelsFollowEditor", panelsFollowEditor);
                r.take(o, "crossProbe", crossProbe);
                r.take(o, "crossProbePan", crossProbePan);
                r.take(o, "dockLeftColumnId", dockLeftColumnId);
                r.take(o, "dockRightColumnId", dockRightColumnId);
                r.take(o, "dockCentreColumnId", dockCentreColumnId);
                r.take(o, "dockLeftTopId", dockLeftTopId);
                r.take(o, "dockLeftBottomId", dockLeftBottomId);
                r.take(o, "dockRightTopId", dockRightTopId);
                r.take(o, "dockRightBottomId", dockRightBottomId);
                r.take(o, "dockBottomId", dockBottomId);
                r.take(o, "useMilUnit", useMilUnit);
                r.take(o, "schCanvasTheme", schCanvasTheme);
                r.take(o, "aiReviewBomColumnW", aiReviewBomColumnW);
                r.take(o, "aiReviewHealthColumnW", aiReviewHealthColumnW);
                r.take(o, "appTheme", appTheme);
                r.take(o, "uiFontFamily", uiFontFamily);
                r.take(o, "uiFontPath", uiFontPath);
                r.take(o, "uiFontSize", uiFontSize);
                r.take(o, "uiIconScale", uiIconScale);
                r.take(o, "uiDensity", uiDensity);
                r.take(o, "uiCorners", uiCorners);
                r.take(o, "uiAccent", uiAccent);
                r.take(o, "velkanoStyle", velkanoStyle);
                r.take(o, "windowX", windowX);
                r.take(o, "windowY", windowY);
                r.take(o, "windowW", windowW);
                r.take(o, "windowH", windowH);
                r.take(o, "windowMaximized", windowMaximized);
                r.take(o, "gridVisible", gridVisible);
                r.take(o, "gridSnapEnabled", gridSnapEnabled);
                r.take(o, "gridStepMils", gridStepMils);
                r.take(o, "crosshairVisible", crosshairVisible);
                r.take(o, "rotationStepDeg", rotationStepDeg);
                r.take(o, "defaultTraceWidthMil", defaultTraceWidthMil);
                r.take(o, "autoSaveEnabled", autoSaveEnabled);
                r.take(o, "autoSaveIntervalSec", autoSaveIntervalSec);
                r.take(o, "simCheckModelsOnRun", simCheckModelsOnRun);
                r.take(o, "simAnalysisType", simAnalysisType);
                r.take(o, "simStopTime", simStopTime);
                r.take(o, "simStopTimeUnit", simStopTimeUnit);
                r.take(o, "simTimeStep", simTimeStep);
                r.take(o, "simTimeStepUnit", simTimeStepUnit);
                r.take(o, "simEngineNgspiceCliPath", simEngineNgspiceCliPath);
                r.take(o, "simEngineXycePath", simEngineXycePath);
                r.take(o, "simEngineLTspicePath", simEngineLTspicePath);
                r.take(o, "simSelectedEngine", simSelectedEngine);
                r.take(o, "view3dColors", view3dColors);
                r.take(o, "view3dShowFab", view3dShowFab);
                r.take(o, "view3dPin1", view3dPin1);
                r.take(o, "copperLayerCount", copperLayerCount);
                if (const json* layers = r.find(o, "layerConfigs")) {
                    if (!layers->is_object()) {
                        r.errors.push_back("session.layerConfigs: expected an object");
                    } else {
                        layerConfigs.clear();
                        for (const auto& [name, value] : layers->items()) {
                            int id = 0;
                            if (!value.is_object() || !parseLayerId(name, id)) {
                                r.errors.push_back("session.layerConfigs." + name + ": expected a layer entry");
                                continue;
                            }
                            LayerConfig layer;
                            r.section = "session.layerConfigs." + name;
                            std::int64_t color = 0;
                            r.take(value, "color", color);
                            layer.color = static_cast<std::int32_t>(static_cast<std::uint32_t>(color));
                            r.take(value, "isVisible", layer.isVisible);
                            r.take(value, "isLocked", layer.isLocked);
                            layerConfigs[id] = layer;
                        }
                        r.section = "session";
                    }
                } else {
                    layerConfigs.clear();
                }
            }
        }
        if (const json* a = r.find(root, "ai")) {
            r.section = "ai";
            if (!a->is_object()) {
                r.errors.push_back("ai: expected an object");
            } else {
                r.take(*a, "provider", provider);
                provider_keys.clear();
                // A reference names what the secret store holds; the keys
                // themselves are taken from the store below.
                r.take(*a, "model", model);
                r.take(*a, "fast_model", fast_model);
                r.take(*a, "base_url", base_url);
                if (base_url.empty()) base_url = defaultBaseUrl();
                trimTrailingSlashes(base_url);
                r.take(*a, "fast_base_url", fast_base_url);
                trimTrailingSlashes(fast_base_url);
                if (model == "anthropic/claude-3.5-haiku") model = "anthropic/claude-haiku-4.5";
                if (model == "anthropic/claude-3.5-sonnet") model = "anthropic/claude-sonnet-4.6";
            }
        }
        const KeymapReadResult keys = readKeymap(bindings, root);
        (void)keys;
        const auto version = root.find("keymapVersion");
        const bool keymapCurrent = version != root.end() && version->is_number() && version->get<double>() >= 1.0;
        if (!keymapCurrent) needsSaving = true;
    }

    for (const std::string& e : r.errors) std::fprintf(stderr, "Config Load Error: %s\n", e.c_str());

    bool clearSecretFound = false;
    readSecrets(root, fileRead, clearSecretFound);
    signedIn = !token.empty();
    publishWorkerView();

    // A file with a read problem is left for the person, unless it still
    // holds a secret in clear, which must leave it at once.
    const bool save = clearSecretFound || (needsSaving && r.errors.empty());
    if (fileRead && save) saveTo(path);
}

void UserConfig::readSecrets(const json& root, bool fileRead, bool& clearSecretFound) {
    // What older files kept in clear.
    std::string fileToken, fileKey, fileFastKey;
    std::map<std::string, std::string> fileProviderKeys;
    std::vector<std::string> referenced;  // store names the file says hold a value
    if (fileRead) {
        if (auto a = root.find("auth"); a != root.end() && a->is_object()) {
            if (auto t = a->find("token"); t != a->end()) {
                clearSecretFound = true;
                if (t->is_string()) fileToken = t->get<std::string>();
            }
            if (auto ref = a->find("tokenRef"); ref != a->end() && ref->is_string())
                referenced.push_back(SecretStore::kAccountToken);
        }
        if (auto a = root.find("ai"); a != root.end() && a->is_object()) {
            if (auto k = a->find("key"); k != a->end()) {
                clearSecretFound = true;
                if (k->is_string()) fileKey = k->get<std::string>();
            }
            if (auto k = a->find("fast_key"); k != a->end()) {
                clearSecretFound = true;
                if (k->is_string()) fileFastKey = k->get<std::string>();
            }
            if (auto keys = a->find("provider_keys"); keys != a->end()) {
                clearSecretFound = true;
                if (keys->is_object())
                    for (const auto& [id, value] : keys->items())
                        if (isPresetId(id) && value.is_string()) fileProviderKeys[id] = value.get<std::string>();
            }
            if (auto ref = a->find("key_ref"); ref != a->end() && ref->is_string())
                referenced.push_back(SecretStore::kAiKey);
            if (auto ref = a->find("fast_key_ref"); ref != a->end() && ref->is_string())
                referenced.push_back(SecretStore::kAiFastKey);
            if (auto refs = a->find("provider_key_refs"); refs != a->end() && refs->is_object())
                for (const auto& [id, value] : refs->items())
                    if (isPresetId(id)) referenced.push_back(presetSecretName(id));
            // An older file's key for a preset's address counts as that preset's key.
            if (!fileKey.empty()) {
                const std::string id = aiProviderPresetForUrl(base_url);
                if (!id.empty() && !fileProviderKeys.count(id)) fileProviderKeys[id] = fileKey;
            }
        }
    }

    const SecretStore::Status status = SecretStore::status();
    storedSecrets_.clear();
    std::vector<std::string> missing;
    auto takeSecret = [&](const std::string& name, std::string& member, const std::string& fromFile,
                          const char* what) {
        const std::string stored = SecretStore::get(name);
        storedSecrets_[name] = stored;
        if (!stored.empty())
            member = stored;
        else if (!fromFile.empty())
            member = fromFile;  // moved to the store by the next save
        else {
            member.clear();
            for (const std::string& ref : referenced)
                if (ref == name) missing.push_back(what);
        }
    };
    takeSecret(SecretStore::kAccountToken, token, fileToken, "the sign-in token");
    takeSecret(SecretStore::kAiKey, key, fileKey, "the AI key");
    takeSecret(SecretStore::kAiFastKey, fast_key, fileFastKey, "the key of the fast AI model");
    provider_keys.clear();
    for (const AiProviderPreset& p : aiProviderPresets()) {
        std::string value;
        const auto it = fileProviderKeys.find(p.id);
        takeSecret(presetSecretName(p.id), value, it == fileProviderKeys.end() ? std::string() : it->second,
                   "a provider key");
        if (!value.empty()) provider_keys[p.id] = value;
    }

    secretsProblem_.clear();
    if (status.state == SecretStore::LoadState::Unreadable) {
        secretsProblem_ = status.loadMessage +
                          " The other settings were loaded; sign in and enter your AI keys again.";
    } else if (!missing.empty()) {
        std::string list;
        for (std::size_t i = 0; i < missing.size(); ++i) {
            if (list.find(missing[i]) != std::string::npos) continue;
            if (!list.empty()) list += ", ";
            list += missing[i];
        }
        secretsProblem_ = "Saved secrets are missing from the secret store (" + list +
                          "). The other settings were loaded; sign in and enter your AI keys again.";
    }
    if (!secretsProblem_.empty()) {
        std::fprintf(stderr, "[Config] %s\n", secretsProblem_.c_str());
        Toasts::push(Toasts::Warning, "Saved sign-in and keys could not be read", secretsProblem_);
    }
}

// ---------------------------------------------------------------------------
// Writing

void UserConfig::storeSecrets() {
    std::vector<SecretSlot> slots = {{SecretStore::kAccountToken, &token, "the sign-in token"},
                                     {SecretStore::kAiKey, &key, "the AI key"},
                                     {SecretStore::kAiFastKey, &fast_key, "the key of the fast AI model"}};
    std::map<std::string, std::string> presetValues;
    for (const AiProviderPreset& p : aiProviderPresets()) {
        const auto it = provider_keys.find(p.id);
        presetValues[p.id] = it == provider_keys.end() ? std::string() : it->second;
    }
    for (auto& [id, value] : presetValues) slots.push_back({presetSecretName(id), &value, "a provider key"});

    std::string failed;
    for (const SecretSlot& slot : slots) {
        const std::string& value = *slot.member;
        const auto known = storedSecrets_.find(slot.name);
        if (value == (known == storedSecrets_.end() ? std::string() : known->second)) continue;
        if (SecretStore::set(slot.name, value))
            storedSecrets_[slot.name] = value;
        else if (failed.find(slot.what) == std::string::npos)
            failed += std::string(failed.empty() ? "" : ", ") + slot.what;
    }
    if (!failed.empty()) {
        secretsProblem_ = "The secret store could not keep " + failed + " (" + SecretStore::status().writeMessage +
                          "); it is kept for this session only.";
        std::fprintf(stderr, "[Config] %s\n", secretsProblem_.c_str());
    }
}

void UserConfig::save() {
    const std::string path = configPath();
    if (!path.empty()) saveTo(path);
}

void UserConfig::saveTo(const std::string& path) {
    storeSecrets();

    json root = loaded_ ? *loaded_ : json::object();
    auto section = [&root](const char* name) -> json& {
        json& s = root[name];
        if (!s.is_object()) s = json::object();
        return s;
    };
    json& a = section("auth");
    a.erase("token");
    a.erase("tokenRef");
    if (!token.empty()) a["tokenRef"] = SecretStore::kAccountToken;
    a["email"] = email;
    a["username"] = username;
    a["avatarPath"] = avatarPath;
    a["tokenExpiresAt"] = tokenExpiresAt;

    json& t = section("telemetry");
    t["enabled"] = telemetryEnabled;
    t["explicitChoice"] = telemetryExplicitChoice;
    t["installId"] = installId;

    json& o = section("session");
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
    o["aiReviewBomColumnW"] = aiReviewBomColumnW;
    o["aiReviewHealthColumnW"] = aiReviewHealthColumnW;
    o["appTheme"] = appTheme;
    o["schCanvasTheme"] = schCanvasTheme;
    o["uiFontFamily"] = uiFontFamily;
    o["uiFontPath"] = uiFontPath;
    o["uiFontSize"] = uiFontSize;
    o["uiIconScale"] = uiIconScale;
    o["uiDensity"] = uiDensity;
    o["uiCorners"] = uiCorners;
    o["uiAccent"] = uiAccent;
    o["velkanoStyle"] = velkanoStyle == "pixel" ? "pixel" : "smooth";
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
    o["simCheckModelsOnRun"] = simCheckModelsOnRun;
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
    o["copperLayerCount"] = copperLayerCount;
    json layers = json::object();
    for (const auto& [id, layer] : layerConfigs)
        layers[std::to_string(id)] = {{"color", layer.color}, {"isVisible", layer.isVisible}, {"isLocked", layer.isLocked}};
    o["layerConfigs"] = std::move(layers);

    json& ai = section("ai");
    for (const char* clear : {"key", "fast_key", "provider_keys", "key_ref", "fast_key_ref", "provider_key_refs"})
        ai.erase(clear);
    if (provider.empty())
        ai.erase("provider");
    else
        ai["provider"] = provider;
    ai["model"] = model;
    ai["fast_model"] = fast_model;
    ai["base_url"] = base_url;
    ai["fast_base_url"] = fast_base_url;
    if (!key.empty()) ai["key_ref"] = SecretStore::kAiKey;
    if (!fast_key.empty()) ai["fast_key_ref"] = SecretStore::kAiFastKey;
    json refs = json::object();
    for (const auto& [id, value] : provider_keys)
        if (!value.empty() && isPresetId(id)) refs[id] = presetSecretName(id);
    if (!refs.empty()) ai["provider_key_refs"] = std::move(refs);

    writeKeymap(KeyBindings::instance(), root);

    try {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        // A text that is not valid UTF-8 (a file name, say) is written with
        // replacement characters rather than losing the whole save.
        const std::string text = root.dump(4, ' ', false, json::error_handler_t::replace);
        const auto written = platform::writeFileAtomic(fs::path(path), text, ".tmp");
        if (!written.ok) {
            std::fprintf(stderr, "[Config] %s\n", written.message.c_str());
        } else {
            ::chmod(path.c_str(), 0600);
            loaded_ = std::make_unique<json>(std::move(root));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Config] could not write %s: %s\n", path.c_str(), e.what());
    }
    publishWorkerView();
}

// ---------------------------------------------------------------------------
// Operations

void UserConfig::rememberDir(std::string& slot, const std::string& chosen) {
    if (chosen.empty()) return;
    const std::string first = chosen.substr(0, chosen.find('|'));
    std::error_code ec;
    fs::path folder(first);
    if (!fs::is_directory(folder, ec)) folder = folder.parent_path();
    if (folder.empty()) folder = fs::current_path(ec);
    if (folder.is_relative()) folder = fs::absolute(folder, ec);
    folder = folder.lexically_normal();
    if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();  // "a/b/" -> "a/b"
    const std::string text = folder.string();
    if (text.empty()) return;
    if (slot == text && lastUsedDir == text) return;
    slot = text;
    lastUsedDir = text;
    save();
}

void UserConfig::rememberOpenDir(const std::string& path) { rememberDir(lastOpenDir, path); }
void UserConfig::rememberSaveDir(const std::string& path) { rememberDir(lastSaveDir, path); }
void UserConfig::rememberProjectDir(const std::string& path) { rememberDir(lastProjectDir, path); }
void UserConfig::rememberImportDir(const std::string& path) { rememberDir(lastImportDir, path); }
void UserConfig::rememberExportDir(const std::string& path) { rememberDir(lastExportDir, path); }

void UserConfig::addOpenProject(const std::string& path) {
    for (const std::string& p : openProjects)
        if (p == path) return;
    openProjects.push_back(path);
}

void UserConfig::addStandaloneFile(const std::string& path) {
    std::erase(standaloneFiles, path);
    standaloneFiles.push_back(path);
}

bool UserConfig::clearAccount() {
    token.clear();
    email.clear();
    username.clear();
    avatarPath.clear();
    signedIn = false;
    tokenExpiresAt = 0;
    // Whatever this object loaded, the token must leave the store.
    storedSecrets_.erase(SecretStore::kAccountToken);
    const bool removed = SecretStore::remove(SecretStore::kAccountToken);
    if (!removed)
        std::fprintf(stderr, "[Config] the sign-in token could not be removed from the secret store\n");
    else
        storedSecrets_[SecretStore::kAccountToken] = "";
    save();
    return removed;
}

std::string UserConfig::aiProviderMode() const {
    if (!ownProviderKeysOnHostedService) return "credit";
    if (!provider.empty()) return provider;
    return aiProviderModeFor(base_url, !key.empty());
}

void UserConfig::setAiKey(const std::string& newKey) {
    key = newKey;
    const std::string mode = aiProviderMode();
    if (isPresetId(mode)) {
        if (newKey.empty())
            provider_keys.erase(mode);
        else
            provider_keys[mode] = newKey;
    }
    save();
}

void UserConfig::selectAiProvider(const std::string& name) {
    const std::string mode = aiProviderMode();
    if (isPresetId(mode) && !key.empty()) provider_keys[mode] = key;
    provider = name;
    if (const auto preset = findAiProviderPreset(name)) {
        const auto it = provider_keys.find(name);
        key = it == provider_keys.end() ? std::string() : it->second;
        base_url = preset->baseUrl;
        model = preset->model;
        fast_model = preset->fastModel;
    } else {
        key.clear();
    }
    save();
}

UserConfig::WorkerView UserConfig::workerView() const {
    std::lock_guard<std::mutex> lock(viewMutex_);
    return view_;
}

void UserConfig::publishWorkerView() {
    WorkerView v{token, email, installId, provider, model, fast_model, base_url, fast_base_url, key, fast_key,
                 copperLayerCount, layerConfigs};
    std::lock_guard<std::mutex> lock(viewMutex_);
    view_ = std::move(v);
}
