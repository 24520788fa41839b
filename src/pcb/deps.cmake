set(DV_DEPS platform app documents commands schematic library fabrication mechanical)
set(DV_UI_DEPS app)
