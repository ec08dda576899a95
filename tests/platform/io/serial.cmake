rv350_add_test(platform_io_serial_tests
  SOURCES SerialPortTest.cpp
  DEPS platform_io)
