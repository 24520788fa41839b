#pragma once
// The board probe of a board open in the program, as far as this build can
// answer on a board: it says that a board is open, and the high-speed and
// power tools that reach the board (a calculator asked about a board layer,
// net or rail, the board's high-speed and power tools) read that board and
// say what they found and what is not part of this build, instead of the
// "No PCB is open" a missing probe answers.
//
// The board is read on the thread that owns it (the interface thread)
// through a BoardAccess the program supplies; the probe keeps no reference
// to the board itself, so it may outlive it.
#include "AI/AgentProbes.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

class PcbDocument;

namespace AIAgent {

// Runs `step` on the board where it may be read; false when the board has
// closed or its thread did not take the step in time.
using BoardStep = std::function<void(const PcbDocument& board)>;
using BoardAccess = std::function<bool(const BoardStep& step)>;

// A probe with hasOpenBoard, highSpeedTools and powerTools over the board
// behind `access`. Null for an empty access.
std::shared_ptr<BoardProbe> makeOpenBoardProbe(BoardAccess access);

// The answer of a high-speed tool sent to the board (see
// HSBoard::runCalculatorTool): calculate_impedance on a layer names the
// layer's place in the board's stack-up, its dielectric height, er and copper
// weight as the board states them (or that they are assumed), then that the
// impedance calculation is not part of this build; a layer the board does not
// have is named with the board's copper layers. Every other tool answers that
// its work on the board is not part of this build. Answers that computed
// nothing start with "NOT RUN: ".
std::string highSpeedToolOnBoard(const PcbDocument& board, const std::string& tool, const nlohmann::json& args);

// The answer of a power tool sent to the board: the Power Analyzer is not
// part of this build ("NOT RUN: ..."), naming the board.
std::string powerToolOnBoard(const PcbDocument& board, const std::string& tool);

} // namespace AIAgent
