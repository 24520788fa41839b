#pragma once
// The job registry of one MCP connection: a long design tool call runs on a
// thread of its own, its answer is kept, and the client collects it later.
// At most one job runs at a time; the eight newest jobs are kept. Job ids
// are "j1", "j2", ... per registry.
// Outcome and Status hold JSON values by value, so this header needs the full
// JSON type.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace DvMcp {

class Jobs {
public:
    struct Outcome {
        std::string text;                  // the reply text, shaped for the client
        nlohmann::json extras = nullptr;   // pictures or structured content
        bool isError = false;
    };
    using Work = std::function<Outcome()>;

    struct Status {
        bool found = false;
        bool running = false;
        std::string id;
        std::string tool;
        double seconds = 0.0;  // elapsed while running, final run time after
        std::string text;
        nlohmann::json extras = nullptr;
        bool isError = false;
    };

    static constexpr std::size_t kKeptJobs = 8;

    // Makes the runner thread for a body; throws std::system_error when it
    // cannot. The default makes a std::thread; tests pass a failing one.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    explicit Jobs(ThreadStarter starter = {});
    ~Jobs();  // waits for a runner thread that is still alive
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Starts the work on a new thread and returns its id; empty (nothing
    // started) while the newest job still runs. When no thread can be made
    // the job is recorded as failed at once, so it never stays running.
    std::string start(const std::string& tool, Work work);

    // Snapshot of a job; an empty id means the newest.
    Status status(const std::string& id) const;

    // True when the job ended (or is unknown) within the limit; a limit of 0
    // or less only looks. An empty id means the newest.
    bool waitDone(const std::string& id, std::int64_t limitMs) const;

    // True when the newest job is still running.
    bool isRunning() const;

    // Waits for the runner thread (nothing when there is none). Never call
    // it from the job's own work.
    void join();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace DvMcp
