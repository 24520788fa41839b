#include "uikit/ui/FileChooser.hpp"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <thread>
#include <memory>

#include "account/UserConfig.hpp"
#include "core/Notifications.hpp"
#include "uikit/ui/PathPrompt.hpp"
#include "platform/FileDialogs.hpp"

namespace fs = std::filesystem;
namespace dialogs = platform::dialogs;

namespace FileChooser {

namespace {

struct Pending {
    Request request;
    Callback callback;
    std::future<dialogs::DialogResult> native;
    bool prompting = false;
};

std::unique_ptr<Pending>& pending() {
    static std::unique_ptr<Pending> p;
    return p;
}

Answerer& answerer() {
    static Answerer a;
    return a;
}

PathPromptDialog& prompt() {
    static PathPromptDialog p;
    return p;
}

std::string* slotFolder(UserConfig& c, int slot) {
    switch (slot) {
    case SlotOpen: return &c.lastOpenDir;
    case SlotSave: return &c.lastSaveDir;
    case SlotProject: return &c.lastProjectDir;
    case SlotImport: return &c.lastImportDir;
    case SlotExport: return &c.lastExportDir;
    default: return nullptr;
    }
}

void remember(int slot, const std::string& path) {
    if (path.empty()) return;
    UserConfig& c = UserConfig::instance();
    switch (slot) {
    case SlotOpen: c.rememberOpenDir(path); break;
    case SlotSave: c.rememberSaveDir(path); break;
    case SlotProject: c.rememberProjectDir(path); break;
    case SlotImport: c.rememberImportDir(path); break;
    case SlotExport: c.rememberExportDir(path); break;
    default: break;
    }
}

void deliver(const Request& request, const Callback& callback, const std::vector<std::string>& paths) {
    if (!paths.empty()) remember(request.slot, paths.front());
    if (callback) callback(paths);
}

dialogs::DialogResult runNative(const Request& r, const std::string& start) {
    switch (r.kind) {
    case Kind::OpenFile:
    case Kind::OpenFiles: {
        dialogs::OpenFileRequest o;
        o.title = r.title;
        o.defaultPath = start;
        o.patterns = r.patterns;
        o.filterDescription = r.description;
        o.allowMultiple = r.kind == Kind::OpenFiles;
        return dialogs::openFile(o);
    }
    case Kind::SaveFile: {
        dialogs::SaveFileRequest s;
        s.title = r.title;
        s.defaultPath = start;
        s.patterns = r.patterns;
        s.filterDescription = r.description;
        return dialogs::saveFile(s);
    }
    case Kind::SelectFolder: {
        dialogs::FolderRequest f;
        f.title = r.title;
        f.defaultPath = start;
        return dialogs::selectFolder(f);
    }
    }
    return {};
}

PathPrompt::Mode promptMode(Kind k) {
    switch (k) {
    case Kind::OpenFile: return PathPrompt::Mode::OpenFile;
    case Kind::OpenFiles: return PathPrompt::Mode::OpenFiles;
    case Kind::SaveFile: return PathPrompt::Mode::SaveFile;
    case Kind::SelectFolder: return PathPrompt::Mode::SelectFolder;
    }
    return PathPrompt::Mode::OpenFile;
}

void startPrompt(Pending& p, const std::string& start) {
    p.prompting = true;
    prompt().open({promptMode(p.request.kind), p.request.title, start, p.request.patterns, p.request.description},
                  [](const std::vector<std::string>& paths) {
                      std::unique_ptr<Pending> done = std::move(pending());
                      if (done) deliver(done->request, done->callback, paths);
                  });
}

} // namespace

std::string startPathFor(const Request& r, const std::string& slot, const std::string& lastUsed) {
    if (!r.start.empty() && r.start != slot && r.start != lastUsed) {
        const fs::path given(r.start);
        if (!given.has_parent_path() && !slot.empty()) return (fs::path(slot) / given).string();
        if (!given.has_parent_path() && !lastUsed.empty()) return (fs::path(lastUsed) / given).string();
        return r.start;
    }
    if (!slot.empty()) return slot;
    return lastUsed;
}

bool busy() { return pending() != nullptr; }

void cancelPending() {
    std::unique_ptr<Pending> dropped = std::move(pending());
    if (!dropped) return;
    if (dropped->prompting) prompt().cancel();  // its callback finds nothing pending
    if (dropped->native.valid()) {
        // Let the worker finish on its own thread without blocking here.
        std::thread([f = std::move(dropped->native)]() mutable { f.wait(); }).detach();
    }
    if (dropped->callback) dropped->callback({});
}

bool ask(const Request& request, Callback callback) {
    if (const Answerer& a = answerer()) {
        deliver(request, callback, a(request));
        return true;
    }
    if (busy()) {
        Notifications::instance().push("Another file dialog is still open", 2);
        if (callback) callback({});
        return false;
    }
    UserConfig& config = UserConfig::instance();
    const std::string* slot = slotFolder(config, request.slot);
    const std::string start = startPathFor(request, slot ? *slot : std::string(), config.lastUsedDir);

    auto p = std::make_unique<Pending>();
    p->request = request;
    p->callback = std::move(callback);
    if (!dialogs::nativeDialogsAvailable()) {
        pending() = std::move(p);
        startPrompt(*pending(), start);
        return true;
    }
    try {
        p->native = std::async(std::launch::async, [r = request, start] { return runNative(r, start); });
    } catch (const std::exception& e) {  // no thread could be started: the prompt asks instead
        std::fprintf(stderr, "[Dialogs] %s\n", e.what());
        pending() = std::move(p);
        startPrompt(*pending(), start);
        return true;
    }
    pending() = std::move(p);
    return true;
}

void update() {
    Pending* p = pending().get();
    if (p && !p->prompting && p->native.valid() &&
        p->native.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        dialogs::DialogResult result;
        try {
            result = p->native.get();
        } catch (const std::exception& e) {
            result.status = dialogs::DialogStatus::Failed;
            result.message = e.what();
        }
        switch (result.status) {
        case dialogs::DialogStatus::Chosen: {
            std::unique_ptr<Pending> done = std::move(pending());
            deliver(done->request, done->callback, result.paths);
            break;
        }
        case dialogs::DialogStatus::NoNativeDialog: {
            UserConfig& config = UserConfig::instance();
            const std::string* slot = slotFolder(config, p->request.slot);
            startPrompt(*p, startPathFor(p->request, slot ? *slot : std::string(), config.lastUsedDir));
            break;
        }
        case dialogs::DialogStatus::Failed:
            Notifications::instance().push("The file dialog failed: " + result.message, 3);
            [[fallthrough]];
        case dialogs::DialogStatus::Cancelled: {
            std::unique_ptr<Pending> done = std::move(pending());
            deliver(done->request, done->callback, {});
            break;
        }
        }
    }
    prompt().draw();
}

void setAnswererForTests(Answerer a) { answerer() = std::move(a); }

} // namespace FileChooser
