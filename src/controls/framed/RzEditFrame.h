#pragma once
// What the framed edit and combo box share: the state colours (normal, focused, disabled,
// read-only), the custom frame with its hot variant, the flat drop button's settings, the link to
// a frame controller, and a see-through layer that paints the frame over the standard control's
// own drawing.

#include <functional>

#include "controls/framed/RzCommon.h"
#include "controls/framed/RzFrameController.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TypInfo.h"

// Paints over its host's surface. It stays disabled, so every click goes through to the
// control underneath; it belongs to no window description.
class TRzFrameOverlay : public TGraphicControl {
  public:
    TRzFrameOverlay(TWinControl* host, std::function<void(TCanvas*)> paint);
    // Covers the host's whole surface.
    void Fit();

  protected:
    void Paint() override;

  private:
    std::function<void(TCanvas*)> paint_;
};

struct TRzFramedLook {
    TColor DisabledColor = clBtnFace;
    TColor FocusColor = clWindow;
    TColor NormalColor = clWindow;
    TColor ReadOnlyColor = clInfoBk;
    bool ReadOnlyColorOnFocus = false;
    TColor FrameColor = clBtnShadow;
    TColor FrameHotColor = clBtnShadow;
    TFrameStyle FrameHotStyle = fsFlatBold;
    TFrameStyle FrameStyle = fsFlat;
    TSides FrameSides = sdAllSides;
    bool FrameHotTrack = false;
    bool FrameVisible = false;
    TFramingPreference FramingPreference = fpXPThemes;
    bool FlatButtons = false;
    TColor FlatButtonColor = clBtnFace;
    TRzFrameController* FrameController = nullptr;
    TRzFrameControllerNotifications Notifications = fcpAllConnections;
    bool InControl = false;    // the focus is inside
    bool OverControl = false;  // the mouse is over it
    bool UpdatingColor = false;

    bool Hot() const { return InControl || OverControl; }
    bool UseThemes() const { return FramingPreference == fpXPThemes && ThemesEnabled(); }
    // The background the control shows in its present state.
    TColor StateColor(bool enabled, bool focused, bool readOnly) const;
    // Whether the linked controller decides this property (it is then not written with the
    // window description).
    bool Owned(TRzFrameControllerProperty p) const {
        return FrameController && HasConnection(Notifications, p);
    }
    // Follows a user's colour change: a focus colour equal to the old colour moves along.
    void ColorSet(TColor newColor);
    // Gives control the background of its present state (not while it loads); the change is not
    // taken for a user's colour change.
    void ApplyStateColor(TControl& control, bool focused, bool readOnly);
    // The focus (viaMouse false) or the mouse (viaMouse true) came in or went.
    void SetHot(bool viaMouse, bool value) { (viaMouse ? OverControl : InControl) = value; }
    // Drops the link to a controller that is going.
    void ComponentRemoved(TComponent* component, TOperation operation) {
        if (operation == opRemove && component == FrameController) FrameController = nullptr;
    }
};

// The custom frame as the edit and combo box draw it on their whole surface.
void PaintFramedLook(TCanvas* canvas, const TRzFramedLook& look, int width, int height,
                     TColor face);
// The flat drop button: hot, a raised (or, while down, sunken) face in FlatButtonColor; otherwise
// the control's background with a bare arrow.
void PaintFlatDropButton(TCanvas* canvas, const TRzFramedLook& look, TRect r, bool down,
                         TColor background, bool enabled);

// The property-table entries the framed edit and combo box share (C has accessors named after
// the properties and Look()). A property the linked controller decides is not written.
template <class C>
void FramedLookProps(TClassBuilder<C>& b) {
    auto notOwned = [](TRzFrameControllerProperty p) {
        return [p](C& c) { return !c.Look().Owned(p); };
    };
    b.Color("Color", &C::Color, &C::SetColor, clWindow)
        .StoredIf([](C& c) { return !c.Look().Owned(fcpColor) && c.Enabled(); })
        .Color("FocusColor", &C::FocusColor, &C::SetFocusColor, clWindow)
        .StoredIf([](C& c) {
            return !c.Look().Owned(fcpFocusColor) &&
                   ColorToRGB(c.FocusColor()) != ColorToRGB(c.Color());
        })
        .Color("DisabledColor", &C::DisabledColor, &C::SetDisabledColor, clBtnFace)
        .StoredIf(notOwned(fcpDisabledColor))
        .Color("ReadOnlyColor", &C::ReadOnlyColor, &C::SetReadOnlyColor, clInfoBk)
        .StoredIf(notOwned(fcpReadOnlyColor))
        .Bool("ReadOnlyColorOnFocus", &C::ReadOnlyColorOnFocus, &C::SetReadOnlyColorOnFocus, false)
        .StoredIf(notOwned(fcpReadOnlyColorOnFocus))
        .Bool("FlatButtons", &C::FlatButtons, &C::SetFlatButtons, false)
        .StoredIf(notOwned(fcpFlatButtons))
        .Color("FrameColor", &C::FrameColor, &C::SetFrameColor, clBtnShadow)
        .StoredIf(notOwned(fcpFrameColor))
        .Color("FrameHotColor", &C::FrameHotColor, &C::SetFrameHotColor, clBtnShadow)
        .StoredIf(notOwned(fcpFrameHotColor))
        .Bool("FrameHotTrack", &C::FrameHotTrack, &C::SetFrameHotTrack, false)
        .StoredIf(notOwned(fcpFrameHotTrack))
        .Enum("FrameHotStyle", &C::FrameHotStyle, &C::SetFrameHotStyle, FrameStyleNames(),
              fsFlatBold)
        .StoredIf(notOwned(fcpFrameHotStyle))
        .Set("FrameSides", &C::FrameSides, &C::SetFrameSides, SideNames(), sdAllSides)
        .StoredIf(notOwned(fcpFrameSides))
        .Enum("FrameStyle", &C::FrameStyle, &C::SetFrameStyle, FrameStyleNames(), fsFlat)
        .StoredIf(notOwned(fcpFrameStyle))
        .Bool("FrameVisible", &C::FrameVisible, &C::SetFrameVisible, false)
        .StoredIf(notOwned(fcpFrameVisible))
        .Enum("FramingPreference", &C::FramingPreference, &C::SetFramingPreference,
              FramingPreferenceNames(), fpXPThemes)
        .StoredIf(notOwned(fcpFramingPreference))
        .Reference(
            "FrameController", &C::FrameController,
            [](C& c, TComponent* f) { c.SetFrameController(dynamic_cast<TRzFrameController*>(f)); },
            TRzFrameController::StaticClassInfo())
        .Set("FrameControllerNotifications", &C::FrameControllerNotifications,
             &C::SetFrameControllerNotifications, FrameControllerNotificationNames(),
             fcpAllConnections)
        // Values older descriptions stored, read and turned into today's; never written.
        .Bool(
            "FrameFlat", [](C&) { return false; },
            [](C& c, bool v) {
                c.SetFrameHotTrack(v);
                if (v) {
                    c.SetFrameStyle(fsStatus);
                    c.SetFrameHotStyle(fsLowered);
                }
            })
        .NotStored()
        .Enum(
            "FrameFocusStyle", [](C& c) { return c.FrameHotStyle(); },
            [](C& c, int64_t v) { c.SetFrameHotStyle(TFrameStyle(v)); }, FrameStyleNames())
        .NotStored()
        .Enum(
            "FrameFlatStyle", [](C&) { return 0; }, [](C&, int64_t) {}, FrameStyleNames())
        .NotStored();
}
