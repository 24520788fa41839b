# The relay tests run the built dv-mcp-server, and one of them is a real MCP
# client (the SDK's Node client, installed by tools/setup.sh outside the tree).
set(DV_TEST_DEPS mcp)
if(TARGET dv-mcp-server)
  add_dependencies(${t} dv-mcp-server)
  if(kind STREQUAL "model")
    find_program(DV_NODE_PROGRAM node)
    if(DV_NODE_PROGRAM)
      add_test(NAME mcp_relay.node_sdk_client
               COMMAND ${DV_NODE_PROGRAM} ${CMAKE_CURRENT_SOURCE_DIR}/mcp-relay/client/sdk_client.mjs
                       $<TARGET_FILE:dv-mcp-server>)
      # 77: the SDK is not installed (run tools/setup.sh).
      set_tests_properties(mcp_relay.node_sdk_client PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS model)
      include(${CMAKE_CURRENT_SOURCE_DIR}/mcp-relay/e2e/tests.cmake)
    endif()
  endif()
endif()
