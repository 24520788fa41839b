# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS platform core design documents library schematic pcb)
set(DV_UI_DEPS)
