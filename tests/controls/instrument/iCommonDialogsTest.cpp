// The colour, font, open and save dialog wrappers over a scripted dialog provider.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "controls/instrument/iCommonDialogs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace fs = std::filesystem;

namespace {

// The scripted provider answers every dialog and logs each call. The scope is declared after it,
// so it installs a provider that already exists and is destroyed before it. The form gives the
// dialogs an owner window, and the per-process folder is removed on teardown.
class CommonDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>();
        dir = fs::temp_directory_path() / ("idialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // FilterIndex counts from 1; with the filter used here, 1 is "*.txt" and 2 is "*.*".
    static TFileDialogAnswer Chosen(const std::string& name, int filterIndex = 1) {
        TFileDialogAnswer a;
        a.Accepted = true;
        a.Files = {name};
        a.FilterIndex = filterIndex;
        return a;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    TScriptedDialogs dialogs;
    TDialogProviderScope scope{&dialogs};
    std::unique_ptr<TForm> form;
    fs::path dir;
};

// With "*.txt" chosen, ".txt" is added unless the name already ends in it in any case, so
// "abc.dat" becomes "abc.dat.txt". "*.*" adds nothing. A dot in a folder name is not taken as an
// extension.
TEST_F(CommonDialogs, TheSaveDialogCompletesTheNameWithTheChosenFiltersExtension) {
    struct Case {
        const char* Typed;
        int FilterIndex;
        const char* Result;
    } cases[] = {
        {"abc", 1, "abc.txt"},
        {"abc.txt", 1, "abc.txt"},
        {"ABC.TXT", 1, "ABC.TXT"},
        {"abc.dat", 1, "abc.dat.txt"},
        {"abc", 2, "abc"},
        {"abc.dat", 2, "abc.dat"},
        {"my.dir/abc", 1, "my.dir/abc.txt"},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so no FileName or filter carries over from the case before.
        TiSaveDialog d(form.get());
        d.Filter = "Text files|*.txt|All files|*.*";
        dialogs.FileAnswers.push_back(Chosen(Path(c.Typed), c.FilterIndex));
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.FileName, Path(c.Result)) << c.Typed;
        EXPECT_EQ(d.FilterIndex, c.FilterIndex);
        EXPECT_EQ(d.ReturnExt(), c.FilterIndex == 1 ? ".txt" : ".*");
    }
}

TEST_F(CommonDialogs, TheOverwriteQuestionIsAboutTheCompletedName) {
    // The file exists only under its completed name, so the question can come up only after "abc"
    // becomes "abc.txt".
    std::ofstream(Path("abc.txt")) << "keep me";
    TiSaveDialog d(form.get());
    d.Filter = "Text files|*.txt|All files|*.*";
    d.FileName = "start";
    dialogs.FileAnswers.push_back(Chosen(Path("abc")));
    dialogs.BoxAnswers.push_back(IDNO);
    // Refused: the dialog comes back, and is then cancelled.
    EXPECT_FALSE(d.Execute());
    // The three calls are the first file dialog, the overwrite question, and the file dialog shown
    // again with the name as typed; that second file dialog has no scripted answer left.
    ASSERT_EQ(dialogs.Calls.size(), 3u);
    EXPECT_EQ(dialogs.Calls[1].Kind, "message");
    EXPECT_EQ(dialogs.Calls[1].Text, "abc.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(dialogs.Calls[2].File.FileName, Path("abc"));
    // A cancel leaves FileName at its value from before Execute.
    EXPECT_EQ(d.FileName, "start");
    // The dialog itself is not asked to prompt on the name as typed.
    EXPECT_FALSE(dialogs.Calls[0].File.Options & OpenOption(ofOverwritePrompt));
    dialogs.FileAnswers.push_back(Chosen(Path("abc")));
    dialogs.BoxAnswers.push_back(IDYES);
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, Path("abc.txt"));
}

TEST_F(CommonDialogs, ALongPathIsKeptWhole) {
    // 300 characters: the name reaches the provider, and comes back, without being cut.
    const std::string longName = Path(std::string(300, 'n'));
    TiSaveDialog d(form.get());
    d.FileName = longName;
    dialogs.FileAnswers.push_back(Chosen(longName + ".dat"));
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(dialogs.Calls[0].File.FileName, longName);
    EXPECT_EQ(d.FileName, longName + ".dat");
}

// Both selections land in Files, and FileName takes the first. The two properties reach the
// provider as option bits, and DefaultDir as InitialDir. The second Execute has no scripted
// answer, so it is cancelled, which clears Files but keeps FileName.
TEST_F(CommonDialogs, OpenDialogTakesEverySelectedFileAndClearsThemOnCancel) {
    TiOpenDialog d(form.get());
    d.AllowMultiSelect = true;
    d.FileMustExist = true;
    d.DefaultDir = dir.string();
    TFileDialogAnswer a;
    a.Accepted = true;
    a.Files = {Path("a.txt"), Path("b.txt")};
    dialogs.FileAnswers.push_back(a);
    ASSERT_TRUE(d.Execute());
    ASSERT_EQ(d.Files()->Count(), 2);
    EXPECT_EQ(d.Files()->Get(0), Path("a.txt"));
    EXPECT_EQ(d.Files()->Get(1), Path("b.txt"));
    EXPECT_EQ(d.FileName, Path("a.txt"));
    const TOpenOptions o = dialogs.Calls[0].File.Options;
    EXPECT_TRUE(o & OpenOption(ofFileMustExist));
    EXPECT_TRUE(o & OpenOption(ofAllowMultiSelect));
    EXPECT_EQ(dialogs.Calls[0].File.InitialDir, dir.string());
    EXPECT_FALSE(d.Execute());  // cancelled
    EXPECT_EQ(d.Files()->Count(), 0);
    EXPECT_EQ(d.FileName, Path("a.txt"));
}

// Built without an owner, both dialogs return false before the provider is ever called.
TEST_F(CommonDialogs, WithoutAWindowToOwnThemTheFileDialogsAreNotShown) {
    TiOpenDialog open;
    TiSaveDialog save;
    EXPECT_FALSE(open.Execute());
    EXPECT_FALSE(save.Execute());
    EXPECT_TRUE(dialogs.Calls.empty());
}

// The provider gets the starting colour and 16 custom colours, all white. A system colour such as
// clBtnFace is offered as its RGB value, while a cancel keeps the colour exactly as it was set.
TEST_F(CommonDialogs, TheColourDialogStartsFromThePlainColourWithWhiteCustomColours) {
    TiColorDialog d(form.get());
    d.SetColor(RGB(10, 20, 30));
    dialogs.ColorAnswers.push_back({true, RGB(200, 100, 50)});
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.Color(), RGB(200, 100, 50));
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Color.Color, RGB(10, 20, 30));
    EXPECT_EQ(dialogs.Calls[0].Color.CustomColors, std::vector<TColor>(16, 0xFFFFFF));
    d.SetColor(clBtnFace);
    EXPECT_FALSE(d.Execute());  // cancelled: unchanged
    EXPECT_EQ(d.Color(), clBtnFace);
    EXPECT_EQ(dialogs.Calls[1].Color.Color, ColorToRGB(clBtnFace));
}

// The answer names the same face in other case, so charset 134 is kept while height, colour and
// style are taken. A different face takes the answer's charset, 1.
TEST_F(CommonDialogs, TheFontDialogKeepsTheCharacterSetOfTheSameFace) {
    TiFontDialog d(form.get());
    d.Font()->SetName("Tahoma");
    d.Font()->SetCharset(134);
    TFontDialogAnswer a;
    a.Accepted = true;
    a.Name = "TAHOMA";
    a.Height = -15;
    a.Color = clRed;
    a.Style = fsBold | fsUnderline;
    a.Charset = 1;
    dialogs.FontAnswers.push_back(a);
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.Font()->Charset(), 134);
    EXPECT_EQ(d.Font()->Height(), -15);
    EXPECT_EQ(d.Font()->Color(), clRed);
    EXPECT_EQ(d.Font()->Style(), fsBold | fsUnderline);
    a.Name = "Verdana";
    dialogs.FontAnswers.push_back(a);
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.Font()->Name(), "Verdana");
    EXPECT_EQ(d.Font()->Charset(), 1);
}

// The toolkit's own font dialog, driven as a user would: its "Color..." button opens the colour
// dialog on the font's colour, and a colour confirmed there comes back in the font; one
// cancelled there leaves the font's colour alone.
TEST(FontDialogOnTheToolkit, TheColorButtonPicksTheFontsColour) {
    // No provider is installed, so the real toolkit dialogs are shown.
    TDialogProviderScope toolkit(nullptr);
    TForm owner;
    owner.Show();
    struct Case {
        const char* what;
        bool confirmColour;
        TColor expected;
    } const kCases[] = {{"colour confirmed", true, RGB(0x12, 0x34, 0x56)},
                        {"colour cancelled", false, RGB(0, 0, 255)}};
    for (const auto& c : kCases) {
        TiFontDialog d(&owner);
        d.Font()->SetColor(RGB(0, 0, 255));
        QColor offered;
        bool colourSeen = false, clicked = false;
        // The dialogs run their own loops; this looks at whichever one is up and answers it.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* top = ActiveToolkitDialog();
            if (auto* colour = qobject_cast<QColorDialog*>(top)) {
                colourSeen = true;
                offered = colour->currentColor();
                colour->setCurrentColor(QColor(0x12, 0x34, 0x56));
                c.confirmColour ? colour->accept() : colour->reject();
            } else if (auto* font = qobject_cast<QFontDialog*>(top)) {
                // Once the colour dialog has been answered, the font dialog is accepted; until
                // then, the clicked flag stops a second click while the colour dialog is opening.
                if (colourSeen) return font->accept();
                if (clicked) return;
                QPushButton* button = nullptr;
                for (auto* b : font->findChildren<QPushButton*>())
                    if (b->text() == "Color...") button = b;
                if (!button) {
                    ADD_FAILURE() << "no Color... button";
                    return font->reject();
                }
                clicked = true;
                // Clicked from a fresh turn of the loop: the colour dialog's own loop runs
                // inside the click, and this timer must go on answering in it.
                QTimer::singleShot(0, button,
                                   [button] { QTest::mouseClick(button, Qt::LeftButton); });
            }
        });
        // Polled every 10 ms; Execute blocks in the dialog's own loop, and the timer fires inside
        // that loop.
        user.start(10);
        ASSERT_TRUE(d.Execute()) << c.what;
        user.stop();
        EXPECT_TRUE(colourSeen) << c.what;
        // The colour dialog opened on the font's blue, not on some other starting colour.
        EXPECT_EQ(offered, QColor(0, 0, 255)) << c.what;
        EXPECT_EQ(d.Font()->Color(), c.expected) << c.what;
    }
}

}  // namespace
