// The page control's row of tabs.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/PageControl.h"

namespace {

// Fixture: a form holding a page control with five tab sheets. The suite pins one font file, so
// every text width measured here uses the same metrics for all tests.
class PageControlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }
    void SetUp() override {
        form = std::make_unique<TForm>();
        pages = new TPageControl(form.get());
        pages->SetParent(form.get());
        // The sheets belong to the form and are parented to the page control in this order. The
        // test expects tab i to carry the i-th caption.
        for (const char* caption : {"Control", "Layout", "Channels", "Cursors", "Limits"}) {
            auto* sheet = new TTabSheet(form.get());
            sheet->SetCaption(caption);
            sheet->SetParent(pages);
        }
    }
    // Measures text on a 1x1 scratch bitmap with a copy of the control's own font. Expected tab
    // widths therefore use the same metrics the control lays its tabs out with.
    int TextWidth(const std::string& text) {
        TBitmap scratch(1, 1);
        scratch.Canvas()->Font()->Assign(*pages->Font());
        return scratch.Canvas()->TextWidth(text);
    }
    std::unique_ptr<TForm> form;
    TPageControl* pages = nullptr;
};

// With room, each tab is its caption plus a fixed padding; without, the tabs give up padding
// to stay in one row inside the control, in order and without overlapping.
TEST_F(PageControlTest, TabsThatDoNotFitGiveUpPaddingToStayInOneRow) {
    // The natural row width is each caption's width plus 12 of padding. With five tabs, the
    // padding adds 60.
    int natural = 0;
    for (int i = 0; i < pages->PageCount(); ++i)
        natural += TextWidth(pages->Pages(i)->Caption()) + 12;
    struct Case {
        int width;
        bool squeezed;
    } const kCases[] = {{natural + 40, false}, {natural - 30, true}};
    for (const auto& c : kCases) {
        pages->SetBounds(0, 0, c.width, 100);
        // The first tab starts 2 in from the left. Each following tab must start exactly where the
        // previous one ended, so the tabs neither overlap nor leave gaps.
        int right = 2;
        for (int i = 0; i < pages->PageCount(); ++i) {
            const TRect t = pages->TabRect(i);
            const int text = TextWidth(pages->Pages(i)->Caption());
            EXPECT_EQ(t.Left, right) << c.width << " tab " << i;
            if (c.squeezed) {
                EXPECT_GE(t.Width(), text + 4) << "tab " << i;
                EXPECT_LT(t.Width(), text + 12) << "tab " << i;
            } else {
                EXPECT_EQ(t.Width(), text + 12) << "tab " << i;
            }
            right = t.Right;
        }
        // The last tab must end at least 2 inside the control's right edge.
        EXPECT_LE(right, c.width - 2) << c.width;
    }
}

}  // namespace
