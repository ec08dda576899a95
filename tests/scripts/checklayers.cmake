# The include-rule check of scripts/, run on small trees made in a temporary folder.
rv350_add_test(check_layers_tests SOURCES CheckLayersTest.cpp DEPS)
target_compile_definitions(check_layers_tests PRIVATE
  RV350_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
