/*
 * Implements the framing helpers that the edit and combo box share. It provides an overlay that
 * paints through a callback and picks the background colour from the control's state. It also
 * tells a user's colour change apart from the control's own, and draws the frame and the flat drop
 * button.
 */
#include "controls/framed/RzEditFrame.h"

TRzFrameOverlay::TRzFrameOverlay(TWinControl* host, std::function<void(TCanvas*)> paint)
    : TGraphicControl(nullptr), paint_(std::move(paint)) {
    SetEnabled(false);
    SetParent(host);
    // Fit reads the parent's size, so it must run after SetParent.
    Fit();
}

void TRzFrameOverlay::Fit() {
    if (TWinControl* p = Parent()) SetBounds(0, 0, p->Width(), p->Height());
}

void TRzFrameOverlay::Paint() {
    if (paint_) paint_(Canvas());
}

TColor TRzFramedLook::StateColor(bool enabled, bool focused, bool readOnly) const {
    if (!enabled) return DisabledColor;
    // Disabled wins over everything. For example, enabled, focused and read-only with
    // ReadOnlyColorOnFocus false gives FocusColor.
    if (focused) return readOnly && ReadOnlyColorOnFocus ? ReadOnlyColor : FocusColor;
    return readOnly ? ReadOnlyColor : NormalColor;
}

void TRzFramedLook::ColorSet(TColor newColor) {
    if (UpdatingColor) return;
    // With both colours at the default clWindow, setting a new colour moves FocusColor along with
    // it, while a focus colour that was set apart stays.
    if (FocusColor == NormalColor) FocusColor = newColor;
    NormalColor = newColor;
}

void TRzFramedLook::ApplyStateColor(TControl& control, bool focused, bool readOnly) {
    if (control.IsLoading()) return;
    UpdatingColor = true;
    // The flag is cleared before rethrowing, so a failed SetColor does not leave later ColorSet
    // calls ignored.
    try {
        control.SetColor(StateColor(control.Enabled(), focused, readOnly));
    } catch (...) {
        UpdatingColor = false;
        throw;
    }
    UpdatingColor = false;
}

void PaintFramedLook(TCanvas* canvas, const TRzFramedLook& look, int width, int height,
                     TColor face) {
    if (!look.FrameVisible || look.UseThemes()) return;
    // The hot style and colour need both FrameHotTrack and Hot().
    bool hot = look.FrameHotTrack && look.Hot();
    PaintControlFrame(canvas, width, height, hot ? look.FrameHotStyle : look.FrameStyle, face,
                      hot ? look.FrameHotColor : look.FrameColor, look.FrameSides, false);
}

void PaintFlatDropButton(TCanvas* canvas, const TRzFramedLook& look, TRect r, bool down,
                         TColor background, bool enabled) {
    if (!look.Hot()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(background);
        canvas->FillRect(r);
        PaintDropDownArrow(canvas, r, 0, enabled);
        return;
    }
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(look.FlatButtonColor);
    // clBtnFace gets highlight and shadow edges, swapped while down; other colours use a framed
    // face. Both calls return the inner rectangle, which is then filled.
    if (look.FlatButtonColor == clBtnFace) {
        r = down ? PaintRectSides(canvas, r, clBtnShadow, clBtnHighlight, sdAllSides)
                 : PaintRectSides(canvas, r, clBtnHighlight, clBtnShadow, sdAllSides);
    } else {
        r = PaintFaceFrameStyle(canvas, r, look.FlatButtonColor, down ? fsStatus : fsPopup,
                                sdAllSides);
    }
    canvas->Brush()->SetColor(look.FlatButtonColor);
    canvas->FillRect(r);
    PaintDropDownArrow(canvas, r, 0, enabled);
}
