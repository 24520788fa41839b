set(DV_TEST_DEPS analysis)
