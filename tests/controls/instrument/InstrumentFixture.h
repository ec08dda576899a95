#pragma once
// Shared helpers of the instrument-control suites: a shown form of known colour, a manual
// monotonic clock, pixel reads of a control's window and of bitmaps, and the text of an error.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "TestWidget.h"
#include "controls/instrument/iRegister.h"
#include "platform/core/Clock.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Imaging.h"

// The message of what f raises; empty when it raises nothing.
inline std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

inline TColor PixelOf(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class InstrumentTestBase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PinFontFile(DefaultTestFontFile()));
        RegisterInstrumentControls();
    }
    static void TearDownTestSuite() { UnpinFont(); }
    void SetUp() override {
        clock.SetMs(1000000);
        SetClock(&clock);
        form = std::make_unique<TForm>();
        form->SetBounds(40, 40, 240, 160);
        form->SetColor(clWhite);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    }
    void TearDown() override {
        form.reset();
        SetClock(nullptr);
    }
    template <class T>
    T* Add(int left, int top, int width, int height) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(left, top, width, height);
        return c;
    }
    // The control's window as the screen shows it.
    static QImage Grab(TControl* c) { return TestWidget(c)->grab().toImage(); }

    TManualClock clock;
    std::unique_ptr<TForm> form;
};
