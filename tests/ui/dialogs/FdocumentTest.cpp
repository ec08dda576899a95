// The documentation windows: their texts, the centring of the content, scrolling by keys and
// wheel, and the return to the normal size after a close.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

#include "DialogsFixture.h"
#include "TestWidget.h"
#include "controls/gdiplus/rtflabel.h"
#include "ui/dialogs/Fdocument.h"

namespace {

// Chinese and English forms of each of the three documents, each its own window.
class Documents : public DialogsTest {
  protected:
    TWindow<TfmIrCode> ir{fmIrCode};
    TWindow<TfmIrCodeEnglish> irEnglish{fmIrCodeEnglish};
    TWindow<TfmWorkingStatus> status{fmWorkingStatus};
    TWindow<TfmWorkingStatusEnglish> statusEnglish{fmWorkingStatusEnglish};
    TWindow<TfmRs232Code> rs232{fmRs232Code};
    TWindow<TfmRs232CodeEnglish> rs232English{fmRs232CodeEnglish};

    // The order matters: the outer sizes recorded in the next test are matched back by index into
    // this list.
    std::vector<TDocumentForm*> All() {
        return {ir.window.get(),     irEnglish.window.get(),
                status.window.get(), statusEnglish.window.get(),
                rs232.window.get(),  rs232English.window.get()};
    }
};

TEST(DocumentLayout, TheContentStaysCentredAboveTheThreshold) {
    // As the cases show, below the third number the left edge is the fifth number; from there on
    // it is fifth + (width - third) / 2 in integer steps. ir at 930: 50 + 200/2 = 150. ir at 733:
    // 50 + 3/2 = 51. rs232 at 751: 50 + 1/2 = 50. ir at 729 stays at 50.
    const TDocumentLayout ir{"", 733, 666, 730, 50}, status{"", 700, 677, 600, 10},
        rs232{"", 755, 666, 750, 50};
    struct Case {
        const TDocumentLayout& layout;
        int width, left;
    };
    const Case kCases[] = {{ir, 930, 150},    {ir, 729, 50},     {ir, 730, 50},
                           {ir, 733, 51},     {status, 599, 10}, {status, 700, 60},
                           {rs232, 950, 150}, {rs232, 751, 50}};
    for (const Case& c : kCases) EXPECT_EQ(DocumentContentLeft(c.layout, c.width), c.left);
}

TEST_F(Documents, EachWindowShowsItsTextInTheLanguage) {
    struct Case {
        TDocumentForm* form;
        const char* key;
        const char* text;
    };
    // Both forms of each document use the same caption key; the Chinese and English forms differ
    // in the document text shown.
    const Case kCases[] = {
        {ir.window.get(), "SID_INFRARED_CODE", "红外遥控器"},
        {irEnglish.window.get(), "SID_INFRARED_CODE", "Infrared Remote Control"},
        {status.window.get(), "SID_WORK_STATUS_HELP", "工作状态"},
        {statusEnglish.window.get(), "SID_WORK_STATUS_HELP", "Memorize"},
        {rs232.window.get(), "SID_RS232_CODE", "RS232 控制码"},
        {rs232English.window.get(), "SID_RS232_CODE", "10 02  00  AA  LL  CC"},
    };
    for (const Case& c : kCases) {
        c.form->Show();
        EXPECT_EQ(c.form->Caption(), Text(c.key)) << c.form->Name();
        // The cast fails the assert, rather than crashing, if the content is not a rich-text
        // label.
        auto* label = dynamic_cast<TRTFLabel*>(c.form->Content());
        ASSERT_NE(label, nullptr) << c.form->Name();
        EXPECT_NE(label->Document().PlainText().find(c.text), std::string::npos) << c.form->Name();
        c.form->Close();
    }
}

TEST_F(Documents, WideningMovesTheContentAndACloseRestoresTheNormalSize) {
    // The description gives the inside; the frame comes on top of it.
    std::vector<std::pair<int, int>> outer;
    for (TDocumentForm* f : All()) {
        EXPECT_EQ(f->ClientWidth(), f->Layout().NormalWidth) << f->Name();
        EXPECT_EQ(f->ClientHeight(), f->Layout().NormalHeight) << f->Name();
        // The outer sizes, frame included, are kept so the end of the test can check they come
        // back exactly.
        outer.emplace_back(f->Width(), f->Height());
    }
    rs232->Show();
    rs232->SetBounds(rs232->Left(), rs232->Top(), 950, 666);
    // FormResize is called directly, so the content is placed for the new width before the check.
    // rs232 at 950 gives 50 + (950 - 750) / 2 = 150.
    rs232->FormResize(nullptr);
    EXPECT_EQ(rs232->Content()->Left(), 150);
    ir->Show();
    ir->SetBounds(ir->Left(), ir->Top(), 930, 700);
    ir->FormResize(nullptr);
    EXPECT_EQ(ir->Content()->Left(), 150);
    // 700 is below ir's 730, so the content goes back to the fixed left of 50.
    ir->SetBounds(ir->Left(), ir->Top(), 700, 700);
    ir->FormResize(nullptr);
    EXPECT_EQ(ir->Content()->Left(), 50);
    // Maximising and then closing must leave each window normal again, with both its client size
    // and its frame size as they were at first.
    for (size_t i = 0; i < All().size(); ++i) {
        TDocumentForm* f = All()[i];
        f->Show();
        f->SetWindowState(wsMaximized);
        f->Close();
        EXPECT_EQ(f->WindowState(), wsNormal) << f->Name();
        EXPECT_EQ(f->ClientWidth(), f->Layout().NormalWidth) << f->Name();
        EXPECT_EQ(f->ClientHeight(), f->Layout().NormalHeight) << f->Name();
        EXPECT_EQ(f->Width(), outer[i].first) << f->Name();
        EXPECT_EQ(f->Height(), outer[i].second) << f->Name();
    }
}

TEST_F(Documents, KeysAndWheelScrollTheLongDocument) {
    TDocumentForm& f = *rs232English;
    f.Show();
    // The window is brought to its normal 755 by 666, so a page step equals the height, 666.
    f.SetBounds(f.Left(), f.Top(), 755, 666);
    f.FormResize(nullptr);
    struct Case {
        uint16_t key;
        int delta;
    };
    // Windows virtual-key codes: 34 Page Down, 40 Down, 38 Up and 33 Page Up. Each delta is
    // checked against the position left by the case before it.
    const Case kCases[] = {{34, 666}, {40, 30}, {38, -30}, {33, -666}};
    int pos = f.VertScrollPosition();
    for (const Case& c : kCases) {
        // Copied because FormKeyDown takes the key by non-const reference, which cannot bind to
        // the const table.
        uint16_t key = c.key;
        f.FormKeyDown(nullptr, key, {});
        EXPECT_EQ(f.VertScrollPosition(), pos + c.delta) << c.key;
        pos = f.VertScrollPosition();
    }
    bool handled = false;
    // One wheel notch moves 30, like an arrow key, and the wheel up undoes it.
    f.FormMouseWheelDown(nullptr, {}, TPoint{0, 0}, handled);
    EXPECT_EQ(f.VertScrollPosition(), pos + 30);
    f.FormMouseWheelUp(nullptr, {}, TPoint{0, 0}, handled);
    EXPECT_EQ(f.VertScrollPosition(), pos);
    uint16_t up = 33;
    // Page Up from near the top clamps at 0 rather than going 666 below it.
    f.FormKeyDown(nullptr, up, {});
    EXPECT_EQ(f.VertScrollPosition(), 0);  // the bar stops at its end
}

}  // namespace

// The user widens the window by its frame, closes it and opens it again: it comes back at its
// normal size with the content where that size puts it, and no scroll bar across.
TEST_F(Documents, AfterTheUserWidensItTheNextShowingHasNoScrollBarAcross) {
    // Both documents go through the same drag, close and reopen sequence; SCOPED_TRACE names the
    // one that fails.
    for (TDocumentForm* f : std::vector<TDocumentForm*>{rs232.window.get(), ir.window.get()}) {
        SCOPED_TRACE(f->Name());
        f->Show();
        QWidget* window = TestWidget(f)->window();
        // Events are processed so the window reaches its shown size before it is measured.
        QApplication::processEvents();
        const int normalLeft = f->Content()->Left();
        const QSize normal = window->size();
        EXPECT_EQ(normalLeft, DocumentContentLeft(f->Layout(), f->Width()));
        // A drag of the frame reaches the window as the window system's new size.
        window->windowHandle()->resize(normal + QSize(200, 140));
        for (int i = 0; i < 50 && window->size() == normal; ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        ASSERT_NE(window->size(), normal);
        EXPECT_GT(f->Content()->Left(), normalLeft);
        f->Close();
        // Events are pumped for about 100 ms after the close and again after the show, so the
        // reshown size and layout are settled before the checks.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        f->Show();
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_EQ(window->size(), normal);
        EXPECT_EQ(f->Content()->Left(), normalLeft);
        auto* area = window->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        const QScrollBar* down = area->verticalScrollBar();
        // The viewport must fill the window less the vertical bar when that bar is visible, and
        // the full height, since the horizontal bar must be hidden.
        EXPECT_EQ(area->viewport()->width(),
                  normal.width() - (down->isVisible() ? down->width() : 0));
        EXPECT_EQ(area->viewport()->height(), normal.height());
        f->Close();
    }
}
