set(DV_DEPS platform app)
