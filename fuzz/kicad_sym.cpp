// The KiCad symbol library reader on any bytes: it never fails on content,
// and what it delivers keeps the reader's promises (pins with numbers and no
// number given twice to the same unit, fill codes that match the filled
// flag, no empty polylines or texts).
#include "FuzzSupport.hpp"

#include "library/kicad/KicadSymbolReader.hpp"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class Item>
void checkFill(const Item& item, const std::string& symbol) {
    if (item.fillType < 0 || item.fillType > 3) fuzzing::fail("fill code out of range in " + symbol);
    if (item.filled != (item.fillType != 0)) fuzzing::fail("filled flag disagrees with the fill code in " + symbol);
    if (!(item.strokeWidth >= 0)) fuzzing::fail("negative stroke width in " + symbol);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<KicadData::SymbolData> symbols;
    KicadData::readSymbolLibraryText(text, symbols);

    for (const KicadData::SymbolData& s : symbols) {
        if (!(s.pinNameOffset >= 0)) fuzzing::fail("negative pin name offset in " + s.name);
        std::map<std::string, std::set<int32_t>> units;
        for (const KicadData::PinData& p : s.pins) {
            if (p.number.empty()) fuzzing::fail("a pin without a number in " + s.name);
            std::set<int32_t>& given = units[p.number];
            if (given.count(p.unit) || given.count(0) || (p.unit == 0 && !given.empty()))
                fuzzing::fail("pin " + p.number + " given twice to one unit in " + s.name);
            given.insert(p.unit);
        }
        for (const auto& r : s.rectangles) checkFill(r, s.name);
        for (const auto& c : s.circles) checkFill(c, s.name);
        for (const auto& p : s.polylines) {
            checkFill(p, s.name);
            if (p.points.empty()) fuzzing::fail("a polyline without points in " + s.name);
        }
        for (const auto& t : s.texts)
            if (t.text.empty()) fuzzing::fail("an empty text in " + s.name);
    }

    // The file entry reads the same.
    const std::string path = fuzzing::writeInput("library.kicad_sym", data, size);
    std::vector<KicadData::SymbolData> again;
    if (!KicadData::loadSymbolLibraryFile(path, again)) fuzzing::fail("a readable file was refused");
    if (again.size() != symbols.size()) fuzzing::fail("the file entry read a different number of symbols");
    return 0;
}
