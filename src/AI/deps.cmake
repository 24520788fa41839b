set(DV_DEPS platform app analysis documents)
set(DV_UI_DEPS app)
