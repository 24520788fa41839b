#pragma once
// Number and flag text of the design files, always in the C locale: floats
// as "%.9g", doubles as "%.17g", integers in decimal. Reading accepts what the
// files have always held (numeric prefixes, "0x" integers, 1/t/T/y/Y flags)
// and guards against values no drawing can hold: a number that is not finite
// falls back to the attribute's default, a coordinate beyond the sheet limit
// is clamped, an integer beyond 32 bits saturates. Each such repair is noted
// on the issue list of the read in progress (ReadIssueScope).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace SchXml {

// Largest coordinate, length or size a sheet file may hold, in sheet units.
inline constexpr float kCoordinateLimit = 1.0e6f;
// Angles beyond this many degrees are brought into [0, 360).
inline constexpr float kAngleLimit = 36000.f;

std::string formatFloat(float v);
std::string formatDouble(double v);
std::string formatInt(int64_t v);

// Plain conversions with the file semantics (no range policing).
float parseFloat(std::string_view s, bool* ok = nullptr);
double parseDouble(std::string_view s, bool* ok = nullptr);
int32_t parseInt(std::string_view s);
uint32_t parseUInt(std::string_view s);
bool parseBool(std::string_view s);

// Repairs made while reading one file.
struct ReadIssues {
    size_t count = 0;
    std::vector<std::string> messages;  // the first few, for people
    void add(std::string message);
};

// While alive, readers on this thread note their repairs on `issues`.
class ReadIssueScope {
public:
    explicit ReadIssueScope(ReadIssues* issues);
    ~ReadIssueScope();
    ReadIssueScope(const ReadIssueScope&) = delete;
    ReadIssueScope& operator=(const ReadIssueScope&) = delete;

private:
    ReadIssues* previous_;
};

void noteIssue(std::string message);

enum class FloatKind { Coordinate, Angle, Plain };

// Attribute readers: an absent attribute gives the default.
float attrFloat(const pugi::xml_node& n, const char* name, float def, FloatKind kind = FloatKind::Coordinate);
double attrDouble(const pugi::xml_node& n, const char* name, double def);
int32_t attrInt(const pugi::xml_node& n, const char* name, int32_t def);
uint32_t attrUInt(const pugi::xml_node& n, const char* name, uint32_t def);
bool attrBool(const pugi::xml_node& n, const char* name, bool def);
std::string attrText(const pugi::xml_node& n, const char* name, const std::string& def = {});

// Reads into the field only when the attribute is present.
void readFloatInto(const pugi::xml_node& n, const char* name, float& field, FloatKind kind = FloatKind::Coordinate);
void readBoolInto(const pugi::xml_node& n, const char* name, bool& field);

// Attribute writers (appended in call order).
void putFloat(pugi::xml_node n, const char* name, float v);
void putDouble(pugi::xml_node n, const char* name, double v);
void putInt(pugi::xml_node n, const char* name, int64_t v);
void putBool(pugi::xml_node n, const char* name, bool v);
void putText(pugi::xml_node n, const char* name, const std::string& v);

// A child element holding text (empty text gives an empty element).
pugi::xml_node putTextChild(pugi::xml_node parent, const char* name, const std::string& text);

} // namespace SchXml
