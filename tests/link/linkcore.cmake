rv350_add_test(link_tests
  SOURCES LcmdTest.cpp LSendQueueTest.cpp LdefineTest.cpp LtrafficTest.cpp LlinkTest.cpp
  DEPS link platform_core)
