// The mini-HTML engine's layout against a fake measurer: every character is as wide as half the
// font's point size (one more when bold) and text is the point size plus 4 high, so positions
// can be worked out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/gdiplus/HtmlText.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

namespace {

// Records one DrawText call. Color is the font's colour, because the colour argument of DrawText
// is not recorded.
struct Drawn {
    std::string Text;
    int X, Y;
    int Size;
    TFontStyles Style;
    TColor Color;
    std::string Face;
};

// Counts UTF-8 characters by skipping continuation bytes (those of the form 10xxxxxx). For
// example, a three-byte sequence counts as one character.
int Chars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

class FakeSurface : public IHtmlSurface {
  public:
    // Tahoma 8 gives 4 pixels and bold 8 gives 5. Size 20 gives 10.
    static int CharWidth(const TFont& f) { return f.Size() / 2 + ((f.Style() & fsBold) ? 1 : 0); }
    // The height is the size plus 4, so a line in the base font is 12 high.
    TSize TextExtent(const TFont& f, const std::string& text) override {
        return {Chars(text) * CharWidth(f), f.Size() + 4};
    }
    void DrawText(const TFont& f, int x, int y, const std::string& text, TColor) override {
        texts.push_back({text, x, y, f.Size(), f.Style(), f.Color(), f.Name()});
    }
    void DrawLine(int x1, int y1, int x2, int y2, TColor c) override {
        lines.push_back({x1, y1, x2, y2});
        lineColors.push_back(c);
    }
    void FillRect(const TRect& r, TColor) override { rects.push_back(r); }
    void FillEllipse(const TRect& r, TColor) override { ellipses.push_back(r); }
    void DrawPicture(const TGraphic&, const TRect& r) override { pictures.push_back(r); }

    std::vector<Drawn> texts;
    std::vector<TRect> lines, rects, ellipses, pictures;
    std::vector<TColor> lineColors;

    // Returns the first drawn piece whose text matches exactly. The pointer refers into texts and
    // is lost when the surface is replaced.
    const Drawn* Find(const std::string& text) const {
        for (const Drawn& d : texts)
            if (d.Text == text) return &d;
        return nullptr;
    }
};

class HtmlText : public ::testing::Test {
  protected:
    HtmlText() {
        font.SetName("Tahoma");
        font.SetSize(8);  // characters 4 wide, text 12 high
        font.SetColor(clBlack);
        params.Font = &font;
        // The bounds are 501 wide, so lines run from x 1 to 501.
        params.Bounds = {0, 0, 501, 400};
    }
    bool Run(const std::string& text) {
        params.Text = text;
        // The returned bool reports the hit test: it is true when the mouse lies over a link.
        return DrawHtmlText(surface, params, result);
    }
    TFont font;
    THtmlParams params;
    THtmlResult result;
    FakeSurface surface;
};

TEST_F(HtmlText, BoldWordAndMoreTextMakeOneLine) {
    Run("<B>Hello</B> world");
    ASSERT_NE(surface.Find("Hello"), nullptr);
    EXPECT_TRUE(surface.Find("Hello")->Style & fsBold);
    EXPECT_EQ(surface.Find("Hello")->X, 1);
    ASSERT_NE(surface.Find("world"), nullptr);
    EXPECT_FALSE(surface.Find("world")->Style & fsBold);
    EXPECT_EQ(surface.Find("world")->X, 1 + 25 + 4);  // bold 5 per character, then the space
    EXPECT_EQ(surface.Find("world")->Y, 0);
    // The one line is 25 + 4 + 20 wide, and the result adds 2.
    EXPECT_EQ(result.Width, 25 + 4 + 20 + 2);
    EXPECT_EQ(result.Height, 12 + 2);
    EXPECT_EQ(result.PlainText, "Hello world");
}

TEST_F(HtmlText, WordsWrapAtSpacesAndAnOverlongWordKeepsALineOfItsOwn) {
    params.Bounds = {0, 0, 61, 400};  // 60 pixels: 15 characters
    // "ab " is 12 wide. The 20 x's take 80, more than 60, so they go to a line of their own and
    // keep their trailing space in the same piece. "cd" goes to a third line. The width counts the
    // 21 characters of the long piece.
    Run("ab " + std::string(20, 'x') + " cd");
    const Drawn* ab = surface.Find("ab ");
    const Drawn* longWord = surface.Find(std::string(20, 'x') + " ");
    const Drawn* cd = surface.Find("cd");
    ASSERT_TRUE(ab && longWord && cd);
    EXPECT_EQ(ab->Y, 0);
    EXPECT_EQ(longWord->X, 1);
    EXPECT_EQ(longWord->Y, 12);
    EXPECT_EQ(cd->X, 1);
    EXPECT_EQ(cd->Y, 24);
    EXPECT_EQ(result.Height, 3 * 12 + 2);
    EXPECT_EQ(result.Width, 21 * 4 + 2);
}

TEST_F(HtmlText, WrappedWordTakesTheTextGluedToItAlong) {
    params.Bounds = {0, 0, 61, 400};
    // "aaaaa bbbbb " fills 48 of 60 pixels. "cccc" and bold "dd" together need 16 + 10, and with
    // no space between them they wrap as one unit, so dd starts at 1 + 16 on the second line.
    Run("aaaaa bbbbb cccc<B>dd</B>");
    ASSERT_TRUE(surface.Find("cccc") && surface.Find("dd"));
    EXPECT_EQ(surface.Find("cccc")->Y, 12);
    EXPECT_EQ(surface.Find("dd")->Y, 12);
    EXPECT_EQ(surface.Find("dd")->X, 1 + 16);
}

TEST_F(HtmlText, BreakTagEndsTheLineAndShowsAsCarriageReturn) {
    params.LineSpacing = 2;
    Run("one<BR>two");
    ASSERT_TRUE(surface.Find("one") && surface.Find("two"));
    EXPECT_EQ(surface.Find("one")->Y, 0);
    // With line spacing 2, the second line starts at 12 + 2 = 14. The height is 14 + 12 + 2.
    EXPECT_EQ(surface.Find("two")->Y, 14);  // the line spacing lies below the first line
    EXPECT_EQ(result.PlainText, "one\rtwo");
    EXPECT_EQ(result.Height, 14 + 12 + 2);
}

TEST_F(HtmlText, ParagraphAlignmentCarriesOverToFollowingLines) {
    params.Bounds = {0, 0, 101, 400};  // lines run from 1 to 101
    // An alignment set by P lasts across BR until the next P. For example, "ab" is 8 wide, so
    // centred in 100 it starts at 1 + 46 = 47, and aligned right it starts at 101 - 8 = 93.
    Run("<P align=\"center\">ab<BR>cdef<BR><P align=\"right\">gh<BR>ij<BR><P align=\"left\">kl");
    struct Case {
        const char* Text;
        int X;
    } cases[] = {{"ab", 1 + (100 - 8) / 2},
                 {"cdef", 1 + (100 - 16) / 2},
                 {"gh", 101 - 8},
                 {"ij", 101 - 8},
                 {"kl", 1}};
    for (const Case& c : cases) {
        const Drawn* d = surface.Find(c.Text);
        ASSERT_NE(d, nullptr) << c.Text;
        EXPECT_EQ(d->X, c.X) << c.Text;
    }
}

TEST_F(HtmlText, FontSizesFollowTheHtmlScaleUpToFiveAndPointsBeyond) {
    struct Case {
        const char* Size;
        int Points;
    } cases[] = {{"1", 8}, {"3", 12}, {"5", 16}, {"7", 7}, {"20", 20}};
    for (const Case& c : cases) {
        FakeSurface s;
        // A fresh surface for each case lets Find see only this case's pieces, while the result is
        // reused.
        params.Text = std::string("<FONT size=\"") + c.Size + "\">x</FONT>y";
        DrawHtmlText(s, params, result);
        ASSERT_TRUE(s.Find("x") && s.Find("y"));
        EXPECT_EQ(s.Find("x")->Size, c.Points) << c.Size;
        EXPECT_EQ(s.Find("y")->Size, 8) << "the closing tag returns to the base size";
    }
}

TEST_F(HtmlText, FontFaceAndColourComeFromTheTagAndGoBackAfterIt) {
    Run("<FONT face=\"Courier\" color=\"#FF0000\">red</FONT> <FONT color=\"clBtnFace\">f</FONT>k");
    ASSERT_TRUE(surface.Find("red") && surface.Find("f") && surface.Find("k"));
    // TColor keeps red in its low byte, so #FF0000 becomes 0x0000FF.
    EXPECT_EQ(surface.Find("red")->Color, TColor(0x0000FF));
    EXPECT_EQ(surface.Find("red")->Face, "Courier");
    EXPECT_EQ(surface.Find("f")->Color, clBtnFace);
    EXPECT_EQ(surface.Find("k")->Color, clBlack);
    EXPECT_EQ(surface.Find("k")->Face, "Tahoma");
}

TEST_F(HtmlText, ColourValues) {
    EXPECT_EQ(HtmlColor("#FF0000"), TColor(0x0000FF));
    EXPECT_EQ(HtmlColor("#00ff80"), TColor(0x80FF00));
    // A value too short to hold the colour digits gives 0, cl names resolve to their colours, and
    // unknown words give clBlack.
    EXPECT_EQ(HtmlColor("#F"), TColor(0));
    EXPECT_EQ(HtmlColor("clWhite"), TColor(0xFFFFFF));
    EXPECT_EQ(HtmlColor("clInfoBk"), clInfoBk);
    EXPECT_EQ(HtmlColor("nonsense"), clBlack);
}

TEST_F(HtmlText, EntitiesAreDecodedOnceFromLeftToRight) {
    // Entities are decoded in a single pass, so "&amp;lt;" yields "&lt;" and not "<". A lone "&"
    // at the end stays as it is.
    EXPECT_EQ(DecodeHtmlEntities("&amp;lt;"), "&lt;");
    EXPECT_EQ(DecodeHtmlEntities("a&nbsp;b &euro;&Copy;&"), "a b \xE2\x82\xAC\xC2\xA9&");
    // The decoded "<B>" is drawn as text and does not start bold. The doubly escaped entity shows
    // as "&lt;".
    Run("&lt;B&gt;x &amp;lt;");
    ASSERT_NE(surface.Find("<B>x "), nullptr);
    EXPECT_FALSE(surface.Find("<B>x ")->Style & fsBold);
    EXPECT_NE(surface.Find("&lt;"), nullptr);
}

TEST_F(HtmlText, ListItemsIndentAndTakeBulletsOfTheirLevel) {
    // Each list level indents by 12 (three characters of 4). The first level draws the first
    // bullet string for both its items, and the nested item draws "o", all in the base face.
    Run("<UL><LI>one<LI>two<UL><LI>deep</UL></UL>");
    const Drawn* one = surface.Find("one");
    const Drawn* two = surface.Find("two");
    const Drawn* deep = surface.Find("deep");
    ASSERT_TRUE(one && two && deep);
    EXPECT_EQ(one->Y, 12);  // the list start ends the first, empty line
    EXPECT_EQ(two->Y, 24);  // the second item breaks before itself
    EXPECT_EQ(one->X, 1 + 12);
    EXPECT_EQ(two->X, 1 + 12);
    EXPECT_EQ(deep->X, 1 + 24);
    std::vector<std::string> bullets;
    for (const Drawn& d : surface.texts)
        if (d.Text == "\xE2\x80\xA2" || d.Text == "o") {
            bullets.push_back(d.Text);
            EXPECT_EQ(d.Face, "Tahoma");
        }
    EXPECT_EQ(bullets, (std::vector<std::string>{"\xE2\x80\xA2", "\xE2\x80\xA2", "o"}));
}

TEST_F(HtmlText, LinkTextIsHitWithTheMouseOverIt) {
    // In the hit test, "go " is 12 wide, so "here" spans 13 to 29. Mouse x 21 falls inside it. The
    // anchor takes the href, MouseLink counts from 1, and HoverRect spans the link's text.
    params.HitTestOnly = true;
    params.MouseX = 1 + 12 + 8;  // inside "here", which follows "go "
    params.MouseY = 5;
    result.AnchorValue = "kept";
    EXPECT_TRUE(Run("go <A href=\"x1\">here</A> now"));
    EXPECT_EQ(result.AnchorValue, "x1");
    EXPECT_EQ(result.MouseLink, 1);
    EXPECT_EQ(result.LinkCount, 1);
    EXPECT_EQ(result.HoverRect.Left, 1 + 12);
    EXPECT_EQ(result.HoverRect.Right, 1 + 12 + 16);

    params.MouseX = 4;  // over "go"
    result = THtmlResult{};
    result.AnchorValue = "kept";
    // On a miss, AnchorValue keeps its earlier value, MouseLink is -1 and Run returns false.
    EXPECT_FALSE(Run("go <A href=\"x1\">here</A> now"));
    EXPECT_EQ(result.AnchorValue, "kept");
    EXPECT_EQ(result.MouseLink, -1);
}

TEST_F(HtmlText, LinksDrawInTheLinkColourUnderlined) {
    params.LinkColor = clGreen;
    // Only the anchor's text takes the link colour and the underline; "after" returns to the base
    // font.
    Run("<A href=\"u\">link</A>after");
    ASSERT_TRUE(surface.Find("link") && surface.Find("after"));
    EXPECT_EQ(surface.Find("link")->Color, clGreen);
    EXPECT_TRUE(surface.Find("link")->Style & fsUnderline);
    EXPECT_EQ(surface.Find("after")->Color, clBlack);
    EXPECT_FALSE(surface.Find("after")->Style & fsUnderline);
}

TEST_F(HtmlText, UnclosedTagEndsTheText) {
    // A "<" with no closing ">" stops the text, both in the middle and at the very end. Only the
    // text before it is drawn and kept as plain text.
    Run("abc<B def");
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].Text, "abc");
    EXPECT_EQ(result.PlainText, "abc");
    FakeSurface s2;
    params.Text = "abc<";
    DrawHtmlText(s2, params, result);
    ASSERT_EQ(s2.texts.size(), 1u);
    EXPECT_EQ(result.PlainText, "abc");
}

TEST_F(HtmlText, WidthIsTheWidestLinePlusTwo) {
    // The widest line is 6 characters of 4, which is 24, and the result adds 2.
    Run("aaaa<BR>bbbbbb<BR>cc");
    EXPECT_EQ(result.Width, 24 + 2);
}

TEST_F(HtmlText, MeasureOnlyLaysOutPastTheBottomWhileDrawingDropsTheRest) {
    // A 20-pixel box fits one 12-pixel line. MeasureOnly lays out all three lines (height 3 x 12 +
    // 2) and draws nothing. Drawing stops after "a", and the height then is 14.
    params.Bounds = {0, 0, 200, 20};
    params.MeasureOnly = true;
    Run("a<BR>b<BR>c");
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_EQ(result.Height, 3 * 12 + 2);
    params.MeasureOnly = false;
    Run("a<BR>b<BR>c");
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].Text, "a");
    EXPECT_EQ(result.Height, 12 + 2);
}

TEST_F(HtmlText, LoadingLineOfTheSplashLaysOutAsThreeLines) {
    params.LineSpacing = 2;
    params.MeasureOnly = true;
    const std::string text =
        "<br><br><FONT size=\"20\" color=\"clWhite\">Loading Program....</FONT><br>";
    Run(text);
    // Two empty lines each take 12 + 2, and the size-20 line is 24 high. The trailing BR adds no
    // line, and the result adds 2.
    EXPECT_EQ(result.Height, (12 + 2) + (12 + 2) + 24 + 2);
    params.MeasureOnly = false;
    Run(text);
    // Pieces end after spaces, so "Loading " is one piece. It sits at y 28, below the two 14-pixel
    // empty lines.
    const Drawn* d = surface.Find("Loading ");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Color, clWhite);
    EXPECT_EQ(d->Size, 20);
    EXPECT_EQ(d->Y, 28);
}

TEST_F(HtmlText, SubscriptLowersAndHiddenTextTakesNoWidth) {
    // SUB draws lower than the line. Z text is neither drawn nor measured, so "c" follows "b" by
    // one character width, but it stays in the plain text.
    Run("a<SUB>2</SUB>b<Z>secret</Z>c");
    ASSERT_TRUE(surface.Find("a") && surface.Find("2") && surface.Find("b") && surface.Find("c"));
    EXPECT_EQ(surface.Find("secret"), nullptr);
    EXPECT_GT(surface.Find("2")->Y, surface.Find("a")->Y);
    EXPECT_EQ(surface.Find("c")->X, surface.Find("b")->X + 4);
    EXPECT_EQ(result.PlainText, "a2bsecretc");
}

TEST_F(HtmlText, PictureOfTheLookupIsDrawnAtItsSizeAndRaisesTheLine) {
    TBitmap pic(30, 40);
    // A name the lookup does not know returns nullptr, and then nothing is drawn and no room is
    // taken.
    params.Pictures = [&](const std::string& name) -> const TGraphic* {
        return name == "logo" ? &pic : nullptr;
    };
    Run("ab<IMG src=\"logo\">cd<IMG src=\"missing\">");
    ASSERT_EQ(surface.pictures.size(), 1u);
    EXPECT_EQ(surface.pictures[0].Left, 1 + 8);
    EXPECT_EQ(surface.pictures[0].Right - surface.pictures[0].Left, 30);
    EXPECT_EQ(surface.pictures[0].Bottom - surface.pictures[0].Top, 40);
    // The 40-pixel picture raises the line to 40, and the result adds 2. "cd" starts after "ab"
    // (8) and the picture (30).
    EXPECT_EQ(result.Height, 40 + 2);
    ASSERT_NE(surface.Find("cd"), nullptr);
    EXPECT_EQ(surface.Find("cd")->X, 1 + 8 + 30);
}

TEST_F(HtmlText, WavyUnderlineRunsInRedUnderItsText) {
    // The wavy underline is drawn as red line segments. "oops" spans x 1 to 17, so the first
    // segment starts at 0 and the last at 17 or beyond.
    Run("<E>oops</E>");
    ASSERT_FALSE(surface.lines.empty());
    for (TColor c : surface.lineColors) EXPECT_EQ(c, clRed);
    EXPECT_EQ(surface.lines.front().Left, 0);  // starts on the even pixel at or before x 1
    EXPECT_GE(surface.lines.back().Left, 1 + 16);
}

TEST_F(HtmlText, ImageListAndShellIconSourcesTakeTheirSizes) {
    TImageList list;
    // The list holds two 20 x 10 images, so IDX 0 and 1 exist and IDX 2 or -1 take no room. Small
    // shell icons take 16 and large ones 32. A printed large icon at scale 1.5 is drawn 48 wide
    // but keeps 32 of room.
    list.SetSize(20, 10);
    list.Add(TBitmap(20, 10));
    list.Add(TBitmap(20, 10));
    struct Case {
        const char* Source;
        bool Printing;
        double Scale;
        int Room;            // width the picture takes in the line
        int DrawnW, DrawnH;  // 0 when nothing is drawn
    } const kCases[] = {
        {"IDX:1", false, 1, 20, 20, 10},
        {"idx:0", false, 1, 20, 20, 10},
        {"IDX:2", false, 1, 0, 0, 0},  // beyond the list
        {"IDX:-1", false, 1, 0, 0, 0},
        {"IDX:1", true, 2, 20, 0, 0},  // printing leaves list images out but keeps the room
        {"SSYS:readme.txt", false, 1, 16, 16, 16},
        {"LSYS:3", false, 1, 32, 32, 32},
        {"ssys:", false, 1, 16, 16, 16},
        {"LSYS:/", true, 1.5, 32, 48, 48},  // printed icons are stretched by the print scale
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Source);
        // The surface is reset for each case, but the params carry over, so each case sets Images,
        // Printing and PrintScale itself.
        surface = FakeSurface();
        params.Images = &list;
        params.Printing = c.Printing;
        params.PrintScale = c.Scale;
        Run(std::string("ab<IMG src=\"") + c.Source + "\">cd");
        ASSERT_NE(surface.Find("cd"), nullptr);
        EXPECT_EQ(surface.Find("cd")->X, 1 + 8 + c.Room);
        if (c.DrawnW == 0) {
            EXPECT_TRUE(surface.pictures.empty());
            continue;
        }
        ASSERT_EQ(surface.pictures.size(), 1u);
        const TRect r = surface.pictures[0];
        EXPECT_EQ(r.Left, 1 + 8);
        EXPECT_EQ(r.Top, 0);
        EXPECT_EQ(r.Right - r.Left, c.DrawnW);
        EXPECT_EQ(r.Bottom - r.Top, c.DrawnH);
    }
}

TEST_F(HtmlText, ImageListSourceWithoutAListIsAnEmptyPicture) {
    // With no image list set, an IDX source takes no room, so "cd" follows "ab" directly at 1 + 8.
    Run("ab<IMG src=\"IDX:0\">cd");
    EXPECT_TRUE(surface.pictures.empty());
    ASSERT_NE(surface.Find("cd"), nullptr);
    EXPECT_EQ(surface.Find("cd")->X, 1 + 8);
}

TEST_F(HtmlText, IconRaisesTheLineToItsHeight) {
    Run("<IMG src=\"LSYS:1\">");
    // The large icon is 32 square, so both the height and the width are 32 + 2.
    EXPECT_EQ(result.Height, 32 + 2);
    EXPECT_EQ(result.Width, 32 + 2);
}

TEST_F(HtmlText, ShellIconsComeFromTheGivenSourceWhenOneIsGiven) {
    std::vector<std::string> asked;
    // The callback receives the source without its prefix and a flag for large icons. The 3 x 3
    // bitmap it returns is drawn, but the layout still uses the prefix's size: the second picture
    // starts at 1 + 16.
    params.ShellIcon = [&](const std::string& source, bool large, TBitmap& icon) {
        asked.push_back(source + (large ? " large" : " small"));
        icon.SetSize(3, 3);
    };
    Run("<IMG src=\"SSYS:a.txt\"><IMG src=\"lsys:C:\\dir\">");
    // Asked once each, by the drawing pass only.
    EXPECT_EQ(asked, (std::vector<std::string>{"a.txt small", "C:\\dir large"}));
    ASSERT_EQ(surface.pictures.size(), 2u);
    EXPECT_EQ(surface.pictures[1].Left, 1 + 16);
}

}  // namespace
