#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    // GUI suites never need a display; keep them off any real one even when run by hand.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "1", 0);
    setenv("QT_FONT_DPI", "96", 0);
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    setenv("RV350_SERIAL_PORTS", "", 1);
    setenv("RV350_LOOPBACK_ONLY", "1", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
