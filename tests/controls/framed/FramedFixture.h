/*
 * Each test gets a fresh 320 x 240 white form that is shown, exposed and made active before it
 * runs and is freed afterwards. Suite setup pins the test font once, so glyph pixels compare the
 * same in every test, and registers the framed control classes so descriptions can name them.
 * Pixel reads go through PixelOf, which returns a plain colour value, and Sys turns colour
 * constants into the same form.
 */
#pragma once
// Shared helpers of the framed-control suites: a shown form of known colour, pixel reads of the
// form's surface and of bitmaps, and input at exact pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "controls/framed/RzRegister.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

// Masks off the top byte so a system colour constant, once resolved, compares equal with what
// PixelOf returns.
inline TColor Sys(TColor c) { return ColorToRGB(c) & 0xFFFFFF; }

// Alpha is dropped, so the result compares directly with colour constants such as clRed.
inline TColor PixelOf(const QImage& img, int x, int y) {
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class FramedFormTestBase : public ::testing::Test {
  protected:
    // A failed font pin aborts the whole suite's setup rather than letting glyph pixels vary.
    static void SetUpTestSuite() {
        ASSERT_TRUE(PinFontFile(DefaultTestFontFile()));
        RegisterFramedControls();
    }
    static void TearDownTestSuite() { UnpinFont(); }
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetBounds(40, 40, 320, 240);
        form->SetColor(clWhite);
        form->Show();
        // Waits for exposure so grab returns painted pixels, then activates the window so focus
        // and key input reach its controls.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
        form->Window()->activateWindow();
        QApplication::setActiveWindow(form->Window());
    }
    void TearDown() override { form.reset(); }
    template <class T>
    T* Add(TWinControl* parent = nullptr) {
        // The form is passed as owner, and the parent defaults to the form when none is given.
        auto* c = new T(form.get());
        c->SetParent(parent ? parent : form.get());
        return c;
    }
    QImage Shot() { return form->ClientWidget()->grab().toImage(); }
    TColor At(int x, int y) { return PixelOf(Shot(), x, y); }
    QWidget* Client() { return form->ClientWidget(); }
    std::unique_ptr<TForm> form;
    std::vector<std::string> log;
};
