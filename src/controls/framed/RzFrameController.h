#pragma once
// One set of frame and colour settings pushed to every framed control linked to it, so many
// edits, combo boxes, panels and labels share one look and change it together. A control links
// itself through its FrameController property; the controller writes its settings into the
// control's published properties of the same names, or, for a control that implements
// IFrameControllerClient, asks the control to apply them itself.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/framed/RzCommon.h"
#include "platform/ui/Classes.h"
#include "platform/ui/TypInfo.h"

class TRzRegIniFile;

enum TRzFrameControllerProperty : uint8_t {
    fcpColor,
    fcpFocusColor,
    fcpDisabledColor,
    fcpReadOnlyColor,
    fcpReadOnlyColorOnFocus,
    fcpParentColor,
    fcpFlatButtonColor,
    fcpFlatButtons,
    fcpFrameColor,
    fcpFrameHotColor,
    fcpFrameHotTrack,
    fcpFrameHotStyle,
    fcpFrameSides,
    fcpFrameStyle,
    fcpFrameVisible,
    fcpFramingPreference,
    fcpAll  // only a request to send everything
};
// Bit n: connection n (fcpColor .. fcpFramingPreference).
using TRzFrameControllerNotifications = uint16_t;
constexpr TRzFrameControllerNotifications fcpAllConnections = 0xFFFF;
constexpr bool HasConnection(TRzFrameControllerNotifications set, TRzFrameControllerProperty p) {
    return p < fcpAll && (set & (1u << p)) != 0;
}
const TEnumNames& FrameControllerNotificationNames();

// Raised by Load and Save without a settings store.
class ENoRegIniFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A control that applies the controller's settings itself.
class IFrameControllerClient {
  public:
    virtual ~IFrameControllerClient() = default;
    virtual void ApplyFrameControllerSettings() = 0;
};

class TRzFrameController : public TComponent {
  public:
    explicit TRzFrameController(TComponent* owner = nullptr);
    ~TRzFrameController() override;

    void AddControl(TComponent* c);
    void RemoveControl(TComponent* c);
    int ControlCount() const { return static_cast<int>(frameList_ ? frameList_->size() : 0); }
    bool HasList() const { return frameList_ != nullptr; }
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void UpdateControls() { NotifyControls(fcpAll); }
    void Assign(const TPersistent& source) override;
    void Load(const std::string& section);
    void Save(const std::string& section);
    void Loaded() override;

    TColor Color() const { return color_; }
    virtual void SetColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    virtual void SetParentColor(bool v);
    TColor FlatButtonColor() const { return flatButtonColor_; }
    virtual void SetFlatButtonColor(TColor v);
    bool FlatButtons() const { return flatButtons_; }
    virtual void SetFlatButtons(bool v);
    TColor DisabledColor() const { return disabledColor_; }
    virtual void SetDisabledColor(TColor v);
    TColor ReadOnlyColor() const { return readOnlyColor_; }
    virtual void SetReadOnlyColor(TColor v);
    bool ReadOnlyColorOnFocus() const { return readOnlyColorOnFocus_; }
    virtual void SetReadOnlyColorOnFocus(bool v);
    TColor FocusColor() const { return focusColor_; }
    virtual void SetFocusColor(TColor v);
    TColor FrameColor() const { return frameColor_; }
    virtual void SetFrameColor(TColor v);
    TColor FrameHotColor() const { return frameHotColor_; }
    virtual void SetFrameHotColor(TColor v);
    bool FrameHotTrack() const { return frameHotTrack_; }
    virtual void SetFrameHotTrack(bool v);
    TFrameStyle FrameHotStyle() const { return frameHotStyle_; }
    virtual void SetFrameHotStyle(TFrameStyle v);
    TSides FrameSides() const { return frameSides_; }
    virtual void SetFrameSides(TSides v);
    TFrameStyle FrameStyle() const { return frameStyle_; }
    virtual void SetFrameStyle(TFrameStyle v);
    bool FrameVisible() const { return frameVisible_; }
    virtual void SetFrameVisible(bool v);
    TFramingPreference FramingPreference() const { return framingPreference_; }
    virtual void SetFramingPreference(TFramingPreference v);
    TRzRegIniFile* RegIniFile() const { return regIniFile_; }
    virtual void SetRegIniFile(TRzRegIniFile* v);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void ApplyToControl(TComponent* control, TRzFrameControllerProperty connection);
    virtual void NotifyControls(TRzFrameControllerProperty connection);
    void Notification(TComponent* component, TOperation operation) override;

  private:
    // Readers of values older descriptions stored; nothing writes them.
    void ReadFrameFlat(bool v);
    void ReadFrameFocusStyle(TFrameStyle v);

    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<std::vector<TComponent*>> frameList_;
    TColor flatButtonColor_ = clBtnFace;
    bool flatButtons_ = true;
    TColor disabledColor_ = clBtnFace;
    TColor readOnlyColor_ = clInfoBk;
    bool readOnlyColorOnFocus_ = false;
    TColor focusColor_ = clWindow;
    TColor frameColor_ = clBtnShadow;
    TColor frameHotColor_ = clBtnShadow;
    bool frameHotTrack_ = false;
    TFrameStyle frameHotStyle_ = fsFlatBold;
    TSides frameSides_ = sdAllSides;
    TFrameStyle frameStyle_ = fsFlat;
    bool frameVisible_ = false;
    TFramingPreference framingPreference_ = fpXPThemes;
    int updateCount_ = 0;
    TRzRegIniFile* regIniFile_ = nullptr;
};

// Moves a control's link (held in slot) to controller v: the old controller forgets the control,
// the new one lists it, and each hears when the other goes.
void LinkFrameController(TComponent* control, TRzFrameController*& slot, TRzFrameController* v);
