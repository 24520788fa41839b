set(DV_DEPS platform app commands account mechanical AI schematic)
