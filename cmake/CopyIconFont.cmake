# Copies the icon font beside the programs (cmake -DSOURCE=<font> -DTARGET=<copy>
# -P CopyIconFont.cmake), so that every user of the build finds it. A missing
# font is no failure: the note says how to fetch it, an earlier copy stays, and
# without any the program shows plain marks in place of icons.
if(EXISTS "${SOURCE}" AND NOT IS_DIRECTORY "${SOURCE}")
  get_filename_component(folder "${TARGET}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}" "${TARGET}" ONLY_IF_DIFFERENT)
elseif(NOT EXISTS "${TARGET}")
  message(STATUS "The icon font is not at ${SOURCE}; run tools/setup.sh to fetch it "
                 "(without it the program shows plain marks in place of icons)")
endif()
