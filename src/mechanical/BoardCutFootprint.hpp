#pragma once
// The board-cut footprint: a library footprint record that draws a board
// definition's outline, cut-outs and holes on Edge.Cuts.
#include "design/AIBoardDefinition.hpp"
#include "library/KicadFootprintData.hpp"

#include <string>

KicadData::FootprintData makeBoardCutFootprint(const AIBoardDefinition::Definition& definition,
                                               const std::string& footprintName);
