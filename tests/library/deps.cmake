# The cross-probe record holds documents; the tests make one of their own.
set(DV_TEST_DEPS documents)
