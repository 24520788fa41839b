# The folders this folder's libraries include (checked by tools/layers).
set(DV_DEPS platform core account design documents library)
set(DV_UI_DEPS uikit pcb commands)
