/*
 * Reads form descriptions into a TfmTest window and checks the components, properties, pictures
 * and event bindings that result. Most tests then write the window back with WriteDescription and
 * read that text again, expecting the same values and the same text. TProbe and TBandView are
 * registered so that descriptions can name them. TfmTest registers its handlers by name in its
 * constructor, so a line such as "OnClick = lbTitleClick" can bind before any text is read. The
 * PropertyTables tests work on TClassBuilder tables directly through InstanceOf, SetOrd, GetOrd,
 * TextToOrd and OrdToText, without any window.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

// A control whose constructor gives a value that differs from the default its table declares,
// and which records what it sees while loading.
class TProbe : public TGraphicControl {
  public:
    // The constructor sets level_ to 7, while the table declares Level's default as 0. A load that
    // leaves Level out can therefore be told apart from one that applied the declared default: the
    // tests expect 7 afterwards.
    explicit TProbe(TComponent* owner) : TGraphicControl(owner) { level_ = 7; }
    int Level() const { return level_; }
    // Each call records IsLoading(). When a description sets Level = 2, the test expects exactly
    // {true}, so the setter runs once and while the loading flag is up.
    void SetLevel(int v) {
        level_ = v;
        loadingWhenSet.push_back(IsLoading());
    }
    double Gain() const { return gain_; }
    void SetGain(double g) { gain_ = g; }
    // The base Loaded runs first; then the call is counted and the owner's component count is
    // taken, or 0 without an owner. If that count equals the form's final count, Loaded ran only
    // after every component in the description existed, including those declared after this one.
    void Loaded() override {
        TGraphicControl::Loaded();
        ++loadedCalls;
        siblingsAtLoaded = Owner() ? Owner()->ComponentCount() : 0;
    }
    std::vector<bool> loadingWhenSet;
    int loadedCalls = 0;
    int siblingsAtLoaded = 0;

    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    // The table is a function-local static, so it is built once, on the first call. Inherit puts
    // TGraphicControl's entries ahead of this class's own. Creatable is set on each class here
    // that a description names in an object line. Level declares 0 as its default; Gain declares
    // none.
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TProbe>("TProbe")
                .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
                .Creatable()
                .Int("Level", &TProbe::Level, &TProbe::SetLevel, 0)
                .Float("Gain", &TProbe::Gain, &TProbe::SetGain)
                .Build();
        return info;
    }

  private:
    // No in-class initializer: the constructor gives the only starting value, 7.
    int level_;
    double gain_ = 0;
};

// Handler names match the OnXxx values in FullDescription. The click handlers append their Sender,
// so a test can check both which control fired and in what order.
class TfmTest : public TForm {
  public:
    // Handlers are registered here, before any ReadDescriptionText call, because binding an event
    // line looks them up by name while reading. With no owner passed, the form has no owner.
    explicit TfmTest(TComponent* owner = nullptr) : TForm(owner) {
        RegisterHandler("FormShow", &TfmTest::FormShow);
        RegisterHandler("lbTitleClick", &TfmTest::lbTitleClick);
        RegisterHandler("OpenClick", &TfmTest::OpenClick);
        RegisterHandler("tmTickTimer", &TfmTest::tmTickTimer);
        RegisterHandler("edNameKeyDown", &TfmTest::edNameKeyDown);
    }
    void FormShow(TObject*) { shown++; }
    void lbTitleClick(TObject* Sender) { clicked.push_back(Sender); }
    void OpenClick(TObject* Sender) { clicked.push_back(Sender); }
    // Empty: it only has to exist so that "OnTimer = tmTickTimer" can bind.
    void tmTickTimer(TObject*) {}
    // Setting key to 0 through the reference is the visible sign that the handler ran: the test
    // passes 'A' and expects 0. Its signature differs from a click handler's, so an error case
    // uses it as OnClick to get "does not fit event".
    void edNameKeyDown(TObject*, uint16_t& key, TShiftState) { key = 0; }
    int shown = 0;
    std::vector<TObject*> clicked;
};

// Each test that names TProbe calls this, so it runs several times within one run of the tests.
void RegisterProbe() { RegisterClass(TProbe::StaticClassInfo()); }

// A collection item with a table of its own.
class TBandItem : public TCollectionItem {
  public:
    using TCollectionItem::TCollectionItem;
    int Gain() const { return gain_; }
    // Changed() notifies the owning collection, whose OnUpdate counts in TBandView::updates. After
    // two items set Gain, the test expects updates == 1, so notifications raised while the list is
    // read reach OnUpdate once.
    void SetGain(int g) {
        gain_ = g;
        Changed();
    }
    const std::string& Label() const { return label_; }
    void SetLabel(const std::string& s) { label_ = s; }
    const TClassInfo& ClassInfo() const override {
        static const TClassInfo info = TClassBuilder<TBandItem>("TBandItem")
                                           .Inherit<TPersistent>(TPersistent::StaticClassInfo())
                                           .Int("Gain", &TBandItem::Gain, &TBandItem::SetGain, 0)
                                           .Str("Label", &TBandItem::Label, &TBandItem::SetLabel)
                                           .Build();
        return info;
    }

  private:
    int gain_ = 0;
    std::string label_;
};

class TBandView : public TGraphicControl {
  public:
    // bands_ is built with a factory for TBandItem and with this view as its owner. The OnUpdate
    // lambda captures this, so it counts on the view that holds the collection.
    explicit TBandView(TComponent* owner)
        : TGraphicControl(owner), bands_(CollectionItemFactory<TBandItem>(), this) {
        bands_.OnUpdate = [this](TCollectionItem*) { ++updates; };
    }
    TCollection* Bands() { return &bands_; }
    int updates = 0;
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TBandView>("TBandView")
                .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
                .Creatable()
                .Collection("Bands", [](TBandView& v) { return v.Bands(); })
                .Build();
        return info;
    }

  private:
    TCollection bands_;
};

// Produces uppercase hex with no separators, which is the form FullDescription pastes between the
// braces of Picture.Data.
std::string Hex(const QByteArray& bytes) { return bytes.toHex().toUpper().toStdString(); }

// Encodes a 3 by 2 red image, with a blue pixel at (2, 1), to PNG in memory through a QBuffer over
// data. The tests check 3, 2 and Pixels(2, 1) == clBlue after loading, which shows the embedded
// bytes were decoded.
QByteArray SmallPng() {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    img.setPixelColor(2, 1, QColor(0, 0, 255));
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return data;
}

std::string FullDescription() {
    // Covers most value kinds. 'Test '#39'one'#39 joins quoted parts and character codes into Test
    // 'one'. Font.Name is a sub-property and Font.Style a set. "Menu = MainMenu" names a component
    // declared further down. The hex block of Picture.Data is binary data. "'two' + ' halves'"
    // joins into one list item. There are nested menu items and a non-visual timer. prLevel leaves
    // Level out on purpose.
    return "object fmTest: TForm\n"
           "  Left = 10\n"
           "  Top = 20\n"
           "  Caption = 'Test '#39'one'#39\n"
           "  Color = clBtnFace\n"
           "  Font.Name = 'Tahoma'\n"
           "  Font.Height = -11\n"
           "  Menu = MainMenu\n"
           "  OnShow = FormShow\n"
           "  object pnMain: TPanel\n"
           "    Left = 0\n"
           "    Top = 0\n"
           "    Width = 300\n"
           "    Height = 120\n"
           "    Font.Color = clRed\n"
           "    Font.Style = [fsBold, fsItalic]\n"
           "    ParentFont = False\n"
           "    BevelOuter = bvLowered\n"
           "    object lbTitle: TLabel\n"
           "      Left = 8\n"
           "      Top = 8\n"
           "      Caption = 'Save && Load'\n"
           "      OnClick = lbTitleClick\n"
           "    end\n"
           "    object imLogo: TImage\n"
           "      Left = 100\n"
           "      Top = 10\n"
           "      Picture.Data = {\n"
           "        " +
           Hex(SmallPng()) +
           "}\n"
           "    end\n"
           "    object prLevel: TProbe\n"
           "      Gain = -1.5\n"
           "    end\n"
           "  end\n"
           "  object edName: TEdit\n"
           "    Top = 130\n"
           "    Text = 'first'\n"
           "    OnKeyDown = edNameKeyDown\n"
           "  end\n"
           "  object lbItems: TListBox\n"
           "    Top = 160\n"
           "    Items.Strings = (\n"
           "      'one'\n"
           "      'two' + ' halves'\n"
           "      '3')\n"
           "    ItemIndex = 1\n"
           "  end\n"
           "  object MainMenu: TMainMenu\n"
           "    object File: TMenuItem\n"
           "      Caption = '&File'\n"
           "      object Open: TMenuItem\n"
           "        Caption = '&Open'\n"
           "        Tag = 3\n"
           "        OnClick = OpenClick\n"
           "      end\n"
           "      object N1: TMenuItem\n"
           "        Caption = '-'\n"
           "        Visible = False\n"
           "      end\n"
           "    end\n"
           "  end\n"
           "  object tmTick: TTimer\n"
           "    Enabled = False\n"
           "    Interval = 300\n"
           "    OnTimer = tmTickTimer\n"
           "  end\n"
           "end\n";
}

TEST(FormLoader, NestedDescriptionLoadsAndBinds) {
    RegisterProbe();
    TfmTest form;
    // The second argument is the file name that errors would quote; no file is opened here.
    form.ReadDescriptionText(FullDescription(), "Ftest.form");

    EXPECT_EQ(form.Name(), "fmTest");
    // 'Test '#39'one'#39 becomes "Test " + "'" + "one" + "'" = "Test 'one'".
    EXPECT_EQ(form.Caption(), "Test 'one'");
    EXPECT_EQ(form.Left(), 10);
    EXPECT_EQ(form.Top(), 20);

    auto* pn = form.FindComponent<TPanel>("pnMain");
    ASSERT_NE(pn, nullptr);
    EXPECT_EQ(pn->Parent(), &form);
    EXPECT_EQ(pn->Width(), 300);
    EXPECT_EQ(pn->BevelOuter(), bvLowered);
    EXPECT_EQ(pn->Font()->Color(), clRed);
    EXPECT_EQ(pn->Font()->Style(), fsBold | fsItalic);
    EXPECT_FALSE(pn->ParentFont());

    // The description says lbTitle; finding it as "LBTITLE" shows names are matched without regard
    // to case.
    auto* lb = form.FindComponent<TLabel>("LBTITLE");
    ASSERT_NE(lb, nullptr);
    // Parent follows the nesting in the text, while the owner is the form for every component at
    // any depth.
    EXPECT_EQ(lb->Parent(), pn);
    EXPECT_EQ(lb->Owner(), &form);
    // Doubled ampersands are kept as two characters; reading leaves them as written.
    EXPECT_EQ(lb->Caption(), "Save && Load");
    // The label follows its parent's font.
    EXPECT_EQ(lb->Font()->Color(), clRed);
    EXPECT_TRUE(lb->ParentFont());

    auto* im = form.FindComponent<TImage>("imLogo");
    ASSERT_NE(im, nullptr);
    ASSERT_FALSE(im->Picture()->Empty());
    EXPECT_EQ(im->Picture()->Width(), 3);
    EXPECT_EQ(im->Picture()->Height(), 2);
    EXPECT_EQ(im->Picture()->Bitmap()->Canvas()->Pixels(2, 1), clBlue);

    auto* lbItems = form.FindComponent<TListBox>("lbItems");
    ASSERT_NE(lbItems, nullptr);
    // 'two' + ' halves' became one item, "two halves". CommaText puts it in quotes because it
    // holds a space.
    EXPECT_EQ(lbItems->Items()->CommaText(), "one,\"two halves\",3");
    EXPECT_EQ(lbItems->ItemIndex(), 1);

    auto* ed = form.FindComponent<TEdit>("edName");
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->Text(), "first");
    ASSERT_TRUE(ed->OnKeyDown);
    uint16_t key = 'A';
    // The bound event forwards to TfmTest::edNameKeyDown, which clears the key passed by
    // reference.
    ed->OnKeyDown(ed, key, 0);
    EXPECT_EQ(key, 0);

    // Events reach the form's handlers with the control as Sender.
    ASSERT_TRUE(lb->OnClick);
    // Click goes through OnClick to lbTitleClick, which records lb as Sender. The open->Click()
    // below adds the menu item, giving {lb, open}.
    lb->Click();
    auto* open = form.FindComponent<TMenuItem>("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Tag(), 3);
    // A nested menu item's Parent is the enclosing item, here File.
    EXPECT_EQ(open->Parent(), form.FindComponent<TMenuItem>("File"));
    open->Click();
    EXPECT_EQ(form.clicked, (std::vector<TObject*>{lb, open}));
    EXPECT_FALSE(form.FindComponent<TMenuItem>("N1")->Visible());
    // Caption '-' makes the item a separator line.
    EXPECT_TRUE(form.FindComponent<TMenuItem>("N1")->IsLine());
    // "Menu = MainMenu" came before MainMenu was declared, so references are resolved once all
    // components exist.
    EXPECT_EQ(form.Menu(), form.FindComponent<TMainMenu>("MainMenu"));

    auto* tm = form.FindComponent<TTimer>("tmTick");
    ASSERT_NE(tm, nullptr);
    EXPECT_FALSE(tm->Enabled());
    EXPECT_EQ(tm->Interval(), 300u);
    EXPECT_TRUE(tm->OnTimer());

    ASSERT_TRUE(form.OnShow);
    form.OnShow(&form);
    EXPECT_EQ(form.shown, 1);
}

TEST(FormLoader, AbsentPropertyKeepsTheConstructorValueAndLoadedRunsAfterAll) {
    RegisterProbe();
    TfmTest form;
    form.ReadDescriptionText(FullDescription(), "Ftest.form");
    auto* pr = form.FindComponent<TProbe>("prLevel");
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(pr->Level(), 7);  // never the declared default 0
    EXPECT_DOUBLE_EQ(pr->Gain(), -1.5);
    EXPECT_EQ(pr->loadedCalls, 1);
    // Loaded ran once everything was created, the components declared later included.
    EXPECT_EQ(pr->siblingsAtLoaded, form.ComponentCount());
    // The loading flag is cleared once reading ends.
    EXPECT_FALSE(pr->IsLoading());

    TfmTest second;
    // A fresh window and a minimal text that sets Level, so the setter's loading record holds
    // exactly one entry.
    second.ReadDescriptionText(
        "object fmTest: TForm\n  object prLevel: TProbe\n    Level = 2\n  end\nend\n", "x.form");
    auto* p2 = second.FindComponent<TProbe>("prLevel");
    EXPECT_EQ(p2->Level(), 2);
    // The setter could see it was being loaded.
    EXPECT_EQ(p2->loadingWhenSet, (std::vector<bool>{true}));
}

TEST(FormLoader, ErrorsNameTheFileAndTheLine) {
    RegisterProbe();
    // Each case gives the text to read, the line the error must name, and a piece of text the
    // message must contain.
    struct Case {
        const char* what;
        std::string text;
        int line;
        std::string message;
    } cases[] = {
        {"unknown class", "object f: TForm\n  object a: TNoSuchThing\n  end\nend\n", 2,
         "unknown class TNoSuchThing"},
        {"unknown class of a component without a name",
         "object f: TForm\n  object TNoSuchThing\n  end\nend\n", 2, "unknown class TNoSuchThing"},
        {"colon without a name", "object f: TForm\n  object : TLabel\n  end\nend\n", 2,
         "expected a component name or a class name but found ':'"},
        {"unknown property",
         "object f: TForm\n  object a: TLabel\n    Colour = clRed\n  end\nend\n", 3,
         "unknown property Colour"},
        {"unknown sub-property", "object f: TForm\n  Font.Colour = clRed\nend\n", 2,
         "unknown property Colour"},
        {"unknown handler",
         "object f: TForm\n\n  object b: TButton\n    OnClick = NoSuchClick\n  end\nend\n", 4,
         "unknown handler NoSuchClick"},
        {"handler of the wrong type",
         "object f: TForm\n  object b: TButton\n    OnClick = edNameKeyDown\n  end\nend\n", 3,
         "does not fit event OnClick"},
        {"duplicate name",
         "object f: TForm\n  object a: TLabel\n  end\n  object b: TPanel\n    object A: TLabel\n   "
         " end\n  end\nend\n",
         5, "duplicate component name A"},
        {"bad enumeration",
         "object f: TForm\n  object a: TLabel\n    Alignment = taMiddle\n  end\nend\n", 3,
         "taMiddle"},
        {"string for a number", "object f: TForm\n  Left = '10'\nend\n", 2, "takes a number"},
        {"unknown set element", "object f: TForm\n  Font.Style = [fsBold, fsHeavy]\nend\n", 2,
         "fsHeavy"},
        {"missing end", "object f: TForm\n  object a: TLabel\n  end\n", 4, "missing 'end'"},
        {"unknown reference", "object f: TForm\n  Menu = NoMenu\nend\n", 2,
         "unknown component NoMenu"},
        {"reference of the wrong class",
         "object f: TForm\n  Menu = lb\n  object lb: TLabel\n  end\nend\n", 2,
         "lb is not a TMainMenu"},
        {"nesting too deep",
         [] {
             std::string t = "object f: TForm\n";
             for (int i = 0; i < 70; ++i) t += "object p" + std::to_string(i) + ": TPanel\n";
             return t;
         }(),
         66, "nested too deeply"},
        {"unclosed string", "object f: TForm\n  Caption = 'abc\nend\n", 2, "string not closed"},
        {"enumeration number outside the enumeration", "object f: TForm\n  BorderStyle = 11\nend\n",
         2, "\"11\" is not a value of BorderStyle"},
        {"enumeration number too large for any value",
         "object f: TForm\n  object a: TLabel\n    Alignment = 4294967297\n  end\nend\n", 3,
         "is not a value of Alignment"},
        {"negative enumeration number", "object f: TForm\n  Position = -1\nend\n", 2,
         "is not a value of Position"},
        {"cursor number beyond its range", "object f: TForm\n  Cursor = 70000\nend\n", 2,
         "is not a value of Cursor"},
        {"width no screen holds",
         "object f: TForm\n  object a: TLabel\n    Width = 8388600\n  end\nend\n", 3,
         "Width: expected a number from -8192 to 8192, not 8388600"},
        {"position no screen holds",
         "object f: TForm\n  object a: TPanel\n    Left = -100000\n  end\nend\n", 3,
         "Left: expected a number from -8192 to 8192"},
        {"font taller than any screen", "object f: TForm\n  Font.Height = -5000\nend\n", 2,
         "Height: expected a number from -1024 to 1024"},
        {"number beyond the setter's type", "object f: TForm\n  Tag = 99999999999999\nend\n", 2,
         "Tag: expected a number from"},
        {"control outside a window",
         "object f: TForm\n  object m: TMainMenu\n    object a: TLabel\n    end\n  end\nend\n", 3,
         "can only sit in a windowed control"},
        // A bad field is quoted by its start, however long.
        {"number of a megabyte",
         "object f: TForm\n  Tag = " + std::string(1 << 20, '9') + "\nend\n", 2,
         "\"" + std::string(60, '9') + "...\" is not a valid value for Tag"},
        {"enumeration of a megabyte",
         "object f: TForm\n  Position = po" + std::string(1 << 20, 'x') + "\nend\n", 2,
         "\"po" + std::string(58, 'x') + "...\" is not a valid value for Position"},
        {"set element of a megabyte",
         "object f: TForm\n  Font.Style = [fsBold, " + std::string(1 << 20, 'h') + "]\nend\n", 2,
         "\"" + std::string(60, 'h') + "...\" is not an element of Style"},
        {"class name of a megabyte",
         "object f: TForm\n  object a: T" + std::string(1 << 20, 'c') + "\n  end\nend\n", 2,
         "unknown class T" + std::string(59, 'c') + "..."},
        {"unexpected name of a megabyte",
         "object f: TForm\n  object a: TLabel\n    Left " + std::string(1 << 20, 'n') +
             "\n  end\nend\n",
         3, "expected '=' but found '" + std::string(60, 'n') + "...'"},
    };
    // A fresh form for every case, so a partial load from one case never affects the next.
    for (const auto& c : cases) {
        TfmTest form;
        try {
            form.ReadDescriptionText(c.text, "Fbad.form");
            // Reached only when reading did not throw.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFormError& e) {
            EXPECT_EQ(e.File(), "Fbad.form") << c.what;
            EXPECT_EQ(e.Line(), c.line) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
            // Even the megabyte cases stay below 200 characters. Their expected messages quote 60
            // characters of the field and then "...", as with "T" plus 59 c's or "po" plus 58 x's.
            EXPECT_LT(std::string(e.what()).size(), 200u) << c.what;
            // The message itself starts its location as file(line), matching File() and Line().
            EXPECT_NE(std::string(e.what()).find("Fbad.form(" + std::to_string(c.line) + ")"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(FormLoader, CollectionItemsLoadAndWriteBack) {
    RegisterClass(TBandView::StaticClassInfo());
    const char* text =
        "object fmBands: TForm\n"
        "  object bv: TBandView\n"
        "    Bands = <\n"
        "      item\n"
        "        Gain = 12\n"
        "        Label = 'low'\n"
        "      end\n"
        "      item\n"
        "        Gain = -3\n"
        "      end>\n"
        "  end\n"
        "end\n";
    TfmTest form;
    form.ReadDescriptionText(text, "Fbands.form");
    auto* bv = form.FindComponent<TBandView>("bv");
    ASSERT_NE(bv, nullptr);
    // Two item blocks give two items in the order written.
    ASSERT_EQ(bv->Bands()->Count(), 2);
    auto* b0 = static_cast<TBandItem*>(bv->Bands()->Items(0));
    auto* b1 = static_cast<TBandItem*>(bv->Bands()->Items(1));
    EXPECT_EQ(b0->Gain(), 12);
    EXPECT_EQ(b0->Label(), "low");
    EXPECT_EQ(b1->Gain(), -3);
    EXPECT_EQ(bv->updates, 1);  // the whole set once, at the end of the list

    TfmTest copy;
    // The written text holds the collection again as a < item ... end > list, and reading it
    // rebuilds both items.
    copy.ReadDescriptionText(WriteDescription(form), "written.form");
    auto* cb = copy.FindComponent<TBandView>("bv");
    ASSERT_EQ(cb->Bands()->Count(), 2);
    EXPECT_EQ(static_cast<TBandItem*>(cb->Bands()->Items(1))->Gain(), -3);

    TfmTest bad;
    // An unknown property inside an item is refused with the same EFormError as one on a
    // component.
    EXPECT_THROW(bad.ReadDescriptionText("object f: TForm\n  object bv: TBandView\n    Bands = <\n"
                                         "      item\n        Q = 1\n      end>\n  end\nend\n",
                                         "Fbad.form"),
                 EFormError);
}

TEST(FormLoader, PicturePathIsReadBesideTheDescription) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string folder = dir.path().toStdString();
    QByteArray png = SmallPng();
    // Each ofstream here is a temporary, so it is closed and flushed at the end of its statement,
    // before LoadDescription reads the file.
    std::ofstream(folder + "/logo.png", std::ios::binary).write(png.data(), png.size());
    std::ofstream(folder + "/Fpic.form") << "object fmPic: TForm\n"
                                            "  object im: TImage\n"
                                            "    Picture = 'logo.png'\n"
                                            "  end\n"
                                            "end\n";
    TfmTest form;
    // 'logo.png' in the Picture line is found in the folder that holds the description.
    form.LoadDescription(folder + "/Fpic.form");
    auto* im = form.FindComponent<TImage>("im");
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->Picture()->Width(), 3);
    // A file from disk is decoded, and so checked, while the description is read.
    auto* graphic = dynamic_cast<TPngImage*>(im->Picture()->Graphic());
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(graphic->Decoded());

    TfmTest missing;
    // A description file that does not exist raises EFormError rather than giving an empty form.
    EXPECT_THROW(missing.LoadDescription(folder + "/NoSuch.form"), EFormError);

    // One longer than a file may be is refused before it is read, its message naming the limit.
    const std::string huge = folder + "/Fhuge.form";
    std::ofstream(huge) << "object fmHuge: TForm\n";
    // truncate extends the file to kMaxReadFileBytes + 1 bytes; the added part reads as zero
    // bytes, and nothing is written to fill it.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(kMaxReadFileBytes + 1)), 0);
    try {
        TfmTest form;
        form.LoadDescription(huge);
        ADD_FAILURE() << "no error";
    } catch (const EFormError& e) {
        EXPECT_EQ(std::string(e.what()), huge + "(0): the description " + FileTooLongText());
    }
}

// The program's own pictures are only sized while a description is read, and decoded when
// first asked for, the same pixels as decoded at once.
TEST(FormLoader, CompiledInPicturesAreDecodedWhenFirstAskedFor) {
    // Makes the paths under ":/" readable, which the picture line and ReadResourceBytes below rely
    // on.
    InitProgramResources();
    TfmTest form;
    form.ReadDescriptionText(
        "object fmPic: TForm\n"
        "  object im: TImage\n"
        "    AutoSize = True\n"
        "    Picture = 'artwork/main/logo_200x71.png'\n"
        "  end\n"
        "end\n",
        "Fpic.form");
    auto* im = form.FindComponent<TImage>("im");
    ASSERT_NE(im, nullptr);
    auto* png = dynamic_cast<TPngImage*>(im->Picture()->Graphic());
    ASSERT_NE(png, nullptr);
    // Width and Height are known without decoding, and AutoSize already sized the image to 200 by
    // 71 from them.
    EXPECT_FALSE(png->Decoded());
    EXPECT_EQ(png->Width(), 200);
    EXPECT_EQ(png->Height(), 71);
    EXPECT_EQ(im->Width(), 200);
    EXPECT_EQ(im->Height(), 71);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadResourceBytes(":/artwork/main/logo_200x71.png", bytes));
    QImage direct;
    ASSERT_TRUE(DecodePng(bytes, direct, nullptr));
    // ToImage decodes on demand and must give exactly the pixels DecodePng gives for the same
    // resource bytes. After that call Decoded reports true.
    EXPECT_EQ(png->ToImage(), direct);
    EXPECT_TRUE(png->Decoded());
    EXPECT_EQ(png->SaveToBytes().empty(), false);
}

// A picture named again and again gets the pixels of its file at every mention, whether from
// the program's own files or from beside the description; a file on disk changed between two
// reads of a description is read anew.
TEST(FormLoader, PictureNamedAgainGetsThePixelsOfItsFileEachTime) {
    InitProgramResources();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // Always writes the same logo.png beside the description, so a later call replaces the picture
    // that diskA and diskB name.
    auto writePng = [&](int width, QRgb color) {
        QImage img(width, 2, QImage::Format_RGB32);
        img.fill(color);
        img.save(QString::fromStdString(folder + "/logo.png"), "PNG");
    };
    writePng(3, qRgb(255, 0, 0));
    // Picture paths alternate between a compiled-in file and the disk file, so each kind is named
    // more than once and the two kinds are interleaved.
    const char* names[] = {"ownA", "diskA", "ownB", "diskB", "ownC"};
    const char* paths[] = {"artwork/main/logo_200x71.png", "logo.png",
                           "artwork/main/logo_200x71.png", "logo.png",
                           "artwork/main/logo_200x71.png"};
    std::ofstream description(folder + "/Fpic.form");
    description << "object fmPic: TForm\n";
    for (int i = 0; i < 5; ++i)
        description << "  object " << names[i] << ": TImage\n    Picture = '" << paths[i]
                    << "'\n  end\n";
    description << "end\n";
    description.close();
    // Decodes a file as it is at this moment, giving the pixels each image must show.
    auto fileImage = [&](const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadResourceBytes(path, bytes)) << path;
        QImage image;
        EXPECT_TRUE(DecodePng(bytes, image, nullptr)) << path;
        return image;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Before the second load, logo.png becomes 5 pixels wide and blue. diskB's width of 3,
        // then 5, shows the second load read the file anew rather than reusing the first load's
        // pixels.
        if (round == 1) writePng(5, qRgb(0, 0, 255));
        TfmTest form;
        form.LoadDescription(folder + "/Fpic.form");
        for (int i = 0; i < 5; ++i) {
            auto* im = form.FindComponent<TImage>(names[i]);
            ASSERT_NE(im, nullptr) << names[i];
            // rfind with position 0 tests whether the path starts with "artwork".
            const bool own = std::string(paths[i]).rfind("artwork", 0) == 0;
            const QImage expected =
                fileImage(own ? ":/" + std::string(paths[i]) : folder + "/logo.png");
            EXPECT_EQ(im->Picture()->Graphic()->ToImage(), expected) << names[i];
        }
        EXPECT_EQ(form.FindComponent<TImage>("diskB")->Picture()->Width(), round == 0 ? 3 : 5);
    }
}

// What makes deferring them safe: every picture compiled into the program decodes.
TEST(FormLoader, EveryCompiledInPictureDecodes) {
    InitProgramResources();
    int pictures = 0;
    // Walks every entry under ":/artwork", subfolders included; folders are skipped below.
    QDirIterator it(":/artwork", QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const std::string path = it.next().toStdString();
        if (it.fileInfo().isDir()) continue;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadResourceBytes(path, bytes)) << path;
        TPicture picture;
        EXPECT_NO_THROW(picture.LoadFromBytes(bytes)) << path;
        EXPECT_FALSE(picture.Empty()) << path;
        ++pictures;
    }
    // Guards against an empty walk passing with nothing checked.
    EXPECT_GT(pictures, 0);
}

TEST(FormLoader, PicturePathNamingAFifoADeviceOrAFolderIsRefusedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // A named pipe, a folder and a device file are each refused. The chain of ".." goes past the
    // root, where ".." stays at the root, so the path reaches /dev/zero.
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    ::mkdir((folder + "/sub").c_str(), 0700);
    // Each would block for ever, or read without end, were it opened as a file.
    for (const char* path : {"pipe", "sub", "../../../../../../../../dev/zero"}) {
        // trunc rewrites the whole description for each path, so every pass reads only its own
        // picture line.
        std::ofstream(folder + "/Fpic.form", std::ios::trunc) << "object fmPic: TForm\n"
                                                                 "  object im: TImage\n"
                                                                 "    Picture = '"
                                                              << path
                                                              << "'\n"
                                                                 "  end\n"
                                                                 "end\n";
        TfmTest form;
        try {
            form.LoadDescription(folder + "/Fpic.form");
            ADD_FAILURE() << path << ": loaded";
        } catch (const EFormError& e) {
            EXPECT_EQ(e.Line(), 3) << path;
            EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
        }
    }
}

TEST(FormLoader, WrittenDescriptionReadsBackTheSameValues) {
    RegisterProbe();
    TfmTest form;
    form.ReadDescriptionText(FullDescription(), "Ftest.form");
    auto* pr = form.FindComponent<TProbe>("prLevel");
    // A value that differs from the declared default 0, so it must appear in the written text.
    pr->SetLevel(-4);
    // CR and LF cannot sit inside a quoted string, so the writer gives them as #13#10 between
    // quoted parts, as checked below.
    form.FindComponent<TLabel>("lbTitle")->SetCaption("Two\r\nlines");
    std::string text = WriteDescription(form);
    // Declared defaults are left out; values different from them are written.
    EXPECT_EQ(text.find("BevelInner"), std::string::npos) << text;
    EXPECT_NE(text.find("BevelOuter = bvLowered"), std::string::npos) << text;
    EXPECT_NE(text.find("Level = -4"), std::string::npos) << text;
    EXPECT_NE(text.find("Caption = 'Two'#13#10'lines'"), std::string::npos) << text;
    EXPECT_NE(text.find("Font.Style = [fsBold, fsItalic]"), std::string::npos) << text;
    EXPECT_NE(text.find("Menu = MainMenu"), std::string::npos) << text;

    TfmTest copy;
    copy.ReadDescriptionText(text, "written.form");
    EXPECT_EQ(copy.FindComponent<TProbe>("prLevel")->Level(), -4);
    EXPECT_DOUBLE_EQ(copy.FindComponent<TProbe>("prLevel")->Gain(), -1.5);
    EXPECT_EQ(copy.FindComponent<TLabel>("lbTitle")->Caption(), "Two\r\nlines");
    EXPECT_EQ(copy.FindComponent<TListBox>("lbItems")->Items()->CommaText(),
              "one,\"two halves\",3");
    EXPECT_EQ(copy.FindComponent<TPanel>("pnMain")->Font()->Color(), clRed);
    EXPECT_EQ(copy.FindComponent<TImage>("imLogo")->Picture()->Width(), 3);
    EXPECT_EQ(copy.FindComponent<TMenuItem>("Open")->Tag(), 3);
    // Writing the copy gives the same text, so one write and read leaves the description
    // unchanged.
    EXPECT_EQ(WriteDescription(copy), text);
}

// Components a window makes in code and never names are written by their class alone and read
// back without a name, in their places: a control in its panel, a menu item in its menu, a
// component of the window itself. A window without a name is written the same way.
TEST(FormLoader, ComponentsWithoutANameAreWrittenByTheirClassAndReadBackWithoutOne) {
    RegisterProbe();
    TfmTest form;
    form.ReadDescriptionText(FullDescription(), "Ftest.form");
    // A label made in code with the form as owner and no name, placed in pnMain after the three
    // controls read from the text.
    auto* label = new TLabel(&form);
    label->SetParent(form.FindComponent<TPanel>("pnMain"));
    label->SetCaption("made in code");
    auto* item = new TMenuItem(&form);
    item->SetCaption("&Close");
    form.FindComponent<TMenuItem>("File")->Add(item);
    auto* timer = new TTimerComponent(&form);
    timer->SetInterval(700);
    const std::string text = WriteDescription(form);
    for (const char* line : {"\n    object TLabel\n", "\n      object TMenuItem\n",
                             "\n  object TTimer\n    Interval = 700\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    TfmTest copy;
    copy.ReadDescriptionText(text, "written.form");
    // Equal counts show each unnamed component was created again on reading.
    ASSERT_EQ(copy.ComponentCount(), form.ComponentCount());
    EXPECT_EQ(WriteDescription(copy), text);
    // pnMain read lbTitle, imLogo and prLevel as controls 0 to 2, so the label made in code comes
    // back at index 3.
    auto* readLabel = dynamic_cast<TLabel*>(copy.FindComponent<TPanel>("pnMain")->Controls(3));
    ASSERT_NE(readLabel, nullptr);
    EXPECT_EQ(readLabel->Name(), "");
    EXPECT_EQ(readLabel->Caption(), "made in code");
    TMenuItem* file = copy.FindComponent<TMenuItem>("File");
    // File held Open and N1, so the item added in code is the third, Items(2).
    ASSERT_EQ(file->Count(), 3);
    EXPECT_EQ(file->Items(2)->Name(), "");
    EXPECT_EQ(file->Items(2)->Caption(), "&Close");
    // The named components keep their names and places.
    EXPECT_EQ(copy.FindComponent<TMenuItem>("Open")->Tag(), 3);

    TForm nameless;
    nameless.SetCaption("no name");
    const std::string window = WriteDescription(nameless);
    // rfind with position 0 checks that the text starts with "object TForm".
    EXPECT_EQ(window.rfind("object TForm\n", 0), 0u) << window;
    TForm namelessCopy;
    namelessCopy.ReadDescriptionText(window, "nameless.form");
    EXPECT_EQ(namelessCopy.Name(), "");
    EXPECT_EQ(namelessCopy.Caption(), "no name");
    EXPECT_EQ(WriteDescription(namelessCopy), window);
}

// Each windowed control ends at the tab place its description names, whatever order the text
// lists the controls in; set as each control came, a place beyond those read so far was cut
// short ({2, 1, 0} ended as c, a, b), and a window written and read back wrote other places.
TEST(FormLoader, TabOrderIsTheOneTheTextNamesWhateverOrderTheControlsComeIn) {
    // Each vector gives the TabOrder of pnA, pnB and pnC in that order; the six vectors are every
    // ordering of 0, 1 and 2.
    const std::vector<std::vector<int>> kOrders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0},
                                                   {2, 0, 1}, {0, 2, 1}, {1, 0, 2}};
    const char* const kNames[] = {"pnA", "pnB", "pnC"};
    for (const std::vector<int>& orders : kOrders) {
        std::string text = "object fmTest: TForm\n";
        for (size_t i = 0; i < orders.size(); ++i)
            text += std::string("  object ") + kNames[i] +
                    ": TPanel\n    TabOrder = " + std::to_string(orders[i]) + "\n  end\n";
        text += "end\n";
        TfmTest form;
        form.ReadDescriptionText(text, "Ftabs.form");
        std::string what;
        for (int o : orders) what += std::to_string(o) + " ";
        for (size_t i = 0; i < orders.size(); ++i)
            EXPECT_EQ(form.FindComponent<TPanel>(kNames[i])->TabOrder(), orders[i])
                << kNames[i] << " of " << what;
        // Writing and reading again must give the same text for every order.
        const std::string written = WriteDescription(form);
        TfmTest copy;
        copy.ReadDescriptionText(written, "written.form");
        EXPECT_EQ(WriteDescription(copy), written) << what;
    }
}

TEST(PropertyTables, InheritedPropertiesComeFirstInDeclarationOrder) {
    const TClassInfo& info = TLabel::StaticClassInfo();
    ASSERT_GE(info.Props.size(), 3u);
    // The first entries come from the oldest base: Name, then Tag, then Left, ahead of any of
    // TLabel's own.
    EXPECT_EQ(info.Props[0].Name, "Name");
    EXPECT_EQ(info.Props[1].Name, "Tag");
    EXPECT_EQ(info.Props[2].Name, "Left");
    EXPECT_TRUE(info.InheritsFrom(TControl::StaticClassInfo()));
    // Find matches property names without regard to case, and FindClass does the same for class
    // names.
    const TPropInfo* font = info.Find("font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Kind, TPropKind::Class);
    ASSERT_NE(font->ObjClass->Find("Color"), nullptr);
    EXPECT_EQ(FindClass("tlabel"), &info);
}

// Tables of a base that lies at the start of its derived class and of one that does not (a
// second base before it): the derived tables share or rebase the base's entries.
class TLevelBase : public TPersistent {
  public:
    int Level() const { return level_; }
    void SetLevel(int v) { level_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TLevelBase>("TLevelBase")
                .Int("Level", &TLevelBase::Level, &TLevelBase::SetLevel, 0)
                .Int("Width", &TLevelBase::Width, &TLevelBase::SetWidth, 5)
                .Build();
        return info;
    }

  private:
    int level_ = 0, width_ = 5;
};
// What lies before the base in a derived class: nothing (the base at the class's start), or
// another base with data of its own (the base further in).
struct TNothingBefore {
    static constexpr const char* kName = "TLevelAtStart";
};
// The virtual destructor and 24 bytes of data place TLevelBase after this base, at an address
// other than the object's. The test asserts that too.
struct TPadding {
    static constexpr const char* kName = "TLevelAfterPadding";
    virtual ~TPadding() = default;
    int64_t pad[3] = {};
};
template <class Before>
class TLevel : public Before, public TLevelBase {
  public:
    int Extra() const { return extra_; }
    void SetExtra(int v) { extra_ = v; }
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TLevel>(Before::kName)
                .template Inherit<TLevelBase>(TLevelBase::StaticClassInfo())
                .InheritedDefault("Width", 9)
                .Int("Extra", &TLevel::Extra, &TLevel::SetExtra)
                .Build();
        return info;
    }

  private:
    int extra_ = 0;
};
using TLevelAtStart = TLevel<TNothingBefore>;
using TLevelAfterPadding = TLevel<TPadding>;

template <class T>
void CheckDerivedTable(const char* what) {
    // Runs the same checks for a class whose TLevelBase part sits at offset 0 and for one where it
    // does not.
    const TClassInfo& info = T::StaticClassInfo();
    const TClassInfo& base = TLevelBase::StaticClassInfo();
    ASSERT_EQ(info.Props.size(), 3u) << what;
    std::vector<std::string> names;
    for (const TPropInfo& p : info.Props) names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Width", "Extra"})) << what;
    EXPECT_EQ(info.Props.end() - info.Props.begin(), 3) << what;
    // The derived class's own default for an inherited property leaves the base's as it was.
    EXPECT_EQ(info.Find("Width")->Default, 9) << what;
    EXPECT_EQ(base.Find("Width")->Default, 5) << what;
    T object;
    // InstanceOf gives the pointer that this table's accessors expect for the object. With the
    // base further in, it differs from &object.
    void* instance = InstanceOf(info, &object);
    info.Find("Level")->SetOrd(instance, 42);
    info.Find("Width")->SetOrd(instance, 11);
    info.Find("Extra")->SetOrd(instance, -3);
    EXPECT_EQ(object.Level(), 42) << what;
    EXPECT_EQ(object.Width(), 11) << what;
    EXPECT_EQ(object.Extra(), -3) << what;
    EXPECT_EQ(info.Find("level")->GetOrd(instance), 42) << what;
    EXPECT_EQ(info.Find("Width")->GetOrd(instance), 11) << what;
    // The base's own table reaches the same object through its own instance pointer.
    EXPECT_EQ(base.Find("Level")->GetOrd(InstanceOf(base, &object)), 42) << what;
    // All three values differ from their declared defaults (Level 0, Width 9), so each is written,
    // in table order.
    EXPECT_EQ(WriteObjectPropertiesText(info, instance, ""), "Level = 42\nWidth = 11\nExtra = -3\n")
        << what;
}

TEST(PropertyTables, DerivedTablesReachInheritedPropertiesWhereverTheBaseLies) {
    TLevelAtStart atStart;
    TLevelAfterPadding afterPadding;
    // Checks the layout assumptions before the shared checks run, so a failure points at the
    // layout rather than the tables.
    ASSERT_EQ(static_cast<void*>(static_cast<TLevelBase*>(&atStart)), static_cast<void*>(&atStart));
    ASSERT_NE(static_cast<void*>(static_cast<TLevelBase*>(&afterPadding)),
              static_cast<void*>(&afterPadding));
    CheckDerivedTable<TLevelAtStart>("base at start");
    CheckDerivedTable<TLevelAfterPadding>("base after another");
}

TEST(PropertyTables, RedeclaredPropertyKeepsItsPlaceAndTheBaseKeepsItsOwn) {
    struct TRedeclared : TLevelBase {
        int Narrow() const { return narrow_; }
        void SetNarrow(int v) { narrow_ = v; }
        int narrow_ = 0;
    };
    // "level" matches the inherited Level without regard to case and replaces it: the table still
    // has two entries, and the new one comes after Width.
    static const TClassInfo info = TClassBuilder<TRedeclared>("TRedeclared")
                                       .Inherit<TLevelBase>(TLevelBase::StaticClassInfo())
                                       .Int("level", &TRedeclared::Narrow, &TRedeclared::SetNarrow)
                                       .Range(0, 10)
                                       .Build();
    ASSERT_EQ(info.Props.size(), 2u);
    EXPECT_EQ(info.Props[0].Name, "Width");
    EXPECT_EQ(info.Props[1].Name, "level");
    // Range(0, 10) applies to the new entry only; the base's Level keeps the full int range.
    EXPECT_EQ(info.Props[1].OrdMax, 10);
    EXPECT_EQ(TLevelBase::StaticClassInfo().Find("Level")->OrdMax, std::numeric_limits<int>::max());
    TRedeclared object;
    // Writing through the redeclared entry reaches Narrow, and the base's Level stays 0.
    info.Find("Level")->SetOrd(InstanceOf(info, &object), 4);
    EXPECT_EQ(object.Narrow(), 4);
    EXPECT_EQ(object.Level(), 0);
}

TEST(PropertyTables, OrdinalTextCoversEveryKind) {
    const TClassInfo& info = TLabel::StaticClassInfo();
    struct Case {
        const char* prop;
        const char* text;
        int64_t value;
        const char* written;
    } cases[] = {
        {"Left", "-12", -12, "-12"},
        {"Left", "$10", 16, "16"},
        {"Visible", "false", 0, "False"},
        {"Alignment", "taCenter", taCenter, "taCenter"},
        {"Anchors", "[akRight, akTop]", (1 << akRight) | (1 << akTop), "[akTop, akRight]"},
        {"Anchors", "[]", 0, "[]"},
        {"Color", "clBtnFace", clBtnFace, "clBtnFace"},
        {"Color", "5982526", 5982526, "5982526"},
        {"Cursor", "crHandPoint", crHandPoint, "crHandPoint"},
    };
    for (const auto& c : cases) {
        const TPropInfo* p = info.Find(c.prop);
        ASSERT_NE(p, nullptr) << c.prop;
        EXPECT_EQ(TextToOrd(*p, c.text), c.value) << c.prop << " " << c.text;
        EXPECT_EQ(OrdToText(*p, c.value), c.written) << c.prop;
    }
    // A number stands for an enumeration's value only when the enumeration has that value; a
    // cursor is a number with names, so any cursor number in its range is one.
    EXPECT_EQ(TextToOrd(*info.Find("Alignment"), std::to_string(int(taCenter))), taCenter);
    // Alignment has no value 7, so the number is refused. Cursor takes any number in its range, so
    // 5 is accepted and -40000 is not.
    EXPECT_THROW(TextToOrd(*info.Find("Alignment"), "7"), EConvertError);
    EXPECT_EQ(TextToOrd(*info.Find("Cursor"), "5"), 5);
    EXPECT_THROW(TextToOrd(*info.Find("Cursor"), "-40000"), EConvertError);
    EXPECT_THROW(TextToOrd(*info.Find("Left"), "ten"), EConvertError);
    EXPECT_THROW(TextToOrd(*info.Find("Visible"), "maybe"), EConvertError);
}

}  // namespace

namespace {

TEST(FormLoader, DescriptionLoadsFromACompiledInResource) {
    TForm form;
    // A path starting with ":/" is read from the compiled-in resources rather than the disk.
    form.LoadDescription(":/test/forms/Fsample.form");
    EXPECT_EQ(form.Caption(), "Sample");
    EXPECT_EQ(form.ClientWidth(), 240);
    EXPECT_EQ(form.ClientHeight(), 120);
    auto* box = form.FindComponent<TGroupBox>("gbBox");
    auto* loud = form.FindComponent<TCheckBox>("cbLoud");
    auto* ok = form.FindComponent<TButton>("bOk");
    ASSERT_TRUE(box && loud && ok);
    EXPECT_EQ(loud->Parent(), box);
    EXPECT_TRUE(loud->Checked());
    EXPECT_TRUE(ok->Default());
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_EQ(form.Position(), poScreenCenter);
}

}  // namespace
