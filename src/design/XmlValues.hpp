#pragma once
// Number and flag text of the design files, always in the C locale.
//
// Writing is the same in every file: floats as "%.9g", doubles as "%.17g",
// integers in decimal, flags as "true"/"false" (XmlValues). A few records
// keep number forms of their own, named by what they do: millimetres rounded
// to a millionth and written "%.12g" (the board file's board definition),
// the shortest text that reads back exactly and flags as "1"/"0" (the
// project file).
//
// Reading follows the rules of the file being read, one namespace each, and
// each sees the shared helpers as its own:
// - SchXml, the sheet files (schematic, simulation) and the document records
//   they share with the board (DocumentRecordsXml): a number that is not
//   finite falls back to the attribute's default, a coordinate beyond the
//   sheet limit is clamped, an integer beyond 32 bits saturates; each such
//   repair is noted on the issue list of the read in progress
//   (ReadIssueScope).
// - PcbXml, the board file: the leading number of the text is taken (a text
//   without one reads 0); a value that is not a finite number is refused with
//   NonFiniteValueError so that no infinite or NaN coordinate reaches the
//   board, and a coordinate or size beyond the board's range
//   (kBoardLengthLimit) with OutOfRangeValueError.
// - ProjectXml, the project file: the whole text must be the number
//   (surrounding spaces allowed); anything else, infinities and NaN too,
//   is quietly read as the default (an integer: as 0).
// Records that several files hold in their own forms take the file's rules
// as parameters: the drawing items (GraphicItemsXml) through NumberReaders,
// the board definition (BoardDefinitionXml) through its form's readers.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace XmlValues {

// ---------------------------------------------------------------- writing

std::string formatFloat(float v);        // "%.9g": reads back as the same float
std::string formatDouble(double v);      // "%.17g": reads back as the same double
std::string formatMillimetres(double v); // rounded to 1e-6, "%.12g", never "-0", finite for finite v
std::string formatInt(int64_t v);

// Attribute writers (appended in call order).
void putFloat(pugi::xml_node n, const char* name, float v);
void putDouble(pugi::xml_node n, const char* name, double v);
void putMillimetres(pugi::xml_node n, const char* name, double v);
void putInt(pugi::xml_node n, const char* name, int64_t v);
void putBool(pugi::xml_node n, const char* name, bool v);
void putText(pugi::xml_node n, const char* name, const std::string& v);

// A child element holding text (empty text gives an empty element).
pugi::xml_node putTextChild(pugi::xml_node parent, const char* name, const std::string& text);

// ---------------------------------------------------------------- reading, common to every file

// True when the text starts with 1, t, T, y or Y.
bool parseBool(std::string_view s);

// Attribute readers: an absent attribute gives the default.
bool attrBool(const pugi::xml_node& n, const char* name, bool def);
std::string attrText(const pugi::xml_node& n, const char* name, const std::string& def = {});

// Reads into the field only when the attribute is present.
void readBoolInto(const pugi::xml_node& n, const char* name, bool& field);

// What a float attribute holds, for the files that police ranges.
enum class FloatKind { Coordinate, Angle, Plain };

// One file's number readers, for the records several files share. An absent
// attribute gives the default; what happens to a value the file cannot use is
// the file's own rule (see the namespaces below).
struct NumberReaders {
    float (*floatAttr)(const pugi::xml_node& n, const char* name, float def, FloatKind kind);
    int32_t (*intAttr)(const pugi::xml_node& n, const char* name, int32_t def);
    uint32_t (*uintAttr)(const pugi::xml_node& n, const char* name, uint32_t def);
};

} // namespace XmlValues

// ---------------------------------------------------------------- the sheet files' reading rules
namespace SchXml {

using namespace XmlValues;

// Largest coordinate, length or size a sheet file may hold, in sheet units.
inline constexpr float kCoordinateLimit = 1.0e6f;
// Angles beyond this many degrees are brought into [0, 360).
inline constexpr float kAngleLimit = 36000.f;

// Plain conversions with the file semantics (no range policing): leading
// spaces and one '+' are skipped, the number at the start of the text is
// taken; integers may be "0x" hexadecimal.
float parseFloat(std::string_view s, bool* ok = nullptr);
double parseDouble(std::string_view s, bool* ok = nullptr);
int32_t parseInt(std::string_view s);
uint32_t parseUInt(std::string_view s);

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

// Attribute readers: an absent attribute gives the default; a value that
// cannot be used is repaired and noted.
float attrFloat(const pugi::xml_node& n, const char* name, float def, FloatKind kind = FloatKind::Coordinate);
double attrDouble(const pugi::xml_node& n, const char* name, double def);
int32_t attrInt(const pugi::xml_node& n, const char* name, int32_t def);
uint32_t attrUInt(const pugi::xml_node& n, const char* name, uint32_t def);

// Reads into the field only when the attribute is present.
void readFloatInto(const pugi::xml_node& n, const char* name, float& field, FloatKind kind = FloatKind::Coordinate);

// attrFloat, attrInt and attrUInt.
extern const NumberReaders numberReaders;

} // namespace SchXml

// ---------------------------------------------------------------- the board file's reading rules
namespace PcbXml {

using namespace XmlValues;

// A value the board cannot hold; the message names the element, the
// attribute and the text.
class UnusableValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Not a finite number (or, for a float, beyond float range).
class NonFiniteValueError : public UnusableValueError {
public:
    using UnusableValueError::UnusableValueError;
};

// A coordinate or size beyond the board's range.
class OutOfRangeValueError : public UnusableValueError {
public:
    using UnusableValueError::UnusableValueError;
};

// The leading decimal number of the text in the C form: optional space and
// sign, digits with one '.', an optional exponent. "nan" and "inf" are read
// too, so that callers can refuse them. 0 when the text holds no number.
double parseLeadingDouble(std::string_view s, bool* found = nullptr);

// The leading integer of the text ("0x" reads hexadecimal), saturated to 32 bits.
int32_t parseLeadingInt(std::string_view s);

// Attribute readers: an absent attribute gives the default. A float or
// millimetre value that is not finite (for a float: also one beyond float
// range) throws NonFiniteValueError, whose message names the element, the
// attribute and the text ("<line id="4"> attribute "x1" holds "nan", which
// is not a finite number").
float attrFloat(const pugi::xml_node& n, const char* name, float def);
// A coordinate or size in board units (mils): attrFloat, and a value beyond
// +-kBoardLengthLimit throws OutOfRangeValueError ("<via id="7"> attribute
// "diameter" holds "3.4e38", beyond the board's range of +-1000000 mils").
float attrLength(const pugi::xml_node& n, const char* name, float def);
// A millimetre value (the board definition's): one that is not finite throws
// NonFiniteValueError, one beyond the board's range (kBoardLengthLimit in
// millimetres, 25400) OutOfRangeValueError.
double attrMillimetres(const pugi::xml_node& n, const char* name, double def);
int32_t attrInt(const pugi::xml_node& n, const char* name, int32_t def);
// Unsigned decimal or "0x" hexadecimal after spaces and tabs, no sign;
// saturated to 32 bits.
uint32_t attrUInt(const pugi::xml_node& n, const char* name, uint32_t def);

// attrLength for coordinates, attrFloat for the other kinds, attrInt and
// attrUInt.
extern const NumberReaders numberReaders;

} // namespace PcbXml

// ---------------------------------------------------------------- the project file's rules
namespace ProjectXml {

using namespace XmlValues;

// The shortest text that reads back as the same double ("0" for zero).
void putNumber(pugi::xml_node n, const char* name, double v);
// "1" or "0".
void putFlag(pugi::xml_node n, const char* name, bool v);

// The whole text (surrounding spaces and tabs allowed) as a decimal integer,
// else 0.
int32_t parseInteger(std::string_view s);

// An absent attribute gives the default; so does a text that is not wholly a
// finite number.
double attrNumber(const pugi::xml_node& n, const char* name, double def = 0);
// An absent attribute gives the default; a text that is not wholly a decimal
// integer gives 0.
int32_t attrInteger(const pugi::xml_node& n, const char* name, int32_t def = 0);
// True only for "1" and "true"; an absent attribute gives the default.
bool attrFlag(const pugi::xml_node& n, const char* name, bool def = false);

} // namespace ProjectXml
