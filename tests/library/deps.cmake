# The cross-probe record holds documents; the tests make one of their own.
set(DV_TEST_DEPS documents)

# The tests over KiCad's whole installed libraries (suite KicadCorpus: round
# trips through the writer, pads compared with KiCad's own reading through
# tools/kicad_pads.py) take minutes; they run together as one test with a
# long time limit, label kicad. Elsewhere they skip.
if(kind STREQUAL "model")
  add_test(NAME library.kicad_corpus COMMAND ${t} --gtest_filter=KicadCorpus.*)
  set_tests_properties(library.kicad_corpus PROPERTIES LABELS kicad TIMEOUT 1800 ENVIRONMENT DV_KICAD_CORPUS=1)
endif()
