set(DV_DEPS platform app analysis)
set(DV_UI_DEPS app)
