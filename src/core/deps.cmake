# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS platform)
set(DV_UI_DEPS)
