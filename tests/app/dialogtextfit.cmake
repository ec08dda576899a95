# Every window besides the front panel, shown in each language, draws no text cut.
rv350_add_test(app_tests QT SOURCES DialogTextFitTest.cpp DEPS app_startup ui Qt6::Test)
