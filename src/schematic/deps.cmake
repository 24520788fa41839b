set(DV_DEPS platform app documents commands library simulation pcb)
