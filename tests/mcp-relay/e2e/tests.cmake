# End-to-end tests of the MCP road, in Node: the real Dravolent on a copy of an
# example project, reached through dv-mcp-server by the MCP SDK's client and by
# raw line clients; and the --tools printer. Included from ../deps.cmake with
# DV_NODE_PROGRAM found. Exit status 77 (skipped): the SDK or ajv is not
# installed (tools/setup.sh installs both).
set(dv_e2e ${CMAKE_CURRENT_SOURCE_DIR}/mcp-relay/e2e)
add_test(NAME mcp_relay.tools_printer
         COMMAND ${DV_NODE_PROGRAM} ${dv_e2e}/tools_printer.mjs $<TARGET_FILE:dv-mcp-server>)
set_tests_properties(mcp_relay.tools_printer PROPERTIES TIMEOUT 60 LABELS model)
if(TARGET Dravolent)
  foreach(mode IN ITEMS approved unapproved)
    add_test(NAME mcp_relay.app_session_${mode}
             COMMAND ${DV_NODE_PROGRAM} ${dv_e2e}/app_session.mjs ${mode} $<TARGET_FILE:Dravolent>
                     $<TARGET_FILE:dv-mcp-server> ${PROJECT_SOURCE_DIR})
    # The program runs with a window: under Xvfb (tools/test), or the test
    # starts xvfb-run itself when there is no display.
    set_tests_properties(mcp_relay.app_session_${mode} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS ui)
  endforeach()
endif()
