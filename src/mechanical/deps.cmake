set(DV_DEPS platform app documents)
set(DV_UI_DEPS app pcb)
