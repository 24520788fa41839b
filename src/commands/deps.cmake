set(DV_DEPS platform app documents schematic pcb library AI mechanical account)
set(DV_UI_DEPS app)
