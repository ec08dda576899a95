#pragma once
// Shared helpers of the widget suites: a shown form of known colour with the widgets
// registered, pixel reads of a control's own surface, and a PNG of what a test built (written
// to $RV350_SHOT_DIR when set, so the look can be checked by eye).

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "widgets/WidgetsRegister.h"

inline TColor PixelOf(const QImage& img, int x, int y) {
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline void SaveShot(const QImage& img, const std::string& name) {
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"), "PNG");
}

class WidgetsFormTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PinFontFile(DefaultTestFontFile()));
        RegisterWidgets();
    }
    static void TearDownTestSuite() { UnpinFont(); }
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetBounds(20, 20, 700, 620);
        form->SetColor(clWhite);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
        form->Window()->activateWindow();
        QApplication::setActiveWindow(form->Window());
    }
    void TearDown() override { form.reset(); }
    template <class T>
    T* Add(TWinControl* parent = nullptr) {
        auto* c = new T(form.get());
        c->SetParent(parent ? parent : form.get());
        return c;
    }
    // The control as it shows on the form, in its own coordinates.
    QImage Shot(TControl* c) {
        QImage all = form->ClientWidget()->grab().toImage();
        return all.copy(c->Left(), c->Top(), c->Width(), c->Height());
    }
    std::unique_ptr<TForm> form;
};
