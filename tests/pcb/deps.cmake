set(DV_TEST_DEPS schematic mechanical fabrication library)
