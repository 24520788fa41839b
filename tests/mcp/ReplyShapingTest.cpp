#include "McpTestSupport.hpp"

#include "AI/ReplyPictures.hpp"
#include "mcp/ChangeDigest.hpp"
#include "mcp/DesignToolReply.hpp"
#include "mcp/ToolResult.hpp"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

std::string picture(const std::string& caption, const std::string& data, const std::string& mime = "") {
    return "[[dv-image " + (mime.empty() ? "" : "mime=" + mime + " ") + "caption=" + caption + "]]" + data +
           "[[/dv-image]]";
}

TEST(McpReplyShaping, FailurePrefixes) {
    struct Case { const char* text; bool failure; };
    const Case cases[] = {
        {"Refused: no board", true},          {"REFUSED because", true},
        {"error: x", true},                   {"Error: y", true},
        {"No PCB is open.", true},            {"No board is open", true},
        {"No project is open", true},         {"the tool failed: z", true},
        {" Refused: leading blank", false},   {"Errors: 0", false},
        {"No errors found", false},           {"fine, but error: later", false},
        {"lots of text then \"x_tool\" is not one of the design tools this project offers. list", true},
    };
    for (const Case& c : cases) EXPECT_EQ(DvMcp::looksLikeFailure(c.text), c.failure) << c.text;
}

TEST(McpReplyShaping, TrimKeepsHeadAndTailAroundANote) {
    EXPECT_EQ(DvMcp::trimLongReply("0123456789", 10), "0123456789");
    EXPECT_EQ(DvMcp::trimLongReply("0123456789A", 10),
              "01234\n[... 1 bytes of per-run detail left out of this reply ...]\n\n6789A");
    const std::string withPicture = std::string(100, 'a') + "[[dv-image x]]" + std::string(100, 'b');
    EXPECT_EQ(DvMcp::trimLongReply(withPicture, 20), withPicture);
    // One very long line: the break after the middle lies past the tail start.
    const std::string oneLine = std::string(50, 'x') + "\n" + std::string(5, 'y');
    EXPECT_EQ(DvMcp::trimLongReply(oneLine, 20), oneLine);
    // Cuts fall on line breaks where there are some.
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\n";
    const std::string cut = DvMcp::trimLongReply(lines, 200);
    EXPECT_LT(cut.size(), lines.size());
    EXPECT_EQ(cut.rfind("line 0\n", 0), 0u);
    EXPECT_NE(cut.find("\n[... "), std::string::npos);
    EXPECT_TRUE(cut.ends_with("line 99\n"));
}

TEST(McpReplyShaping, ToolResultJson) {
    DvMcp::ToolResult r;
    r.text = "hi";
    r.extras = json::object();
    EXPECT_EQ(r.toJson(), json({{"content", {{{"type", "text"}, {"text", "hi"}}}},
                                {"isError", false},
                                {"structuredContent", json::object()}}));
    for (const json& dropped : {json(nullptr), json::array(), json("s"), json(3)}) {
        r.extras = dropped;
        EXPECT_FALSE(r.toJson().contains("structuredContent")) << dropped;
    }
}

TEST(McpReplyShaping, PicturesBecomeImageBlocks) {
    const std::string plain = "no pictures; [picture attached after this round's tool results: x]";
    EXPECT_EQ(DvMcp::contentBlocks(plain), json::array({{{"type", "text"}, {"text", plain}}}));
    EXPECT_EQ(DvMcp::contentBlocks(""), json::array({{{"type", "text"}, {"text", ""}}}));

    const std::string two = "Top:\n" + picture("Top copper", "QUJD\nREVG") + "\nthen " +
                            picture("Plot", "R0hJ", "image/jpeg") + "\nend";
    const json blocks = DvMcp::contentBlocks(two);
    ASSERT_EQ(blocks.size(), 3u);
    // One line feed right after a picture goes with it.
    EXPECT_EQ(blocks[0]["text"], "Top:\n[the picture below: Top copper]then [the picture below: Plot]end");
    EXPECT_EQ(blocks[1], json({{"type", "image"}, {"data", "QUJDREVG"}, {"mimeType", "image/png"}}));
    EXPECT_EQ(blocks[2]["mimeType"], "image/jpeg");

    // An empty picture alone leaves the text as it is; beside a real one it vanishes.
    const std::string empty = "a " + picture("none", " \n ") + " b";
    EXPECT_EQ(DvMcp::contentBlocks(empty)[0]["text"], empty);
    const json mixed = DvMcp::contentBlocks(empty + picture("real", "QQ=="));
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0]["text"], "a  b[the picture below: real]");
}

TEST(McpReplyShaping, UnfinishedMarkersEndTheScan) {
    const std::string noHeaderEnd = "x [[dv-image caption=a QQ==";
    EXPECT_EQ(extractReplyPictures(noHeaderEnd).text, noHeaderEnd);
    const std::string noEnd = picture("a", "QQ==") + " [[dv-image caption=b]]QQ==";
    const ReplyPictures split = extractReplyPictures(noEnd);
    EXPECT_EQ(split.pictures.size(), 1u);
    EXPECT_EQ(split.text, "[picture attached after this round's tool results: a] [[dv-image caption=b]]QQ==");
}

TEST(McpReplyShaping, WaitForAgentStepsAndProgress) {
    struct Recorder : DvMcp::FakeHost {
        std::vector<std::int32_t> waits;
        bool waitUntilIdle(std::int32_t limit) override {
            waits.push_back(limit);
            return false;
        }
    } host;
    std::vector<std::string> lines;
    EXPECT_FALSE(DvMcp::waitForAgent(host, 20000, [&](const std::string& l) { lines.push_back(l); }));
    EXPECT_EQ(host.waits, (std::vector<std::int32_t>{15000, 5000}));
    EXPECT_EQ(lines, (std::vector<std::string>{"still working (15 s)", "still working (20 s)"}));
    host.waits.clear();
    EXPECT_FALSE(DvMcp::waitForAgent(host, 20000, {}));
    EXPECT_EQ(host.waits, (std::vector<std::int32_t>{20000}));
    host.waits.clear();
    EXPECT_FALSE(DvMcp::waitForAgent(host, 0, [&](const std::string&) {}));
    EXPECT_TRUE(host.waits.empty());
}

TEST(McpReplyShaping, JsonReaders) {
    const json args = {{"ids", {"U1", 3, "R2"}}, {"one", "U1"}};
    EXPECT_EQ(DvMcp::stringList(args, "ids"), (std::vector<std::string>{"U1", "R2"}));
    EXPECT_TRUE(DvMcp::stringList(args, "one").empty());
    const json design = {{"components", {{{"id", "R1"}, {"v", 1}}, {{"id", "R1"}, {"v", 2}}, {{"id", 5}}, "x"}}};
    const auto index = DvMcp::indexByKey(design, "components", "id");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index.at("R1")["v"], 2);
}

TEST(McpDesignToolReply, HighSpeedSummary) {
    const std::string first = "High-speed checks on revision 4 (solver 2d): {\"PASS\":3}";
    json results = json::array();
    for (int i = 0; i < 3; ++i) results.push_back({{"status", "PASS"}, {"title", "t"}, {"message", "m"}});
    results.push_back({{"status", "UNKNOWN"}, {"title", "Z"}, {"message", "m"}});
    results.push_back({{"status", "FAIL"}, {"title", "Return path"}, {"message", "split under D+"}});
    const std::string full = first + "\n" + json({{"results", results}}).dump(1);
    EXPECT_EQ(DvMcp::designToolReplyText("run_hs_checks", json::object(), full),
              first + "\nFAIL Return path: split under D+\n3 passed, 1 unknown (nothing stated to judge them against; "
                      "not a pass). Arguments {\"detail\":\"full\"} give every check's inputs and assumptions.\n");
    EXPECT_EQ(DvMcp::designToolReplyText("run_hs_checks", {{"detail", "full"}}, full), full);
    for (const std::string& whole : {first, first + "\nnot json", first + "\n{\"other\":1}"})
        EXPECT_EQ(DvMcp::designToolReplyText("run_hs_checks", json::object(), whole), whole);
    EXPECT_THROW(DvMcp::designToolReplyText("run_hs_checks", {{"detail", 1}}, full), json::type_error);
    EXPECT_THROW(DvMcp::checkResultsSummary(first + "\n{\"results\":[1]}"), json::type_error);
}

TEST(McpDesignToolReply, LayoutNotesKeepWhatMatters) {
    std::string text = "Kept 3 edits.\nStack-up unchanged.\n";
    const char* rest[] = {"class Power: 0.5 mm", "net GND: pour", "clearance 0.2", "WARNING: thin", "via 0.3",
                          "net VBUS: 1 mm",      "NOTE: see",     "track 0.15"};
    for (const char* line : rest) text += std::string(line) + "\n";
    const json args = {{"edits", {{{"net", "GND"}}}}};
    EXPECT_EQ(DvMcp::designToolReplyText("set_layout_rules", args, text),
              "Kept 3 edits.\nStack-up unchanged.\nnet GND: pour\nWARNING: thin\nNOTE: see\n"
              "(5 unchanged line(s) left out; get_layout_rules shows them all.)\n");
    EXPECT_EQ(DvMcp::designToolReplyText("set_layout_rules", {{"edits", {{{"net", ""}}}}}, text), text);
    EXPECT_EQ(DvMcp::designToolReplyText("edit_board_shape", json::object(), "a\nb"), "a\nb");
    const std::string big(20000, 'q');
    EXPECT_LT(DvMcp::designToolReplyText("optimize_layout", {{"detail", "full"}}, big).size(), 17000u);
    EXPECT_EQ(DvMcp::designToolReplyText("propose_layout", json::object(), big), big);
}

TEST(McpChangeDigest, MeasuresPartsAndNets) {
    const json before = {{"components", {{{"id", "R2"}, {"name", "R"}, {"value", "10k"}, {"quantity", 1}},
                                         {{"id", "C1"}, {"name", "C"}},
                                         {{"id", "U1"}, {"name", "LDO"}}}},
                         {"nets", {{{"name", "VCC"}, {"pins", {"R2.1", "U1.3"}}},
                                   {{"name", "GND"}, {"pins", {"C1.2", "U1.1"}}},
                                   {{"name", "OLD"}, {"pins", json::array()}}}}};
    json after = before;
    after["components"][0]["value"] = "4k7";
    after["components"][0]["quantity"] = 2;
    after["components"][1]["lcsc"] = "C123";
    after["components"][2] = {{"id", "R10"}, {"name", "R"}, {"value", "1k"}, {"package", "0402"}};
    after["nets"][0]["pins"] = {"U1.3", "R3.1"};
    after["nets"][1]["pins"] = {"U1.1", "C1.2", "C1.2"};
    after["nets"][2] = {{"name", "EN"}, {"pins", {"U1.2"}}};
    EXPECT_EQ(DvMcp::designChangeDigest(before, after),
              "\n--- Measured by Dravolent, not Velkano's own account ---\n"
              "Parts: 1 added, 2 changed, 1 removed. Nets: 1 added, 1 changed, 1 removed.\n"
              "~ C1 lcsc: \"\" -> \"C123\"\n"
              "+ R10 R 1k 0402\n"
              "~ R2 value: \"10k\" -> \"4k7\"\n"
              "~ R2 quantity: \"1\" -> \"2\"\n"
              "- U1 LDO\n"
              "+ net EN (1 pins)\n"
              "~ net VCC: +R3.1 -R2.1\n"
              "- net OLD\n");
    EXPECT_EQ(DvMcp::designChangeDigest(before, before),
              "\n--- Measured by Dravolent, not Velkano's own account ---\nThe parts and the nets are exactly as they "
              "were.\n");
    EXPECT_EQ(DvMcp::designChangeDigest(nullptr, "x"),
              "\n--- Measured by Dravolent, not Velkano's own account ---\nThe parts and the nets are exactly as they "
              "were.\n");
}

TEST(McpChangeDigest, SixtyLinesAtMost) {
    json after = {{"components", json::array()}};
    for (int i = 0; i < 61; ++i) after["components"].push_back({{"id", "R" + std::to_string(100 + i)}});
    const std::string digest = DvMcp::designChangeDigest(json::object(), after);
    EXPECT_TRUE(digest.ends_with("+ R159   \n... and 1 more; read_design has them all.\n")) << digest;
    EXPECT_EQ(DvMcp::memberText({{"q", 2}}, "q"), "2");
    EXPECT_EQ(DvMcp::memberText({{"q", "2"}}, "q"), "2");
    EXPECT_EQ(DvMcp::memberText("q", "q"), "");
}

} // namespace
