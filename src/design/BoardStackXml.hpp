#pragma once
// The XML forms of the board stack and the mechanical settings, as the
// project file stores them (the board definition: BoardDefinitionXml.hpp).
// Numbers are written in the C form with the shortest text that reads back
// exactly, so a section read and written again is unchanged. Readers take
// what is there: a missing or unreadable attribute keeps the record's
// default (ProjectXml in XmlValues.hpp).
#include <pugixml.hpp>

#include "design/BoardStack.hpp"
#include "design/MechanicalSettings.hpp"

// BoardStack: attributes ceiling_mm, active, base_what, base_model_z;
// children Level (id, name, pcb, standoff_mm, thickness_mm, height_mm) with
// a Board child (the definition, in kProjectFileDefinition's form; the older
// Enclosure section holds one too), Mate and Part children.
AIBoardStack::Stack readBoardStackXml(const pugi::xml_node& element);
void writeBoardStackXml(pugi::xml_node element, const AIBoardStack::Stack& stack);

// Mechanical: children File, Kind, Cut, Fit, Origin.
MechanicalSettings readMechanicalXml(const pugi::xml_node& element);
void writeMechanicalXml(pugi::xml_node element, const MechanicalSettings& settings);
