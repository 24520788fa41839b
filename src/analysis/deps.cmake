# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS core)
set(DV_UI_DEPS uikit pcb)
