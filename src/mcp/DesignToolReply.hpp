#pragma once
// The reply an outside client gets from a design tool reached through
// call_tool: a condensed form for the check and layout-rule tools, the full
// text cut to a byte limit for the rest. Whether the call failed is judged on
// the host's full text, never on this reply.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace DvMcp {

std::string designToolReplyText(const std::string& tool, const nlohmann::json& arguments, const std::string& text);

// The full text when the arguments ask for "detail": "full"; else the short
// form, or the full text when the short form is empty.
std::string withDetailSwitch(const std::string& text, const nlohmann::json& arguments,
                             const std::function<std::string()>& shortForm);

// run_hs_checks: the first line, one line per result that is neither PASS nor
// UNKNOWN, and the counts; empty when the reply carries no results list.
std::string checkResultsSummary(const std::string& text);

// set_layout_rules / edit_board_shape: the first two lines, lines with a
// marker or naming what the edits touched, and a count of the rest; empty
// when nothing was left out.
std::string layoutChangeNotes(const std::string& text, const nlohmann::json& edits, const std::string& tail);

} // namespace DvMcp
