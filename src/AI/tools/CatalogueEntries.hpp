#pragma once
// The catalogue's own tool records, looked up by key (the tool name; the
// longer wording of run_erc is "run_erc_long"). Internal to the catalogue.
#include "core/ToolDefinition.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AIAgent::catalogue {

std::optional<ToolSpec> entry(std::string_view key);
std::vector<std::string> entryKeys();

} // namespace AIAgent::catalogue
