#include "AI/BlockStreaming.hpp"

#include "AI/DesignGenerationState.hpp"
#include "AI/SchematicBlocks.hpp"
#include "AI/BlockStreamTestSupport.hpp"
#include "documents/CompositeCommand.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using blocktest::kPayload;
using cmdtest::sheetText;

double gNow = 0.0;

// Degrees between two angles along the shorter way round.
float angleBetween(float a, float b) { return std::fabs(std::fmod(a - b + 540.f, 360.f) - 180.f); }

std::string lastChat() {
    const auto chat = DesignGenerationState::instance().chat();
    return chat.empty() ? std::string{} : chat.back().content;
}

class BlockStream : public ::testing::Test {
protected:
    void SetUp() override {
        resetBlockStream();
        DesignGenerationState::instance().clear();
        gNow = 0.0;
        setBlockStreamClock([] { return gNow; });
        s = blocktest::makeBlockSheet();
        open = {s.doc};
    }
    void TearDown() override { resetBlockStream(); }

    // One frame of the canvas that shows `doc`, as the canvas window runs it.
    void frame(double t, double frameTime, SchematicDocument* doc = nullptr) {
        gNow = t;
        streamBlockFrame(doc ? *doc : *s.doc, t, frameTime);
        watchBlockStream(open, t);
    }
    // A run of frames at 60 a second up to frame `last`.
    void framesAt60(int first, int last) {
        for (int k = first; k <= last; ++k) frame(k / 60.0, 1.0 / 60.0);
    }
    bool start(const std::string& payload = kPayload) {
        std::string error;
        const bool ok = startBlockStream(payload, s.doc, error);
        EXPECT_TRUE(ok) << error;
        EXPECT_TRUE(error.empty());
        return ok;
    }
    bool oldWiringPresent() const {
        return s.doc->wires.find(s.blockWire) && s.doc->wires.find(s.labelWire) && s.doc->sheet.findComponent(s.label);
    }
    bool oldWiringGone() const {
        return !s.doc->wires.find(s.blockWire) && !s.doc->wires.find(s.labelWire) &&
               !s.doc->sheet.findComponent(s.label) && !s.doc->graphics.rects.count(s.frame) &&
               !s.doc->graphics.lines.count(s.blockRatsnest);
    }

    blocktest::BlockSheet s;
    std::vector<std::shared_ptr<Document>> open;
};

TEST_F(BlockStream, SixtyFramesASecondGlidesOver66FramesAndPlacesAt1_8Seconds) {
    ASSERT_TRUE(start());
    EXPECT_EQ(DesignGenerationState::instance().canvasStream().status, "Starting live canvas stream...");
    EXPECT_EQ(DesignGenerationState::instance().canvasStream().designators,
              (std::vector<std::string>{"U1", "R1", "R2"}));
    const PlacedComponent* r1 = s.doc->sheet.findComponent("R1");
    PointF previous{r1->x, r1->y};
    int moves = 0, firstMove = -1, lastMove = -1, placedAt = -1;
    float widestTurn = 0.f, nearestToZero = 360.f;
    std::map<int, std::string> statuses;
    for (int k = 1; k <= 200 && placedAt < 0; ++k) {
        frame(k / 60.0, 1.0 / 60.0);
        if (!isBlockStreamActive()) {
            placedAt = k;
            break;
        }
        statuses[k] = DesignGenerationState::instance().canvasStream().status;
        if (k == 1) {
            EXPECT_TRUE(oldWiringGone());
            // Outside the block nothing goes.
            EXPECT_TRUE(s.doc->wires.find(s.otherWire));
            EXPECT_TRUE(s.doc->graphics.lines.count(s.otherRatsnest));
            EXPECT_TRUE(s.doc->graphics.lines.count(s.plainLine));
            EXPECT_EQ(s.doc->history.undoCount(), 0u) << "the animation records nothing";
        }
        r1 = s.doc->sheet.findComponent("R1");
        if (r1->x != previous.x || r1->y != previous.y) {
            ++moves;
            if (firstMove < 0) firstMove = k;
            lastMove = k;
        }
        previous = {r1->x, r1->y};
        widestTurn = std::max(widestTurn, angleBetween(r1->rotation, 350.f));
        nearestToZero = std::min(nearestToZero, angleBetween(r1->rotation, 0.f));
        if (k == 81) {
            EXPECT_EQ(r1->x, 140.f);
            EXPECT_EQ(r1->y, 100.f);
            EXPECT_EQ(r1->rotation, 10.f);
        }
    }
    EXPECT_EQ(moves, 66);
    EXPECT_EQ(firstMove, 16);
    EXPECT_EQ(lastMove, 81);
    EXPECT_EQ(placedAt, 108) << "the first frame at or after 1.8 s";
    EXPECT_LE(widestTurn, 20.001f) << "350 to 10 degrees turns through 20";
    EXPECT_LT(nearestToZero, 1.f);
    EXPECT_EQ(statuses[1], "Clearing old block wiring & obsolete markers...");
    EXPECT_EQ(statuses[14], "Clearing old block wiring & obsolete markers...");
    EXPECT_EQ(statuses[15], "Streaming components into pin positions & rotations...");
    EXPECT_EQ(statuses[80], "Streaming components into pin positions & rotations...");
    EXPECT_EQ(statuses[81], "Aligning NetLabels & power rails in vertical columns...");
    EXPECT_EQ(statuses[93], "Routing Manhattan orthogonal nets (0 crossings)...");
    EXPECT_EQ(statuses[107], "Routing Manhattan orthogonal nets (0 crossings)...");

    EXPECT_EQ(lastChat(), std::string("Rearranged Filter") + kStreamAppliedSuffix);
    EXPECT_FALSE(DesignGenerationState::instance().canvasStream().running);
    ASSERT_EQ(s.doc->history.undoCount(), 1u);
    r1 = s.doc->sheet.findComponent("R1");
    EXPECT_EQ(r1->x, 140.f);
    EXPECT_EQ(r1->rotation, 10.f);
    const PlacedComponent* r2 = s.doc->sheet.findComponent("R2");
    EXPECT_EQ(r2->x, 100.f - kBlockColumnGap) << "the left column beside U1";
    EXPECT_EQ(r2->y, 100.f);
    // The new wiring: two nets, each one wire attached at both ends.
    int netWires = 0;
    for (const Wire& w : s.doc->wires.wires)
        if (w.net == "OUT" || w.net == "IN") {
            ++netWires;
            EXPECT_EQ(w.connections.size(), 2u);
        }
    EXPECT_EQ(netWires, 2);
    EXPECT_TRUE(s.doc->graphics.lines.count(s.otherRatsnest));
}

// However the stream ends in a placement, the clearing runs once before it,
// and the clearing, the glide and the placement are one undo step.
struct EndingCase {
    const char* name;
    std::vector<std::pair<double, double>> frames;  // (time, frame time) of the block's sheet
    double watchAt;  // > 0: afterwards another canvas's watch runs at that time
    const char* suffix;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class BlockStreamEnding : public BlockStream, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(BlockStreamEnding, OneUndoGivesBackTheSheetExactly) {
    const EndingCase& c = GetParam();
    const std::string before = sheetText(*s.doc);
    ASSERT_TRUE(start());
    for (size_t i = 0; i < c.frames.size(); ++i) {
        frame(c.frames[i].first, c.frames[i].second);
        if (i == 0) EXPECT_FALSE(oldWiringPresent()) << "the old wiring goes in the first frame, however late";
    }
    if (c.watchAt > 0) {
        gNow = c.watchAt;
        watchBlockStream(open, c.watchAt);
    }
    ASSERT_FALSE(isBlockStreamActive());
    EXPECT_EQ(lastChat(), std::string("Rearranged Filter") + c.suffix);
    ASSERT_EQ(s.doc->history.undoCount(), 1u);
    // The clearing is inside the step, once.
    auto step = std::dynamic_pointer_cast<CompositeCommand>(s.doc->history.undoList().back().command);
    ASSERT_TRUE(step);
    int deletes = 0;
    for (const auto& child : step->children()) deletes += dynamic_cast<DeleteCommand*>(child.get()) != nullptr;
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(oldWiringPresent());
    EXPECT_EQ(s.doc->sheet.findComponent("R1")->x, 140.f);

    const std::string after = sheetText(*s.doc);
    ASSERT_TRUE(s.doc->history.undo().ok);
    EXPECT_EQ(sheetText(*s.doc), before);
    ASSERT_TRUE(s.doc->history.redo().ok);
    EXPECT_EQ(sheetText(*s.doc), after);
    ASSERT_TRUE(s.doc->history.undo().ok);
    EXPECT_EQ(sheetText(*s.doc), before);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, BlockStreamEnding,
    ::testing::Values(
        EndingCase{"steady", {{0.1, 0.1}, {0.3, 0.2}, {0.8, 0.5}, {1.2, 0.4}, {1.4, 0.2}, {1.6, 0.2}, {1.8, 0.2}}, 0,
                   kStreamAppliedSuffix},
        EndingCase{"firstFrameAtHalfASecond", {{0.5, 0.5}, {1.0, 0.5}, {1.4, 0.4}, {1.6, 0.2}, {1.8, 0.2}}, 0,
                   kStreamAppliedSuffix},
        EndingCase{"firstFrameAfterTheEnd", {{2.0, 2.0}}, 0, kStreamAppliedSuffix},
        EndingCase{"sheetLeftMidStream", {{0.1, 0.1}, {0.8, 0.7}}, 3.9, kStreamLeftSuffix},
        EndingCase{"watchAlone", {}, 3.5, kStreamLeftSuffix}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockStream, AnotherSheetShownForThreeSecondsAppliesDirectly) {
    auto other = std::make_shared<SchematicDocument>("Untitled-SCH-9", SchematicDocument::Untitled{});
    open.push_back(other);
    ASSERT_TRUE(start());
    frame(0.1, 0.1);
    for (double t = 0.2; t <= 3.1; t += 0.1) {
        frame(t, 0.1, other.get());
        ASSERT_TRUE(isBlockStreamActive()) << "frames of another sheet do not animate this one, t=" << t;
    }
    frame(3.2, 0.1, other.get());
    EXPECT_FALSE(isBlockStreamActive());
    EXPECT_EQ(lastChat(), std::string("Rearranged Filter") + kStreamLeftSuffix);
    EXPECT_EQ(s.doc->history.undoCount(), 1u);
}

TEST_F(BlockStream, ClosingTheSheetMidStreamLeavesItAsItWas) {
    const std::string before = sheetText(*s.doc);
    ASSERT_TRUE(start());
    framesAt60(1, 48);
    ASSERT_TRUE(isBlockStreamActive());
    ASSERT_NE(s.doc->sheet.findComponent("R1")->x, 200.f) << "mid glide";
    ASSERT_FALSE(oldWiringPresent());

    open.clear();  // the person closed the sheet
    framesAt60(49, 49);
    EXPECT_FALSE(isBlockStreamActive());
    EXPECT_EQ(lastChat(), "Block arrangement of Filter was abandoned: its sheet was closed while the layout was "
                          "still streaming.");
    EXPECT_EQ(s.doc->history.undoCount(), 0u);
    EXPECT_EQ(sheetText(*s.doc), before);
    EXPECT_TRUE(s.doc->nets.nets.size() > 0);

    // A new stream can start at once.
    open = {s.doc};
    EXPECT_TRUE(start());
}

TEST_F(BlockStream, ADocumentThatIsGoneAbandonsWithoutTouchingIt) {
    ASSERT_TRUE(start());
    frame(0.1, 0.1);
    open.clear();
    s.doc.reset();  // the last owner let it go
    watchBlockStream(open, 0.2);
    EXPECT_FALSE(isBlockStreamActive());
    EXPECT_NE(lastChat().find("was abandoned"), std::string::npos);
}

TEST_F(BlockStream, AFailedPlacementPutsTheOldWiringBack) {
    ASSERT_TRUE(start());
    framesAt60(1, 30);
    ASSERT_FALSE(oldWiringPresent());
    // The person deletes every part of the block while it streams.
    std::vector<PlacedComponent> parts;
    for (const char* id : {"U1", "R1", "R2"}) parts.push_back(*s.doc->sheet.findComponent(id));
    s.doc->history.execute(std::make_shared<DeleteCommand>(s.doc->sheet, s.doc->wires, parts, std::vector<Wire>{}));
    frame(1.8, 1.3);
    EXPECT_FALSE(isBlockStreamActive());
    EXPECT_EQ(lastChat(),
              "Block arrangement of Filter could not be placed; the sheet was left as it was before the stream.");
    EXPECT_EQ(s.doc->history.undoCount(), 1u) << "only the person's own step";
    EXPECT_TRUE(s.doc->wires.find(s.blockWire));
    EXPECT_TRUE(s.doc->wires.find(s.labelWire));
    EXPECT_TRUE(s.doc->sheet.findComponent(s.label));
    EXPECT_TRUE(s.doc->graphics.rects.count(s.frame));
    EXPECT_TRUE(s.doc->graphics.lines.count(s.blockRatsnest));
}

struct RefusalCase {
    const char* name;
    std::string payload;
    std::string error;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class BlockStreamRefusal : public BlockStream, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BlockStreamRefusal, StartIsRefusedWithItsReason) {
    const std::string before = sheetText(*s.doc);
    std::string error = "stale";
    EXPECT_FALSE(startBlockStream(GetParam().payload, s.doc, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_FALSE(isBlockStreamActive());
    EXPECT_FALSE(DesignGenerationState::instance().canvasStream().running);
    EXPECT_EQ(sheetText(*s.doc), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockStreamRefusal,
    ::testing::Values(RefusalCase{"notJson", "{components", "The block payload is invalid."},
                      RefusalCase{"notAnObject", "[1, 2]", "The block payload is invalid."},
                      RefusalCase{"componentsNotAnArray", R"({"components": {"id": "U1"}})",
                                  "The block payload is invalid."},
                      RefusalCase{"noComponentOnTheSheet", R"({"id": "x", "components": [{"id": "Q7"}]})",
                                  "No components for this block were found on the active sheet."},
                      RefusalCase{"emptyComponents", R"({"id": "x", "components": []})",
                                  "No components for this block were found on the active sheet."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockStream, ASecondStartLeavesTheRunningStreamAlone) {
    ASSERT_TRUE(start());
    frame(0.5, 0.5);
    const auto targets = blockStreamTargets();
    const double elapsed = blockArrangementStream().elapsed;
    std::string error;
    EXPECT_FALSE(startBlockStream(R"({"id": "other", "components": [{"id": "R3"}]})", s.doc, error));
    EXPECT_EQ(error, "Another block arrangement stream is currently active.");
    EXPECT_TRUE(isBlockStreamActive());
    EXPECT_EQ(blockArrangementStream().label, "Filter");
    EXPECT_EQ(blockArrangementStream().elapsed, elapsed);
    ASSERT_EQ(blockStreamTargets().size(), targets.size());
    EXPECT_EQ(blockStreamTargets()[1].designator, "R1");
    EXPECT_TRUE(blockStreamTargets()[1].turns);
    EXPECT_FALSE(blockStreamTargets()[0].turns);
}

TEST_F(BlockStream, ABlockWithoutTitleIsNamedByItsId) {
    std::string payload = kPayload;
    payload.replace(payload.find("\"Filter\""), 8, "\"\"");
    ASSERT_TRUE(start(payload));
    EXPECT_EQ(DesignGenerationState::instance().canvasStream().label, "flt");
    frame(1.9, 1.9);
    EXPECT_EQ(lastChat(), std::string("Rearranged flt") + kStreamAppliedSuffix);
}

} // namespace
