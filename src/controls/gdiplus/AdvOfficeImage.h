#pragma once
// A picture control: one image kept as its file's bytes (the documentation windows' code tables
// are PNG files), centred, stretched or at the top-left corner, with a rich-hint description.

#include <memory>
#include <string>

#include "controls/gdiplus/AdvHintInfo.h"
#include "controls/gdiplus/GDIPicture.h"
#include "platform/ui/Controls.h"

class TAdvOfficeImage : public TGraphicControl {
  public:
    explicit TAdvOfficeImage(TComponent* owner = nullptr);
    ~TAdvOfficeImage() override;

    TGDIPPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TGDIPPicture& picture);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    TAdvHintInfo* OfficeHint() const { return officeHint_.get(); }
    void SetOfficeHint(const TAdvHintInfo& hint) { officeHint_->Assign(hint); }
    bool MouseInControl() const { return mouseInControl_; }
    std::string Version() const { return "1.1.0.0"; }
    void SetVersion(const std::string&) {}

    // Draws the picture on canvas as Paint does.
    virtual void PaintPicture(TCanvas* canvas);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;

  private:
    int offset_ = 4;
    bool mouseInControl_ = false;
    std::unique_ptr<TAdvHintInfo> officeHint_;
    std::unique_ptr<TGDIPPicture> picture_;
    bool center_ = true;
    bool stretch_ = false;
};
