#pragma once
// XML elements of the records shared by the schematic and board files. Each
// reader takes the parent element and fills a record; each writer appends
// one element to the parent. None reports errors.
#include "design/DocumentRecords.hpp"
#include "design/TextAttribute.hpp"

#include <pugixml.hpp>

#include <string>
#include <vector>

void readDesignVariantsXml(const pugi::xml_node& parent, std::vector<DesignVariant>& variants);
void writeDesignVariantsXml(pugi::xml_node parent, const std::vector<DesignVariant>& variants);

void readVariantOverridesXml(const pugi::xml_node& parent, VariantOverrideMap& overrides);
void writeVariantOverridesXml(pugi::xml_node parent, const VariantOverrideMap& overrides);

void readPageSettingsXml(const pugi::xml_node& parent, SheetSetup& setup);
void writePageSettingsXml(pugi::xml_node parent, const SheetSetup& setup);

void readSimConfigXml(const pugi::xml_node& parent, SimulationSettings& sim);
void writeSimConfigXml(pugi::xml_node parent, const SimulationSettings& sim);

void readTextAttributeXml(const pugi::xml_node& parent, const char* elementName, TextAttribute& attr);
void writeTextAttributeXml(pugi::xml_node parent, const char* elementName, const TextAttribute& attr);
