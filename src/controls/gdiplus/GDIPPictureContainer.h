#pragma once
// A non-visual list of named pictures, so mark-up text can refer to a picture by name.

#include <memory>
#include <string>

#include "controls/gdiplus/GDIPicture.h"
#include "platform/ui/Classes.h"

class TPictureItem : public TCollectionItem {
  public:
    explicit TPictureItem(TCollection* collection = nullptr);
    ~TPictureItem() override;

    TAdvGDIPPicture* Picture() const { return picture_.get(); }
    // Copies the given picture into the owned one.
    void SetPicture(const TAdvGDIPPicture* picture);
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Copies name, tag and picture from another item; other classes raise EConvertError.
    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    std::unique_ptr<TAdvGDIPPicture> picture_;
    std::string name_;
    int tag_ = 0;
};

class TPictureCollection : public TCollection {
  public:
    explicit TPictureCollection(TPersistent* owner);
    TPictureItem* Add() { return static_cast<TPictureItem*>(TCollection::Add()); }
    TPictureItem* Insert(int index) {
        return static_cast<TPictureItem*>(TCollection::Insert(index));
    }
    TPictureItem* Items(int index) const {
        return static_cast<TPictureItem*>(TCollection::Items(index));
    }
};

class TGDIPPictureContainer : public TComponent {
  public:
    explicit TGDIPPictureContainer(TComponent* owner = nullptr);
    ~TGDIPPictureContainer() override;

    TPictureCollection* Items() const { return items_.get(); }
    // Copies the given items into the owned collection; the caller keeps its own.
    void SetItems(const TPictureCollection* items);
    std::string Version() const { return "1.0.0.0"; }
    void SetVersion(const std::string&) {}

    // The picture of the first item whose name equals s ignoring case; nullptr when none.
    // The picture stays owned by its item.
    TAdvGDIPPicture* FindPicture(const std::string& s) const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    std::unique_ptr<TPictureCollection> items_;
};

// Registers the picture container and the picture and fill property classes with the loader.
void RegisterGdiplusPictureClasses();
