// Edges, focus rectangles, frame-control glyphs and gradient fills in the fixed system colours.
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/ui/Canvas.h"

namespace {

QColor Q(TColor c) { return ToQColor(c); }

// One ring: left and top in the first colour, then right and bottom in the second colour,
// which wins the top-right and bottom-left corners.
void Ring(QPainter& p, const TRect& r, QColor tl, QColor br, unsigned sides) {
    // An empty ring draws nothing, but DrawEdge still shrinks the rectangle past it.
    if (r.IsEmpty()) return;
    // The painter is shared with other canvas calls, so the mode is set here; with SourceOver the
    // solid colours simply cover the pixels.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (sides & BF_LEFT) p.fillRect(QRect(r.Left, r.Top, 1, r.Height()), tl);
    if (sides & BF_TOP) p.fillRect(QRect(r.Left, r.Top, r.Width(), 1), tl);
    // Right and bottom are exclusive, so the right column is Right - 1: for r = (0, 0, 10, 5) the
    // left column is x = 0 and the right one x = 9, rows 0 to 4.
    if (sides & BF_RIGHT) p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), br);
    if (sides & BF_BOTTOM) p.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), br);
}

// Only the sides named in the flags move, so an edge drawn on left and top leaves the right and
// bottom edges where they were.
void Shrink(TRect& r, unsigned sides) {
    if (sides & BF_LEFT) ++r.Left;
    if (sides & BF_TOP) ++r.Top;
    if (sides & BF_RIGHT) --r.Right;
    if (sides & BF_BOTTOM) --r.Bottom;
}

}  // namespace

// Colours are chosen first, then the outer ring is drawn and the rectangle shrunk, then the inner
// ring and a second shrink, then the optional middle fill. Without a canvas or painter nothing is
// drawn, but BF_ADJUST still yields the inner rectangle and true is returned.
bool DrawEdge(TCanvas* canvas, TRect& rect, unsigned edge, unsigned flags) {
    QPainter* p = canvas ? canvas->Painter() : nullptr;
    TRect r = rect;
    unsigned sides = flags & BF_RECT;
    struct Pair {
        TColor tl, br;
    };
    Pair outer{clNone, clNone}, inner{clNone, clNone};
    // BF_MONO is tested before BF_FLAT, and both ignore raised or sunken for the colours; the edge
    // bits still decide which rings are drawn.
    if (flags & BF_MONO) {
        outer = {clWindowFrame, clWindowFrame};
        inner = {clWindow, clWindow};
    } else if (flags & BF_FLAT) {
        outer = {clBtnShadow, clBtnShadow};
        inner = {clBtnFace, clBtnFace};
    } else {
        // When a ring has both its raised and sunken bits, the sunken assignment comes later and
        // wins.
        if (edge & BDR_RAISEDOUTER) outer = {cl3DLight, cl3DDkShadow};
        if (edge & BDR_SUNKENOUTER) outer = {clBtnShadow, clBtnHighlight};
        if (edge & BDR_RAISEDINNER) inner = {clBtnHighlight, clBtnShadow};
        if (edge & BDR_SUNKENINNER) inner = {cl3DDkShadow, cl3DLight};
        // BF_SOFT changes only the top-left colour of raised rings.
        if ((flags & BF_SOFT) && (edge & BDR_RAISEDOUTER)) outer.tl = clBtnHighlight;
        if ((flags & BF_SOFT) && (edge & BDR_RAISEDINNER)) inner.tl = cl3DLight;
    }
    // A ring with neither bit set is neither drawn nor shrunk past.
    bool hasOuter = (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0;
    bool hasInner = (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0;
    if (hasOuter) {
        if (p) Ring(*p, r, Q(outer.tl), Q(outer.br), sides);
        Shrink(r, sides);
    }
    if (hasInner) {
        if (p) Ring(*p, r, Q(inner.tl), Q(inner.br), sides);
        Shrink(r, sides);
    }
    if ((flags & BF_MIDDLE) && p && !r.IsEmpty())
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()),
                    Q((flags & BF_MONO) ? clWindow : clBtnFace));
    // Example: rect (0, 0, 20, 10) with EDGE_SUNKEN and BF_RECT | BF_ADJUST becomes (2, 2, 18, 8).
    if (flags & BF_ADJUST) rect = r;
    return true;
}

void DrawFocusRect(TCanvas* canvas, const TRect& r) {
    QPainter* p = canvas ? canvas->Painter() : nullptr;
    if (!p || r.IsEmpty()) return;
    // Every second pixel by the device grid, so the dots line up with neighbouring frames and
    // a second call restores the pixels.
    TPoint o = canvas->ViewportOrg();
    // NotDestination writes the inverse of each pixel already there, so the fill colour below does
    // not matter.
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    auto dot = [&](int x, int y) {
        // Parity is taken in device coordinates: with origin (1, 0) the logical pixel (0, 0) sums
        // to 1 and is skipped.
        if (((x + o.x + y + o.y) & 1) == 0) p->fillRect(QRect(x, y, 1, 1), Qt::black);
    };
    for (int x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top);
        // A one-row rectangle would otherwise invert its only row twice and cancel the dots.
        if (r.Bottom - 1 > r.Top) dot(x, r.Bottom - 1);
    }
    // The side columns skip the top and bottom rows, which the loop above already inverted.
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        dot(r.Left, y);
        if (r.Right - 1 > r.Left) dot(r.Right - 1, y);
    }
    // Without this reset, later drawing through the same painter would keep inverting.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

namespace {

// A solid triangle pointing in a direction, centred in r, 'size' pixels along its base.
void Arrow(QPainter& p, const TRect& r, int dir, QColor color, int dx = 0) {
    // Directions are 0 up, 1 down, 2 left, 3 right; half is a quarter of the smaller side, at
    // least 1. Example: a 16 x 12 box gives half 3 and spans of 7, 5, 3 and 1 pixels.
    int cx = (r.Left + r.Right) / 2 + dx, cy = (r.Top + r.Bottom) / 2;
    int half = std::max(1, std::min(r.Width(), r.Height()) / 4);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Rows of decreasing width, drawn as spans so the glyph is exact at every size.
    for (int i = 0; i <= half; ++i) {
        // Odd widths keep each span centred on cx.
        int len = 2 * (half - i) + 1;
        switch (dir) {
            case 0:
                // The widest span sits lowest: with half 3 the rows fall at cy + 2, cy + 1, cy and
                // cy - 1.
                p.fillRect(QRect(cx - (half - i), cy - half / 2 + (half - i) - 0, len, 1), color);
                break;  // up
            case 1:
                p.fillRect(QRect(cx - (half - i), cy - half / 2 + i, len, 1), color);
                break;  // down
            case 2:
                p.fillRect(QRect(cx - half / 2 + (half - i), cy - (half - i), 1, len), color);
                break;  // left
            case 3:
                p.fillRect(QRect(cx - half / 2 + i, cy - (half - i), 1, len), color);
                break;  // right
        }
    }
}

}  // namespace

// Returns false without a painter, for an empty rectangle or an unknown kind. The lambdas share r:
// face() shrinks it through BF_ADJUST, so the glyph centres inside the raised or sunken border.
bool DrawFrameControl(TCanvas* canvas, const TRect& rect, unsigned kind, unsigned state) {
    QPainter* p = canvas ? canvas->Painter() : nullptr;
    if (!p || rect.IsEmpty()) return false;
    TRect r = rect;
    bool inactive = state & DFCS_INACTIVE;
    bool pushed = state & DFCS_PUSHED;
    auto face = [&] {
        if (pushed && (state & DFCS_FLAT)) {
            DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE | BF_FLAT | BF_ADJUST);
        } else if (pushed) {
            DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
        } else {
            DrawEdge(canvas, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        }
    };
    // A pushed glyph moves one pixel down and right.
    auto glyph = [&](int dir) {
        TRect g = r;
        if (pushed) OffsetRect(g, 1, 1);
        // The highlight copy one pixel down and right, with the shadow drawn over it, gives the
        // embossed look of a disabled glyph.
        if (inactive) {
            TRect e = g;
            OffsetRect(e, 1, 1);
            Arrow(*p, e, dir, Q(clBtnHighlight));
            Arrow(*p, g, dir, Q(clBtnShadow));
        } else {
            Arrow(*p, g, dir, Qt::black);
        }
    };
    switch (kind) {
        case DFC_SCROLL: {
            // Only up, left and right are matched; down, the combo box value and any other value
            // draw a down arrow.
            unsigned which = state & 0xFF;
            face();
            int dir = which == DFCS_SCROLLUP      ? 0
                      : which == DFCS_SCROLLLEFT  ? 2
                      : which == DFCS_SCROLLRIGHT ? 3
                                                  : 1;
            glyph(dir);
            return true;
        }
        case DFC_BUTTON: {
            // Any value other than push, radio included, draws the check box.
            unsigned which = state & 0x1F;
            if (which == DFCS_BUTTONPUSH) {
                face();
                return true;
            }
            // Check box: sunken well, white (grey when inactive) inside, black tick.
            DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()),
                        Q(inactive || pushed ? clBtnFace : clWindow));
            if (state & DFCS_CHECKED) {
                QColor c = Q(inactive ? clGrayText : clWindowText);
                // The tick is 7 x 7, centred: a 13-pixel-wide box puts it at Left + 3.
                int x = r.Left + (r.Width() - 7) / 2, y = r.Top + (r.Height() - 7) / 2;
                // A 7-pixel tick three pixels thick: down-right for 3 columns, then up.
                for (int i = 0; i < 7; ++i) {
                    // Columns 0 to 2 start at y + 2, y + 3, y + 4 and columns 3 to 6 rise from y +
                    // 3 to y; each column is 3 pixels tall.
                    int top = i < 3 ? y + 2 + i : y + 4 - (i - 2);
                    p->fillRect(QRect(x + i, top, 1, 3), c);
                }
            }
            return true;
        }
        case DFC_CAPTION: {
            face();
            QColor c = inactive ? Q(clBtnShadow) : QColor(Qt::black);
            int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
            // A cross of two 2-pixel-wide diagonals, 2h rows each, with h a third of the smaller
            // side.
            int h = std::max(1, std::min(r.Width(), r.Height()) / 3);
            for (int i = -h; i < h; ++i) {
                p->fillRect(QRect(cx + i, cy + i, 2, 1), c);
                // The second stroke mirrors the first about cy - 0.5, so both cross at the centre.
                p->fillRect(QRect(cx + i, cy - i - 1, 2, 1), c);
            }
            return true;
        }
        case DFC_MENU: {
            QColor c = inactive ? Q(clGrayText) : QColor(Qt::black);
            // Menu glyphs get no face; any state but the check draws a right-pointing arrow.
            if ((state & 0xFF) == DFCS_MENUCHECK) {
                int x = r.Left + (r.Width() - 7) / 2, y = r.Top + (r.Height() - 7) / 2;
                for (int i = 0; i < 7; ++i) {
                    int top = i < 3 ? y + 2 + i : y + 4 - (i - 2);
                    p->fillRect(QRect(x + i, top, 1, 3), c);
                }
            } else {
                Arrow(*p, r, 3, c);
            }
            return true;
        }
        default:
            return false;
    }
}

bool GradientFillCanvas(TCanvas* canvas, TColor startColor, TColor endColor, const TRect& r,
                        TGradientFillDirection direction) {
    QPainter* p = canvas ? canvas->Painter() : nullptr;
    if (!p || r.IsEmpty()) return false;
    // System colours are resolved to RGB before their channels are split.
    TColor a = ColorToRGB(startColor), b = ColorToRGB(endColor);
    int n = direction == gdVertical ? r.Height() : r.Width();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int i = 0; i < n; ++i) {
        // i runs 0 to n - 1, so the first row is exactly the start colour and the last the stop
        // colour: n = 3 from 0 to 255 gives 0, 127, 255; n = 1 gives the start only.
        auto mix = [&](int ca, int cb) { return n > 1 ? ca + (cb - ca) * i / (n - 1) : ca; };
        QColor c(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                 mix(GetBValue(a), GetBValue(b)));
        if (direction == gdVertical) {
            p->fillRect(QRect(r.Left, r.Top + i, r.Width(), 1), c);
        } else {
            p->fillRect(QRect(r.Left + i, r.Top, 1, r.Height()), c);
        }
    }
    return true;
}
