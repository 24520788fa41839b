set(DV_DEPS platform documents commands)
set(DV_UI_DEPS documents commands schematic pcb library simulation fabrication mcp AI account blocks analysis mechanical)
