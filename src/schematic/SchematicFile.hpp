#pragma once
// The .schxml schematic file (and the .simxml simulation file of the same
// form): reading fills a sheet, its wires, drawing items, page settings and
// simulation settings; writing stores them through an atomic save.
#include "design/XmlValues.hpp"

#include <string>

class SchematicSheet;
class WireList;
class GraphicItems;
struct SheetSetup;
struct SimulationSettings;

// True when the file was parsed; the records then hold its content. False
// (records unchanged, "XML parse error: ..." posted) when it does not parse.
// Values that cannot be used as written (not finite, far out of range) are
// repaired, listed in *issues when given, and reported in one warning.
bool readSchematicXml(const std::string& path, SchematicSheet& sheet, WireList& wires, GraphicItems& graphics,
                      SheetSetup& setup, SimulationSettings& sim, SchXml::ReadIssues* issues = nullptr);

// True when the file was written. With `localize` set and a project library
// folder present, component source, footprint, 3-D model and picture files
// are first copied into the project and the components' source paths point
// at the copies ("lib/<file name>").
bool writeSchematicXml(const std::string& path, SchematicSheet& sheet, const WireList& wires,
                       const GraphicItems& graphics, const SheetSetup& setup, const SimulationSettings& sim,
                       bool localize);

// Gives unit numbers to multi-unit parts stored as separate components whose
// ids carry a unit letter (U1, U1B, U1C -> units 1, 2, 3 of 3).
void inferUnitsFromIds(SchematicSheet& sheet);
