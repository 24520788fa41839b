# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS platform core design documents schematic pcb analysis commands)
set(DV_UI_DEPS account uikit simulation)
