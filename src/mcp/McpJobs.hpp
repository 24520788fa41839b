#pragma once
// Long design tools run as jobs of the connection: the call waits a bounded
// time, then answers with the job's id; job_status collects the answer.
#include "mcp/Jobs.hpp"
#include "mcp/JsonRpc.hpp"
#include "mcp/ToolResult.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace DvMcp {

class Host;

// The body of one job: runs the design tool through the host on the runner
// thread and shapes its answer. The host outlives its jobs.
class designToolJob {
public:
    designToolJob(Host& host, std::string tool, nlohmann::json arguments);
    Jobs::Outcome operator()() const;

private:
    Host* host_;
    std::string tool_;
    nlohmann::json arguments_;
};

// The reply for a found job: "Still running as job ..." while it runs,
// otherwise its stored outcome.
ToolResult jobReply(const Jobs::Status& status);

// call_tool of a long design tool: start the job, wait up to 20 s (or the
// call's "wait_s", 0 to 50 s) in slices of at most 15 s with a progress line
// between slices, then answer with jobReply.
ToolResult runDesignToolAsJob(Host& host, const std::string& tool, const nlohmann::json& innerArguments,
                              const nlohmann::json& callArguments, const Progress& progress);

// The job_status tool.
ToolResult jobStatusTool(Host& host, const nlohmann::json& arguments);

} // namespace DvMcp
