#pragma once
// The component palette: the fixed catalogue of the built-in symbol
// templates (makeBuiltinSymbol), sorted into categories. Every entry is the
// exact name a built-in template is built under. Pure data, built anew on
// every call; any thread may call.
#include <string>
#include <vector>

struct PaletteCategory {
    std::string name;
    std::vector<std::string> entries;  // template names, in catalogue order
};

// The thirteen categories in catalogue order, from "Passives & Discretes" to
// "Standard Pin Headers" (Header 1x1 ... Header 1x20, Header 2x1 ... Header 2x20).
std::vector<PaletteCategory> componentPaletteCategories();

// Every entry of every category, category after category (duplicates kept:
// four headers are listed under "Connectors & Interfaces" and again among
// the standard pin headers).
std::vector<std::string> componentPaletteItemNames();
