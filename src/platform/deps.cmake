set(DV_DEPS)
