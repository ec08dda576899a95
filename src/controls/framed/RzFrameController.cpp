/*
 * Keeps one set of framing and colour settings and pushes them into linked controls. Controls join
 * through LinkFrameController, and AddControl then applies every setting at once. A setter that
 * receives an equal value does nothing; otherwise it pushes its setting through NotifyControls.
 * ApplyToControl writes by property name through the control's class info, filtered by the
 * control's FrameControllerNotifications set, or hands over to an IFrameControllerClient.
 * BeginUpdate/EndUpdate hold pushes back and send everything at the end, and Save and Load mirror
 * the settings to a TRzRegIniFile section.
 */
#include "controls/framed/RzFrameController.h"

#include <algorithm>

#include "controls/framed/RzRegIniFile.h"
#include "platform/ui/Controls.h"

// These text names stream the notification set; each name matches its enum identifier.
const TEnumNames& FrameControllerNotificationNames() {
    static const TEnumNames n = {{"fcpColor", fcpColor},
                                 {"fcpFocusColor", fcpFocusColor},
                                 {"fcpDisabledColor", fcpDisabledColor},
                                 {"fcpReadOnlyColor", fcpReadOnlyColor},
                                 {"fcpReadOnlyColorOnFocus", fcpReadOnlyColorOnFocus},
                                 {"fcpParentColor", fcpParentColor},
                                 {"fcpFlatButtonColor", fcpFlatButtonColor},
                                 {"fcpFlatButtons", fcpFlatButtons},
                                 {"fcpFrameColor", fcpFrameColor},
                                 {"fcpFrameHotColor", fcpFrameHotColor},
                                 {"fcpFrameHotTrack", fcpFrameHotTrack},
                                 {"fcpFrameHotStyle", fcpFrameHotStyle},
                                 {"fcpFrameSides", fcpFrameSides},
                                 {"fcpFrameStyle", fcpFrameStyle},
                                 {"fcpFrameVisible", fcpFrameVisible},
                                 {"fcpFramingPreference", fcpFramingPreference}};
    return n;
}

const TClassInfo& TRzFrameController::StaticClassInfo() {
    using C = TRzFrameController;
    // Color is stored only while ParentColor is off. FlatButtons defaults to true here, whereas
    // FramedLookProps uses false. FrameFlatStyle is read and discarded.
    static const TClassInfo info =
        TClassBuilder<C>("TRzFrameController")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Color("Color", &C::Color, &C::SetColor, clWindow)
            .StoredIf([](C& c) { return !c.ParentColor(); })
            .Color("DisabledColor", &C::DisabledColor, &C::SetDisabledColor, clBtnFace)
            .Color("ReadOnlyColor", &C::ReadOnlyColor, &C::SetReadOnlyColor, clInfoBk)
            .Bool("ReadOnlyColorOnFocus", &C::ReadOnlyColorOnFocus, &C::SetReadOnlyColorOnFocus,
                  false)
            .Color("FlatButtonColor", &C::FlatButtonColor, &C::SetFlatButtonColor, clBtnFace)
            .Bool("FlatButtons", &C::FlatButtons, &C::SetFlatButtons, true)
            .Color("FocusColor", &C::FocusColor, &C::SetFocusColor, clWindow)
            .Color("FrameColor", &C::FrameColor, &C::SetFrameColor, clBtnShadow)
            .Color("FrameHotColor", &C::FrameHotColor, &C::SetFrameHotColor, clBtnShadow)
            .Enum("FrameHotStyle", &C::FrameHotStyle, &C::SetFrameHotStyle, FrameStyleNames(),
                  fsFlatBold)
            .Bool("FrameHotTrack", &C::FrameHotTrack, &C::SetFrameHotTrack, false)
            .Set("FrameSides", &C::FrameSides, &C::SetFrameSides, SideNames(), sdAllSides)
            .Enum("FrameStyle", &C::FrameStyle, &C::SetFrameStyle, FrameStyleNames(), fsFlat)
            .Bool("FrameVisible", &C::FrameVisible, &C::SetFrameVisible, false)
            .Enum("FramingPreference", &C::FramingPreference, &C::SetFramingPreference,
                  FramingPreferenceNames(), fpXPThemes)
            .Bool("ParentColor", &C::ParentColor, &C::SetParentColor, false)
            .Reference(
                "RegIniFile", &C::RegIniFile,
                [](C& c, TComponent* r) { c.SetRegIniFile(dynamic_cast<TRzRegIniFile*>(r)); },
                TRzRegIniFile::StaticClassInfo())
            // Values older descriptions stored: read, never written.
            .Bool(
                "FrameFlat", [](C&) { return false; }, &C::ReadFrameFlat)
            .NotStored()
            .Enum(
                "FrameFocusStyle", [](C& c) { return c.FrameHotStyle(); }, &C::ReadFrameFocusStyle,
                FrameStyleNames())
            .NotStored()
            .Enum(
                "FrameFlatStyle", [](C&) { return 0; }, [](C&, int64_t) {}, FrameStyleNames())
            .NotStored()
            .Build();
    return info;
}
const TClassInfo& TRzFrameController::ClassInfo() const { return StaticClassInfo(); }

TRzFrameController::TRzFrameController(TComponent* owner) : TComponent(owner) {}

TRzFrameController::~TRzFrameController() {
    // Linked controls clear their reference through their own free notification.
    frameList_.reset();
}

// When v is true, turning hot tracking on also makes the frame visible (and, outside loading, sets
// all sides) before the styles are set. When v is false, only hot tracking goes off.
void TRzFrameController::ReadFrameFlat(bool v) {
    SetFrameHotTrack(v);
    if (v) {
        SetFrameStyle(fsStatus);
        SetFrameHotStyle(fsLowered);
    }
}

void TRzFrameController::ReadFrameFocusStyle(TFrameStyle v) { SetFrameHotStyle(v); }

// Null and duplicates are ignored, so a control is listed once. The list is created on first use,
// and each newly added control gets every setting.
void TRzFrameController::AddControl(TComponent* c) {
    if (!c) return;
    if (!frameList_) frameList_ = std::make_unique<std::vector<TComponent*>>();
    if (std::find(frameList_->begin(), frameList_->end(), c) != frameList_->end()) return;
    frameList_->push_back(c);
    ApplyToControl(c, fcpAll);
}

void TRzFrameController::RemoveControl(TComponent* c) {
    if (!frameList_) return;
    frameList_->erase(std::remove(frameList_->begin(), frameList_->end(), c), frameList_->end());
    // The list is freed when it is empty, so the null test in NotifyControls covers the case of no
    // linked controls.
    if (frameList_->empty()) frameList_.reset();
}

// Here slot is the control's own reference. Passing the current value returns early, so nothing is
// removed and re-added. The old controller also stops sending the control its free notification.
void LinkFrameController(TComponent* control, TRzFrameController*& slot, TRzFrameController* v) {
    if (v == slot) return;
    if (slot) {
        slot->RemoveControl(control);
        slot->RemoveFreeNotification(control);
    }
    // The slot is assigned before AddControl, so the control already refers to v when AddControl
    // applies every setting to it.
    slot = v;
    if (v) {
        v->AddControl(control);
        v->FreeNotification(control);
    }
}

// The count is clamped at zero. For example, two BeginUpdate calls then one EndUpdate leave 1 and
// push nothing; the second EndUpdate reaches 0 and pushes every setting. An extra EndUpdate pushes
// again.
void TRzFrameController::EndUpdate() {
    --updateCount_;
    if (updateCount_ <= 0) {
        updateCount_ = 0;
        NotifyControls(fcpAll);
    }
}

void TRzFrameController::NotifyControls(TRzFrameControllerProperty connection) {
    if (updateCount_ > 0 || !frameList_) return;
    // The loop runs over a copy, so a control that links or unlinks during a push does not disturb
    // the iteration.
    std::vector<TComponent*> list = *frameList_;
    for (TComponent* c : list) ApplyToControl(c, connection);
}

namespace {

// Entries are indexed by connection number, and that number is also the bit position in the
// notification set, so the order must follow the enum.
const char* const kConnectionNames[16] = {"Color",
                                          "FocusColor",
                                          "DisabledColor",
                                          "ReadOnlyColor",
                                          "ReadOnlyColorOnFocus",
                                          "ParentColor",
                                          "FlatButtonColor",
                                          "FlatButtons",
                                          "FrameColor",
                                          "FrameHotColor",
                                          "FrameHotTrack",
                                          "FrameHotStyle",
                                          "FrameSides",
                                          "FrameStyle",
                                          "FrameVisible",
                                          "FramingPreference"};

}  // namespace

// Components that are not controls are ignored.
void TRzFrameController::ApplyToControl(TComponent* control,
                                        TRzFrameControllerProperty connection) {
    auto* ctl = dynamic_cast<TControl*>(control);
    if (!ctl) return;
    const TClassInfo& info = ctl->ClassInfo();
    void* inst = InstanceOf(info, ctl);
    // Without a readable FrameControllerNotifications property, every setting counts as wanted.
    TRzFrameControllerNotifications set = fcpAllConnections;
    if (const TPropInfo* p = info.Find("FrameControllerNotifications"); p && p->GetOrd)
        set = TRzFrameControllerNotifications(p->GetOrd(inst));
    // A client applies the settings itself, and the connection argument is not passed on; no
    // property is written.
    if (auto* client = dynamic_cast<IFrameControllerClient*>(ctl)) {
        client->ApplyFrameControllerSettings();
        return;
    }
    // Any number not listed falls through to framingPreference_.
    auto value = [this](int conn) -> int64_t {
        switch (conn) {
            case fcpColor:
                return color_;
            case fcpFocusColor:
                return focusColor_;
            case fcpDisabledColor:
                return disabledColor_;
            case fcpReadOnlyColor:
                return readOnlyColor_;
            case fcpReadOnlyColorOnFocus:
                return readOnlyColorOnFocus_;
            case fcpParentColor:
                return parentColor_;
            case fcpFlatButtonColor:
                return flatButtonColor_;
            case fcpFlatButtons:
                return flatButtons_;
            case fcpFrameColor:
                return frameColor_;
            case fcpFrameHotColor:
                return frameHotColor_;
            case fcpFrameHotTrack:
                return frameHotTrack_;
            case fcpFrameHotStyle:
                return frameHotStyle_;
            case fcpFrameSides:
                return frameSides_;
            case fcpFrameStyle:
                return frameStyle_;
            case fcpFrameVisible:
                return frameVisible_;
            default:
                return framingPreference_;
        }
    };
    // A setting is skipped when its bit is clear or when the control has no writable property of
    // that name.
    auto write = [&](int conn) {
        if (!(set & (1u << conn))) return;
        const TPropInfo* p = info.Find(kConnectionNames[conn]);
        if (!p || !p->SetOrd) return;
        if (conn == fcpFrameSides) {
            // Through the text form, so the control's own side set type reads it.
            static const TPropInfo mine = [] {
                TPropInfo q;
                q.Kind = TPropKind::Set;
                q.Names = &SideNames();
                return q;
            }();
            p->SetOrd(inst, TextToOrd(*p, OrdToText(mine, value(conn))));
            return;
        }
        p->SetOrd(inst, value(conn));
    };
    if (connection != fcpAll) {
        write(connection);
        return;
    }
    // ParentColor goes first, and Color is written only while ParentColor is off, so a control
    // that follows its parent gets no fixed colour.
    write(fcpParentColor);
    if (!parentColor_) write(fcpColor);
    // FocusColor comes after Color, so it is not moved along by a colour change as in
    // TRzFramedLook::ColorSet. FrameSides and FrameVisible follow FrameHotTrack, so their values
    // stand even where turning on hot tracking changes them.
    static const int order[] = {fcpDisabledColor, fcpReadOnlyColor,    fcpReadOnlyColorOnFocus,
                                fcpFocusColor,    fcpFlatButtonColor,  fcpFlatButtons,
                                fcpFrameColor,    fcpFrameHotColor,    fcpFrameHotTrack,
                                fcpFrameHotStyle, fcpFrameSides,       fcpFrameStyle,
                                fcpFrameVisible,  fcpFramingPreference};
    for (int conn : order) write(conn);
}

// Sources that are not controllers go to the base class.
void TRzFrameController::Assign(const TPersistent& source) {
    const auto* s = dynamic_cast<const TRzFrameController*>(&source);
    if (!s) {
        TComponent::Assign(source);
        return;
    }
    // The fields are copied directly, bypassing the setters and their side rules; EndUpdate then
    // sends one full push. The RegIniFile link is not copied.
    BeginUpdate();
    color_ = s->color_;
    disabledColor_ = s->disabledColor_;
    readOnlyColor_ = s->readOnlyColor_;
    readOnlyColorOnFocus_ = s->readOnlyColorOnFocus_;
    flatButtonColor_ = s->flatButtonColor_;
    flatButtons_ = s->flatButtons_;
    focusColor_ = s->focusColor_;
    frameColor_ = s->frameColor_;
    frameHotColor_ = s->frameHotColor_;
    frameHotStyle_ = s->frameHotStyle_;
    frameHotTrack_ = s->frameHotTrack_;
    frameSides_ = s->frameSides_;
    frameStyle_ = s->frameStyle_;
    frameVisible_ = s->frameVisible_;
    framingPreference_ = s->framingPreference_;
    parentColor_ = s->parentColor_;
    EndUpdate();
}

void TRzFrameController::Loaded() {
    TComponent::Loaded();
    UpdateControls();
}

void TRzFrameController::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // This clears the link when the ini-file component goes, so Save and Load then throw
    // ENoRegIniFile.
    if (operation == opRemove && component == regIniFile_) regIniFile_ = nullptr;
}

// An equal value does nothing; otherwise the field is stored and only that one setting is pushed.
#define RZ_SETTER(Name, Type, field, conn)       \
    void TRzFrameController::Set##Name(Type v) { \
        if (v == field) return;                  \
        field = v;                               \
        NotifyControls(conn);                    \
    }

RZ_SETTER(FlatButtonColor, TColor, flatButtonColor_, fcpFlatButtonColor)
RZ_SETTER(FlatButtons, bool, flatButtons_, fcpFlatButtons)
RZ_SETTER(DisabledColor, TColor, disabledColor_, fcpDisabledColor)
RZ_SETTER(ReadOnlyColor, TColor, readOnlyColor_, fcpReadOnlyColor)
RZ_SETTER(ReadOnlyColorOnFocus, bool, readOnlyColorOnFocus_, fcpReadOnlyColorOnFocus)
RZ_SETTER(FocusColor, TColor, focusColor_, fcpFocusColor)
RZ_SETTER(FrameColor, TColor, frameColor_, fcpFrameColor)
RZ_SETTER(FrameHotColor, TColor, frameHotColor_, fcpFrameHotColor)
RZ_SETTER(FrameHotStyle, TFrameStyle, frameHotStyle_, fcpFrameHotStyle)
RZ_SETTER(FrameSides, TSides, frameSides_, fcpFrameSides)
RZ_SETTER(FrameStyle, TFrameStyle, frameStyle_, fcpFrameStyle)
RZ_SETTER(FrameVisible, bool, frameVisible_, fcpFrameVisible)
RZ_SETTER(FramingPreference, TFramingPreference, framingPreference_, fcpFramingPreference)
#undef RZ_SETTER

void TRzFrameController::SetColor(TColor v) {
    if (v == color_) return;
    // When the focus colour equalled the old colour it moves along, so with both at clWindow both
    // take v. ParentColor is turned off, yet only fcpColor is pushed.
    if (color_ == focusColor_) focusColor_ = v;
    color_ = v;
    parentColor_ = false;
    NotifyControls(fcpColor);
}

void TRzFrameController::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    NotifyControls(fcpParentColor);
    // Turning ParentColor off also pushes Color, so controls get the controller's fixed colour
    // again.
    if (!v) NotifyControls(fcpColor);
}

void TRzFrameController::SetFrameHotTrack(bool v) {
    if (v == frameHotTrack_) return;
    frameHotTrack_ = v;
    if (v) {
        SetFrameVisible(true);
        // The sides are written straight to the field, so this sends no separate fcpFrameSides
        // push.
        if (!IsLoading()) frameSides_ = sdAllSides;
    }
    NotifyControls(fcpFrameHotTrack);
}

void TRzFrameController::SetRegIniFile(TRzRegIniFile* v) {
    // Moves the free-notification registration from the old component to the new one.
    if (regIniFile_) regIniFile_->RemoveFreeNotification(this);
    regIniFile_ = v;
    if (v) v->FreeNotification(this);
}

// Without an ini-file component this throws before writing anything. Enums and colours are written
// as integers.
void TRzFrameController::Save(const std::string& section) {
    if (!regIniFile_)
        throw ENoRegIniFile(
            "Cannot save Custom Framing settings--No TRzRegIniFile component specified");
    TRzRegIniFile& r = *regIniFile_;
    r.WriteInteger(section, "Color", color_);
    r.WriteInteger(section, "FlatButtonColor", flatButtonColor_);
    r.WriteBool(section, "FlatButtons", flatButtons_);
    r.WriteInteger(section, "DisabledColor", disabledColor_);
    r.WriteInteger(section, "ReadOnlyColor", readOnlyColor_);
    r.WriteBool(section, "ReadOnlyColorOnFocus", readOnlyColorOnFocus_);
    r.WriteInteger(section, "FocusColor", focusColor_);
    r.WriteInteger(section, "FrameColor", frameColor_);
    r.WriteInteger(section, "FrameHotColor", frameHotColor_);
    r.WriteInteger(section, "FrameHotStyle", frameHotStyle_);
    r.WriteBool(section, "FrameHotTrack", frameHotTrack_);
    // The side set is stored as four booleans, one per side.
    r.WriteBool(section, "FrameSides_Left", HasSide(frameSides_, sdLeft));
    r.WriteBool(section, "FrameSides_Top", HasSide(frameSides_, sdTop));
    r.WriteBool(section, "FrameSides_Right", HasSide(frameSides_, sdRight));
    r.WriteBool(section, "FrameSides_Bottom", HasSide(frameSides_, sdBottom));
    r.WriteInteger(section, "FrameStyle", frameStyle_);
    r.WriteBool(section, "FrameVisible", frameVisible_);
    r.WriteInteger(section, "FramingPreference", framingPreference_);
}

void TRzFrameController::Load(const std::string& section) {
    if (!regIniFile_)
        throw ENoRegIniFile(
            "Cannot load Custom Framing settings--No TRzRegIniFile component specified");
    TRzRegIniFile& r = *regIniFile_;
    BeginUpdate();
    // EndGuard runs EndUpdate even if a read throws, so the count never stays raised and one full
    // push follows.
    struct EndGuard {
        TRzFrameController* c;
        ~EndGuard() { c->EndUpdate(); }
    } guard{this};
    // Out-of-range integers fall back to the default; for example, 99 for FrameStyle gives fsFlat.
    auto style = [](int v, TFrameStyle def) {
        return v >= fsNone && v <= fsFlatRounded ? TFrameStyle(v) : def;
    };
    color_ = r.ReadInteger(section, "Color", clWindow);
    flatButtonColor_ = r.ReadInteger(section, "FlatButtonColor", clBtnFace);
    flatButtons_ = r.ReadBool(section, "FlatButtons", true);
    disabledColor_ = r.ReadInteger(section, "DisabledColor", clWindow);
    readOnlyColor_ = r.ReadInteger(section, "ReadOnlyColor", clInfoBk);
    readOnlyColorOnFocus_ = r.ReadBool(section, "ReadOnlyColorOnFocus", false);
    focusColor_ = r.ReadInteger(section, "FocusColor", clWindow);
    frameColor_ = r.ReadInteger(section, "FrameColor", clBtnShadow);
    frameHotColor_ = r.ReadInteger(section, "FrameHotColor", clBtnShadow);
    frameHotStyle_ = style(r.ReadInteger(section, "FrameHotStyle", fsFlatBold), fsFlatBold);
    frameHotTrack_ = r.ReadBool(section, "FrameHotTrack", false);
    // Each side defaults to true, so a section with no side keys gives all four sides.
    TSides sides = 0;
    if (r.ReadBool(section, "FrameSides_Left", true)) sides |= SideBit(sdLeft);
    if (r.ReadBool(section, "FrameSides_Top", true)) sides |= SideBit(sdTop);
    if (r.ReadBool(section, "FrameSides_Right", true)) sides |= SideBit(sdRight);
    if (r.ReadBool(section, "FrameSides_Bottom", true)) sides |= SideBit(sdBottom);
    frameSides_ = sides;
    frameStyle_ = style(r.ReadInteger(section, "FrameStyle", fsFlat), fsFlat);
    frameVisible_ = r.ReadBool(section, "FrameVisible", false);
    int fp = r.ReadInteger(section, "FramingPreference", fpXPThemes);
    // Any value other than fpCustomFraming becomes fpXPThemes.
    framingPreference_ = fp == fpCustomFraming ? fpCustomFraming : fpXPThemes;
}
