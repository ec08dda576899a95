/*
 * Tests TGDIPPictureContainer: looking pictures up by item name, copying a collection in through
 * SetItems, the type check in an item's Assign, and reading a form description that carries
 * picture bytes, then writing it and reading it back.
 */
#include <gtest/gtest.h>

#include "controls/gdiplus/GDIPFill.h"
#include "controls/gdiplus/GDIPPictureContainer.h"
#include "platform/ui/FormLoader.h"

namespace {

// A blank bitmap of the given size; the tests only check its width and bytes.
std::vector<uint8_t> Bmp(int w, int h) {
    TBitmap b(w, h);
    return b.SaveToBytes();
}

TEST(PictureContainer, FindPictureIgnoresCaseAndTakesTheFirst) {
    TGDIPPictureContainer c;
    EXPECT_EQ(c.FindPicture("knob"), nullptr);
    TPictureItem* a = c.Items()->Add();
    a->SetName("Knob");
    a->Picture()->LoadFromBytes(Bmp(2, 2));
    TPictureItem* b = c.Items()->Add();
    b->SetName("KNOB");
    b->Picture()->LoadFromBytes(Bmp(5, 5));
    // The name is matched without regard to case, and the first match in item order wins, so
    // "Knob" (2 x 2) is found rather than "KNOB".
    EXPECT_EQ(c.FindPicture("knob"), a->Picture());
    EXPECT_EQ(c.FindPicture("nothing"), nullptr);
    TPictureItem* unnamed = c.Items()->Insert(0);
    // An unnamed item inserted at index 0 is matched by an empty name before the named items.
    EXPECT_EQ(c.FindPicture(""), unnamed->Picture());
    c.SetVersion("9.9");
    // SetVersion does not change the reported version.
    EXPECT_EQ(c.Version(), "1.0.0.0");
}

TEST(PictureContainer, SetItemsCopiesIntoTheOwnedCollection) {
    TGDIPPictureContainer c;
    TPictureItem* old = c.Items()->Add();
    old->SetName("old");
    auto source = std::make_unique<TPictureCollection>(nullptr);
    TPictureItem* s = source->Add();
    s->SetName("Led");
    s->SetTag(7);
    s->Picture()->LoadFromBytes(Bmp(3, 4));
    c.SetItems(source.get());
    // SetItems copies the items: the old item is replaced, and neither renaming nor deleting the
    // source affects the container.
    s->SetName("changed afterwards");
    source.reset();  // the caller's collection goes; the container's stays whole
    ASSERT_EQ(c.Items()->Count(), 1);
    EXPECT_EQ(c.Items()->Items(0)->Name(), "Led");
    EXPECT_EQ(c.Items()->Items(0)->Tag(), 7);
    TAdvGDIPPicture* p = c.FindPicture("led");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Width(), 3);
}

TEST(PictureContainer, ItemAssignRefusesOtherClasses) {
    TPictureCollection coll(nullptr);
    TPictureItem* item = coll.Add();
    TGDIPFill notAnItem;
    // Unlike TGDIPFill::Assign, which ignores other classes, an item's Assign throws EConvertError
    // for them.
    EXPECT_THROW(item->Assign(notAnItem), EConvertError);
}

TEST(PictureContainer, ADescriptionFillsTheItems) {
    RegisterGdiplusPictureClasses();
    const auto bytes = Bmp(6, 2);
    const std::string text =
        "object Holder: TGDIPPictureContainer\n"
        "  Items = <\n"
        "    item\n"
        "      Picture.Data = {" +
        BytesToHexText(bytes) +
        "}\n"
        "      Name = 'Thumb'\n"
        "      Tag = 3\n"
        "    end>\n"
        "end\n";
    TGDIPPictureContainer c;
    ReadDescription(c, text, "holder.form", nullptr);
    ASSERT_EQ(c.Items()->Count(), 1);
    EXPECT_EQ(c.Items()->Items(0)->Tag(), 3);
    TAdvGDIPPicture* p = c.FindPicture("THUMB");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Width(), 6);
    EXPECT_EQ(p->Data(), bytes);
    // Written back and read again, the description carries the picture's bytes.
    TGDIPPictureContainer again;
    // WriteDescription's text, read into a new container, gives back the same picture bytes.
    ReadDescription(again, WriteDescription(c), "again.form", nullptr);
    ASSERT_NE(again.FindPicture("thumb"), nullptr);
    EXPECT_EQ(again.FindPicture("thumb")->Data(), bytes);
}

}  // namespace
