#include "mcp/Approval.hpp"
#include "core/FrameWake.hpp"
#include "mcp/Dispatcher.hpp"
#include "mcp/PanelHost.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <nlohmann/json.hpp>

using DvMcp::Approval;
using DvMcp::ApprovalState;

namespace {

// Sets DRAVOLENT_MCP_AUTO_ALLOW for one scope (unset for a null value).
class AutoAllow {
public:
    explicit AutoAllow(const char* value) {
        if (const char* old = std::getenv(kName)) saved_ = old, hadOld_ = true;
        if (value)
            ::setenv(kName, value, 1);
        else
            ::unsetenv(kName);
    }
    ~AutoAllow() {
        if (hadOld_)
            ::setenv(kName, saved_.c_str(), 1);
        else
            ::unsetenv(kName);
        Approval::instance().reset();
    }

private:
    static constexpr const char* kName = "DRAVOLENT_MCP_AUTO_ALLOW";
    std::string saved_;
    bool hadOld_ = false;
};

TEST(McpApproval, OnlyAnExplicitTrueValueSkipsThePerson) {
    struct Case { const char* value; bool allowed; };
    const Case cases[] = {{nullptr, false}, {"", false},    {"0", false},   {"false", false}, {"no", false},
                          {"off", false},   {"00", false},  {" ", false},   {"maybe", false}, {"1", true},
                          {"true", true},   {"TRUE", true}, {" yes ", true}, {"On", true}};
    for (const Case& c : cases) {
        AutoAllow env(c.value);
        Approval::instance().request("agent");
        EXPECT_EQ(Approval::instance().state(), c.allowed ? ApprovalState::Allowed : ApprovalState::Waiting)
            << (c.value ? c.value : "(unset)");
        EXPECT_EQ(Approval::instance().statusText().empty(), c.allowed);
    }
}

TEST(McpApproval, TransitionsAndTexts) {
    AutoAllow env(nullptr);
    Approval& a = Approval::instance();
    a.reset();
    a.allow();
    EXPECT_EQ(a.state(), ApprovalState::None) << "nothing to allow without a client";
    EXPECT_EQ(a.statusText(), DvMcp::kApprovalWaitingText);
    a.request("");
    EXPECT_EQ(a.clientName(), "an MCP client");
    EXPECT_EQ(a.state(), ApprovalState::Waiting);
    a.allow();
    EXPECT_TRUE(a.statusText().empty());
    a.decline();
    EXPECT_EQ(a.statusText(), DvMcp::kApprovalDeclinedText);
    a.allow();
    EXPECT_EQ(a.state(), ApprovalState::Allowed);
    a.request("again");
    EXPECT_EQ(a.state(), ApprovalState::Waiting) << "a second initialize must be allowed again";
    a.reset();
    EXPECT_EQ(a.clientName(), "");
    a.decline();
    EXPECT_EQ(a.state(), ApprovalState::None);
}

TEST(McpApproval, TheApplicationHostLabelsTheClientAndAsksForConsent) {
    AutoAllow env("0");
    EXPECT_EQ(DvMcp::PanelHost::labelFor("My Agent 2.0"), "my-agent-2.0");
    EXPECT_EQ(DvMcp::PanelHost::labelFor("   "), "---");
    EXPECT_EQ(DvMcp::PanelHost::labelFor(""), "unknown");
    EXPECT_EQ(DvMcp::PanelHost::labelFor(std::string(100, 'a')).size(), 40u);
    EXPECT_EQ(DvMcp::PanelHost::labelFor("caf\xC3\xA9"), "caf--");

    DvMcp::PanelHost host(nullptr, "", nullptr, {});
    EXPECT_EQ(host.clientLabel(), "unknown");
    host.requestApproval("Claude Desktop", "1.0");
    EXPECT_EQ(host.clientLabel(), "claude-desktop");
    EXPECT_EQ(Approval::instance().clientName(), "claude-desktop");
    // Every offered tool, reads included, waits for the person.
    for (const char* tool : {"read_guide", "list_commands", "call_tool", "list_projects"}) {
        const auto r = DvMcp::dispatchTool(host, tool, nlohmann::json::object(), 1000, {});
        EXPECT_EQ(r.text, DvMcp::kApprovalWaitingText) << tool;
        EXPECT_TRUE(r.isError);
    }
    Approval::instance().allow();
    EXPECT_TRUE(host.approvalStatus().empty());
    EXPECT_FALSE(DvMcp::dispatchTool(host, "read_guide", nlohmann::json::object(), 1000, {}).isError);
}

TEST(McpApproval, VersionsAreShownAsPrintableTextOfBoundedLength) {
    struct Case { std::string raw; std::string shown; };
    const Case cases[] = {
        {"", ""},
        {"1.0.3", "1.0.3"},
        {"  2.1 beta  ", "2.1 beta"},
        {"1.0\n\x1b[2J", "1.0??[2J"},          // a line break and an escape sequence show as '?'
        {"caf\xC3\xA9", "caf??"},              // bytes past ASCII too
        {std::string(60, '9'), std::string(40, '9')},
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Approval::versionText(c.raw), c.shown) << c.raw;
}

TEST(McpApproval, EachRequestRecordsNameVersionAndANewSerialAndWakesTheInterface) {
    AutoAllow env(nullptr);
    Approval& a = Approval::instance();
    std::atomic<int> wakes{0};
    FrameWake::setWaker([&] { ++wakes; });
    FrameWake::take();

    a.request("claude-desktop", "0.9.2\n");
    const Approval::Snapshot first = a.snapshot();
    EXPECT_EQ(first.state, ApprovalState::Waiting);
    EXPECT_EQ(first.clientName, "claude-desktop");
    EXPECT_EQ(first.clientVersion, "0.9.2?");
    EXPECT_EQ(a.clientVersion(), "0.9.2?");
    EXPECT_EQ(wakes.load(), 1) << "a waiting client must wake the resting window";
    EXPECT_TRUE(FrameWake::take().requested);

    a.request("claude-desktop");  // the older one-argument call: no version
    const Approval::Snapshot second = a.snapshot();
    EXPECT_GT(second.serial, first.serial) << "a new request, even from the same client, is a new question";
    EXPECT_EQ(second.clientVersion, "");

    // Every answer and the end of the connection wake it too: the dialog goes.
    a.allow();
    a.decline();
    a.reset();
    EXPECT_EQ(wakes.load(), 5);
    EXPECT_EQ(a.snapshot().clientVersion, "");
    EXPECT_EQ(a.snapshot().state, ApprovalState::None);
    FrameWake::setWaker(nullptr);
    FrameWake::take();

    // The application host hands the version on with the client's label.
    DvMcp::PanelHost host(nullptr, "", nullptr, {});
    host.requestApproval("Cursor Agent", "1.4");
    EXPECT_EQ(a.snapshot().clientName, "cursor-agent");
    EXPECT_EQ(a.snapshot().clientVersion, "1.4");
}

} // namespace
