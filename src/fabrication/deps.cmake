# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS platform core)
set(DV_UI_DEPS account uikit pcb)
