rv350_add_test(model_tests SOURCES LSendSuppressionTest.cpp DEPS model)
