/*
 * Reads a form description text into a TForm after RegisterFramedControls, finds the spin edit,
 * combo box and label by name, and checks the properties they took from the text. It then writes
 * the form back with WriteDescription and searches that text, to show that older flags such as
 * FrameFlat are converted on reading and not written out again.
 */
#include "EditsFixture.h"
#include "controls/framed/RzCmboBx.h"
#include "controls/framed/RzLabel.h"
#include "controls/framed/RzRegisterEdits.h"
#include "controls/framed/RzSpnEdt.h"
#include "platform/ui/FormLoader.h"

namespace {

class RzRegisterEditsTest : public EditsFixture {};

TEST_F(RzRegisterEditsTest, DescriptionsBuildTheFramedEditControls) {
    // Registration must come before reading so the class names in the text resolve to the framed
    // controls.
    RegisterFramedControls();
    TForm f;
    // The second argument names the source of the description.
    f.ReadDescriptionText(
        "object fmTest: TForm\n"
        "  object seGain: TRzSpinEdit\n"
        "    Left = 8\n"
        "    Top = 8\n"
        "    Width = 60\n"
        "    Increment = -0.5\n"
        "    IntegersOnly = False\n"
        "    Decimals = 1\n"
        "    Max = 100\n"
        "    Min = -120\n"
        "    Color = $FF8080\n"
        "  end\n"
        "  object cbSlope: TRzComboBox\n"
        "    Left = 8\n"
        "    Top = 40\n"
        "    Style = csDropDown\n"
        "    Color = $FFFFDF\n"
        "    FlatButtons = True\n"
        "    AllowEdit = False\n"
        "    FrameFlat = True\n"
        "    Items.Strings = (\n"
        "      '12 dB'\n"
        "      '24 dB')\n"
        "  end\n"
        "  object lbBand: TRzLabel\n"
        "    Caption = 'Band'\n"
        "    Angle = -90\n"
        "    BorderOuter = fsFlatBold\n"
        "  end\n"
        "end\n",
        "Ftest.form");
    auto* spin = f.FindComponent<TRzSpinEdit>("seGain");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->Increment(), -0.5);
    EXPECT_EQ(spin->Min(), -120);
    // Value 0 with Decimals 1 and IntegersOnly False shows as "0.0".
    EXPECT_EQ(spin->Text(), "0.0");
    // The $-prefixed hex value is read as the TColor 0xFF8080.
    EXPECT_EQ(spin->Color(), TColor(0xFF8080));
    auto* combo = f.FindComponent<TRzComboBox>("cbSlope");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Count(), 2);
    EXPECT_TRUE(combo->FlatButtons());
    EXPECT_FALSE(combo->AllowEdit());
    EXPECT_EQ(combo->Color(), TColor(0xFFFFDF));
    // The older FrameFlat = True becomes FrameStyle fsStatus.
    EXPECT_EQ(combo->FrameStyle(), fsStatus);  // converted from the older flag
    auto* label = f.FindComponent<TRzLabel>("lbBand");
    ASSERT_NE(label, nullptr);
    // An Angle of -90 is read back as 270.
    EXPECT_EQ(label->Angle(), 270);
    EXPECT_EQ(label->Rotation(), roFlat);

    // Written back: what the controls own is there, older flags are not.
    std::string text = WriteDescription(f);
    // find returns npos when absent; on failure the whole written text is streamed for inspection.
    EXPECT_NE(text.find("Increment = -0.5"), std::string::npos) << text;
    EXPECT_EQ(text.find("FrameFlat"), std::string::npos);
    EXPECT_EQ(text.find("FlatButtonParentColor"), std::string::npos);
}

}  // namespace
