set(DV_DEPS platform app schematic pcb)
