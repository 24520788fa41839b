// The "Available here" list that ends every refusal of an unavailable tool
// names exactly the offered tools that run on this host: a tool that answers
// "... cannot run here" when called is never in it, and every tool left out
// answers so.
#include "McpTestSupport.hpp"

#include "documents/DocumentManager.hpp"
#include "documents/ProjectManager.hpp"
#include "mcp/Approval.hpp"
#include "mcp/Dispatcher.hpp"
#include "mcp/PanelHost.hpp"
#include "mcp/ToolCatalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The application host with every service the program fills in for it.
DvMcp::AppServices programServices(DocumentManager& docs) {
    DvMcp::AppServices s;
    s.postToUiThread = [](std::function<void()> task) { task(); };  // an interface thread that is never busy
    s.documents = [&docs] { return &docs; };
    s.projectDocumentIndices = [](const std::string&) { return std::vector<std::uint32_t>{}; };
    s.openProjectInBackground = [](const std::string&) {};
    s.setCurrentProject = [](const std::string&) {};
    s.closeProject = [](const std::string&) {};
    s.createProject = [](const std::string&, const std::string&) {};
    s.designToolDescriptors = [] { return json::array(); };
    s.runDesignTool = [](const std::string& tool, const json&) { return tool + " ran"; };
    return s;
}

struct HostCase {
    const char* what;
    std::function<std::unique_ptr<DvMcp::Host>(DocumentManager&)> make;
};

TEST(McpAvailableHere, NamesExactlyTheOfferedToolsThatRun) {
    ProjectManager::instance().clear();
    const HostCase cases[] = {
        {"stand-alone host, first seven groups", [](DocumentManager&) { return std::make_unique<DvMcp::FakeHost>(); }},
        {"stand-alone host, every group",
         [](DocumentManager&) {
             auto h = std::make_unique<DvMcp::FakeHost>();
             h->capabilitySet = DvMcp::Capabilities::all();
             return h;
         }},
        {"application host without services",
         [](DocumentManager&) { return std::make_unique<DvMcp::PanelHost>(nullptr, "unknown", nullptr, DvMcp::AppServices{}); }},
        {"application host as the program builds it",
         [](DocumentManager& docs) {
             return std::make_unique<DvMcp::PanelHost>(nullptr, "unknown", nullptr, programServices(docs));
         }},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentManager docs;
        std::unique_ptr<DvMcp::Host> host = c.make(docs);
        DvMcp::Approval::instance().request("tester");
        DvMcp::Approval::instance().allow();  // the person allowed the client: only the services decide

        const std::vector<std::string> runnable = DvMcp::runnableToolNames(*host);
        const std::string ending = " Available here: " + joined(runnable);
        std::vector<std::string> offered;
        for (const DvMcp::ToolDescriptor& tool : DvMcp::toolDescriptors(*host)) offered.push_back(tool.name);

        std::vector<std::string> refused;
        for (const std::string& name : offered) {
            const DvMcp::ToolResult r = DvMcp::dispatchTool(*host, name, json::object(), 1000, {});
            const bool cannotRun = r.text.rfind(name + " cannot run here", 0) == 0;
            EXPECT_EQ(contains(runnable, name), !cannotRun) << name << ": " << r.text;
            if (!cannotRun) continue;
            refused.push_back(name);
            EXPECT_TRUE(r.isError) << name;
            EXPECT_TRUE(r.text.ends_with(ending)) << name << ": " << r.text;
        }
        // Nothing but offered tools, in list order.
        std::vector<std::string> expected;
        for (const std::string& name : offered)
            if (!contains(refused, name)) expected.push_back(name);
        EXPECT_EQ(runnable, expected);

        // A name that is no tool gets the same list.
        const DvMcp::ToolResult unknown = DvMcp::dispatchTool(*host, "frobnicate", json::object(), 1000, {});
        EXPECT_EQ(unknown.text, "There is no tool called \"frobnicate\"." + ending);
        EXPECT_EQ(DvMcp::unavailableToolReply(*host, "Not here.").text, "Not here." + ending);
        DvMcp::Approval::instance().reset();
    }
    ProjectManager::instance().clear();
}

TEST(McpAvailableHere, ToolsWithoutTheirServiceAreLeftOutOfTheProgramsList) {
    DocumentManager docs;
    DvMcp::PanelHost host(nullptr, "unknown", nullptr, programServices(docs));
    const std::vector<std::string> runnable = DvMcp::runnableToolNames(host);
    // The tools the program can run are listed; those whose handler or
    // service this build lacks are not, though tools/list offers them.
    for (const char* name : {"read_guide", "list_projects", "open_project", "new_project", "close_project",
                             "list_commands", "list_design_tools", "job_status", "call_tool"})
        EXPECT_TRUE(contains(runnable, name)) << name;
    for (const char* name : {"design_status", "ask_velkano", "run_command", "read_design", "submit_bom", "is_busy",
                             "read_transcript", "update_pcb", "place_schematic"}) {
        EXPECT_FALSE(contains(runnable, name)) << name;
        EXPECT_FALSE(host.unavailableReason(name).empty() && DvMcp::missingToolService(name).empty()) << name;
    }
}

} // namespace
