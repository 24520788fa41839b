set(DV_DEPS platform app documents commands schematic library fabrication mechanical)
