rv350_add_test(link_assembler_tests
  SOURCES LFrameAssemblerTest.cpp
  DEPS link)

rv350_add_test(link_serial_tests
  SOURCES LcommTest.cpp
  DEPS link rv350sim_lib)

rv350_add_test(link_feed_tests
  SOURCES LfeedTest.cpp
  DEPS link rv350sim_lib)

rv350_add_test(link_net_socket_tests QT
  SOURCES LnetSocketTest.cpp
  DEPS link platform_ui rv350sim_lib Qt6::Test)
