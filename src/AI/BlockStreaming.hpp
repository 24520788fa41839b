#pragma once
// The animated arrangement of one agent block on an open schematic sheet.
// For 1.8 seconds of interface time the block's old wiring and obsolete marks
// are taken away, its parts glide and turn into their new places, and then
// the arrangement is placed for real as one undo step that also holds the
// clearing (so one undo gives back the sheet exactly as it was). At most one
// stream runs in the process; everything here runs on the interface thread.
#include "design/SheetMath.hpp"
#include "documents/ICommand.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Document;
class DesignGenerationState;
class SchematicDocument;

struct StreamTarget {
    std::string designator;
    std::string secondReference;
    PointF start, target, current;
    float startRotation = 0.f, targetRotation = 0.f, currentRotation = 0.f;
    bool turns = false;  // the shortest turn from start to target exceeds 0.1 degrees
};

struct BlockArrangementStream {
    bool active = false;
    double elapsed = 0.0;  // seconds of animation so far: the frame times of its frames
    std::string label;
    std::string payload;
    std::weak_ptr<SchematicDocument> document;
    std::vector<StreamTarget> targets;
    // The DeleteCommand, then the DeleteGraphicsCommand, each only when it
    // has something to delete.
    std::vector<std::shared_ptr<ICommand>> clearing;
    std::shared_ptr<ICommand> deleteCommand, deleteGraphicsCommand;
    PointF anchor;
    bool cleared = false;  // the clearing has been performed on the sheet
    bool applied = false;
    double lastFrame = 0.0;  // interface time of the last frame (or of the start)
};

// Stage boundaries in seconds of animation.
inline constexpr double kStreamClearEnd = 0.25;
inline constexpr double kStreamGlideEnd = 1.35;
inline constexpr double kStreamAlignEnd = 1.55;
inline constexpr double kStreamApplyAt = 1.8;
// Seconds without an animation frame after which the watch places the block.
inline constexpr double kStreamWatchTimeout = 3.0;

inline constexpr const char* kStreamAppliedSuffix =
    ": components aligned to their main-pin rows, NetLabels column-aligned, and the block's nets re-routed "
    "orthogonally.";
inline constexpr const char* kStreamLeftSuffix =
    ": the sheet was left before the animation finished, so the layout was applied directly.";

// The interface clock (seconds) the stream stamps its start with; the
// composition root installs the interface's own time. Defaults to a steady
// clock.
void setBlockStreamClock(std::function<double()> clock);

const BlockArrangementStream& blockArrangementStream();
bool isBlockStreamActive();
const std::vector<StreamTarget>& blockStreamTargets();

// Starts arranging the block of `payloadText` on the document's sheet. False
// with the reason in `error` when another stream runs, the payload is not a
// block, or none of its components is on the sheet.
bool startBlockStream(const std::string& payloadText, const std::shared_ptr<SchematicDocument>& document,
                      std::string& error);

// One animation frame, for the document whose canvas is drawn, at interface
// time `now` (seconds) after a frame of `frameTime` seconds; nothing unless
// that document is being arranged.
void streamBlockFrame(SchematicDocument& document, double now, double frameTime);

// Called each frame after streamBlockFrame: abandons the stream when its
// document is no longer open (putting the sheet back as it was), and places
// the block directly when no animation frame came for more than 3 seconds.
void watchBlockStream(const std::vector<std::shared_ptr<Document>>& openDocuments, double now);

// Places the arrangement as one undo step, fits the view to it, ends the
// stream and reports "Rearranged <label><suffix>". A placement that fails
// leaves the sheet as it was before the stream and says so.
void applyBlockStream(SchematicDocument& document, DesignGenerationState& state, const std::string& suffix);

void resetBlockStream();
