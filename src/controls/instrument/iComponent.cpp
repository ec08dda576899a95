/*
 * Implements the base of the instrument controls: repaint requests, appearance properties,
 * buffered painting, input dispatch and property files. Each change ends in InvalidateChange.
 * Inside an update block it only marks a repaint pending. Under AutoFrameRate it marks the repaint
 * pending and performs it only once the frame spacing allows, leaving it otherwise for the update
 * object's tick. In the other cases it calls DoInvalidate, which stamps the time that the spacing
 * is measured from. Paint draws iPaintToCanvas into an off-screen bitmap, shows an exception's
 * text instead of the face, and copies the bitmap to the screen. Input handlers wrap the iDo hooks
 * in AsUserInput so that changes made from them count as user generated.
 */
#include "controls/instrument/iComponent.h"

#include <algorithm>
#include <exception>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPropText.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/Files.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EnhMetafile.h"
#include "platform/ui/Imaging.h"

// Name-to-value tables for the enumerated properties, built once on first use.
const TEnumNames& BevelStyleNames() {
    static const TEnumNames names = {
        {"ibsNone", ibsNone}, {"ibsRaised", ibsRaised}, {"ibsLowered", ibsLowered}};
    return names;
}

const TEnumNames& FillDirectionNames() {
    static const TEnumNames names = {{"ifdTopBottom", ifdTopBottom},
                                     {"ifdBottomTop", ifdBottomTop},
                                     {"ifdLeftRight", ifdLeftRight},
                                     {"ifdRightLeft", ifdRightLeft},
                                     {"ifdTopLeftBottomRight", ifdTopLeftBottomRight},
                                     {"ifdBottomRightTopLeft", ifdBottomRightTopLeft},
                                     {"ifdBottomLeftTopRight", ifdBottomLeftTopRight},
                                     {"ifdTopRightBottomLeft", ifdTopRightBottomLeft},
                                     {"ifdRectangleOut", ifdRectangleOut},
                                     {"ifdRectangleIn", ifdRectangleIn},
                                     {"ifdCircleOut", ifdCircleOut},
                                     {"ifdCircleIn", ifdCircleIn}};
    return names;
}

const TEnumNames& AlignmentHorizontalNames() {
    static const TEnumNames names = {
        {"iahCenter", iahCenter}, {"iahLeft", iahLeft}, {"iahRight", iahRight}};
    return names;
}

// Registers the base properties and events. UpdateFrameRate defaults to 60 and AutoFrameRate to
// off.
const TClassInfo& TiComponent::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiComponent>("TiComponent")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Bool("OptionSaveAllProperties", &TiComponent::OptionSaveAllProperties,
                  &TiComponent::SetOptionSaveAllProperties, false)
            .Bool("AutoFrameRate", &TiComponent::AutoFrameRate, &TiComponent::SetAutoFrameRate,
                  false)
            .Int("UpdateFrameRate", &TiComponent::UpdateFrameRate, &TiComponent::SetUpdateFrameRate,
                 60)
            .Event("OnPaint", &TiComponent::OnPaint)
            .Event("OnChangeProtected", &TiComponent::OnChangeProtected)
            .Event("OnRequestEdit", &TiComponent::OnRequestEdit)
            .Build();
    return info;
}
const TClassInfo& TiComponent::ClassInfo() const { return StaticClassInfo(); }

// The control is registered with the shared update object for its whole lifetime. lastUpdateUs_
// starts at construction, so under AutoFrameRate the first throttled repaint waits one frame
// interval. Changes to the error font repaint the control.
TiComponent::TiComponent(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks);
    lastUpdateUs_ = Clock().NowUs();
    errorFont_.SetColor(clRed);
    errorFont_.SetStyle(fsBold);
    errorFont_.OnChange = [this] { InvalidateChange(); };
    UpdateObject().AddUpdateControl(this);
}

// The font's callback captures this, so it is dropped here rather than left on the font.
TiComponent::~TiComponent() {
    UpdateObject().RemoveUpdateControl(this);
    errorFont_.OnChange = nullptr;
}

// ---- repaint requests ----

void TiComponent::InvalidateChange() {
    // The three cases in order. Inside BeginUpdate only the pending flag is set. Under
    // AutoFrameRate the flag is set and a repaint happens now only if the spacing has passed.
    // Otherwise the control repaints at once.
    if (updateActive_) {
        needsRepaint_ = true;
    } else if (autoFrameRate_) {
        needsRepaint_ = true;
        InvalidateThrottled();
    } else {
        DoInvalidate();
    }
}

// Marks the background stale. iDrawBackGround clears the flag when it redraws the background.
void TiComponent::BackGroundChange() {
    backGroundChanged_ = true;
    InvalidateChange();
}

void TiComponent::InvalidateNow() { DoInvalidate(); }

// The one place that actually invalidates. It clears the pending flag, stamps the time that
// FrameSpacingPassed measures from, and counts the request.
void TiComponent::DoInvalidate() {
    needsRepaint_ = false;
    lastUpdateUs_ = Clock().NowUs();
    ++invalidates_;
    Invalidate();
}

// A rate of 0 turns the throttle off even with AutoFrameRate on. Example at 60 fps: a change 10 ms
// after the last repaint leaves the repaint pending, and a later tick of the update object
// performs it.
void TiComponent::InvalidateThrottled() {
    if (!autoFrameRate_ || updateFrameRate_ == 0) {
        DoInvalidate();
        return;
    }
    if (FrameSpacingPassed(Clock().NowUs(), lastUpdateUs_, updateFrameRate_)) DoInvalidate();
}

// Kind 0 is a plain repaint, and kind 1 also marks the background stale. Any other kind only
// stores the value.
void TiComponent::PropertyChange(uint8_t kind) {
    if (kind == 0)
        InvalidateChange();
    else if (kind == 1)
        BackGroundChange();
}

// The typed setters share one rule: an equal value changes nothing and requests no repaint.
void TiComponent::SetBooleanProperty(bool value, bool& field, uint8_t kind) {
    if (value == field) return;
    field = value;
    PropertyChange(kind);
}

void TiComponent::SetIntegerProperty(int value, int& field, uint8_t kind) {
    if (value == field) return;
    field = value;
    PropertyChange(kind);
}

void TiComponent::SetColorProperty(TColor value, TColor& field, uint8_t kind) {
    if (value == field) return;
    field = value;
    PropertyChange(kind);
}

void TiComponent::SetStringProperty(const std::string& value, std::string& field, uint8_t kind) {
    if (value == field) return;
    field = value;
    PropertyChange(kind);
}

void TiComponent::RepaintAll() { BackGroundChange(); }

void TiComponent::BeginUpdate() { updateActive_ = true; }

// Update blocks do not nest: the flag is a bool, so one EndUpdate ends any number of BeginUpdate
// calls. A pending repaint still goes through the frame-rate check and may stay pending until a
// tick.
void TiComponent::EndUpdate() {
    updateActive_ = false;
    if (needsRepaint_) InvalidateThrottled();
}

// Turning the rate limit on redraws the background. Turning it off calls EndUpdate, which flushes
// a repaint the throttle held back and also ends an open update block.
void TiComponent::SetAutoFrameRate(bool v) {
    if (v == autoFrameRate_) return;
    autoFrameRate_ = v;
    if (v)
        BackGroundChange();
    else
        EndUpdate();
}

// ---- appearance ----

void TiComponent::SetBorderStyle(TiBevelStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    BackGroundChange();
}

// The background bitmap is freed only when caching is turned off. GetBackGroundBitmap makes a new
// one when asked again.
void TiComponent::SetCachedDrawing(bool v) {
    if (v == cachedDrawing_) return;
    cachedDrawing_ = v;
    BackGroundChange();
    if (!v) backGroundBitmap_.reset();
}

// Integer halves round down: a control 97 wide gives x = 48 plus offsetX_.
TPoint TiComponent::iGetCenterPoint(TCanvas*) {
    return {Width() / 2 + offsetX_, Height() / 2 + offsetY_};
}

TBitmap* TiComponent::GetBackGroundBitmap() {
    if (!backGroundBitmap_) backGroundBitmap_ = std::make_unique<TBitmap>();
    // Sized when asked for, not on each size change: a file that sets the size line after
    // line costs one bitmap, of the size it ends with.
    if (Width() > 0 && Height() > 0) backGroundBitmap_->SetSize(Width(), Height());
    return backGroundBitmap_.get();
}

// Fills the whole control with the given colour, then draws the border. It also clears the stale
// flag that BackGroundChange sets.
void TiComponent::iDrawBackGround(TCanvas* canvas, TColor color) {
    backGroundChanged_ = false;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(Rect(0, 0, Width(), Height()));
    iDrawBorder(canvas);
}

// Raised passes 1 to the bevel and lowered passes 0. ibsNone draws nothing.
void TiComponent::iDrawBorder(TCanvas* canvas) {
    if (borderStyle_ == ibsRaised) DrawBevelFrame(canvas, Rect(0, 0, Width(), Height()), 1);
    if (borderStyle_ == ibsLowered) DrawBevelFrame(canvas, Rect(0, 0, Width(), Height()), 0);
}

void TiComponent::SetEnabled(bool v) {
    TCustomControl::SetEnabled(v);
    BackGroundChange();
}

// An unchanged rectangle returns early, so calls such as auto-size passing the same bounds cause
// no background redraw.
void TiComponent::SetBounds(int left, int top, int width, int height) {
    if (left == Left() && top == Top() && width == Width() && height == Height()) return;
    TCustomControl::SetBounds(left, top, width, height);
    BackGroundChange();
}

// ---- state ----

bool TiComponent::IsLoading() const { return loading_ || TCustomControl::IsLoading(); }

// OnGetDesigning may replace the answer taken from the component state.
bool TiComponent::GetDesigning() const {
    bool designing = (ComponentState() & csDesigning) != 0;
    if (OnGetDesigning) OnGetDesigning(const_cast<TiComponent*>(this), designing);
    return designing;
}

// The base control sends nothing and reports false.
bool TiComponent::OPCOutputData(const std::string&, const std::string&) { return false; }

// ---- paint ----

void TiComponent::Paint() {
    // DoBufferedPaint catches failures of the face itself. This catch covers the rest of the
    // paint, such as the bitmap, OnPaint or the final copy.
    try {
        DoBufferedPaint();
    } catch (const std::exception&) {
        // A paint that fails simply ends; the next one tries again.
    }
}

// Unlike DoBufferedPaint, this takes no lock and does not run OnPaint. The bitmap is at least 1 by
// 1, so a control of zero size still gives an image.
std::unique_ptr<TBitmap> TiComponent::PaintToBitmap() {
    auto bitmap = std::make_unique<TBitmap>(std::max(Width(), 1), std::max(Height(), 1));
    bitmap->Canvas()->Font()->Assign(*Font());
    iPaintToCanvas(bitmap->Canvas());
    bitmap->Canvas()->ReleasePainter();
    return bitmap;
}

// Pairs Lock with Unlock, so an exception during the paint still unlocks the control.
TiLockGuard::TiLockGuard(TiComponent& control) : control_(control) { control_.Lock(); }
TiLockGuard::~TiLockGuard() { control_.Unlock(); }

// The control is locked for the whole paint, and brush and pen are reset to solid before the face
// is drawn. OnPaint runs after the face on the same bitmap, so its drawing lands on top, even over
// an error message.
void TiComponent::DoBufferedPaint() {
    TiLockGuard lock(*this);
    TBitmap offScreen(std::max(Width(), 1), std::max(Height(), 1));
    TCanvas* canvas = offScreen.Canvas();
    canvas->Font()->Assign(*Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetStyle(psSolid);
    try {
        iPaintToCanvas(canvas);
    } catch (const std::exception& e) {
        // The control shows what went wrong instead of its face.
        TRect r = ClientRect();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBlack);
        canvas->FillRect(r);
        canvas->Font()->SetColor(clWhite);
        DrawTextWithFlags(canvas, e.what(), r, itfWordBreak, true, clBtnFace);
    }
    if (OnPaint) OnPaint(this, canvas);
    canvas->ReleasePainter();
    Canvas()->Draw(0, 0, &offScreen);
}

void TiComponent::SaveImageToBitmap(const std::string& fileName) {
    PaintToBitmap()->SaveToFile(fileName);
}

void TiComponent::SaveImageToMetaFile(const std::string& fileName) {
    const std::vector<uint8_t> bytes =
        EnhancedMetafileBytes(*PaintToBitmap(), "rv350edit", ClassInfo().Name);
    if (!WriteAllBytes(fileName, bytes))
        throw EInvalidGraphic("Cannot create file \"" + fileName + "\"");
}

// ---- input ----

template <class F>
void TiComponent::AsUserInput(F&& f) {
    userGenerated_ = true;
    try {
        f();
    } catch (...) {
        userGenerated_ = false;
        throw;
    }
    userGenerated_ = false;
}

// The control's own hook runs before the inherited handler, and both run as user input.
void TiComponent::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    AsUserInput([&] {
        iDoMouseDown(button, shift, x, y);
        TCustomControl::MouseDown(button, shift, x, y);
    });
}

void TiComponent::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    AsUserInput([&] {
        iDoMouseUp(button, shift, x, y);
        TCustomControl::MouseUp(button, shift, x, y);
    });
}

void TiComponent::MouseMove(TShiftState shift, int x, int y) {
    AsUserInput([&] {
        iDoMouseMove(shift, x, y);
        TCustomControl::MouseMove(shift, x, y);
    });
}

void TiComponent::DblClick() {
    AsUserInput([&] {
        iDoDblClick();
        TCustomControl::DblClick();
    });
}

// The wheel is not wrapped in AsUserInput, so changes it makes do not count as user generated.
bool TiComponent::DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) {
    return iDoMouseWheel(delta, shift, pos);
}

// Key handlers swallow std::exception from both the inherited handler and the hook. Other
// exceptions still pass out after AsUserInput clears its flag. Here the inherited handler runs
// first, the reverse of the mouse handlers.
void TiComponent::KeyDown(uint16_t& key, TShiftState shift) {
    AsUserInput([&] {
        try {
            TCustomControl::KeyDown(key, shift);
            iDoKeyDown(key, shift);
        } catch (const std::exception&) {
        }
    });
}

void TiComponent::KeyUp(uint16_t& key, TShiftState shift) {
    AsUserInput([&] {
        try {
            TCustomControl::KeyUp(key, shift);
            iDoKeyUp(key, shift);
        } catch (const std::exception&) {
        }
    });
}

void TiComponent::KeyPress(char& key) {
    AsUserInput([&] {
        try {
            TCustomControl::KeyPress(key);
            iDoKeyPress(key);
        } catch (const std::exception&) {
        }
    });
}

// Only the hook runs as user input. The inherited DoEnter runs after the flag is cleared.
void TiComponent::DoEnter() {
    AsUserInput([&] { iDoGotFocus(); });
    TCustomControl::DoEnter();
}

void TiComponent::DoExit() {
    AsUserInput([&] { iDoLostFocus(); });
    TCustomControl::DoExit();
}

bool TiComponent::WantsKey(uint16_t key, TShiftState) const {
    // The controls take every key but Tab, which moves the focus on.
    if (key == VK_TAB) return false;
    // iDoWantSpecialKey gets a copy of the key and may set result to 0 to decline it. The default
    // leaves it at 1.
    uint16_t code = key;
    int result = 1;
    const_cast<TiComponent*>(this)->iDoWantSpecialKey(code, result);
    return result != 0;
}

void TiComponent::iDoGotFocus() {
    hasFocus_ = true;
    Invalidate();
}

// Losing focus ends any mouse press with a left-button release at (0, 0). A std::exception from
// that release is swallowed, so the focus flag is still cleared.
void TiComponent::iDoLostFocus() {
    try {
        hasFocus_ = false;
        iDoMouseUp(mbLeft, 0, 0, 0);
        Invalidate();
    } catch (const std::exception&) {
    }
}

void TiComponent::iDoWantSpecialKey(uint16_t&, int&) {}
void TiComponent::iDoKeyUp(uint16_t&, TShiftState) {}
void TiComponent::iDoKeyDown(uint16_t&, TShiftState) {}
void TiComponent::iDoKeyPress(char&) {}
void TiComponent::iDoMouseDown(TMouseButton, TShiftState, int, int) {}
void TiComponent::iDoMouseUp(TMouseButton, TShiftState, int, int) {}
void TiComponent::iDoMouseMove(TShiftState, int, int) {}
void TiComponent::iDoDblClick() {}
bool TiComponent::iDoMouseWheel(int, TShiftState, const TPoint&) { return false; }

// ---- property files ----

void FillPropertySkipList(TStringList& skip, bool saveAll) {
    // Name is never saved. Unless saveAll is set, position, size and the general control
    // properties are left out as well, so loading such a file does not move or resize a control.
    skip.Add("Name");
    if (!saveAll) {
        for (const char* n : {"Left", "Top", "Width", "Height", "Align", "Cursor", "ShowHint",
                              "Tag", "Visible", "Enabled", "Hint", "HelpContext", "HelpKeyword"})
            skip.Add(n);
    }
}

// The first line names the class, and the text is written in the ANSI code page. Every failure,
// including a failed write, is raised again with the prefix "Error Saving Properties - ".
void TiComponent::SavePropertiesToFile(const std::string& fileName) {
    try {
        TStringList skip;
        FillPropertySkipList(skip, optionSaveAllProperties_);
        TStringList lines;
        lines.Add("File Type = " + ClassName());
        WritePropertiesToList(this, "", lines, &skip, false);
        if (!WriteAllText(fileName, Utf8ToAnsi(lines.Text())))
            throw EiError("Cannot create file " + fileName);
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Saving Properties - ") + e.what());
    }
}

void TiComponent::LoadPropertiesFromFile(const std::string& fileName) {
    try {
        TFileFault fault = TFileFault::None;
        // A file above kMaxSettingsFileBytes is refused with its own message before any parsing. A
        // missing or unreadable file gives "Cannot open file".
        auto bytes = ReadAllBytes(fileName, kMaxSettingsFileBytes, &fault);
        if (fault == TFileFault::TooLong)
            throw EiError(fileName + " " + FileTooLongText(kMaxSettingsFileBytes));
        if (!bytes) throw EiError("Cannot open file " + fileName);
        LoadPropertiesFromBytes(*bytes, fileName);
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Loading Properties - ") + e.what());
    }
}

void TiComponent::LoadPropertiesFromBytes(std::span<const uint8_t> bytes,
                                          const std::string& fileName) {
    // Plain ASCII is the same in every ANSI code page and in UTF-8: such a file, as nearly every
    // settings file is, needs no conversion (which takes four times the file's length).
    std::string text(bytes.begin(), bytes.end());
    if (std::any_of(text.begin(), text.end(), [](char c) { return uint8_t(c) >= 0x80; }))
        text = AnsiToUtf8(text);
    // Every value is checked before the first is set: a file refused for one line (a size no
    // screen could show, a number that does not convert) leaves the control as it was.
    CheckPropertyLines(PropObjectOf(this), text, fileName);
    // BeginUpdate holds back the repaints of the individual property sets. EndUpdate runs on both
    // paths, so a failed read still ends the update block and flushes at most one repaint.
    BeginUpdate();
    try {
        ReadPropertyLines(PropObjectOf(this), text);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
