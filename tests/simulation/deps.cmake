# ngspice's own start-up code allocates memory that it never frees; after the
# library is unloaded those frames have no module, so the leak checker needs
# full stacks (not the fast frame-pointer unwinder) to match its suppressions.
set(DV_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0")
