set(DV_DEPS)
set(DV_UI_DEPS app pcb)
