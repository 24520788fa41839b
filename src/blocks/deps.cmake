set(DV_UI_DEPS app documents)
