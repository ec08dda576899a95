rv350_add_test(link_core_tests
  SOURCES LcmdTest.cpp LSendQueueTest.cpp LdefineTest.cpp LtrafficTest.cpp LlinkTest.cpp
  DEPS link platform_core)
