set(DV_DEPS mcp platform)
