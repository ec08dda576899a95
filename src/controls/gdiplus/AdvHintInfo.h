#pragma once
// A rich hint's description: title, notes and a picture. The documentation windows' images
// carry one each; nothing in the program shows it.

#include <memory>
#include <string>

#include "controls/gdiplus/GDIPicture.h"
#include "platform/ui/Classes.h"

class TAdvHintInfo : public TPersistent {
  public:
    TAdvHintInfo();
    ~TAdvHintInfo() override;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }
    TStringList* Notes() const { return notes_.get(); }
    void SetNotes(const TStrings& lines);
    TGDIPPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TGDIPPicture& picture) { picture_->Assign(picture); }
    bool ShowHelp() const { return showHelp_; }
    void SetShowHelp(bool v) { showHelp_ = v; }
    const std::u16string& WideTitle() const { return wideTitle_; }
    void SetWideTitle(const std::u16string& v) { wideTitle_ = v; }
    const std::u16string& WideNotes() const { return wideNotes_; }
    void SetWideNotes(const std::u16string& v) { wideNotes_ = v; }

    // No title and no notes.
    bool IsEmpty() const;
    // From another hint info; any other source is ignored.
    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    std::unique_ptr<TGDIPPicture> picture_;
    bool showHelp_ = false;
    std::unique_ptr<TStringList> notes_;
    std::string title_;
    std::u16string wideTitle_;
    std::u16string wideNotes_;
};
