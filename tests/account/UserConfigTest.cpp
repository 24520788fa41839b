#include "account/UserConfig.hpp"

#include "account/SecretStore.hpp"
#include "account/Toasts.hpp"
#include "core/KeyBindings.hpp"
#include "support/TestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class UserConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedData_ = v;
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        SecretStore::useFolder(dir / "secrets");
        KeyBindings::instance().resetToDefaults();
        Toasts::clear();
    }
    void TearDown() override {
        if (savedData_)
            ::setenv("XDG_DATA_HOME", savedData_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        SecretStore::useFolder(dir / "unused");
        KeyBindings::instance().resetToDefaults();
        Toasts::clear();
    }

    fs::path file() const { return dir / "user_config.json"; }
    void write(const std::string& text) { dvtest::writeFile(file(), text); }
    json saved() const { return json::parse(dvtest::readFile(file())); }

    dvtest::TempDir dir;
    std::optional<std::string> savedData_;
};

TEST_F(UserConfigTest, NoFileGivesTheDefaultsAndWritesNothing) {
    UserConfig c;
    c.loadFrom(file().string());
    EXPECT_EQ(c.username, "");
    EXPECT_EQ(c.windowX, -100000);
    EXPECT_EQ(c.base_url, "https://openrouter.ai/api/v1");
    EXPECT_EQ(c.model, "google/gemini-2.5-flash");
    EXPECT_EQ(c.fast_model, "google/gemini-2.5-flash");
    EXPECT_FALSE(c.telemetryEnabled);
    EXPECT_FALSE(c.signedIn);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(c.secretsProblem().empty());
}

TEST_F(UserConfigTest, ConfigurationFolderIsTheUserConfigFolder) {
    const fs::path expected = dir / "data" / "Dravolent";
    EXPECT_EQ(UserConfig::dataFolder(), expected.string());
    EXPECT_EQ(UserConfig::configPath(), (expected / "user_config.json").string());
    EXPECT_EQ(UserConfig::imguiIniPath(), (expected / "imgui.ini").string());
}

TEST_F(UserConfigTest, FileFormatRoundTrip) {
    UserConfig c;
    c.email = "ada@example.org";
    c.username = "Ada";
    c.tokenExpiresAt = 1893456000123;
    c.uiIconScale = 0.85f;
    c.gridStepMils = 25.0f;
    c.lastOpenDir = "/home/\xC3\xBC/designs";
    c.openProjects = {"/p/a.prjxml", "/p/b.prjxml"};
    c.layerConfigs[-3] = {255, false, true};
    c.layerConfigs[31] = {static_cast<std::int32_t>(0xFF00FF00u), true, false};
    c.copperLayerCount = 64;
    c.velkanoStyle = "anything";
    c.provider = "deepseek";
    c.saveTo(file().string());

    const std::string text = dvtest::readFile(file());
    EXPECT_NE(text.find("\"uiIconScale\": 0.8500000238418579"), std::string::npos);
    EXPECT_NE(text.find("\"gridStepMils\": 25.0"), std::string::npos);
    EXPECT_NE(text.find("/home/\xC3\xBC/designs"), std::string::npos) << "UTF-8, not escapes";
    EXPECT_NE(text.find("\n    \"auth\": {\n        \"avatarPath\""), std::string::npos) << "indent 4, keys sorted";
    struct stat st {};
    ::stat(file().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const json j = saved();
    for (const char* section : {"auth", "telemetry", "session", "ai", "keymap", "keymapVersion"})
        EXPECT_TRUE(j.contains(section)) << section;
    EXPECT_EQ(j["keymapVersion"], 1);
    EXPECT_EQ(j["keymap"], json::object());
    EXPECT_EQ(j["session"].size(), 63u);
    EXPECT_EQ(j["session"]["velkanoStyle"], "smooth");
    EXPECT_EQ(j["session"]["layerConfigs"]["-3"], (json{{"color", 255}, {"isVisible", false}, {"isLocked", true}}));
    EXPECT_EQ(j["ai"]["provider"], "deepseek");

    UserConfig again;
    again.loadFrom(file().string());
    EXPECT_EQ(again.email, "ada@example.org");
    EXPECT_EQ(again.username, "Ada");
    EXPECT_EQ(again.tokenExpiresAt, 1893456000123);
    EXPECT_EQ(again.uiIconScale, 0.85f);
    EXPECT_EQ(again.lastOpenDir, c.lastOpenDir);
    EXPECT_EQ(again.openProjects, c.openProjects);
    EXPECT_EQ(again.layerConfigs, c.layerConfigs);
    EXPECT_EQ(again.copperLayerCount, 64);
    EXPECT_EQ(again.layerConfigs[-3].appliedColor(), 0xFF0000FFu) << "a colour without alpha is opaque";
    EXPECT_EQ(again.layerConfigs[31].appliedColor(), 0xFF00FF00u);
}

TEST_F(UserConfigTest, AnAuthSectionWithoutUsernameGivesEngineer) {
    write(R"({"auth": {"email": "a@b.c"}, "keymapVersion": 1})");
    UserConfig c;
    c.loadFrom(file().string());
    EXPECT_EQ(c.username, "Engineer");
    EXPECT_EQ(c.email, "a@b.c");
}

// A value of the wrong type costs only that setting: the keys after it are
// still read, and the file is left for the person to see.
TEST_F(UserConfigTest, AWronglyTypedValueCostsOnlyThatSetting) {
    const std::string text = R"({"session": {"openProjects": ["/a.prjxml"], "lastOpenDir": "/d",
        "multiMonitor": "yes", "uiFontSize": 20, "windowW": true, "openDocs": ["/x", 3]}})";
    write(text);
    UserConfig c;
    testing::internal::CaptureStderr();
    c.loadFrom(file().string());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.openProjects, std::vector<std::string>{"/a.prjxml"});
    EXPECT_EQ(c.lastOpenDir, "/d");
    EXPECT_TRUE(c.multiMonitor);
    EXPECT_EQ(c.uiFontSize, 20.0f);
    EXPECT_EQ(c.windowW, 1920);
    EXPECT_TRUE(c.openDocs.empty());
    EXPECT_NE(err.find("Config Load Error: session.multiMonitor: expected a boolean"), std::string::npos) << err;
    EXPECT_NE(err.find("session.windowW"), std::string::npos) << err;
    EXPECT_EQ(dvtest::readFile(file()), text) << "not rewritten although keymapVersion is missing";
}

TEST_F(UserConfigTest, AFileThatDoesNotParseIsKeptAsideAndNeverQuoted) {
    const std::string text = "{\"auth\": {\"token\": \"SECRET-TOKEN-77\" \"oops\"";
    write(text);
    UserConfig c;
    testing::internal::CaptureStderr();
    c.loadFrom(file().string());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Config Load Error"), std::string::npos);
    EXPECT_EQ(err.find("SECRET-TOKEN-77"), std::string::npos) << err;
    EXPECT_EQ(dvtest::readFile(file()), text);
    EXPECT_EQ(dvtest::readFile(file().string() + ".unreadable"), text);
    EXPECT_EQ(c.windowW, 1920);
}

TEST_F(UserConfigTest, AnOldFileIsUpgradedToKeymapVersionOne) {
    write(R"({"session": {"windowX": 10}})");
    UserConfig c;
    c.loadFrom(file().string());
    const json j = saved();
    EXPECT_EQ(j["keymapVersion"], 1);
    EXPECT_EQ(j["keymap"], json::object());
    EXPECT_EQ(j["session"]["windowX"], 10);
}

TEST_F(UserConfigTest, KeymapEntriesApplyOneByOneAndDifferencesAreSaved) {
    write(R"({"keymap": {"abc": {"key": 1}, "7": {"key": 526, "ctrl": true}, "8": "not an object"},
              "keymapVersion": 1})");
    UserConfig c;
    c.loadFrom(file().string());
    const KeyChord chord = KeyBindings::instance().binding(7);
    EXPECT_EQ(chord.key, 526);
    EXPECT_TRUE(chord.ctrl);
    EXPECT_FALSE(chord.shift);

    c.saveTo(file().string());
    const json j = saved();
    EXPECT_EQ(j["keymap"]["7"], (json{{"key", 526}, {"ctrl", true}, {"shift", false}, {"alt", false}}));
    EXPECT_FALSE(j["keymap"].contains("abc"));
}

TEST_F(UserConfigTest, AiAddressesAndWithdrawnModels) {
    struct Case {
        const char* baseUrl;
        const char* expected;
    } cases[] = {
        {"", "https://openrouter.ai/api/v1"},
        {"https://api.deepseek.com/v1///", "https://api.deepseek.com/v1"},
        {"/", "/"},
    };
    for (const Case& k : cases) {
        write(json{{"ai", {{"base_url", k.baseUrl}, {"fast_base_url", "https://x.example/v1/"},
                           {"model", "anthropic/claude-3.5-sonnet"}, {"fast_model", "anthropic/claude-3.5-sonnet"}}},
                   {"keymapVersion", 1}}
                  .dump());
        UserConfig c;
        c.loadFrom(file().string());
        EXPECT_EQ(c.base_url, k.expected) << k.baseUrl;
        EXPECT_EQ(c.fast_base_url, "https://x.example/v1");
        EXPECT_EQ(c.model, "anthropic/claude-sonnet-4.6");
        EXPECT_EQ(c.fast_model, "anthropic/claude-3.5-sonnet");
    }
}

// Secrets kept in clear by an older file move to the secret store on the
// first read; the file is rewritten with references only.
TEST_F(UserConfigTest, ClearSecretsMoveToTheSecretStore) {
    write(R"({"auth": {"token": "SECRET-TOKEN-1", "email": "a@b.c", "username": "A"},
              "ai": {"key": "SECRET-DS-KEY", "base_url": "https://api.deepseek.com/v1",
                     "fast_key": "SECRET-FAST", "fast_base_url": "https://fast.example/v1",
                     "provider_keys": {"google": "SECRET-GOOGLE", "bogus": "SECRET-BOGUS", "deepinfra": 5}},
              "keymapVersion": 1})");
    UserConfig c;
    c.loadFrom(file().string());
    EXPECT_EQ(c.token, "SECRET-TOKEN-1");
    EXPECT_TRUE(c.signedIn);
    EXPECT_EQ(c.key, "SECRET-DS-KEY");
    EXPECT_EQ(c.fast_key, "SECRET-FAST");
    EXPECT_EQ(c.provider_keys, (std::map<std::string, std::string>{{"deepseek", "SECRET-DS-KEY"},
                                                                   {"google", "SECRET-GOOGLE"}}));

    const std::string text = dvtest::readFile(file());
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    const json j = saved();
    EXPECT_FALSE(j["auth"].contains("token"));
    EXPECT_FALSE(j["ai"].contains("key"));
    EXPECT_FALSE(j["ai"].contains("fast_key"));
    EXPECT_FALSE(j["ai"].contains("provider_keys"));
    EXPECT_EQ(j["auth"]["tokenRef"], "account.token");
    EXPECT_EQ(j["ai"]["key_ref"], "ai.key");
    EXPECT_EQ(j["ai"]["provider_key_refs"], (json{{"deepseek", "ai.provider_keys.deepseek"},
                                                  {"google", "ai.provider_keys.google"}}));
    EXPECT_EQ(SecretStore::get("account.token"), "SECRET-TOKEN-1");
    EXPECT_EQ(SecretStore::get("ai.provider_keys.deepseek"), "SECRET-DS-KEY");
    EXPECT_EQ(SecretStore::get("ai.fast_key"), "SECRET-FAST");
    EXPECT_FALSE(SecretStore::has("ai.provider_keys.bogus"));

    // The next run reads them back from the store.
    SecretStore::useFolder(dir / "secrets");
    UserConfig next;
    next.loadFrom(file().string());
    EXPECT_EQ(next.token, "SECRET-TOKEN-1");
    EXPECT_EQ(next.provider_keys.at("google"), "SECRET-GOOGLE");
    EXPECT_TRUE(next.secretsProblem().empty());
}

TEST_F(UserConfigTest, AStoredSecretWinsAndAStaleClearCopyIsStillRemoved) {
    ASSERT_TRUE(SecretStore::set("account.token", "STORED"));
    write(R"({"auth": {"token": "STALE-CLEAR"}, "keymapVersion": 1})");
    UserConfig c;
    c.loadFrom(file().string());
    EXPECT_EQ(c.token, "STORED");
    EXPECT_EQ(dvtest::readFile(file()).find("STALE-CLEAR"), std::string::npos);
    EXPECT_EQ(SecretStore::get("account.token"), "STORED");
}

TEST_F(UserConfigTest, SavingNeverWritesSecretsAndOnlyChangedOnesReachTheStore) {
    ASSERT_TRUE(SecretStore::set("account.token", "KEEP-ME"));
    UserConfig neverLoaded;  // e.g. a tool that only writes settings
    neverLoaded.saveTo(file().string());
    EXPECT_EQ(SecretStore::get("account.token"), "KEEP-ME") << "a configuration that never read cannot wipe";

    UserConfig c;
    c.loadFrom(file().string());
    c.key = "SECRET-NEW-KEY";
    c.fast_key = "SECRET-F";
    c.saveTo(file().string());
    EXPECT_EQ(dvtest::readFile(file()).find("SECRET"), std::string::npos);
    EXPECT_EQ(SecretStore::get("ai.key"), "SECRET-NEW-KEY");
    EXPECT_EQ(c.workerView().key, "SECRET-NEW-KEY");
    EXPECT_EQ(c.workerView().token, "KEEP-ME");

    // A store that cannot be rewritten keeps the token, and says so.
    const fs::path blocker = dir / "secrets" / "secrets.dpapi.tmp";
    fs::create_directory(blocker);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.clearAccount());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(SecretStore::get("account.token"), "KEEP-ME");
    fs::remove(blocker);

    EXPECT_TRUE(c.clearAccount());
    EXPECT_FALSE(SecretStore::has("account.token"));
    EXPECT_FALSE(c.signedIn);
    const json written = json::parse(dvtest::readFile(UserConfig::configPath()));  // clearAccount saves in place
    EXPECT_FALSE(written["auth"].contains("tokenRef"));
    EXPECT_EQ(written["auth"]["email"], "");
}

TEST_F(UserConfigTest, UnreadableSecretsNeverCostTheOtherSettings) {
    ASSERT_TRUE(SecretStore::set("account.token", "T"));
    write(R"({"auth": {"email": "a@b.c", "tokenRef": "account.token"},
              "session": {"windowW": 1280}, "keymapVersion": 1})");
    dvtest::writeFile(dir / "secrets" / "secrets.dpapi", "garbage that is no sealed file");
    SecretStore::useFolder(dir / "secrets");

    UserConfig c;
    testing::internal::CaptureStderr();
    c.loadFrom(file().string());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.windowW, 1280);
    EXPECT_EQ(c.email, "a@b.c");
    EXPECT_EQ(c.token, "");
    EXPECT_FALSE(c.signedIn);
    EXPECT_NE(c.secretsProblem().find("could not be read"), std::string::npos) << c.secretsProblem();
    const auto toasts = Toasts::entries();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].kind, Toasts::Warning);
    EXPECT_EQ(toasts[0].text, c.secretsProblem());

    // Signing in again stores a new token; the unreadable file is kept aside.
    c.token = "NEW";
    c.saveTo(file().string());
    EXPECT_EQ(SecretStore::get("account.token"), "NEW");
    EXPECT_TRUE(fs::exists(dir / "secrets" / "secrets.dpapi.unreadable"));
    EXPECT_EQ(saved()["session"]["windowW"], 1280);
}

TEST_F(UserConfigTest, ASecretMissingFromTheStoreIsReported) {
    write(R"({"ai": {"key_ref": "ai.key"}, "keymapVersion": 1})");
    UserConfig c;
    c.loadFrom(file().string());
    EXPECT_EQ(c.key, "");
    EXPECT_NE(c.secretsProblem().find("the AI key"), std::string::npos) << c.secretsProblem();
}

TEST_F(UserConfigTest, AReferenceNeverChoosesWhichSecretIsRead) {
    ASSERT_TRUE(SecretStore::set("digikey.client_secret", "DIGIKEY"));
    write(R"({"ai": {"key_ref": "digikey.client_secret"}, "keymapVersion": 1})");
    UserConfig c;
    c.loadFrom(file().string());
    EXPECT_EQ(c.key, "");
}

TEST_F(UserConfigTest, ProviderPresetsAndModes) {
    EXPECT_EQ(aiProviderPresets().size(), 4u);
    ASSERT_TRUE(findAiProviderPreset("google"));
    EXPECT_EQ(findAiProviderPreset("google")->model, "gemini-2.5-pro");
    EXPECT_FALSE(findAiProviderPreset("Google"));
    struct Case {
        const char* url;
        const char* preset;
        const char* modeWithKey;
    } cases[] = {
        {"https://openrouter.ai/api/v1", "openrouter", "openrouter"},
        {"https://api.deepseek.com/v1", "deepseek", "deepseek"},
        {"https://generativelanguage.googleapis.com/v1beta/openai", "google", "google"},
        {"https://api.deepinfra.com/v1/openai", "deepinfra", "deepinfra"},
        {"http://localhost:8080/v1", "", "custom"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(aiProviderPresetForUrl(k.url), k.preset) << k.url;
        EXPECT_EQ(aiProviderModeFor(k.url, true), k.modeWithKey) << k.url;
        EXPECT_EQ(aiProviderModeFor(k.url, false), "credit") << k.url;
    }

    UserConfig c;
    c.loadFrom(file().string());
    c.provider = "deepseek";
    c.base_url = "https://api.deepseek.com/v1";
    EXPECT_EQ(c.aiProviderMode(), "credit") << "own keys are off on the hosted service";
    c.setAiKey("sk-own");
    EXPECT_EQ(c.key, "sk-own");
    EXPECT_TRUE(c.provider_keys.empty());

    c.selectAiProvider("google");
    EXPECT_EQ(c.key, "");
    EXPECT_EQ(c.provider, "google");
    EXPECT_EQ(c.base_url, "https://generativelanguage.googleapis.com/v1beta/openai");
    EXPECT_EQ(c.model, "gemini-2.5-pro");
    EXPECT_EQ(c.fast_model, "gemini-2.5-flash");
    c.selectAiProvider("credit");
    EXPECT_EQ(c.provider, "credit");
    EXPECT_EQ(c.key, "");
}

TEST_F(UserConfigTest, RememberedFoldersAndSessionLists) {
    const fs::path folder = dir / "designs";
    fs::create_directories(folder);
    UserConfig c;
    c.lastOpenDir = folder.string();
    c.lastUsedDir = folder.string();
    const std::string target = UserConfig::configPath();
    c.rememberOpenDir((folder / "board.pcbxml").string());
    EXPECT_FALSE(fs::exists(target)) << "nothing changed, nothing written";

    c.rememberSaveDir((folder / "a.schxml").string() + "|" + (dir / "b.schxml").string());
    EXPECT_EQ(c.lastSaveDir, folder.string());
    c.rememberProjectDir(folder.string());
    EXPECT_EQ(c.lastProjectDir, folder.string());
    c.rememberExportDir((folder / "sub" / ".." / "out.zip").string());
    EXPECT_EQ(c.lastExportDir, folder.string());
    c.rememberImportDir("relative.kicad_pcb");
    EXPECT_EQ(c.lastImportDir, fs::current_path().lexically_normal().string());
    EXPECT_EQ(c.lastUsedDir, c.lastImportDir);
    EXPECT_TRUE(fs::exists(target));
    c.rememberImportDir("");
    EXPECT_EQ(c.lastUsedDir, c.lastImportDir);

    c.clearOpenProjects();
    c.addOpenProject("/a");
    c.addOpenProject("/b");
    c.addOpenProject("/a");
    EXPECT_EQ(c.openProjects, (std::vector<std::string>{"/a", "/b"}));
    c.clearOpenDocs();
    c.addOpenDoc("/x");
    c.addOpenDoc("/x");
    EXPECT_EQ(c.openDocs.size(), 2u);
    c.clearStandaloneFiles();
    c.addStandaloneFile("/s1");
    c.addStandaloneFile("/s2");
    c.addStandaloneFile("/s1");
    EXPECT_EQ(c.standaloneFiles, (std::vector<std::string>{"/s2", "/s1"}));
}

TEST_F(UserConfigTest, ATextThatIsNotUtf8DoesNotCostTheSave) {
    UserConfig c;
    c.lastOpenDir = "/home/\xFF\xFE";
    c.windowW = 1111;
    c.saveTo(file().string());
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(saved()["session"]["windowW"], 1111);
}

} // namespace
