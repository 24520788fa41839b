set(DV_DEPS platform AI documents account)
set(DV_UI_DEPS app AI)
