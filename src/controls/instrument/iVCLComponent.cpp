/*
 * A base for instrument controls that adds OPC item binding, an internal timer, a background taken
 * from the parent, painting into another canvas, and JPEG and PNG export. Transparency is lazy:
 * size changes, repaints and SetTransparent only mark a capture pending, and iDrawBackGround
 * captures during the next paint. Incoming OPC data sets a property with opcIncomingActive_
 * raised, so OPCOutputData can drop the write that this causes. Outgoing values go to every active
 * item bound to the property.
 */
#include "controls/instrument/iVCLComponent.h"

#include "controls/instrument/iPropText.h"
#include "platform/core/Timer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ParentSurface.h"

const TClassInfo& TiVCLComponent::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiVCLComponent>("TiVCLComponent")
            .Inherit<TiComponent>(TiComponent::StaticClassInfo())
            .Event("OnNewOPCData", &TiVCLComponent::OnNewOPCData)
            .Event("OnBeforeNewOPCData", &TiVCLComponent::OnBeforeNewOPCData)
            .ItemList("OPCItems", [](TiVCLComponent& c) { return &c.OPCItems(); })
            .Build();
    return info;
}
const TClassInfo& TiVCLComponent::ClassInfo() const { return StaticClassInfo(); }

// The item list reaches back into the component for design state, new data and property types;
// each lambda captures this.
TiVCLComponent::TiVCLComponent(TComponent* owner) : TiComponent(owner) {
    opcItems_.Owner = this;
    opcItems_.OnGetDesigning = [this](TObject*, bool& designing) { designing = GetDesigning(); };
    opcItems_.OnNewData = [this](TObject* sender) { OPCNewData(dynamic_cast<TiOPCItem*>(sender)); };
    opcItems_.OnGetType = [this](const std::string& name, TTypeKind& kind) {
        kind = GetPropertyTypeKind(PropObjectOf(this), "", name);
    };
    themeCategories_.OwnsObjects = true;
}

// The timer goes before any other member, so its callback, which captures this, cannot fire into a
// half-destroyed component.
TiVCLComponent::~TiVCLComponent() { timer_.reset(); }

void TiVCLComponent::Lock() {
    if (!IsDestroying()) dataLock_.lock();
}

void TiVCLComponent::Unlock() {
    if (!IsDestroying()) dataLock_.unlock();
}

void TiVCLComponent::RepaintAll() {
    TiComponent::RepaintAll();
    RequestTransparentCapture();
}

void TiVCLComponent::SetBounds(int left, int top, int width, int height) {
    if (left == Left() && top == Top() && width == Width() && height == Height()) return;
    TiComponent::SetBounds(left, top, width, height);
    // The captured background takes the new size at its next capture, which this asks for.
    RequestTransparentCapture();
}

// ---- internal timer ----

void TiVCLComponent::iTimerStart(int firstDelay, int interval) {
    // A running timer keeps its timing; stop it first to change it.
    if (timer_) return;
    timerInterval_ = interval;
    int first = 0;
    // The first delay comes before the regular interval. (500, 100) ticks after 500, then every
    // 100; (0, 100) ticks every 100 from the start; (0, 0) starts no timer.
    if (firstDelay != 0) {
        first = firstDelay;
        timerFirstMessage_ = true;
    } else if (interval != 0) {
        first = interval;
        timerFirstMessage_ = false;
    } else {
        return;
    }
    timer_ = std::make_unique<TTimer>();
    timer_->SetInterval(static_cast<uint32_t>(first));
    timer_->SetOnTimer([this](void*) { TimerTick(); });
}

void TiVCLComponent::iTimerStop() { timer_.reset(); }

void TiVCLComponent::TimerTick() {
    // Only the first tick after a nonzero first delay switches the timer to the regular interval.
    if (timerFirstMessage_) {
        timerFirstMessage_ = false;
        timer_->SetInterval(static_cast<uint32_t>(timerInterval_));
    }
    if (OnInternalTimer) OnInternalTimer(this);
}

// ---- transparency ----

void TiVCLComponent::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    // Turning transparency on keeps any existing bitmap and asks for a fresh capture. Turning it
    // off frees the bitmap and drops a pending capture.
    if (value) {
        if (!transparentBitmap_) transparentBitmap_ = std::make_unique<TBitmap>();
        RequestTransparentCapture();
    } else {
        transparentBitmap_.reset();
        needsTransparentCapture_ = false;
    }
    BackGroundChange();
}

void TiVCLComponent::Dispatch(TMessage& m) {
    TiComponent::Dispatch(m);
    if (m.Msg == WM_SYSCOLORCHANGE || m.Msg == CM_SYSCOLORCHANGE || m.Msg == WM_PALETTECHANGED)
        BackGroundChange();
}

void TiVCLComponent::RequestTransparentCapture() {
    // A pending request is not repeated, so many requests before one paint cost one
    // BackGroundChange and one capture.
    if (!transparent_ || needsTransparentCapture_) return;
    needsTransparentCapture_ = true;
    BackGroundChange();
}

void TiVCLComponent::CaptureTransparentBackground() {
    if (!needsTransparentCapture_ || !transparentBitmap_) return;
    // Sized here, not on each size change: a file that sets the size line after line costs one
    // bitmap, of the size it ends with.
    transparentBitmap_->SetSize(std::max(Width(), 1), std::max(Height(), 1));
    TCanvas* canvas = transparentBitmap_->Canvas();
    // Without a parent the flag stays set, so the capture is tried again at the next paint.
    if (Parent()) {
        PaintParentSurface(this, canvas);
        needsTransparentCapture_ = false;
    } else {
        // Nothing to show through yet: the background colour until a parent is there.
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(BackGroundColor());
        canvas->FillRect(Rect(0, 0, Width(), Height()));
    }
    canvas->ReleasePainter();
}

void TiVCLComponent::iDrawBackGround(TCanvas* canvas, TColor color) {
    // A transparent paint into another canvas draws no background at all, so that canvas shows
    // through.
    if (paintDCTransparent_) return;
    if (!transparent_) {
        TiComponent::iDrawBackGround(canvas, color);
        return;
    }
    CaptureTransparentBackground();
    canvas->Draw(0, 0, transparentBitmap_.get());
}

void TiVCLComponent::iPaintToDC(int x, int y, bool transparent, TCanvas* canvas) {
    const int saved = canvas->SaveDC();
    const TPoint origin = canvas->ViewportOrg();
    // Moves the origin so the control draws at (x, y) of the target canvas, clipped to the
    // control's size; RestoreDC undoes both.
    canvas->SetViewportOrg(origin.x + x, origin.y + y);
    canvas->IntersectClipRect(Rect(0, 0, Width(), Height()));
    paintDCTransparent_ = transparent;
    {
        TiLockGuard lock(*this);
        const bool cached = CachedDrawing();
        try {
            // Caching is off for this paint and is restored after it, after a caught error too.
            SetCachedDrawing(false);
            iPaintToCanvas(canvas);
        } catch (const std::exception&) {
            // A foreign paint that fails leaves the canvas as it is.
        }
        SetCachedDrawing(cached);
    }
    paintDCTransparent_ = false;
    canvas->RestoreDC(saved);
}

// ---- image export ----

void TiVCLComponent::CheckJpegCompression(int compression) const {
    // Quality must be 1 to 100 inclusive; any other value throws before anything is painted.
    if (compression < 1 || compression > 100)
        throw EiError("Compression must be in the range of 1-100");
}

void TiVCLComponent::CheckPngCompression(int compression) const {
    if (compression < 0 || compression > 9)
        throw EiError("Compression must be in the range of 0-9");
}

std::unique_ptr<TJPEGImage> TiVCLComponent::CreateJPEGImage(int compression, bool progressive) {
    CheckJpegCompression(compression);
    TiLockGuard lock(*this);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(*PaintToBitmap());
    jpeg->SetCompressionQuality(compression);
    jpeg->SetProgressiveEncoding(progressive);
    return jpeg;
}

void TiVCLComponent::SaveImageToJPEG(const std::string& fileName, int compression,
                                     bool progressive) {
    CreateJPEGImage(compression, progressive)->SaveToFile(fileName);
}

std::vector<uint8_t> TiVCLComponent::GetBytesJPEG(int compression, bool progressive) {
    return CreateJPEGImage(compression, progressive)->SaveToBytes();
}

std::vector<uint8_t> TiVCLComponent::GetBytesPNG(int compression) {
    CheckPngCompression(compression);
    TiLockGuard lock(*this);
    TPngImage png;
    png.Assign(*PaintToBitmap());
    png.SetCompressionLevel(compression);
    return png.SaveToBytes();
}

void TiVCLComponent::SaveImageToPNG(const std::string& fileName, int compression) {
    CheckPngCompression(compression);
    TPngImage png;
    // Encodes through GetBytesPNG, so the paint happens under the lock. It then decodes those
    // bytes and saves them at the same level.
    png.LoadFromBytes(GetBytesPNG(compression));
    png.SetCompressionLevel(compression);
    png.SaveToFile(fileName);
}

// ---- OPC ----

void TiVCLComponent::OPCNewData(TiOPCItem* item) {
    // Items without a property name are ignored. OnBeforeNewOPCData may change the value before it
    // is applied.
    if (!item || item->PropertyName().empty()) return;
    const int index = opcItems_.FindIndex(item);
    std::string value = item->Data().AsString();
    if (OnBeforeNewOPCData) OnBeforeNewOPCData(this, index, value);
    opcIncomingActive_ = true;
    try {
        // Only good-quality data is applied. OPCSetPropertySpecial gets the first claim, and only
        // an unclaimed value reaches the generic property setter; OnNewOPCData fires either way.
        if (item->QualityGood() && !OPCSetPropertySpecial(item->PropertyName(), value))
            OPCSetPropertyValue(PropObjectOf(this), "", value, item->PropertyName());
    } catch (...) {
        // The flag is cleared on a throw as well, so a failed update cannot swallow a later
        // outgoing write.
        opcIncomingActive_ = false;
        throw;
    }
    opcIncomingActive_ = false;
    if (OnNewOPCData) OnNewOPCData(this, index);
}

bool TiVCLComponent::OPCOutputData(const std::string& propertyName, const std::string& value) {
    // The first outgoing write during an incoming update echoes that update. It returns false and
    // clears the flag, so only that one write is suppressed.
    if (opcIncomingActive_) {
        opcIncomingActive_ = false;
        return false;
    }
    bool sent = false;
    for (int i = 0; i < opcItems_.Count(); ++i) {
        TiOPCItem* item = opcItems_.GetItem(i);
        // Every active item bound to the property receives the value; the result tells whether any
        // did.
        if (item->Active() && SameText(item->PropertyName(), propertyName)) {
            item->SetData(TVariant::Text(value));
            sent = true;
        }
    }
    return sent;
}

// Claims no property, so every incoming value goes to the generic setter.
bool TiVCLComponent::OPCSetPropertySpecial(const std::string&, std::string&) { return false; }
