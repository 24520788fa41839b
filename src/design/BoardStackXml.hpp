#pragma once
// The XML forms of the board stack, the board definition and the mechanical
// settings, as the project file stores them. Numbers are written in the C
// form with the shortest text that reads back exactly, so a section read and
// written again is unchanged. Readers take what is there: a missing or
// unreadable attribute keeps the record's default.
#include <pugixml.hpp>

#include "design/BoardStack.hpp"
#include "design/MechanicalSettings.hpp"

// BoardStack: attributes ceiling_mm, active, base_what, base_model_z;
// children Level (id, name, pcb, standoff_mm, thickness_mm, height_mm) with
// a Board child (the definition), Mate and Part children.
AIBoardStack::Stack readBoardStackXml(const pugi::xml_node& element);
void writeBoardStackXml(pugi::xml_node element, const AIBoardStack::Stack& stack);

// A board definition (the older Enclosure section, a level's Board child).
AIBoardDefinition::Definition readBoardDefinitionXml(const pugi::xml_node& element);
void writeBoardDefinitionXml(pugi::xml_node element, const AIBoardDefinition::Definition& definition);

// Mechanical: children File, Kind, Cut, Fit, Origin.
MechanicalSettings readMechanicalXml(const pugi::xml_node& element);
void writeMechanicalXml(pugi::xml_node element, const MechanicalSettings& settings);
