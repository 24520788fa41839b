set(DV_DEPS platform app schematic pcb)
set(DV_UI_DEPS app)
