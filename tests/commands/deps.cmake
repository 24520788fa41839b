set(DV_TEST_DEPS schematic pcb documents library account AI mechanical)
