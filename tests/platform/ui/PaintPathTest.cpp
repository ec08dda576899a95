// The paint path: a repaint of one area paints only the graphic controls that meet it, and a
// transparent control shows what lies under it from the surfaces its containers keep, current
// after every kind of change under it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "TestWidget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ParentSurface.h"

namespace {

// A graphic control that fills itself with one colour and counts its paints.
class TFillBox : public TPaintBox {
  public:
    TFillBox(TComponent* owner, TColor fill) : TPaintBox(owner), fill_(fill) {
        OnPaint = [this](TObject*) {
            ++Paints;
            Canvas()->Brush()->SetColor(fill_);
            Canvas()->FillRect(Rect(0, 0, Width(), Height()));
        };
    }
    void SetFill(TColor c) {
        fill_ = c;
        Invalidate();
    }
    int Paints = 0;

  private:
    TColor fill_;
};

// A windowed control that composes its face off-screen over what lies under it: its parent's
// surface, then a 2x2 white mark in its top left corner.
class TSeeThrough : public TCustomControl {
  public:
    explicit TSeeThrough(TComponent* owner) : TCustomControl(owner) {}

  protected:
    bool PaintsOpaque() const override { return true; }
    void Paint() override {
        TBitmap face(Width(), Height());
        PaintParentSurface(this, face.Canvas());
        face.Canvas()->Brush()->SetColor(clWhite);
        face.Canvas()->FillRect(Rect(0, 0, 2, 2));
        face.Canvas()->ReleasePainter();
        Canvas()->Draw(0, 0, &face);
    }
};

// A container that paints only a one-pixel outline and lets what is under it show elsewhere.
class TOutlineFrame : public TCustomControl {
  public:
    explicit TOutlineFrame(TComponent* owner) : TCustomControl(owner) {}

  protected:
    bool PaintsOpaque() const override { return true; }
    void Paint() override {
        Canvas()->Brush()->SetColor(clYellow);
        Canvas()->FrameRect(Rect(0, 0, Width(), Height()));
    }
};

class PaintPath : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetBounds(40, 40, 300, 200);
        form->SetColor(clNavy);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    }
    void TearDown() override { form.reset(); }
    QImage Shot() { return form->ClientWidget()->grab().toImage(); }
    static TColor At(const QImage& img, int x, int y) {
        QRgb p = img.pixel(x, y);
        return TColor(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
    }
    void Settle() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // A control of the form's, on `parent` at the given bounds.
    template <class Control, class... Args>
    Control* Place(TWinControl* parent, int left, int top, int width, int height, Args... args) {
        auto* c = new Control(form.get(), args...);
        c->SetParent(parent);
        c->SetBounds(left, top, width, height);
        return c;
    }
    std::unique_ptr<TForm> form;
};

TEST_F(PaintPath, RepaintOfOneAreaPaintsOnlyTheGraphicControlsThatMeetIt) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 300, 200);
    std::vector<TFillBox*> boxes;
    for (int i = 0; i < 8; ++i) {
        boxes.push_back(Place<TFillBox>(panel, 10 + i * 30, 10, 20, 20, clRed));  // 10 px apart
    }
    // A windowed control over boxes 5 and 6.
    auto* over = Place<TSeeThrough>(panel, 165, 5, 40, 30);
    Settle();

    struct Case {
        const char* what;
        std::function<void()> paint;
        std::vector<int> painted;
    } cases[] = {
        {"one box repainted", [&] { boxes[3]->Repaint(); }, {3}},
        {"part of a box invalidated", [&] { boxes[1]->InvalidateRect(Rect(15, 15, 20, 20)); }, {1}},
        {"the gap between two boxes", [&] { panel->InvalidateRect(Rect(62, 0, 68, 40)); }, {}},
        {"a windowed control over two boxes", [&] { over->Repaint(); }, {5, 6}},
    };
    for (const auto& c : cases) {
        for (auto* b : boxes) b->Paints = 0;
        c.paint();
        Settle();  // the marked areas paint here
        std::vector<int> painted;
        for (int i = 0; i < int(boxes.size()); ++i) {
            EXPECT_LE(boxes[i]->Paints, 1) << c.what << ": box " << i;
            if (boxes[i]->Paints > 0) painted.push_back(i);
        }
        EXPECT_EQ(painted, c.painted) << c.what;
        Settle();
    }
    // A whole paint still shows every box.
    QImage shot = Shot();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(At(shot, 20 + i * 30, 20), clRed) << i;
}

TEST_F(PaintPath, TransparentControlShowsWhatLiesUnderItThroughEveryChange) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clGreen);
    panel->SetBounds(10, 10, 200, 150);
    // On the panel, under part of the frame.
    auto* under = Place<TFillBox>(panel, 20, 20, 40, 40, clRed);
    // Transparent: the panel shows through it.
    auto* frame = Place<TOutlineFrame>(panel, 10, 10, 150, 100);
    // A graphic control of the frame itself.
    auto* onFrame = Place<TFillBox>(frame, 60, 5, 20, 20, clBlue);
    // Over the red box, the frame's blue box and the green.
    auto* probe = Place<TSeeThrough>(frame, 5, 5, 80, 40);
    Settle();

    // The probe's pixels are the screen under it as it would be without the probe: compare
    // with the same window shot while the probe is hidden.
    auto expectSeeThrough = [&](const char* when) {
        QImage with = Shot();
        probe->Hide();
        Settle();
        QImage without = Shot();
        probe->Show();
        Settle();
        const int ox = 10 + frame->Left() + probe->Left(), oy = 10 + frame->Top() + probe->Top();
        int differing = 0;
        for (int y = 0; y < probe->Height(); ++y)
            for (int x = 0; x < probe->Width(); ++x) {
                if (x < 2 && y < 2) continue;  // the probe's own mark
                if (with.pixel(ox + x, oy + y) != without.pixel(ox + x, oy + y)) ++differing;
            }
        EXPECT_EQ(differing, 0) << when;
        EXPECT_EQ(At(with, ox, oy), clWhite) << when;
        return with;
    };

    QImage img = expectSeeThrough("first paint");
    // Probe origin on the form: panel 10 + frame 10 + probe 5 = 25.
    EXPECT_EQ(At(img, 25 + 10, 25 + 10), clRed);    // panel's box at panel 20..60
    EXPECT_EQ(At(img, 25 + 60, 25 + 5), clBlue);    // frame's box at frame 60..80
    EXPECT_EQ(At(img, 25 + 50, 25 + 35), clGreen);  // the panel between them
    EXPECT_EQ(At(img, 25 + 2, 25 + 20), clGreen);

    under->SetFill(clMaroon);  // a graphic control of an ancestor changes
    Settle();
    img = expectSeeThrough("box under the frame recoloured");
    EXPECT_EQ(At(img, 25 + 10, 25 + 10), clMaroon);

    onFrame->SetFill(clAqua);  // a graphic control of the probe's own parent changes
    Settle();
    img = expectSeeThrough("box on the frame recoloured");
    EXPECT_EQ(At(img, 25 + 60, 25 + 5), clAqua);

    panel->SetColor(clPurple);  // an ancestor's own surface changes
    Settle();
    img = expectSeeThrough("panel recoloured");
    EXPECT_EQ(At(img, 25 + 50, 25 + 35), clPurple);

    under->SetBounds(100, 30, 40, 40);  // a graphic control moves away from under the probe
    Settle();
    img = expectSeeThrough("box moved");
    EXPECT_EQ(At(img, 25 + 10, 25 + 10), clPurple);

    frame->SetLeft(60);  // the probe's parent moves over other pixels
    Settle();
    img = expectSeeThrough("frame moved");
    EXPECT_EQ(At(img, 75 + 40, 25 + 20), clMaroon);  // now over the moved box at panel 100,30

    probe->SetBounds(0, 50, 60, 45);  // the probe itself moves
    Settle();
    expectSeeThrough("probe moved");
}

TEST_F(PaintPath, GraphicControlComposingOffScreenSeesOnlyWhatIsBelowIt) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clGreen);
    panel->SetBounds(0, 0, 200, 150);
    auto* below = Place<TFillBox>(panel, 10, 10, 20, 20, clRed);
    // Paints what is under it, shifted right by 30 pixels of its own, into its left half.
    auto* box = Place<TPaintBox>(panel, 20, 10, 40, 20);
    box->OnPaint = [box](TObject*) {
        TBitmap under(box->Width(), box->Height());
        PaintParentSurface(box, under.Canvas());
        under.Canvas()->ReleasePainter();
        box->Canvas()->Draw(0, 0, &under);
    };
    // Above it: never part of what is under.
    auto* above = Place<TFillBox>(panel, 40, 10, 20, 20, clBlue);
    Settle();
    QImage img = Shot();
    EXPECT_EQ(At(img, 25, 15), clRed);    // the box below shows through
    EXPECT_EQ(At(img, 35, 15), clGreen);  // the panel, not the blue box above it
    EXPECT_EQ(At(img, 45, 15), clBlue);   // the box above paints over it on screen
}

}  // namespace

namespace {

// A container that counts the paints of its own face.
class TCountingPanel : public TCustomControl {
  public:
    explicit TCountingPanel(TComponent* owner) : TCustomControl(owner) {}
    int Paints = 0;

  protected:
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(clGreen);
        Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    }
};

}  // namespace

// A graphic control asked to repaint beyond its edges repaints itself alone: it paints nothing
// outside itself, so its container has nothing to repaint there.
TEST_F(PaintPath, AGraphicControlsRepaintStopsAtItsEdges) {
    auto* panel = Place<TCountingPanel>(form.get(), 0, 0, 300, 200);
    auto* view = Place<TFillBox>(panel, 20, 20, 200, 150, clRed);
    view->SetControlStyle(view->ControlStyle() | csOpaque);
    Settle();
    panel->Paints = view->Paints = 0;
    view->InvalidateRect(Rect(-10, 100, 250, 200));  // past its left, right and bottom edges
    Settle();
    EXPECT_EQ(panel->Paints, 0);
    EXPECT_EQ(view->Paints, 1);
    view->InvalidateRect(Rect(210, 160, 260, 190));  // wholly outside it
    Settle();
    EXPECT_EQ(panel->Paints, 0);
    EXPECT_EQ(view->Paints, 1);
    EXPECT_EQ(At(Shot(), 100, 100), clRed);
}

// A repaint that lies wholly on opaque graphic controls paints them alone: not the container's
// face, nor a graphic control under them. One that reaches beyond them paints the face, and each
// control under them whose part of the repaint shows somewhere.
TEST_F(PaintPath, AnOpaqueGraphicControlIsRepaintedWithoutWhatLiesUnderIt) {
    auto* panel = Place<TCountingPanel>(form.get(), 0, 0, 300, 200);
    auto* under = Place<TFillBox>(panel, 40, 40, 100, 100, clBlue);
    // Under the view, its left edge out.
    auto* peeking = Place<TFillBox>(panel, 10, 150, 40, 40, clAqua);
    auto* view = Place<TFillBox>(panel, 20, 20, 200, 150, clRed);
    auto* above = Place<TFillBox>(panel, 200, 150, 40, 40, clYellow);  // over the view's corner
    // Another view beside the first.
    auto* second = Place<TFillBox>(panel, 250, 20, 40, 100, clLime);
    second->SetControlStyle(second->ControlStyle() | csOpaque);
    Settle();
    struct Case {
        const char* what;
        bool opaque;
        std::vector<QRect> invalid;  // in the panel's pixels
        bool facePainted, underPainted, peekingPainted;
    } cases[] = {
        {"opaque, inside", true, {QRect(30, 30, 140, 110)}, false, false, false},
        {"opaque, reaching beyond it over the peeking one", true, {QRect(15, 30, 155, 140)}, true,
         false, true},
        {"opaque, reaching beyond it beside the peeking one", true, {QRect(25, 10, 100, 70)},
         true, false, false},
        {"opaque, inside both views", true, {QRect(30, 30, 50, 50), QRect(260, 30, 20, 20)},
         false, false, false},
        {"not opaque", false, {QRect(30, 30, 140, 110)}, true, true, false},
    };
    for (const Case& c : cases) {
        view->SetControlStyle(c.opaque ? view->ControlStyle() | csOpaque
                                       : view->ControlStyle() & ~csOpaque);
        panel->Paints = under->Paints = peeking->Paints = view->Paints = above->Paints = 0;
        for (const QRect& r : c.invalid)
            panel->InvalidateRect(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
        Settle();
        EXPECT_EQ(panel->Paints > 0, c.facePainted) << c.what;
        EXPECT_EQ(under->Paints > 0, c.underPainted) << c.what;
        EXPECT_EQ(peeking->Paints > 0, c.peekingPainted) << c.what;
        EXPECT_EQ(view->Paints, 1) << c.what;
        EXPECT_EQ(above->Paints, 0) << c.what;  // the area does not meet it
        // Every control shows as before, the hidden ones again after the paint.
        EXPECT_TRUE(under->Visible());
        EXPECT_TRUE(peeking->Visible());
        const QImage shot = Shot();
        EXPECT_EQ(At(shot, 100, 100), clRed) << c.what;
        EXPECT_EQ(At(shot, 210, 160), clYellow) << c.what;
        EXPECT_EQ(At(shot, 15, 175), clAqua) << c.what;
        EXPECT_EQ(At(shot, 260, 30), clLime) << c.what;
        EXPECT_EQ(At(shot, 5, 5), clGreen) << c.what;
    }
}
