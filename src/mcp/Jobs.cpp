#include "mcp/Jobs.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace DvMcp {

namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::string id;
    std::string tool;
    Clock::time_point started;
    double seconds = 0.0;
    bool running = true;
    std::string text;
    nlohmann::json extras = nullptr;
    bool isError = false;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

struct Jobs::State {
    mutable std::mutex lock;
    mutable std::condition_variable finished;
    std::deque<Job> jobs;
    std::thread runner;
    std::int32_t nextNumber = 1;
    ThreadStarter starter;

    // Under the lock.
    const Job* find(const std::string& id) const {
        if (id.empty()) return jobs.empty() ? nullptr : &jobs.back();
        for (const Job& job : jobs)
            if (job.id == id) return &job;
        return nullptr;
    }
    Job* find(const std::string& id) {
        return const_cast<Job*>(static_cast<const State*>(this)->find(id));
    }

    void finish(const std::string& id, Outcome outcome) {
        std::lock_guard<std::mutex> guard(lock);
        if (Job* job = find(id)) {
            job->running = false;
            job->seconds = secondsSince(job->started);
            job->text = std::move(outcome.text);
            job->extras = std::move(outcome.extras);
            job->isError = outcome.isError;
        }
        finished.notify_all();
    }
};

Jobs::Jobs(ThreadStarter starter) : state_(std::make_shared<State>()) {
    state_->starter = std::move(starter);
}

Jobs::~Jobs() { join(); }

std::string Jobs::start(const std::string& tool, Work work) {
    std::unique_lock<std::mutex> guard(state_->lock);
    if (!state_->jobs.empty() && state_->jobs.back().running) return {};
    if (state_->runner.joinable()) {
        std::thread previous = std::move(state_->runner);
        guard.unlock();
        previous.join();
        guard.lock();
        // Another start may have run meanwhile on another thread.
        if (!state_->jobs.empty() && state_->jobs.back().running) return {};
    }
    Job job;
    job.id = "j" + std::to_string(state_->nextNumber++);
    job.tool = tool;
    job.started = Clock::now();
    const std::string id = job.id;
    state_->jobs.push_back(std::move(job));
    while (state_->jobs.size() > kKeptJobs) state_->jobs.pop_front();
    try {
        std::function<void()> body = [state = state_, id, work = std::move(work)] {
            // The runner's body: the work's outcome, or the failure it raised.
            Outcome outcome;
            try {
                outcome = work();
            } catch (const std::exception& e) {
                outcome = Outcome{};
                outcome.text = std::string("the tool failed: ") + e.what();
                outcome.isError = true;
            } catch (...) {
                outcome = Outcome{};
                outcome.text = "the tool failed for an unknown reason.";
                outcome.isError = true;
            }
            state->finish(id, std::move(outcome));
        };
        state_->runner = state_->starter ? state_->starter(std::move(body)) : std::thread(std::move(body));
    } catch (const std::system_error& e) {
        guard.unlock();
        Outcome failed;
        failed.text = std::string("the tool failed: no thread could be started for it (") + e.what() + ").";
        failed.isError = true;
        state_->finish(id, std::move(failed));
    }
    return id;
}

Jobs::Status Jobs::status(const std::string& id) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    Status status;
    const Job* job = state_->find(id);
    if (!job) return status;
    status.found = true;
    status.running = job->running;
    status.id = job->id;
    status.tool = job->tool;
    status.seconds = job->running ? secondsSince(job->started) : job->seconds;
    status.text = job->text;
    status.extras = job->extras;
    status.isError = job->isError;
    return status;
}

bool Jobs::waitDone(const std::string& id, std::int64_t limitMs) const {
    std::unique_lock<std::mutex> guard(state_->lock);
    auto done = [&] {
        const Job* job = state_->find(id);
        return !job || !job->running;
    };
    if (limitMs <= 0) return done();
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        const auto now = Clock::now();
        if (now >= deadline) return done();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        left = std::min<std::chrono::milliseconds>(std::max(left, std::chrono::milliseconds(1)),
                                                   std::chrono::hours(24));
        state_->finished.wait_for(guard, left);
    }
    return true;
}

bool Jobs::isRunning() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return !state_->jobs.empty() && state_->jobs.back().running;
}

void Jobs::join() {
    std::thread runner;
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        runner = std::move(state_->runner);
    }
    if (runner.joinable()) runner.join();
}

} // namespace DvMcp
