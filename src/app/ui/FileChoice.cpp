#include "app/ui/FileChoice.hpp"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

namespace dialogs = platform::dialogs;

namespace {

dialogs::DialogResult runNative(const PathPrompt::Request& r) {
    switch (r.mode) {
    case PathPrompt::Mode::SaveFile: return dialogs::saveFile({r.title, r.defaultPath, r.patterns, r.filterDescription});
    case PathPrompt::Mode::SelectFolder: return dialogs::selectFolder({r.title, r.defaultPath});
    case PathPrompt::Mode::OpenFiles:
        return dialogs::openFile({r.title, r.defaultPath, r.patterns, r.filterDescription, true});
    default: return dialogs::openFile({r.title, r.defaultPath, r.patterns, r.filterDescription, false});
    }
}

} // namespace

void FileChoice::ask(const PathPrompt::Request& request, Callback done) {
    if (busy()) return;
    request_ = request;
    done_ = std::move(done);
    if (!dialogs::nativeDialogsAvailable()) {
        prompt_.open(request_, done_);
        return;
    }
    try {
        pending_ = std::async(std::launch::async, [r = request_] { return runNative(r); });
    } catch (const std::exception& e) {  // no thread could be started
        std::fprintf(stderr, "[Dialogs] %s\n", e.what());
        prompt_.open(request_, done_);
    }
}

FileChoice::~FileChoice() {
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
    try {
        std::thread([f = std::move(pending_)]() mutable { f.wait(); }).detach();
    } catch (const std::exception&) {
        // No thread: the future's own end waits for the dialog instead.
    }
}

void FileChoice::draw() {
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        dialogs::DialogResult result;
        try {
            result = pending_.get();
        } catch (const std::exception& e) {
            result.status = dialogs::DialogStatus::Failed;
            result.message = e.what();
        }
        switch (result.status) {
        case dialogs::DialogStatus::Chosen:
            if (done_) done_(result.paths);
            break;
        case dialogs::DialogStatus::NoNativeDialog:
            prompt_.open(request_, done_);
            break;
        case dialogs::DialogStatus::Failed:
            std::fprintf(stderr, "[Dialogs] %s\n", result.message.c_str());
            prompt_.open(request_, done_);
            break;
        case dialogs::DialogStatus::Cancelled:
            break;
        }
    }
    prompt_.draw();
}
