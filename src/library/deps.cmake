# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS core design)
set(DV_UI_DEPS uikit)
