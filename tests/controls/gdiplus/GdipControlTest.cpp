// Graphics made on a control's canvas during its paint: the control's origin and clip hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>

#include "controls/gdiplus/AdvGDIP.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace {

// Paints a red fill far larger than itself, antialiased, and a blue rectangle at its own
// (2, 2).
class TGdipPainted : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    Status Painted = GenericError;

  protected:
    void Paint() override {
        TGPGraphics g(Canvas());
        Painted = g.LastResult();
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPSolidBrush red(0xFFFF0000);
        g.FillRectangle(&red, -100.0f, -100.0f, 400.0f, 400.0f);
        TGPSolidBrush blue(0xFF0000FF);
        g.FillRectangle(&blue, 2.0f, 2.0f, 4.0f, 4.0f);
    }
};

TEST(GdipControl, PaintsInsideTheControlAtItsOrigin) {
    TForm form;
    form.SetBounds(40, 40, 200, 120);
    form.SetColor(clWhite);
    auto* c = new TGdipPainted(&form);
    c->SetParent(&form);
    c->SetBounds(20, 30, 40, 20);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    const QImage shot = form.ClientWidget()->grab().toImage();
    EXPECT_EQ(c->Painted, Ok);
    EXPECT_EQ(shot.pixel(40, 40) & 0xFFFFFF, 0xFF0000u);  // inside the control
    EXPECT_EQ(shot.pixel(24, 34) & 0xFFFFFF, 0x0000FFu);  // its own (4, 4)
    EXPECT_EQ(shot.pixel(10, 40) & 0xFFFFFF, 0xFFFFFFu);  // left of it: untouched
    EXPECT_EQ(shot.pixel(40, 60) & 0xFFFFFF, 0xFFFFFFu);  // below it: untouched
}

}  // namespace
