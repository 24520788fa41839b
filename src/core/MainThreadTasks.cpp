#include "core/MainThreadTasks.hpp"

#include <condition_variable>
#include <exception>
#include <system_error>
#include <thread>

#include "core/FrameWake.hpp"
#include "core/Notifications.hpp"

namespace {

std::atomic<std::thread::id>& uiThreadId() {
    static std::atomic<std::thread::id> id{};
    return id;
}

// Hand-over between a poster that waits and the task that runs its work.
struct WaitState {
    enum class Phase { Pending, Running, Done, Abandoned };
    std::mutex mutex;
    std::condition_variable cv;
    Phase phase = Phase::Pending;
    std::exception_ptr error;
};

} // namespace

MainThreadTasks::MainThreadTasks() : running_(std::make_shared<std::atomic<int>>(0)) {}

void MainThreadTasks::postToMainThread(Task task) {
    if (!task) return;
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        tasks_.push_back(std::move(task));
    }
    FrameWake::request();
}

void MainThreadTasks::queueBackgroundJob(const std::string& title, const Task& job) {
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        tasks_.push_back(job);
    }
    setWaitingTitle(title);
    FrameWake::request();
}

void MainThreadTasks::setWaitingTitle(const std::string& title) {
    {
        std::lock_guard<std::mutex> lock(titleMutex_);
        title_ = title;
    }
    waiting_.exchange(true);
}

std::string MainThreadTasks::waitingTitle() const {
    std::lock_guard<std::mutex> lock(titleMutex_);
    return title_;
}

bool MainThreadTasks::runOnePostedTask() {
    Task task;
    {
        std::lock_guard<std::mutex> lock(taskMutex_);
        if (tasks_.empty()) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    if (!task) return false;
    task();
    return true; // the task is destroyed here, after it ran
}

bool MainThreadTasks::hasPendingWork() const {
    if (running_->load() > 0) return true;
    std::lock_guard<std::mutex> lock(taskMutex_);
    return !tasks_.empty();
}

bool MainThreadTasks::clearWaitingIfIdle() {
    if (!waiting_.load() || hasPendingWork()) return false;
    return waiting_.exchange(false);
}

std::size_t MainThreadTasks::queuedTaskCount() const {
    std::lock_guard<std::mutex> lock(taskMutex_);
    return tasks_.size();
}

void MainThreadTasks::runInBackgroundThread(const std::string& title, Task job) {
    if (!job) return;
    running_->fetch_add(1);
    setWaitingTitle(title);
    auto running = running_;
    try {
        std::thread([running, job = std::move(job)]() mutable {
            try {
                job();
            } catch (const std::exception& e) {
                Notifications::instance().push(std::string("Background task failed: ") + e.what(), 3);
            } catch (...) {
                Notifications::instance().push("Background task failed", 3);
            }
            job = nullptr; // release what the job holds before it counts as ended
            running->fetch_sub(1);
            FrameWake::request();
        }).detach();
    } catch (const std::system_error& e) {
        // No thread: the job never runs, and the count must not stay raised
        // (the waiting overlay would never go away).
        running->fetch_sub(1);
        Notifications::instance().push(std::string("Background task failed: ") + e.what(), 3);
    }
}

void MainThreadTasks::setUiThread() { uiThreadId().store(std::this_thread::get_id()); }

bool MainThreadTasks::isUiThread() { return uiThreadId().load() == std::this_thread::get_id(); }

bool MainThreadTasks::runOnUiThreadAndWait(Task work, std::chrono::milliseconds timeout) {
    if (!work) return true;
    if (isUiThread()) {
        work();
        return true;
    }
    auto state = std::make_shared<WaitState>();
    postToMainThread([state, work = std::move(work)]() mutable {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->phase == WaitState::Phase::Abandoned) return;
            state->phase = WaitState::Phase::Running;
        }
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        work = nullptr;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->error = std::move(error);
            state->phase = WaitState::Phase::Done;
        }
        state->cv.notify_all();
    });

    std::unique_lock<std::mutex> lock(state->mutex);
    const bool finished =
        state->cv.wait_for(lock, timeout, [&] { return state->phase == WaitState::Phase::Done; });
    if (!finished) {
        if (state->phase == WaitState::Phase::Pending) {
            state->phase = WaitState::Phase::Abandoned;
            return false;
        }
        // Already running: it may use what the caller lent it, so wait it out.
        state->cv.wait(lock, [&] { return state->phase == WaitState::Phase::Done; });
    }
    // Take the failure out of the shared state so that the exception object
    // lives and dies on this thread only.
    std::exception_ptr error = std::move(state->error);
    state->error = nullptr;
    lock.unlock();
    if (error) std::rethrow_exception(error);
    return true;
}
