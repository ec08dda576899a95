// Not a check: renders a vertical and a horizontal track bar and value readouts on a dark panel
// to a PNG, for a person to look at. Run with --gtest_also_run_disabled_tests; the picture goes
// to $RV350_SHOT_DIR (or the temporary folder).
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "GdiplusFixture.h"

namespace {

// A fader cap: rounded, dark, lit from above, with a white index line across its middle.
std::vector<uint8_t> FaderCap(int w, int h, int shade) {
    // The whole bitmap is painted kThumbKey first, so the pixels the shading lines skip keep that
    // colour: one pixel at each end of most lines and two at each end of the first and last line.
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(kThumbKey);
    c->FillRect(Rect(0, 0, w, h));
    // For a vertical bar (29 x 16) the cap is wider than high, so n is its height and the shading
    // runs row by row.
    const bool across = w > h;  // a vertical bar's cap lies across it
    const int n = across ? h : w;
    for (int i = 0; i < n; ++i) {
        // The first line is the brightest and later lines get darker. For example, with shade 60
        // and n 16, row 0 is 130 and row 15 is 60 + 70 - 103 = 27. Blue is kept 4 higher than the
        // other channels, capped at 255.
        const int v = std::clamp(shade + 70 - i * 110 / n, 0, 255);
        c->Pen()->SetColor(RGB(v, v, v + 4 > 255 ? 255 : v + 4));
        if (across) {
            // The end lines are inset by two pixels and the others by one, which rounds the
            // corners.
            c->MoveTo(i == 0 || i == n - 1 ? 2 : 1, i);
            c->LineTo(i == 0 || i == n - 1 ? w - 2 : w - 1, i);
        } else {
            c->MoveTo(i, i == 0 || i == n - 1 ? 2 : 1);
            c->LineTo(i, i == 0 || i == n - 1 ? h - 2 : h - 1);
        }
    }
    c->Pen()->SetColor(clWhite);
    if (across) {
        c->MoveTo(2, h / 2);
        c->LineTo(w - 2, h / 2);
    } else {
        c->MoveTo(w / 2, 2);
        c->LineTo(w / 2, h - 2);
    }
    c->ReleasePainter();
    return b.SaveToBytes();
}

// The vertical cap (29 x 16) is wider than the 27-pixel bar. The normal, hot and down pictures are
// each 30 brighter than the one before.
void Dress(TAdvTrackBar* bar, bool vertical) {
    const int w = vertical ? 29 : 16, h = vertical ? 16 : 29;
    bar->Slider()->SetSize(3);
    bar->Slider()->SetColor(clWhite);
    bar->Slider()->SetColorTo(clBlack);
    bar->Slider()->SetBorderColor(clMedGray);
    bar->TickMark()->SetStyle(tsNone);
    bar->Thumb()->Picture()->ReadData(FaderCap(w, h, 60));
    bar->Thumb()->PictureHot()->ReadData(FaderCap(w, h, 90));
    bar->Thumb()->PictureDown()->ReadData(FaderCap(w, h, 120));
    bar->SetShowFocus(true);
}

class FrontPanelShot : public FramedFormTestBase {};

TEST_F(FrontPanelShot, DISABLED_Render) {
    RegisterGdiplusControls();
    form->SetBounds(40, 40, 360, 240);
    form->SetColor(0x262422);
    const char* names[] = {"MIC A", "MIC B", "MUSIC", "ECHO"};
    const int values[] = {72, 40, 100, 15};
    // Four channel strips, placed 66 pixels apart.
    for (int i = 0; i < 4; ++i) {
        auto* bar = new TAdvTrackBar(form.get());
        bar->BeginLoading();
        bar->SetParent(form.get());
        bar->SetOrientation(trVertical);
        bar->SetBounds(20 + i * 66, 14, 27, 122);
        bar->SetMax(100);
        Dress(bar, true);
        bar->Loaded();
        bar->SetPosition(values[i]);
        auto* e = new TCurvyEdit(form.get());
        e->BeginLoading();
        e->SetParent(form.get());
        e->SetBounds(5 + i * 66, 140, 58, 24);
        e->SetRounding(6);
        e->SetBorderColor(clHighlightText);
        e->SetColor(0xFFFFDF);
        e->SetAlignment(taCenter);
        e->SetReadOnly(true);
        e->Loaded();
        char text[16];
        // The readout is (value - 100) / 2 dB with a sign: 72 gives "-14.0dB", 100 gives "+0.0dB"
        // and 15 gives "-42.5dB".
        std::snprintf(text, sizeof text, "%+.1fdB", (values[i] - 100) * 0.5);
        e->SetText(text);
        (void)names;
    }
    auto* h = new TAdvTrackBar(form.get());
    h->BeginLoading();
    h->SetParent(form.get());
    h->SetBounds(14, 180, 200, 27);
    h->SetMax(240);
    Dress(h, false);
    h->Loaded();
    h->SetPosition(150);
    // Dress turned on ShowFocus, so giving the bar focus makes its focus drawing appear in the
    // picture.
    h->SetFocus();
    // Unlike the four readouts, this edit has no loading bracket and is not read-only.
    auto* e = new TCurvyEdit(form.get());
    e->SetParent(form.get());
    e->SetBounds(222, 182, 62, 24);
    e->SetRounding(6);
    e->SetBorderColor(clHighlightText);
    e->SetColor(clWhite);
    e->SetAlignment(taCenter);
    e->SetText("1.25kHz");
    // The drawn looks no window of the program uses, below: pointer and round thumbs over
    // ticks, min/max buttons and a label.
    struct Drawn {
        TThumbShape shape;
        bool buttons, label;
        TVoskStyle style;
    };
    // Each row adds 64 pixels when it has a label and 48 when it does not. Starting at 220, the
    // three rows end at 220 + 48 + 64 + 48 = 380, so the form becomes 390 high.
    int y = 220;
    for (Drawn d : {Drawn{tsPointer, false, false, tsOffice2007Luna},
                    Drawn{tsRound, true, true, tsOffice2010Black},
                    Drawn{tsRoundRect, true, false, tsWindows7}}) {
        auto* b = new TAdvTrackBar(form.get());
        b->SetParent(form.get());
        b->SetBounds(14, y, 300, d.label ? 60 : 44);
        b->SetMax(20);
        b->SetPosition(13);
        b->SetComponentStyle(d.style);
        b->Thumb()->SetShape(d.shape);
        b->TickMark()->SetColor(0xC0C0C0);
        b->Buttons()->SetVisible(d.buttons);
        b->TrackLabel()->SetVisible(d.label);
        b->TrackLabel()->Font()->SetColor(clWhite);
        y += d.label ? 64 : 48;
    }
    form->SetBounds(40, 40, 360, y + 10);
    // Only the client area is grabbed, and it is saved at twice its size.
    QImage shot = form->ClientWidget()->grab().toImage();
    const char* dir = std::getenv("RV350_SHOT_DIR");
    // The temporary folder is used when the variable is unset.
    const QString path = QDir(dir ? dir : QDir::tempPath()).filePath("trackbars.png");
    ASSERT_TRUE(shot.scaled(shot.size() * 2).save(path));
}

}  // namespace
