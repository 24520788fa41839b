set(DV_DEPS platform app)
set(DV_UI_DEPS app)
