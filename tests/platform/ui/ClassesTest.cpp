/*
 * Tests the component, string list and collection classes through what they visibly do. Components
 * own those created with them as owner and find them by name regardless of case. They refuse
 * duplicate or malformed names and, when one goes, notify whoever asked through FreeNotification;
 * TWatcher records those opRemove notices by name. String lists are checked for text and comma
 * parsing, name=value access, sorting under each duplicate policy, objects paired with lines,
 * batched change events and Assign. Collections are checked with TBand, whose gain changes travel
 * through Changed to the collection's OnUpdate and copy across through Assign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Classes.h"

namespace {

// A component that records what it is told.
class TWatcher : public TComponent {
  public:
    using TComponent::TComponent;
    // Names of the components reported with opRemove, in the order the notices came.
    std::vector<std::string> removed;

  protected:
    void Notification(TComponent* c, TOperation op) override {
        // Only removals are kept. The name is read while the component is going, and the tests
        // expect it to still be readable then.
        if (op == opRemove) removed.push_back(c->Name());
    }
};

TEST(Components, FindComponentIgnoresCaseAndChecksTheClass) {
    TComponent form;
    // These are created with &form as owner, so form frees them when it leaves scope; no test
    // deletes them.
    auto* a = new TComponent(&form);
    a->SetName("isMicVol");
    auto* w = new TWatcher(&form);
    w->SetName("PeqPeqOut1");
    struct Case {
        const char* name;
        TComponent* found;
    } cases[] = {{"isMicVol", a},      {"ISMICVOL", a}, {"ismicvol", a},       {"peqPeqOut1", w},
                 {"isMicVo", nullptr}, {"", nullptr},   {"isMicVolX", nullptr}};
    // Only whole names match. A prefix, a longer name and the empty name all find nothing.
    for (const auto& c : cases) EXPECT_EQ(form.FindComponent(c.name), c.found) << c.name;
    // The class check: the name exists but is not of the asked class.
    EXPECT_EQ(form.FindComponent<TWatcher>("isMicVol"), nullptr);
    EXPECT_EQ(form.FindComponent<TWatcher>("PEQPEQOUT1"), w);
}

TEST(Components, DuplicateNamesAreRefusedWithoutRegardToCase) {
    TComponent form;
    auto* a = new TComponent(&form);
    a->SetName("lbTitle");
    auto* b = new TComponent(&form);
    EXPECT_THROW(b->SetName("LBTITLE"), EComponentError);
    // A refused name leaves the component's name unchanged.
    EXPECT_EQ(b->Name(), "");
    // A name starting with a digit is refused as well.
    EXPECT_THROW(b->SetName("1abc"), EComponentError);
    b->SetName("lbOther");
    // Renaming frees the old name.
    a->SetName("lbRenamed");
    EXPECT_EQ(form.FindComponent("lbTitle"), nullptr);
    EXPECT_EQ(form.FindComponent("lbrenamed"), a);
}

TEST(Components, OwnerFreesWhatItOwnsAndNotifiesWhoAsked) {
    auto owner = std::make_unique<TComponent>();
    TWatcher watcher;
    auto* c = new TComponent(owner.get());
    c->SetName("tmTick");
    // The watcher is not c's owner; FreeNotification only asks c to tell it when c goes.
    watcher.FreeNotification(c);
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete c;  // removes itself from its owner, tells the watcher
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_EQ(watcher.removed, (std::vector<std::string>{"tmTick"}));

    auto* d = new TComponent(owner.get());
    d->SetName("second");
    watcher.FreeNotification(d);
    // Resetting the owner deletes d, which notifies the watcher again and appends "second".
    owner.reset();
    EXPECT_EQ(watcher.removed, (std::vector<std::string>{"tmTick", "second"}));
}

TEST(Components, ComponentsKeepCreationOrder) {
    TComponent form;
    std::vector<TComponent*> made;
    for (int i = 0; i < 4; ++i) made.push_back(new TComponent(&form));
    ASSERT_EQ(form.ComponentCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form.Components(i), made[i]);
    // Index 4 is one past the last, so Components throws EListError rather than reading out of
    // range.
    EXPECT_THROW(form.Components(4), EListError);
}

TEST(StringList, AddReturnsTheIndexAndTextJoinsWithCrLf) {
    TStringList l;
    EXPECT_EQ(l.Add("one"), 0);
    EXPECT_EQ(l.Add("two"), 1);
    // Text ends every line with CR LF, the last one included.
    EXPECT_EQ(l.Text(), "one\r\ntwo\r\n");
    // SetText splits at CR LF, a lone LF and a lone CR, so this gives four lines: a, b, c and d.
    l.SetText("a\r\nb\nc\rd");
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l[3], "d");
    EXPECT_EQ(l.IndexOf("B"), 1);  // case-insensitive
    // Reading or deleting outside 0..Count-1 throws EStringListError.
    EXPECT_THROW(l.Get(4), EStringListError);
    EXPECT_THROW(l.Delete(-1), EStringListError);
}

TEST(StringList, CommaTextQuotesWhatNeedsIt) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
        const char* written;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}, "a,b,c"},
        {"\"x y\",z", {"x y", "z"}, "\"x y\",z"},
        {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}, "\"say \"\"hi\"\"\",2"},
        {"a b", {"a", "b"}, "a,b"},
        {"a,", {"a", ""}, "a,"},
    };
    // Reading splits at commas and also at spaces outside quotes, so "a b" gives two items.
    // Writing quotes "x y" and the item that holds quotes, doubling the inner quotes, and leaves
    // the other items bare. A trailing comma reads as a final empty item and writes back as "a,".
    for (const auto& c : cases) {
        TStringList l;
        l.SetCommaText(c.text);
        ASSERT_EQ(l.Count(), static_cast<int>(c.items.size())) << c.text;
        for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(l[i], c.items[i]) << c.text;
        EXPECT_EQ(l.CommaText(), c.written) << c.text;
    }
}

TEST(StringList, ValuesReadAndWriteNameValueLines) {
    TStringList l;
    l.Add("Port=9761");
    l.Add("Address=127.0.0.1");
    // Values matches the name part regardless of case.
    EXPECT_EQ(l.Values("port"), "9761");
    EXPECT_EQ(l.Names(1), "Address");
    l.SetValues("Port", "1234");
    EXPECT_EQ(l[0], "Port=1234");
    l.SetValues("Mode", "auto");
    EXPECT_EQ(l[2], "Mode=auto");
    // Setting a value to empty deletes the line, so the count drops from 3 to 2.
    l.SetValues("Address", "");
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Values("missing"), "");
}

TEST(StringList, SortedListsKeepOrderAndHonourDuplicates) {
    struct Case {
        TDuplicates dup;
        int count;
        bool throws;
    } cases[] = {{dupIgnore, 3, false}, {dupAccept, 4, false}, {dupError, 3, true}};
    // With "Apple" already in the list, "apple" is a duplicate because comparison ignores case.
    // dupIgnore drops it (3 items), dupAccept keeps both (4), and dupError throws and leaves 3.
    for (const auto& c : cases) {
        TStringList l;
        l.SetSorted(true);
        l.SetDuplicates(c.dup);
        l.Add("pear");
        l.Add("Apple");
        l.Add("fig");
        if (c.throws) {
            EXPECT_THROW(l.Add("apple"), EStringListError);
        } else {
            l.Add("apple");
        }
        EXPECT_EQ(l.Count(), c.count);
        EXPECT_TRUE(SameText(l[0], "apple"));
        EXPECT_EQ(l[l.Count() - 1], "pear");
        // A sorted list refuses Insert at a position, so the order stays intact.
        EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    }
}

TEST(StringList, ObjectsTravelWithTheirLines) {
    TStringList l;
    TObject a, b;
    l.AddObject("b", &b);
    l.AddObject("a", &a);
    // Turning sorting on after adding reorders the existing lines, and each object moves with its
    // line.
    l.SetSorted(true);
    EXPECT_EQ(l.Objects(0), &a);
    EXPECT_EQ(l.Objects(1), &b);
    EXPECT_EQ(l.IndexOfObject(&b), 1);
}

TEST(StringList, ChangeIsReportedOnceForABatch) {
    TStringList l;
    int changes = 0;
    l.OnChange = [&](TObject*) { ++changes; };
    // The three edits inside the batch raise no OnChange. EndUpdate reports them as one change,
    // and SetText outside a batch counts as one change too.
    l.BeginUpdate();
    l.Add("1");
    l.Add("2");
    l.Delete(0);
    EXPECT_EQ(changes, 0);
    l.EndUpdate();
    EXPECT_EQ(changes, 1);
    l.SetText("x\r\ny");
    EXPECT_EQ(changes, 2);
}

TEST(StringList, AssignCopiesLinesAndRefusesOtherClasses) {
    TStringList a, b;
    a.SetCommaText("1,2,3");
    b.Assign(a);
    EXPECT_TRUE(b.Equals(a));
    TCollection coll(CollectionItemFactory<TCollectionItem>());
    // Assign from a collection is refused with EConvertError, and the list is left as it was.
    EXPECT_THROW(b.Assign(coll), EConvertError);
}

// A collection item holding a gain. SetGain calls Changed, so the owning collection is told of the
// new value.
class TBand : public TCollectionItem {
  public:
    using TCollectionItem::TCollectionItem;
    int Gain() const { return gain_; }
    void SetGain(int g) {
        gain_ = g;
        Changed();
    }
    // Another TBand is copied through SetGain, so the copy reports a change as well. Any other
    // source goes to the base class Assign.
    void Assign(const TPersistent& s) override {
        if (auto* b = dynamic_cast<const TBand*>(&s)) {
            SetGain(b->gain_);
            return;
        }
        TCollectionItem::Assign(s);
    }

  private:
    int gain_ = 0;
};

TEST(Collection, ItemsTellTheOwnerWhenTheyChange) {
    TCollection bands(CollectionItemFactory<TBand>());
    std::vector<TCollectionItem*> updates;
    bands.OnUpdate = [&](TCollectionItem* i) { updates.push_back(i); };
    // Add builds items with the factory the collection was given, which is why the cast to TBand
    // holds.
    auto* b0 = static_cast<TBand*>(bands.Add());
    auto* b1 = static_cast<TBand*>(bands.Add());
    EXPECT_EQ(bands.Count(), 2);
    EXPECT_EQ(b1->Index(), 1);
    // updates is cleared so that only the notice caused by SetGain is compared.
    updates.clear();
    b1->SetGain(12);
    EXPECT_EQ(updates, (std::vector<TCollectionItem*>{b1}));
    // Moving b0 to index 1 puts b1 first. Deleting index 0 then removes b1, and b0 is renumbered
    // to 0.
    b0->SetIndex(1);
    EXPECT_EQ(bands.Items(0), b1);
    bands.Delete(0);
    EXPECT_EQ(bands.Count(), 1);
    EXPECT_EQ(b0->Index(), 0);

    TCollection copy(CollectionItemFactory<TBand>());
    b0->SetGain(-3);
    // The copy ends with one item holding gain -3, a value only TBand::Assign copies.
    copy.Assign(bands);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(static_cast<TBand*>(copy.Items(0))->Gain(), -3);
}

}  // namespace
