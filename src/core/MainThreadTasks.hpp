#pragma once
// The one way for other threads (and for code that wants its work done a
// frame later) to reach the user-interface thread: a first-in, first-out
// queue of tasks that the frame pass works off one per frame, the waiting
// overlay's flag and title for titled jobs, and the count of jobs running on
// worker threads of their own. The GUI manager owns one instance and
// forwards its methods of the same names.
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

class MainThreadTasks {
public:
    using Task = std::function<void()>;

    // Longest time a poster waits for its task's result.
    static constexpr std::chrono::milliseconds kDefaultWait{60000};

    MainThreadTasks();
    MainThreadTasks(const MainThreadTasks&) = delete;
    MainThreadTasks& operator=(const MainThreadTasks&) = delete;

    // Appends a task (an empty one is dropped). Any thread.
    void postToMainThread(Task task);

    // Appends a job (even an empty one) and shows the waiting overlay with
    // title. The job runs on the interface thread like any posted task.
    void queueBackgroundJob(const std::string& title, const Task& job);

    // Stores the overlay title, then sets the waiting flag.
    void setWaitingTitle(const std::string& title);

    // Takes the front task off the queue and runs it with the lock released.
    // True when a task ran; false for an empty queue or an empty task.
    // Interface thread only.
    bool runOnePostedTask();

    // True while a worker job runs or a task is queued.
    bool hasPendingWork() const;

    // Runs job on a new detached thread under the waiting overlay: the
    // running-job count is raised first and lowered when the job ends. An
    // exception becomes the level-3 notification "Background task failed: "
    // with its text. An empty job does nothing.
    void runInBackgroundThread(const std::string& title, Task job);

    // Waiting overlay state for the frame pass.
    bool isWaiting() const { return waiting_.load(); }
    std::string waitingTitle() const;
    // Clears the waiting flag; returns whether it was set.
    bool hideWaitingOverlay() { return waiting_.exchange(false); }
    // The frame pass's step: clears the flag when it is set and nothing is
    // pending. Returns true when it cleared it.
    bool clearWaitingIfIdle();

    int runningJobCount() const { return running_->load(); }
    std::size_t queuedTaskCount() const;

    // The interface thread, recorded once at start-up by the thread that
    // runs the frame loop.
    static void setUiThread();
    static bool isUiThread();

    // Runs work on the interface thread and waits for it: directly when the
    // caller is that thread, otherwise posted and waited for at most
    // `timeout`. True when the work ran; false when the wait timed out, in
    // which case the task is marked abandoned and does nothing when it is
    // finally taken off the queue. A task that has already started when the
    // time-out passes is waited for to its end, so that the work never
    // outlives what it borrowed from the caller. An exception thrown by the
    // work is rethrown in the caller.
    bool runOnUiThreadAndWait(Task work, std::chrono::milliseconds timeout = kDefaultWait);

    // As runOnUiThreadAndWait, returning the work's result: an empty
    // optional when the wait timed out (for work returning nothing: bool).
    template <class F>
    auto callOnUiThread(F&& work, std::chrono::milliseconds timeout = kDefaultWait) {
        using R = std::invoke_result_t<std::decay_t<F>&>;
        if constexpr (std::is_void_v<R>) {
            return runOnUiThreadAndWait(Task(std::forward<F>(work)), timeout);
        } else {
            auto result = std::make_shared<std::optional<R>>();
            const bool ran = runOnUiThreadAndWait(
                [result, fn = std::decay_t<F>(std::forward<F>(work))]() mutable { result->emplace(fn()); }, timeout);
            return ran ? std::move(*result) : std::optional<R>{};
        }
    }

private:
    mutable std::mutex taskMutex_;
    std::deque<Task> tasks_;
    // Shared with worker threads so a job that ends late never touches a
    // destroyed owner.
    std::shared_ptr<std::atomic<int>> running_;
    std::atomic<bool> waiting_{false};
    mutable std::mutex titleMutex_;
    std::string title_;
};
