#pragma once
// A board definition (outline, cut-outs, mounting holes, keep-outs, fixed
// parts, openings, heights) as XML: the board file's "shape" element and the
// project file's "Enclosure" element and board-stack "Board" elements. Both
// files hold the same record with their own element names, number forms and
// attribute order; a BoardDefinitionXmlForm lists every way they differ, so
// that each file reads and writes exactly its own text.
#include "design/AIBoardDefinition.hpp"

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>

struct BoardDefinitionXmlForm {
    // Element names.
    const char* outline;  // the outer ring
    const char* point;    // a point of a ring (attributes x and y)
    const char* cutout;
    const char* hole;
    const char* keepout;
    const char* fixed;  // a part whose place is fixed
    const char* pad;    // a fixed part's pad
    const char* opening;
    // A keep-out's layers: when `keepoutLayerList` is set, one attribute of
    // that name listing them in decimal, separated by commas, written after
    // the rule flags when there are layers; otherwise one `keepoutLayer`
    // element per layer (attribute "id") after the attributes.
    const char* keepoutLayerList;
    const char* keepoutLayer;

    // How numbers, integers and flags are written and read. An absent
    // attribute reads as the default; what an unusable value does is the
    // file's rule.
    void (*putNumber)(pugi::xml_node n, const char* name, double v);
    void (*putInteger)(pugi::xml_node n, const char* name, int64_t v);
    void (*putFlag)(pugi::xml_node n, const char* name, bool v);
    double (*readNumber)(const pugi::xml_node& n, const char* name, double def);
    int32_t (*parseInteger)(std::string_view text);
    bool (*readFlag)(const pugi::xml_node& n, const char* name, bool def);

    // The flag attribute saying whether the definition is in force; without
    // one, a definition read is in force when its outline has three points
    // or more.
    const char* inForceAttribute;
    // "source" and "unit" lead the definition's attributes and a keep-out's
    // "what" follows its id; otherwise they follow the measures.
    bool textsFirst;
    // "source", "unit", "from_project" and the outline are written even when
    // empty or false; otherwise only when set.
    bool writeUnset;
    // A fixed part's "side" is its first attribute, written only when the
    // part has a side (>= 0); otherwise it follows "why" and is always written.
    bool sideFirstWhenSet;
    // What a keep-out without "no_copper" or "no_parts" keeps out.
    bool keepoutRulesWhenAbsent;
};

// The board file (.pcbxml): millimetres rounded to a millionth, "true" and
// "false", a value that is not finite refuses the file (PcbXml).
extern const BoardDefinitionXmlForm kBoardFileDefinition;
// The project file: shortest exact numbers, "1" and "0", an unreadable value
// reads as the default (ProjectXml).
extern const BoardDefinitionXmlForm kProjectFileDefinition;

// Writes the definition as the attributes and children of `element`.
void writeBoardDefinitionXml(pugi::xml_node element, const AIBoardDefinition::Definition& definition,
                             const BoardDefinitionXmlForm& form);

// Reads the definition held by `element` (an empty one for a null element).
// Values are read in the order written, so the first value the file's rule
// refuses is the first one met in the file.
AIBoardDefinition::Definition readBoardDefinitionXml(const pugi::xml_node& element, const BoardDefinitionXmlForm& form);
