#include "mcp/McpJobs.hpp"

#include "mcp/DesignToolReply.hpp"
#include "mcp/Host.hpp"

#include <algorithm>
#include <cmath>

namespace DvMcp {

using nlohmann::json;

namespace {

constexpr std::int64_t kDefaultFirstWaitMs = 20000;
constexpr std::int64_t kSliceMs = 15000;

// "wait_s" as whole seconds limited to 0..50, in milliseconds; none when the
// member is absent or not a number.
std::optional<std::int64_t> waitArgumentMs(const json& arguments) {
    if (!arguments.is_object()) return std::nullopt;
    auto it = arguments.find("wait_s");
    if (it == arguments.end() || !it->is_number()) return std::nullopt;
    double seconds = it->get<double>();
    if (std::isnan(seconds)) seconds = 0;
    seconds = std::clamp(std::trunc(seconds), 0.0, 50.0);
    return static_cast<std::int64_t>(seconds) * 1000;
}

} // namespace

designToolJob::designToolJob(Host& host, std::string tool, json arguments)
    : host_(&host), tool_(std::move(tool)), arguments_(std::move(arguments)) {}

Jobs::Outcome designToolJob::operator()() const {
    const std::string text = host_->callDesignTool(tool_, arguments_);
    Jobs::Outcome outcome;
    outcome.extras = host_->takeLastCallExtras();
    outcome.isError = looksLikeFailure(text);
    try {
        outcome.text = designToolReplyText(tool_, arguments_, text);
    } catch (const std::exception&) {
        // The tool has run: a reply that cannot be condensed goes out whole.
        outcome.text = trimLongReply(text, 49152);
    }
    return outcome;
}

ToolResult jobReply(const Jobs::Status& status) {
    ToolResult result;
    if (!status.running) {
        result.text = status.text;
        result.isError = status.isError;
        result.extras = status.extras;
        return result;
    }
    const long long whole = static_cast<long long>(status.seconds);
    result.text = "Still running as job " + status.id + " (" + status.tool + ", " + std::to_string(whole) +
                  " s so far). It is not lost and must not be called again. job_status {\"job\":\"" + status.id +
                  "\"} gives its answer. Reads keep working; stop cancels it.";
    result.extras = {{"job", status.id}, {"running", true}, {"tool", status.tool}, {"seconds", status.seconds}};
    return result;
}

ToolResult runDesignToolAsJob(Host& host, const std::string& tool, const json& innerArguments,
                              const json& callArguments, const Progress& progress) {
    const std::string id = host.jobs.start(tool, designToolJob(host, tool, innerArguments));
    if (id.empty()) return errorResult("Another job is still running: job_status gives its answer.");
    std::int64_t budget = waitArgumentMs(callArguments).value_or(kDefaultFirstWaitMs);
    for (;;) {
        const std::int64_t slice = std::min(budget, kSliceMs);
        if (host.jobs.waitDone(id, slice)) break;
        budget -= kSliceMs;
        if (budget <= 0) break;
        if (progress) progress(tool + " is still running");
    }
    return jobReply(host.jobs.status(id));
}

ToolResult jobStatusTool(Host& host, const json& arguments) {
    const std::string id = stringField(arguments, "job");
    Jobs::Status status = host.jobs.status(id);
    if (!status.found) {
        if (id.empty()) return errorResult("No job has run on this connection.");
        return errorResult("There is no job \"" + id + "\".");
    }
    if (auto wait = waitArgumentMs(arguments)) host.jobs.waitDone(status.id, *wait);
    return jobReply(host.jobs.status(status.id));
}

} // namespace DvMcp
