rv350_add_test(link_tests
  SOURCES LFrameAssemblerTest.cpp
  DEPS link)

rv350_add_test(link_tests
  SOURCES LcommTest.cpp
  DEPS link rv350sim_lib)

rv350_add_test(link_tests
  SOURCES LfeedTest.cpp
  DEPS link rv350sim_lib)

rv350_add_test(link_net_socket_tests QT
  SOURCES LnetSocketTest.cpp
  DEPS link platform_ui rv350sim_lib Qt6::Test)

rv350_add_test(link_tests
  SOURCES LpacedTest.cpp
  DEPS link rv350sim_lib)
