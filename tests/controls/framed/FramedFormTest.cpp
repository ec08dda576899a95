// A window description that places each framed control loads through the class registry and
// paints without error.

#include <gtest/gtest.h>

#include <QByteArray>

#include "FramedFixture.h"
#include "TestWidget.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzButton.h"
#include "controls/framed/RzCmboBx.h"
#include "controls/framed/RzEdit.h"
#include "controls/framed/RzFrameController.h"
#include "controls/framed/RzLabel.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/RzShapeBtn.h"
#include "controls/framed/RzSpnEdt.h"
#include "controls/framed/VrButtons.h"
#include "platform/ui/FormLoader.h"

namespace {

// withLength: behind the 32-bit length the framework's bitmap stream puts in front.
std::string BmpHex(TColor fill, TColor key, bool withLength = false) {
    // Fills a 16 x 12 bitmap with the key colour, then a 10 x 6 block of fill at columns 3..12 and
    // rows 3..8, so probes can tell face from key.
    TBitmap b(16, 12);
    b.Canvas()->Brush()->SetColor(key);
    b.Canvas()->FillRect(Rect(0, 0, 16, 12));
    b.Canvas()->Brush()->SetColor(fill);
    b.Canvas()->FillRect(Rect(3, 3, 13, 9));
    // Painting is ended before the bytes are taken.
    b.Canvas()->ReleasePainter();
    std::vector<uint8_t> bytes = b.SaveToBytes();
    if (withLength) {
        // Prefixed least significant byte first: a 1000-byte stream gets E8 03 00 00 in front.
        uint32_t n = uint32_t(bytes.size());
        bytes.insert(bytes.begin(),
                     {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
    }
    // Upper-case hex is the text form of binary properties between braces in the descriptions.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()))
        .toHex()
        .toUpper()
        .toStdString();
}

// The form class the descriptions name; its constructor registers AnyClick under that name so
// "OnClick = AnyClick" lines bind to it, and each click records its sender.
class TfmFramed : public TForm {
  public:
    explicit TfmFramed(TComponent* owner = nullptr) : TForm(owner) {
        RegisterHandler("AnyClick", &TfmFramed::AnyClick);
    }
    void AnyClick(TObject* Sender) { clicked.push_back(Sender); }
    std::vector<TObject*> clicked;
};

// Reuses the base suite's shown form and its one-time class registration.
class FramedFormTest : public FramedFormTestBase {};

TEST_F(FramedFormTest, EveryClassLoadsAndPaints) {
    // The bitmap button's Up bitmap is given with the length prefix and the shape button's bitmaps
    // without it, so both stream layouts are loaded.
    std::string up = BmpHex(clRed, clTeal, true), shape = BmpHex(clBlue, clOlive);
    std::string text =
        "object fmFramed: TfmFramed\n"
        "  Left = 0\n"
        "  Top = 0\n"
        "  Width = 400\n"
        "  Height = 300\n"
        "  Color = clWhite\n"
        "  object fcLook: TRzFrameController\n"
        "    FrameStyle = fsGroove\n"
        "    FrameFlatStyle = fsFlat\n"
        "    RegIniFile = riStore\n"
        "  end\n"
        "  object riStore: TRzRegIniFile\n"
        "    PathType = ptRegistry\n"
        "  end\n"
        "  object gbBands: TRzGroupBox\n"
        "    Left = 8\n"
        "    Top = 8\n"
        "    Width = 180\n"
        "    Height = 120\n"
        "    GroupStyle = gsCustom\n"
        "    Transparent = True\n"
        "    DoubleBuffered = False\n"
        "    Tag = 3\n"
        "    ThemeAware = False\n"
        "    object pnInner: TRzPanel\n"
        "      Left = 4\n"
        "      Top = 4\n"
        "      Width = 60\n"
        "      Height = 40\n"
        "      BorderOuter = fsNone\n"
        "      Transparent = True\n"
        "      Ctl3D = False\n"
        "      FrameSides = [sdLeft, sdTop]\n"
        "      UseGradients = True\n"
        "    end\n"
        "    object btBypass: TRzBmpButton\n"
        "      Left = 70\n"
        "      Top = 10\n"
        "      Width = 50\n"
        "      Height = 24\n"
        "      Caption = 'On'\n"
        "      GroupIndex = 1\n"
        "      AllowAllUp = True\n"
        "      ButtonSize = bszStretchToButton\n"
        "      ShowFocus = False\n"
        "      Bitmaps.TransparentColor = clTeal\n"
        "      Bitmaps.Up.Data = {" +
        up +
        "}\n"
        "      OnClick = AnyClick\n"
        "    end\n"
        "  end\n"
        "  object gbStd: TRzGroupBox\n"
        "    Left = 200\n"
        "    Top = 8\n"
        "    Width = 180\n"
        "    Caption = 'Group'\n"
        "    GroupStyle = gsStandard\n"
        "    CaptionFont.Color = clRed\n"
        "  end\n"
        "  object btReset: TRzButton\n"
        "    Left = 8\n"
        "    Top = 140\n"
        "    Caption = 'Reset'\n"
        "    ThemeAware = False\n"
        "    FrameFlat = False\n"
        "  end\n"
        "  object cbUp: TRzControlButton\n"
        "    Left = 100\n"
        "    Top = 140\n"
        "    Style = cbsUp\n"
        "    RepeatClicks = True\n"
        "  end\n"
        "  object pwShowAll: TVrPowerButton\n"
        "    Left = 8\n"
        "    Top = 180\n"
        "    Width = 100\n"
        "    Height = 16\n"
        "    Caption = 'Show all'\n"
        "    Color = clBlack\n"
        "    Palette.Low = clOlive\n"
        "    Palette.High = clYellow\n"
        "    BevelWidth = 0\n"
        "    OutlineWidth = 0\n"
        "    Font.Color = 47872\n"
        "    Font.Height = -11\n"
        "    Active = True\n"
        "    OnClick = AnyClick\n"
        "  end\n"
        "  object dmReset: TVrDemoButton\n"
        "    Left = 120\n"
        "    Top = 180\n"
        "    Caption = 'EQ reset'\n"
        "    Color = clBlack\n"
        "    BevelWidth = 1\n"
        "    FontEnter.Name = 'Arial'\n"
        "    FontEnter.Height = -11\n"
        "    FontLeave.Color = 47872\n"
        "    DisabledTextColor = clAppWorkSpace\n"
        "    Font3D.Style = f3dShadow\n"
        "  end\n"
        "  object shBack: TRzShapeButton\n"
        "    Left = 300\n"
        "    Top = 220\n"
        "    Width = 40\n"
        "    Height = 30\n"
        "    AutoSize = False\n"
        "    BevelWidth = 0\n"
        "    BorderStyle = bsNone\n"
        "    Caption = 'Mic'\n"
        "    CaptionPosition = cpXY\n"
        "    CaptionX = 2\n"
        "    CaptionY = 20\n"
        "    Enabled = False\n"
        "    Bitmap = {" +
        shape +
        "}\n"
        "    BitmapUp = {" +
        shape +
        "}\n"
        "    BitmapDown = {" +
        shape +
        "}\n"
        "  end\n"
        "end\n";
    TfmFramed fm;
    // Any unknown class or unreadable property in the text aborts the test here.
    ASSERT_NO_THROW(fm.ReadDescriptionText(text, "Fframed.form"));
    auto* gb = fm.FindComponent<TRzGroupBox>("gbBands");
    ASSERT_NE(gb, nullptr);
    EXPECT_TRUE(gb->Transparent());
    EXPECT_EQ(gb->GroupStyle(), gsCustom);
    auto* pn = fm.FindComponent<TRzPanel>("pnInner");
    ASSERT_NE(pn, nullptr);
    EXPECT_EQ(pn->Parent(), gb);
    // UseGradients = True in the text surfaces as the vsGradient visual style.
    EXPECT_EQ(pn->VisualStyle(), vsGradient);
    EXPECT_EQ(pn->BorderSides(), sdAllSides);  // the legacy FrameSides is dropped
    auto* bt = fm.FindComponent<TRzBmpButton>("btBypass");
    ASSERT_NE(bt, nullptr);
    // 16 is the width BmpHex drew, so the length-prefixed stream was read whole.
    EXPECT_EQ(bt->Bitmaps()->Up()->Width(), 16);
    EXPECT_TRUE(bt->AllowAllUp());
    auto* pw = fm.FindComponent<TVrPowerButton>("pwShowAll");
    EXPECT_TRUE(pw->Active());
    EXPECT_EQ(pw->Palette()->High(), clYellow);
    auto* sh = fm.FindComponent<TRzShapeButton>("shBack");
    EXPECT_EQ(sh->CaptionPosition(), cpXY);
    EXPECT_EQ(sh->Width(), 40);
    // The loaded bitmaps give the shape button a hit mask.
    EXPECT_TRUE(sh->HasHitMask());
    EXPECT_FALSE(sh->BitmapUp()->Empty());
    auto* fc = fm.FindComponent<TRzFrameController>("fcLook");
    EXPECT_EQ(fc->FrameStyle(), fsGroove);
    // riStore is declared after fcLook, so this reference resolves only once the later object has
    // been read.
    EXPECT_NE(fc->RegIniFile(), nullptr);
    EXPECT_EQ(fm.FindComponent<TRzGroupBox>("gbStd")->CaptionFont()->Color(), clRed);
    EXPECT_TRUE(fm.FindComponent<TRzGroupBox>("gbStd")->CaptionFontChanged());

    fm.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm.Window()));
    QImage shot;
    ASSERT_NO_THROW(shot = fm.ClientWidget()->grab().toImage());
    // Offsets add the group box's (8, 8) to the button's (70, 10). Stretched from 16 x 12 to 50 x
    // 24, the fill rows 3..8 become 6..17 and columns 3..12 become about 9..40, so (25, 6) is on
    // the red face.
    EXPECT_EQ(PixelOf(shot, 8 + 70 + 25, 8 + 10 + 6), clRed);  // the bitmap button's face
    // Teal at the corner is left out, and the transparent group box lets the white form show
    // through.
    EXPECT_EQ(PixelOf(shot, 8 + 70, 8 + 10), clWhite);         // its key colour
    // The fill block of the 16 x 12 shape bitmap covers columns 3..12 and rows 3..8, and (5, 4)
    // lies inside it while (1, 1) lies in the key border.
    EXPECT_EQ(PixelOf(shot, 300 + 5, 220 + 4), clBlue);        // the shape's face
    EXPECT_EQ(PixelOf(shot, 300 + 1, 220 + 1), clWhite);       // its key colour

    // A click on a grouped button with AllowAllUp latches it down and reaches AnyClick once.
    QTest::mouseClick(TestWidget(bt), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(fm.clicked.size(), 1u);
    EXPECT_TRUE(bt->Down());

    // What the loader reads, the writer leaves out when it equals the declared default.
    std::string written = WriteDescription(fm);
    // FrameFlatStyle and UseGradients were read but are absent from the output, while BitmapUp,
    // which differs from its default, is written.
    EXPECT_EQ(written.find("FrameFlatStyle"), std::string::npos);
    EXPECT_EQ(written.find("UseGradients"), std::string::npos);
    EXPECT_NE(written.find("BitmapUp"), std::string::npos);
}

TEST_F(FramedFormTest, EditClassesLoadShowAndPaint) {
    // Length-prefixed as for the bitmap button; the spin edit's up glyph is read from the same
    // stream layout.
    std::string glyph = BmpHex(clRed, clTeal, true);
    std::string text =
        "object fmEdits: TfmFramed\n"
        "  Width = 400\n"
        "  Height = 200\n"
        "  Color = clWhite\n"
        "  object cbType: TRzComboBox\n"
        "    Left = 8\n"
        "    Top = 40\n"
        "    Width = 100\n"
        "    Style = csDropDownList\n"
        "    Color = clAqua\n"
        "    Items.Strings = (\n"
        "      'Peak'\n"
        "      'Shelf')\n"
        "  end\n"
        "  object seGain: TRzSpinEdit\n"
        "    Left = 8\n"
        "    Top = 80\n"
        "    Width = 80\n"
        "    Height = 24\n"
        "    Color = $FF8080\n"
        "    Increment = -0.5\n"
        "    IntegersOnly = False\n"
        "    Decimals = 1\n"
        "    Min = -120\n"
        "    ButtonUpGlyph.Data = {" +
        glyph +
        "}\n"
        "    ButtonUpNumGlyphs = 1\n"
        "  end\n"
        "  object lbBand: TRzLabel\n"
        "    Left = 200\n"
        "    Top = 8\n"
        "    Width = 80\n"
        "    Height = 30\n"
        "    AutoSize = False\n"
        "    Transparent = False\n"
        "    Color = clLime\n"
        "    Caption = 'WWWW'\n"
        "    Font.Color = clBlack\n"
        "  end\n"
        "end\n";
    TfmFramed fm;
    ASSERT_NO_THROW(fm.ReadDescriptionText(text, "Fedits.form"));
    auto* cb = fm.FindComponent<TRzComboBox>("cbType");
    auto* se = fm.FindComponent<TRzSpinEdit>("seGain");
    auto* lb = fm.FindComponent<TRzLabel>("lbBand");
    ASSERT_TRUE(cb && se && lb);
    // The two entries come from Items.Strings.
    EXPECT_EQ(cb->Count(), 2);
    // With IntegersOnly off and Decimals 1, the starting value 0 shows as 0.0; Min -120 is below
    // it, so it stays.
    EXPECT_EQ(se->Text(), "0.0");
    // Only ButtonUpGlyph was given, so only the up-right button carries a custom glyph.
    EXPECT_TRUE(se->Buttons()->CustomUpRightGlyph());
    EXPECT_FALSE(se->Buttons()->CustomDownLeftGlyph());
    EXPECT_EQ(se->ButtonUpNumGlyphs(), 1);
    EXPECT_EQ(se->ButtonUpGlyph()->Width(), 16);

    fm.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm.Window()));
    QImage shot;
    ASSERT_NO_THROW(shot = fm.ClientWidget()->grab().toImage());
    // The combo box's face: the platform's list box shades it slightly.
    TColor face = PixelOf(shot, 8 + 50, 40 + 10);
    // Aqua has no red and full green and blue; the bounds allow the shading while still rejecting
    // white or grey.
    EXPECT_TRUE(GetRValue(face) < 0x70 && GetGValue(face) > 0xF0 && GetBValue(face) > 0xF0)
        << std::hex << face;
    // $FF8080 in the text comes out as red 0x80, green 0x80 and blue 0xFF.
    EXPECT_EQ(PixelOf(shot, 8 + 10, 80 + 12), RGB(0x80, 0x80, 0xFF));  // the spin edit's face
    // (278, 36) sits at the bottom right of the 80 x 30 label, clear of its caption, so only the
    // lime fill shows there.
    EXPECT_EQ(PixelOf(shot, 200 + 78, 8 + 28), clLime);                // the label's face
    bool ink = false, red = false;
    // Scans the label's whole 80 x 30 area; any pixel that is not lime is taken as caption ink.
    for (int y = 8; y < 38; ++y)
        for (int x = 200; x < 280; ++x) ink |= PixelOf(shot, x, y) != clLime;
    EXPECT_TRUE(ink);  // its caption
    // Maps the up button's top-left from the spin edit's button pair into client coordinates, so
    // the shot can be searched over the button's area.
    TRzControlButton* up = se->Buttons()->UpRightButton();
    QPoint at = TestWidget(se->Buttons())->mapTo(fm.ClientWidget(), QPoint(up->Left(), up->Top()));
    for (int y = 0; y < up->Height(); ++y)
        for (int x = 0; x < up->Width(); ++x) red |= PixelOf(shot, at.x() + x, at.y() + y) == clRed;
    EXPECT_TRUE(red);  // the custom glyph on the up button

    // The custom up glyph is written back, and nothing is written for the down glyph that was
    // never set.
    std::string written = WriteDescription(fm);
    EXPECT_NE(written.find("ButtonUpGlyph"), std::string::npos);
    EXPECT_EQ(written.find("ButtonDownGlyph"), std::string::npos);
}

TEST_F(FramedFormTest, TheFramedEditBaseIsKnownButNotPlaced) {
    // TRzCustomEdit keeps its properties to the classes built on it (the spin edit publishes
    // them), so a description naming it is refused at its line instead of half-building one.
    TfmFramed fm;
    // The read must throw; reaching FAIL means the class was built.
    try {
        fm.ReadDescriptionText(
            "object fmEdits: TfmFramed\n"
            "  object edName: TRzCustomEdit\n"
            "    Text = 'abc'\n"
            "  end\n"
            "end\n",
            "Fedits.form");
        FAIL() << "a TRzCustomEdit was placed";
    } catch (const std::exception& e) {
        // The message carries the file name with (2), where edName is declared, and the refused
        // class name.
        EXPECT_NE(std::string(e.what()).find("Fedits.form(2)"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("TRzCustomEdit"), std::string::npos) << e.what();
    }
    // Nothing half-built is left on the form after the refusal.
    EXPECT_EQ(fm.FindComponent<TRzCustomEdit>("edName"), nullptr);
}

}  // namespace
