set(DV_DEPS platform app documents schematic pcb library)
set(DV_UI_DEPS app)
