#include "simulation/SpiceWindowFlags.hpp"

namespace {
bool g_modelEditorOpen = false;
}

bool modelEditorOpen() { return g_modelEditorOpen; }
void setModelEditorOpen(bool open) { g_modelEditorOpen = open; }

bool& modelsPreflightOpen() {
    static bool open = false;
    return open;
}
