#pragma once
// Helpers of the track bar and rounded-edit suites: a shown form of known colour (shared with
// the framed controls), thumb pictures drawn here, and a bar that records what it invalidates.

#include <string>
#include <vector>

#include "TestWidget.h"
#include "controls/framed/FramedFixture.h"
#include "controls/gdiplus/AdvProgressBar.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"

// Key colour of the test's thumb pictures: the bottom-left pixel, so drawing leaves it out.
constexpr TColor kThumbKey = 0xFF00FF;
constexpr TColor kThumbBody = 0x303030;
constexpr TColor kThumbStripe = 0x0080FF;

// A fader cap of w x h: key-coloured corners and rim, a dark body, a bright stripe across its
// middle rows (or columns, for a horizontal bar's thumb).
inline std::vector<uint8_t> ThumbBmp(int w, int h, TColor body = kThumbBody) {
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(kThumbKey);
    c->FillRect(Rect(0, 0, w, h));
    c->Brush()->SetColor(body);
    c->FillRect(Rect(1, 1, w - 1, h - 1));
    c->Brush()->SetColor(kThumbStripe);
    if (w > h) {
        c->FillRect(Rect(1, h / 2 - 1, w - 1, h / 2 + 1));
    } else {
        c->FillRect(Rect(w / 2 - 1, 1, w / 2 + 1, h - 1));
    }
    c->ReleasePainter();
    return b.SaveToBytes();
}

// Records the areas a bar asks to repaint.
class TRecordingTrackBar : public TAdvTrackBar {
  public:
    using TAdvTrackBar::TAdvTrackBar;
    void InvalidateRect(const TRect& r) override {
        rects.push_back(r);
        TAdvTrackBar::InvalidateRect(r);
    }
    void Invalidate() override {
        ++whole;
        TAdvTrackBar::Invalidate();
    }
    std::vector<TRect> rects;
    int whole = 0;
};

// The main window's vertical bars: 27 wide, 0..100 on a 116-pixel track, a 29 x 16 thumb
// picture in three states, the 3-pixel white-to-black slider with a mid-grey 3D border.
template <class Bar = TAdvTrackBar>
Bar* MainWindowBar(TComponent* owner, TWinControl* parent, int left = 20, int top = 10) {
    auto* bar = new Bar(owner);
    bar->BeginLoading();
    bar->SetParent(parent);
    bar->SetOrientation(trVertical);
    bar->SetBounds(left, top, 27, 122);
    bar->SetMax(100);
    bar->SetPageSize(10);
    bar->SetShowFocus(true);
    bar->Slider()->SetSize(3);
    bar->Slider()->SetColor(clWhite);
    bar->Slider()->SetColorTo(clBlack);
    bar->Slider()->SetBorderColor(clMedGray);
    bar->TickMark()->SetStyle(tsNone);
    bar->Thumb()->Picture()->ReadData(ThumbBmp(29, 16));
    bar->Thumb()->PictureHot()->ReadData(ThumbBmp(29, 16, 0x505050));
    bar->Thumb()->PictureDown()->ReadData(ThumbBmp(29, 16, 0x707070));
    bar->Loaded();
    return bar;
}

inline std::string Joined(const std::vector<std::string>& log) {
    std::string s;
    for (const auto& e : log) s += e + " ";
    return s;
}
