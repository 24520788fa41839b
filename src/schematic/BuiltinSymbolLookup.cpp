#include "schematic/BuiltinSymbolLookup.hpp"

#include "schematic/BuiltinConnectors.hpp"
#include "schematic/BuiltinIntegratedCircuits.hpp"
#include "schematic/BuiltinPassives.hpp"
#include "schematic/BuiltinSemiconductors.hpp"

KicadData::SymbolData makeBuiltinSymbol(const std::string& partName, int pinCount) {
    KicadData::SymbolData symbol;
    symbol.name = partName;
    symbol.isPower = false;
    symbol.inBom = true;
    symbol.onBoard = true;
    if (buildPassiveSymbol(partName, symbol) || buildDiscreteSymbol(partName, symbol) ||
        buildIcSymbol(partName, symbol) || buildDisplaySymbol(partName, symbol) ||
        buildPowerPartSymbol(partName, symbol) ||
        buildConnectorSymbol(partName, symbol, pinCount))
        return symbol;
    buildGenericSymbol(partName, symbol, pinCount);
    return symbol;
}
