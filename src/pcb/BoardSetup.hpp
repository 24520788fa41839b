#pragma once
// The board file's `setup` element: the board's design settings.
#include <pugixml.hpp>

struct DesignSettings;

// Appends one `setup` child to the parent (the board file's root) and fills
// it from the settings.
void writeDesignSettingsXml(pugi::xml_node parent, const DesignSettings& settings);

// Reads the parent's `copper_layers` and its `setup` child into the settings.
// Without a `setup` child the settings stay as they were. A value that is not
// a finite number, or a net class size beyond the board's range, throws
// PcbXml::UnusableValueError (the board reader refuses the file).
void readDesignSettingsXml(const pugi::xml_node& parent, DesignSettings& settings);
