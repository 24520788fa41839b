# The stand-alone host of the relay program drives the server in these tests.
set(DV_TEST_DEPS mcp-relay)
