# The program's own windows supply the classes and handlers, so the target links the start-up.
rv350_add_fuzz(fuzz_formloader
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_formloader.cpp
  DEPS app_startup Qt6::Widgets)
