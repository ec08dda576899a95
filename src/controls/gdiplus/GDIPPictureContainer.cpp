/*
 * Keeps a list of named pictures that can be looked up by name. The container owns a
 * TPictureCollection, and each item in it owns a TAdvGDIPPicture along with a name and a tag.
 * SetItems and TPictureItem::Assign copy pictures into these owned objects instead of sharing
 * them, and FindPicture returns a pointer into an item that is valid only while that item exists.
 * The class descriptions expose the items, and each item's picture, name and tag, to the
 * description reader and writer. RegisterGdiplusPictureClasses registers the container and the
 * fill's stream saver class.
 */
#include "controls/gdiplus/GDIPPictureContainer.h"

#include "controls/gdiplus/GDIPFill.h"
#include "platform/ui/TypInfo.h"

// ---- Items ----------------------------------------------------------------------------------

TPictureItem::TPictureItem(TCollection* collection)
    : TCollectionItem(collection), picture_(std::make_unique<TAdvGDIPPicture>()) {}

TPictureItem::~TPictureItem() = default;

void TPictureItem::SetPicture(const TAdvGDIPPicture* picture) {
    // A null pointer or the item's own picture is ignored. Otherwise the bytes are copied in, so
    // the item never holds the caller's object.
    if (picture && picture != picture_.get()) picture_->Assign(*picture);
}

void TPictureItem::Assign(const TPersistent& source) {
    const auto* item = dynamic_cast<const TPictureItem*>(&source);
    // A source of another class raises before any field changes, so a failed Assign leaves the
    // item intact.
    if (!item) throw EConvertError("Invalid class typecast");
    name_ = item->name_;
    tag_ = item->tag_;
    picture_->Assign(*item->picture_);
}

const TClassInfo& TPictureItem::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TPictureItem>("TPictureItem")
            .Picture(
                "Picture",
                [](TPictureItem& i) {
                    // An empty picture is written as no bytes. Reading no bytes back leaves the
                    // picture unchanged, because TAdvGDIPPicture::ReadData ignores empty data.
                    return i.Picture()->Empty() ? std::vector<uint8_t>() : i.Picture()->WriteData();
                },
                [](TPictureItem& i, const std::vector<uint8_t>& v) { i.Picture()->ReadData(v); })
            .Str("Name", &TPictureItem::Name, &TPictureItem::SetName)
            .Int("Tag", &TPictureItem::Tag, &TPictureItem::SetTag, 0)
            .Build();
    return info;
}
const TClassInfo& TPictureItem::ClassInfo() const { return StaticClassInfo(); }

// The factory makes every new item a TPictureItem, which the static_casts in Add, Insert and Items
// depend on.
TPictureCollection::TPictureCollection(TPersistent* owner)
    : TCollection(CollectionItemFactory<TPictureItem>(), owner) {}

// ---- Container ------------------------------------------------------------------------------

TGDIPPictureContainer::TGDIPPictureContainer(TComponent* owner)
    : TComponent(owner), items_(std::make_unique<TPictureCollection>(this)) {}

TGDIPPictureContainer::~TGDIPPictureContainer() = default;

void TGDIPPictureContainer::SetItems(const TPictureCollection* items) {
    // The container keeps its own collection; the caller's stays the caller's.
    if (!items || items == items_.get()) return;
    // Existing items are cleared first, then each source item is added and assigned in order.
    items_->BeginUpdate();
    items_->Clear();
    for (int i = 0; i < items->Count(); ++i) items_->Add()->Assign(*items->Items(i));
    items_->EndUpdate();
}

TAdvGDIPPicture* TGDIPPictureContainer::FindPicture(const std::string& s) const {
    // Both sides are upper-cased, so "logo" finds an item named "Logo". With duplicate names, the
    // lowest index wins.
    const std::string wanted = UpperCase(s);
    for (int i = 0; i < items_->Count(); ++i) {
        TPictureItem* item = items_->Items(i);
        if (UpperCase(item->Name()) == wanted) return item->Picture();
    }
    return nullptr;
}

const TClassInfo& TGDIPPictureContainer::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TGDIPPictureContainer>("TGDIPPictureContainer")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Collection("Items", &TGDIPPictureContainer::Items)
            .Str("Version", &TGDIPPictureContainer::Version, &TGDIPPictureContainer::SetVersion)
            .NotStored()
            .Build();
    return info;
}
const TClassInfo& TGDIPPictureContainer::ClassInfo() const { return StaticClassInfo(); }

void RegisterGdiplusPictureClasses() {
    // The static flag makes every call after the first return at once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TGDIPPictureContainer::StaticClassInfo());
    RegisterFillSaverClass();
}
