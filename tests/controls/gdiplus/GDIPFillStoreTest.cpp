/*
 * Tests how a TGDIPFill is stored and read back: in an ini section through SaveToFile and
 * LoadFromFile, in the text stream form from SaveFillToStream and LoadPersistentFromStream, on the
 * clipboard, and from a hand-written description. Dress moves every kind of value away from its
 * default, so a round trip can be judged by comparing the stream text that Values returns for both
 * fills. Each FillStoreTest case works on its own ini file in the temporary folder, which is
 * removed before and after the test. The hex text helpers that carry picture bytes are checked on
 * their own, and so is the rule that bad input throws and leaves the target fill unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "controls/gdiplus/GDIPFill.h"
#include "controls/gdiplus/GDIPPictureContainer.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Imaging.h"

namespace {

// A 3 x 2 bitmap with one red pixel, converted to PNG bytes. The tests compare the output of
// separate calls byte for byte, so they rely on it giving the same bytes each time.
std::vector<uint8_t> SmallPng() {
    TBitmap b(3, 2);
    b.Canvas()->SetPixels(1, 1, clRed);
    TPngImage png;
    png.Assign(b);
    return png.SaveToBytes();
}

// A fill with every kind of value away from its default, pictures included.
void Dress(TGDIPFill& f) {
    f.SetColor(clRed);
    // The ini test later reads this clNone back from the "ColorTo" key.
    f.SetColorTo(clNone);
    f.SetColorMirror(clBlue);
    f.SetGradientType(gtAngle);
    f.SetGradientMirrorType(gtHatch);
    f.SetHatchStyle(HatchStyleWeave);
    f.SetBackGroundPictureMode(pmInsideFill);
    f.SetBackGroundPicturePosition(ppCustom);
    f.SetBackGroundPictureLeft(-3);
    f.SetPicturePosition(ppCenterRight);
    f.SetPictureTop(9);
    f.SetPictureSize(psCustom);
    f.SetPictureWidth(33);
    f.SetOpacity(10);
    f.SetOpacityMirrorTo(200);
    f.SetBorderColor(clGreen);
    f.SetBorderOpacity(77);
    f.SetBorderWidth(3);
    f.SetRounding(6);
    f.SetRoundingType(rtLeft);
    f.SetShadowOffset(2);
    f.SetAngle(135);
    f.SetGlow(gmRadialGradient);
    f.SetGlowRadialColor(clYellow);
    f.Picture()->LoadFromBytes(SmallPng());
    f.BackGroundPicture()->LoadFromBytes(SmallPng());
}

// Published values compared through the stream form, which writes them all.
std::string Values(const TGDIPFill& f) {
    // The stream form leaves defaults out (see FillStream below), so two fills give the same text
    // only when their published non-default values match.
    const auto bytes = SaveFillToStream(f);
    return std::string(bytes.begin(), bytes.end());
}

class FillStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name go into the file name so that no two tests share a
        // file. The file is removed before use so that a leftover from an earlier run cannot feed
        // the load.
        path_ = (std::filesystem::temp_directory_path() /
                 ("gdipfill_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
                    .string();
        std::remove(path_.c_str());
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
};

TEST(HexText, PairsOfDigits) {
    EXPECT_EQ(HexTextToBytes("0aFf"), (std::vector<uint8_t>{0x0A, 0xFF}));
    // An odd trailing digit is dropped: "0A1" gives the single byte 0x0A.
    EXPECT_EQ(HexTextToBytes("0A1"), (std::vector<uint8_t>{0x0A}));
    EXPECT_TRUE(HexTextToBytes("").empty());
    EXPECT_EQ(BytesToHexText(std::vector<uint8_t>{0x0A, 0xFF, 0x00}), "0AFF00");
    // A character that is not a hex digit raises EConvertError with the message checked below.
    try {
        HexTextToBytes("0G");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "No Hex-Number");
    }
}

TEST_F(FillStoreTest, IniRoundTripKeepsEveryValuePicturesAndPictureSize) {
    TGDIPFill a;
    Dress(a);
    ASSERT_TRUE(a.SaveToFile(path_, "Fill"));
    TGDIPFill b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.LoadFromFile(path_, "Fill");
    // The load sets many values but raises OnChange only once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.PictureSize(), psCustom);
    EXPECT_EQ(b.Picture()->Data(), SmallPng());
    EXPECT_EQ(b.BackGroundPicture()->Data(), SmallPng());
    EXPECT_EQ(b.Picture()->Width(), 3);
    // Everything the section carries came back (the aspect, shadow type and focus values are
    // not in the section; they are defaults on both sides here).
    EXPECT_EQ(Values(b), Values(a));
    // Files keep the picture text's length under "PictureSize".
    TIniFile ini(path_);
    // "PictureSize" holds the length of the hex text, which is two characters per byte, while the
    // psCustom ordinal is kept under "PictureSizeMode".
    EXPECT_EQ(ini.ReadInteger("Fill", "PictureSize", -1), int(SmallPng().size() * 2));
    EXPECT_EQ(ini.ReadInteger("Fill", "PictureSizeMode", -1), int(psCustom));
    EXPECT_EQ(ini.ReadInteger("Fill", "ColorTo", 0), clNone);
    EXPECT_EQ(ini.ReadString("Fill", "Picture", ""), BytesToHexText(SmallPng()));
}

TEST_F(FillStoreTest, EmptyPicturesAreWrittenEmptyAndLeaveLoadedPicturesAlone) {
    TGDIPFill plain;
    ASSERT_TRUE(plain.SaveToFile(path_, "S"));
    TIniFile ini(path_);
    // An empty picture is written as empty text with size 0. Loading that section into a dressed
    // fill keeps its picture, but still resets its colour to the plain default.
    EXPECT_EQ(ini.ReadString("S", "Picture", "x"), "");
    EXPECT_EQ(ini.ReadInteger("S", "BackgroundPictureSize", -1), 0);
    TGDIPFill dressed;
    Dress(dressed);
    dressed.LoadFromFile(path_, "S");
    EXPECT_EQ(dressed.Picture()->Data(), SmallPng());
    EXPECT_EQ(dressed.Color(), plain.Color());
}

TEST_F(FillStoreTest, OrdinalsOutOfRangeKeepTheCurrentValue) {
    TIniFile ini(path_);
    // Each of these values lies outside its type's range. Opacity is set to 42 before the load,
    // which shows that the current value is kept, not the default restored.
    ini.WriteInteger("F", "GradientType", 99);
    ini.WriteInteger("F", "HatchStyle", -1);
    ini.WriteInteger("F", "Opacity", 300);
    ini.WriteInteger("F", "Glow", 2);
    ini.WriteInteger("F", "PictureSizeMode", 7);
    TGDIPFill f;
    f.SetOpacity(42);
    f.LoadFromFile(path_, "F");
    EXPECT_EQ(f.GradientType(), gtVertical);
    EXPECT_EQ(f.HatchStyle(), HatchStyleHorizontal);
    EXPECT_EQ(f.Opacity(), 42);
    EXPECT_EQ(f.Glow(), gmRadial);
    EXPECT_EQ(f.PictureSize(), psOriginal);
}

// Only the picture text is bad ("XX"). The load throws before anything is stored: Color keeps its
// 0xC0C0C0 default, not the clBlue in the file, and OnChange never fires.
TEST_F(FillStoreTest, BadPictureTextStoresNothingAndSaysWhy) {
    TIniFile ini(path_);
    ini.WriteInteger("F", "Color", clBlue);
    ini.WriteString("F", "Picture", "89504EXX");
    ini.WriteInteger("F", "PictureSize", 8);
    TGDIPFill f;
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(f.LoadFromFile(path_, "F"), EConvertError);
    EXPECT_EQ(f.Color(), 0xC0C0C0);
    EXPECT_TRUE(f.Picture()->Empty());
    EXPECT_EQ(changes, 0);
}

TEST(FillStream, RoundTripAndMalformedStreamsLeaveTheTargetAlone) {
    TGDIPFill a;
    Dress(a);
    // Shadow type and aspect ratio are not carried by the ini section, but the stream form carries
    // them.
    a.SetShadowType(stBottom);
    a.SetPictureAspectRatio(true);
    const auto bytes = SaveFillToStream(a);
    TGDIPFill b;
    LoadPersistentFromStream(bytes, b);
    EXPECT_EQ(Values(b), Values(a));
    EXPECT_EQ(b.ShadowType(), stBottom);
    EXPECT_TRUE(b.PictureAspectRatio());
    // Defaults are left out of the stream form.
    TGDIPFill plain;
    const std::string text = Values(plain);
    EXPECT_EQ(text.find("SaveObject.Color"), std::string::npos);
    // In order: empty input, input that is not an object, an unknown property, bad hex in the
    // picture data, and a missing "end". The fourth and fifth carry a valid Color before the
    // fault, so a partly applied load would show up as clRed.
    const std::string bad[] = {
        "",
        "garbage",
        "object Saver: TSaver\n  SaveObject.NoSuch = 1\nend\n",
        "object Saver: TSaver\n  SaveObject.Color = clRed\n  SaveObject.Picture.Data = {0G}\nend\n",
        "object Saver: TSaver\n  SaveObject.Color = clRed\n",
    };
    for (const auto& s : bad) {
        TGDIPFill t;
        t.SetRounding(3);
        EXPECT_ANY_THROW(LoadPersistentFromStream(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()), t))
            << s;
        // Rounding 3 is set before the load, so these checks show the target kept its own values.
        EXPECT_EQ(t.Color(), 0xC0C0C0) << s;
        EXPECT_EQ(t.Rounding(), 3) << s;
    }
}

TEST(FillStream, ClipboardCarriesTheStreamForm) {
    TGDIPFill a;
    Dress(a);
    ASSERT_TRUE(a.SaveToClipBoard());
    TGDIPFill b;
    ASSERT_TRUE(b.LoadFromClipBoard());
    EXPECT_EQ(Values(b), Values(a));
    EXPECT_EQ(b.Picture()->Data(), SmallPng());
    // The format id is the same on every call, so a later paste can find the data.
    EXPECT_EQ(FillClipboardFormat(), FillClipboardFormat());
}

TEST(FillDescription, ADescriptionCarriesAFillAndItsPicture) {
    RegisterGdiplusPictureClasses();
    const std::string hex = BytesToHexText(SmallPng());
    // Enumerated values are written by name, as in the stream form.
    const std::string text =
        "object Saver: TSaver\n"
        "  SaveObject.Color = clRed\n"
        "  SaveObject.GradientType = gtHorizontal\n"
        "  SaveObject.HatchStyle = HatchStyleZigZag\n"
        "  SaveObject.Opacity = 128\n"
        "  SaveObject.Picture.Data = {" +
        hex + "}\nend\n";
    TGDIPFill f;
    LoadPersistentFromStream(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), f);
    EXPECT_EQ(f.Color(), clRed);
    EXPECT_EQ(f.GradientType(), gtHorizontal);
    EXPECT_EQ(f.HatchStyle(), HatchStyleZigZag);
    EXPECT_EQ(f.Opacity(), 128);
    EXPECT_EQ(f.Picture()->Width(), 3);
}

}  // namespace
