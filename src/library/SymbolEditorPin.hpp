#pragma once
// One pin of the symbol being edited in the symbol editor. The list of them,
// in pin-table order, is the editor's pin list; pins are told apart by id.
#include <cstdint>
#include <string>

struct SymbolEditorPin {
    int32_t id = 0;
    std::string name;
    std::string number;
    float x = 0.f;
    float y = 0.f;
    float length = 100.f;
    float angle = 0.f;
    std::string electricalType = "passive";
    int32_t unit = 0;
    bool hidden = false;

    bool operator==(const SymbolEditorPin&) const = default;
};
