#pragma once
// Shared set-up of the project tests: a private temporary data folder (so
// recovery copies and the user configuration never touch the real ones),
// the text document kind, captured notices and a clean project registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "account/UserConfig.hpp"
#include "documents/DocumentManager.hpp"
#include "documents/DocumentNotices.hpp"
#include "documents/ProjectManager.hpp"
#include "support/TestSupport.hpp"
#include "TextDocument.hpp"

struct Notice {
    std::string text;
    int level;
};

class ProjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedData_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        savedCache_ = std::getenv("DRAVOLENT_LIBRARY_CACHE") ? std::getenv("DRAVOLENT_LIBRARY_CACHE") : "";
        setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
        setenv("DRAVOLENT_LIBRARY_CACHE", (home.path() / "cache").c_str(), 1);
        setenv("DV_NO_NATIVE_DIALOGS", "1", 1);
        registerTextDocuments();
        DocumentNotices::setSink([this](const std::string& m, int l) { notices.push_back({m, l}); });
        DocumentNotices::setToastSink([this](int k, const std::string& t, const std::string& x) {
            toasts.push_back({t + "|" + x, k});
        });
        ProjectManager::instance().clear();
        ProjectManager::instance().changeListener = {};
        ProjectManager::instance().stackListener = {};
        ProjectManager::instance().libraryLinks = {};
        UserConfig& c = UserConfig::instance();
        c.lastSaveDir.clear();
        c.lastUsedDir.clear();
        c.openProjects.clear();
        c.openAssembly.clear();
    }
    void TearDown() override
    {
        ProjectManager::instance().clear();
        ProjectManager::instance().changeListener = {};
        ProjectManager::instance().stackListener = {};
        DocumentNotices::setSink({});
        DocumentNotices::setToastSink({});
        DocumentKinds::clearMakers();
        restore("XDG_DATA_HOME", savedData_);
        restore("DRAVOLENT_LIBRARY_CACHE", savedCache_);
    }

    static void restore(const char* name, const std::string& value)
    {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    // A file under the test folder with the given text (folders made).
    std::string put(const std::string& relative, const std::string& text)
    {
        const auto p = dir / relative;
        dvtest::writeFile(p, text);
        return p.string();
    }

    bool noticed(const std::string& prefix, int level = -1) const
    {
        return std::any_of(notices.begin(), notices.end(), [&](const Notice& n) {
            return n.text.rfind(prefix, 0) == 0 && (level < 0 || n.level == level);
        });
    }

    static void pollUntilIdle(DocumentManager& m)
    {
        for (int i = 0; i < 4000 && (m.loading || !m.openQueue.empty()); ++i) {
            m.pollBackgroundWork();
            if (m.loading)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    dvtest::TempDir home;  // data folder and library cache
    dvtest::TempDir dir;   // the design files
    std::vector<Notice> notices;
    std::vector<Notice> toasts;

private:
    std::string savedData_;
    std::string savedCache_;
};
