#pragma once
// Built-in symbols of connectors (USB, RJ45, HDMI, SATA, flat-flex, M.2,
// mini-PCIe, pin headers, card sockets, wire-to-board connectors, terminal
// blocks) and electromechanical parts (buttons, encoders, relays, switches,
// IC sockets, battery holder, buzzers, DC jack), and the generic box drawn
// for any other part name.
#include "library/KicadSymbolData.hpp"

#include <string>

// Fills `symbol` and returns true when `partName` names a connector or an
// electromechanical part; otherwise returns false and leaves `symbol`
// untouched. `requestedPins` is the pin count the caller wants, 0 (or less)
// for none; counts above kMaxBuiltinPins are cut down to it.
bool buildConnectorSymbol(const std::string& partName, KicadData::SymbolData& symbol,
                          int requestedPins);

// Fills `symbol` with a box of `requestedPins` unspecified pins "P1".."Pn"
// (8 when the request is 0 or less, at most kMaxBuiltinPins) numbered
// counter-clockwise as on a dual-in-line package.
void buildGenericSymbol(const std::string& partName, KicadData::SymbolData& symbol,
                        int requestedPins);
