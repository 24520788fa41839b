# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS platform core account design uikit documents library schematic mechanical simulation)
set(DV_UI_DEPS pcb analysis fabrication commands AI mcp blocks)
