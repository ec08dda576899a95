// The program as main() starts it, against the simulated unit over TCP: while any of its modal
// windows is up (its own dialogs, the progress and discovery windows, the toolkit's message box
// and file dialog, the Exit menu item's question, the discovery dialog over the file dialog),
// the main window takes no input at all, nor does a toolkit dialog under the window on top. A
// click on its menu bar opens no menu, the menu keys open none, a page button shows no page, no
// window opens and nothing reaches the unit.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/VrButtons.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/Menus.h"
#include "ui/dialogs/Fabout.h"
#include "ui/dialogs/Fbbe.h"
#include "ui/dialogs/Fbbeinformation.h"
#include "ui/dialogs/Fcomp.h"
#include "ui/dialogs/Fdocument.h"
#include "ui/dialogs/Fexciter.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Flockpassword.h"
#include "ui/dialogs/Flocksetup.h"
#include "ui/dialogs/Fmicabselect.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fnetworksetup.h"
#include "ui/dialogs/Fpeqrst.h"
#include "ui/dialogs/Fpresetlists.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/dialogs/Fstorename.h"

namespace {

QMenuBar* MainMenuBar() { return fmMain->Menu()->MenuBar(); }

QAction* BarItem(const char* name) {
    return TProgram::Control<TMenuItem>(name)
               ? MainMenuBar()->actions().value(
                     fmMain->Menu()->Items()->IndexOf(TProgram::Control<TMenuItem>(name)))
               : nullptr;
}

// A left click where a point of a widget lies, delivered as the window system delivers a
// user's click: to the widget's window, which hands it on.
void WindowClick(QWidget* w, const QPoint& at) {
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), at));
    TProgram::Settle(10);
}

// A key a user presses on the main window, as the window system delivers it.
void WindowKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(TProgram::Window()->windowHandle(), key, modifiers);
    TProgram::Settle(10);
}

// The windows on screen now.
std::set<QWidget*> ShownWindows() {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

// Chooses an item of the main menu with the mouse: its title on the bar, then the item in the
// menu that opens.
void ChooseFromMenuBar(const char* title, const char* item) {
    QAction* top = BarItem(title);
    ASSERT_NE(top, nullptr) << title;
    TProgram::Activate(TProgram::Window());
    WindowClick(MainMenuBar(), MainMenuBar()->actionGeometry(top).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the " << title << " menu did not open";
    const TMenuItem* wanted = TProgram::Control<TMenuItem>(item);
    ASSERT_NE(wanted, nullptr) << item;
    QAction* action = menu->actions().value(wanted->Parent()->IndexOf(wanted));
    ASSERT_NE(action, nullptr) << item;
    // The click that opens a modal window returns once that window has gone.
    WindowClick(menu, menu->actionGeometry(action).center());
}

// What the user's hand meets while a modal window is up.
struct TUnderModal {
    bool probed = false;
    std::vector<std::string> faults;
};

// With the modal window up: the menu bar, the menu keys and a page button, each tried once.
void TryTheMainWindow(TProgram& program, QWidget* modal, TUnderModal& seen) {
    seen.probed = true;
    auto fault = [&](const std::string& what) { seen.faults.push_back(what); };
    const int page = fmMain->CurrentPage;
    const std::set<QWidget*> before = ShownWindows();
    program.Quiet();
    program.ClearFrames();

    // The user reaches for the main window: a click on its menu bar's File...
    TProgram::Activate(TProgram::Window());
    WindowClick(MainMenuBar(), MainMenuBar()->actionGeometry(BarItem("File")).center());
    if (QWidget* popup = QApplication::activePopupWidget()) {
        fault("a click on the menu bar opened a menu");
        popup->close();
    }
    // ...the same click handed straight to the bar...
    QTest::mouseClick(MainMenuBar(), Qt::LeftButton, Qt::NoModifier,
                      MainMenuBar()->actionGeometry(BarItem("Template")).center());
    TProgram::Settle(10);
    if (QWidget* popup = QApplication::activePopupWidget()) {
        fault("a click on the bar itself opened a menu");
        popup->close();
    }
    // ...the keys that take a menu bar from the keyboard: Alt and then Down opens the first
    // menu, Return chooses its first item...
    TProgram::Activate(TProgram::Window());
    const QAction* highlighted = MainMenuBar()->activeAction();  // the item that opened it
    WindowKey(Qt::Key_Alt);
    WindowKey(Qt::Key_Down);
    if (MainMenuBar()->activeAction() != highlighted) fault("Alt made the menu bar take the keys");
    WindowKey(Qt::Key_Return);
    WindowKey(Qt::Key_F, Qt::AltModifier);
    if (QWidget* popup = QApplication::activePopupWidget()) {
        fault("the menu keys opened a menu");
        popup->close();
    }
    // ...and a page button.
    const char* other = page == 0 ? "rzbMenuInC" : "rzbMenuInA";
    TProgram::Click(TProgram::Control(other));
    if (fmMain->CurrentPage != page) fault(std::string("the page button ") + other + " worked");

    program.Quiet();
    for (QWidget* w : ShownWindows())
        if (!before.count(w)) fault("a window opened: " + w->windowTitle().toStdString());
    if (!modal->isVisible()) fault("the modal window went");
    // A toolkit dialog that lies under the window on top takes no key either.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || dialog == modal || !dialog->isVisible()) continue;
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!edit) continue;
        const QString before = edit->text();
        edit->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(dialog->windowHandle(), 'q');
        TProgram::Settle(10);
        if (edit->text() != before) fault("the file dialog under it took a key");
    }
    for (const auto& frame : program.EditFrames()) {
        if (frame[5] == kCmdScan) continue;  // the discovery dialog's own search
        char code[8];
        std::snprintf(code, sizeof code, "%02X", frame[5]);
        fault(std::string("a frame reached the unit: code ") + code);
    }
}

// Ends whatever modal window is up: the toolkit's dialogs, those under a window of the
// program's own included, then the program's own.
void EndModals() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
    TProgram::CancelModals();
}

struct TModalCase {
    const char* Name;
    // The window that is up, or null while it is not.
    std::function<QWidget*()> Up;
    // The user's steps that bring it up (none: the program brings it up as it starts).
    std::function<void(TProgram&)> Open;
    // What the unit is like as the program starts: answering (the program connects first),
    // silent (its search for the unit keeps the discovery dialog up) or locked (the program
    // asks for the password).
    enum TUnit { Answering, Silent, Locked } Unit = Answering;
    // Has the unit keep a preset, for the upload.
    bool StoredPreset = false;
};

// The window while it is up modally, else null.
QWidget* ModalUp(TForm* form) {
    return form && form->Visible() && form->Modal() ? form->Window() : nullptr;
}

template <class T>
QWidget* ToolkitDialogUp() {
    return qobject_cast<T*>(ActiveToolkitDialog());
}

std::function<void(TProgram&)> Choose(const char* title, const char* item) {
    return [title, item](TProgram&) { ChooseFromMenuBar(title, item); };
}

// An item of the bar itself, which acts on the click.
std::function<void(TProgram&)> ClickBar(const char* title) {
    return [title](TProgram&) {
        TProgram::Activate(TProgram::Window());
        WindowClick(MainMenuBar(), MainMenuBar()->actionGeometry(BarItem(title)).center());
    };
}

std::function<void(TProgram&)> PressOn(int page, const char* button) {
    return [page, button](TProgram&) {
        ASSERT_TRUE(TProgram::ShowPage(page));
        TControl* c = TProgram::Control(button);
        ASSERT_TRUE(TProgram::OnTop(c)) << button;
        TProgram::Click(c);
    };
}

// The discovery dialog, come by itself over File > Open's file dialog.
QWidget* DiscoveryOverFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QFileDialog*>(w) && w->isVisible()) return ModalUp(fmNetwork);
    return nullptr;
}

// The download's progress window, while the main window waits disabled under it.
QWidget* DownloadUp() {
    return fmProcess && fmProcess->Visible() && !fmProcess->Modal() && !fmMain->Enabled()
               ? fmProcess->Window()
               : nullptr;
}

const TModalCase kCases[] = {
    {"Discovery", [] { return ModalUp(fmNetwork); }, nullptr, TModalCase::Silent},
    {"Password", [] { return ModalUp(fmLockPassWord); }, nullptr, TModalCase::Locked},
    {"Progress", [] { return ModalUp(fmProcess); },
     [](TProgram& p) {
         // The unit keeps silent from the upload's first request on.
         TSimFaults silent;
         for (int code = 0; code < 256; ++code) silent.SilentCodes.insert(uint8_t(code));
         p.Unit.SetFaults(silent);
         ChooseFromMenuBar("File", "Upload");
     },
     TModalCase::Answering, true},
    // Nothing stored on the unit to upload.
    {"Information", [] { return ModalUp(fmInformation); }, Choose("File", "Upload")},
    {"NetworkSetup", [] { return ModalUp(fmNetworkSetup); }, ClickBar("NetworkSetup")},
    {"About", [] { return ModalUp(fmAbout); }, ClickBar("About")},
    {"LockSetup", [] { return ModalUp(fmLockSetup); }, Choose("Action", "LockSetup")},
    {"WorkingStatusHelp",
     [] {
         QWidget* w = ModalUp(fmWorkingStatus);
         return w ? w : ModalUp(fmWorkingStatusEnglish);
     },
     Choose("WorkingStatus", "WorkingStatusHelp")},
    {"InfraredCode",
     [] {
         QWidget* w = ModalUp(fmIrCode);
         return w ? w : ModalUp(fmIrCodeEnglish);
     },
     Choose("Help", "InfraredCode")},
    {"Rs232Code",
     [] {
         QWidget* w = ModalUp(fmRs232Code);
         return w ? w : ModalUp(fmRs232CodeEnglish);
     },
     Choose("Help", "Rs232Code")},
    {"Store", [] { return ModalUp(fmStorePreset); },
     [](TProgram&) { TProgram::Click(TProgram::Control("bStore")); }},
    {"Recall", [] { return ModalUp(fmRecallPreset); },
     [](TProgram&) { TProgram::Click(TProgram::Control("bRecall")); }},
    {"EqReset", [] { return ModalUp(fmPeqRst); }, PressOn(0, "vrbEqResetInA")},
    {"Exciter", [] { return ModalUp(fmExciter); }, PressOn(0, "rzsExciterSetupInA")},
    {"Bbe", [] { return ModalUp(fmBbe); }, PressOn(2, "rzsBBESetup")},
    {"BbeQuestion", [] { return ModalUp(fmBbeInformation); },
     [](TProgram& p) {
         // The "?" of the BBE dialog, itself modal: both windows behind it are blocked.
         TProgram::WhenModal(fmBbe,
                             [] { TProgram::Click(fmBbe->FindComponent<TControl>("sbBbeAuto")); });
         PressOn(2, "rzsBBESetup")(p);
     }},
    {"Compressor", [] { return ModalUp(fmComp); }, PressOn(4, "rzbCompOut2")},
    {"MicCopy", [] { return ModalUp(fmMicABSelect); },
     [](TProgram& p) {
         ASSERT_TRUE(TProgram::ShowPage(0));
         // Apart first, so that joining them asks.
         if (TProgram::Control<TVrPowerButton>("vrbMicAB")->Active()) {
             TProgram::Click(TProgram::Control("vrbMicB"));
             p.Quiet();
         }
         TProgram::Click(TProgram::Control("vrbMicAB"));
     }},
    {"Exit", [] { return ModalUp(fmExit); }, Choose("File", "Exit")},
    {"MessageBox", ToolkitDialogUp<QMessageBox>,
     [](TProgram&) {
         // A wrong password: the program says so in a message box, above the password dialog.
         TProgram::WhenModal(
             fmLockPassWord,
             [] {
                 fmLockPassWord->edName->SetText("9876");
                 TProgram::Click(fmLockPassWord->btnOK);
             },
             20000);
     },
     TModalCase::Locked},
    {"OpenFile", ToolkitDialogUp<QFileDialog>, Choose("File", "Open")},
    {"DiscoveryOverOpenFile", DiscoveryOverFileDialog,
     [](TProgram& p) {
         // The unit closes its connection while the file dialog is up.
         auto* poll = new QTimer(TProgram::Window());
         QObject::connect(poll, &QTimer::timeout, [poll, &p] {
             if (!qobject_cast<QFileDialog*>(ActiveToolkitDialog())) return;
             poll->stop();
             p.Server.EndConnection(TSimTcpServer::TEnd::Close);
         });
         poll->start(10);
         ChooseFromMenuBar("File", "Open");
     }},
    // The download shows its progress window without making it modal; the main window is
    // disabled under it and takes no input either.
    {"Download", DownloadUp,
     [](TProgram& p) {
         const std::string file = UnitFileWithOnePreset("modal-download.unt");
         // The unit keeps silent from the download's first request on.
         TSimFaults silent;
         for (int code = 0; code < 256; ++code) silent.SilentCodes.insert(uint8_t(code));
         p.Unit.SetFaults(silent);
         TFileDialogAnswered dialog(file);
         ChooseFromMenuBar("File", "Download");
     }},
};

class ProgramModal : public ::testing::TestWithParam<TModalCase> {};

TEST_P(ProgramModal, TheMainWindowTakesNoInputUnderIt) {
    const TModalCase& c = GetParam();
    TProgram program(TProgram::TTime::Manual);
    if (c.StoredPreset) program.Unit.StoreSlot(3, DefaultUnitImage);
    if (c.Unit == TModalCase::Locked) program.Unit.SetLock(true, "1234");
    if (c.Unit == TModalCase::Silent) {
        TSimFaults silent;
        for (int code = 0; code < 256; ++code) silent.SilentCodes.insert(uint8_t(code));
        program.Unit.SetFaults(silent);
    }
    if (c.Unit == TModalCase::Answering) {
        ASSERT_TRUE(program.Start());
        program.Quiet();
    } else {
        // The unit is searched for or asks for its password: the window comes as the program
        // starts.
        ASSERT_TRUE(program.Launch());
    }

    TUnderModal seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.probed) return;
        QWidget* modal = c.Up();
        if (!modal) return;
        watch.stop();
        TryTheMainWindow(program, modal, seen);
        EndModals();
    });
    watch.start(10);
    // Should the window never come, or never go, the test ends anyway.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { EndModals(); });
    guard.start(30000);
    if (c.Open) {
        QTimer::singleShot(0, [&] { c.Open(program); });
    }
    const bool done = TProgram::Pump(
        [&] { return seen.probed && !TProgram::AnyModal() && !ActiveToolkitDialog(); }, 40000);
    watch.stop();
    guard.stop();
    EndModals();
    ASSERT_TRUE(seen.probed) << "the window never came up";
    EXPECT_TRUE(done) << "the window did not go";
    EXPECT_EQ(seen.faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramModal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TModalCase>& info) {
                             return std::string(info.param.Name);
                         });

// Records the order in which windows are raised: the last one raised lies on top.
class TRaiseLog : public QObject {
  public:
    std::vector<QObject*> raised;
    void Watch(TForm* form) { TestWidget(form)->window()->installEventFilter(this); }
    // Whether upper was raised after lower, or lower not at all while upper was.
    bool Above(TForm* upper, TForm* lower) const {
        auto at = [&](TForm* f) {
            return std::find(raised.rbegin(), raised.rend(), TestWidget(f)->window()) -
                   raised.rbegin();
        };
        return at(upper) < at(lower);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange) raised.push_back(o);
        return false;
    }
};

// The store list is modal and its name dialog shows above it without being modal. A click on
// the main window behind both brings them forward in their order: the name dialog stays in
// front, and takes the keys.
TEST(ProgramModalFront, TheNameDialogStaysInFrontOfTheStoreListAfterAClickBehindIt) {
    TProgram program(TProgram::TTime::Manual);
    ASSERT_TRUE(program.Start());
    program.Quiet();
    TRaiseLog log;
    for (TForm* f : {static_cast<TForm*>(fmMain), static_cast<TForm*>(fmStorePreset),
                     static_cast<TForm*>(fmStoreName)})
        log.Watch(f);
    struct {
        bool probed = false, nameShown = false, nameAbove = false, focusBehind = true;
        QWidget* active = nullptr;
    } seen;
    TProgram::WhenModal(fmStorePreset, [&] {
        // The user picks U03: the name dialog opens above the list.
        auto* grid = static_cast<QTableWidget*>(TestWidget(fmStorePreset->vledPresetName));
        const QModelIndex cell = grid->model()->index(2, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(cell).center());
        TProgram::Settle(20);
        seen.nameShown = fmStoreName->Visible();
        // ...and then clicks a page button of the main window.
        log.raised.clear();
        TControl* page = TProgram::Control(fmMain->CurrentPage == 0 ? "rzbMenuInC" : "rzbMenuInA");
        WindowClick(TestWidget(page), QPoint(5, 5));
        TProgram::Settle(20);
        seen.probed = true;
        seen.nameAbove = log.Above(fmStoreName, fmStorePreset) && log.Above(fmStorePreset, fmMain);
        seen.active = QApplication::activeWindow();
        seen.focusBehind = TProgram::Window()->focusWidget() == TestWidget(page);
        fmStoreName->Close();
        fmStorePreset->Close();
    });
    QTimer::singleShot(0, [] { TProgram::Click(TProgram::Control("bStore")); });
    ASSERT_TRUE(TProgram::Pump([&] { return seen.probed && !fmStorePreset->Visible(); }, 20000));
    EXPECT_TRUE(seen.nameShown);
    EXPECT_TRUE(seen.nameAbove);
    EXPECT_EQ(seen.active, TestWidget(fmStoreName)->window());
    EXPECT_FALSE(seen.focusBehind) << "the click gave the page button the focus";
}

// A question asked while the download runs (the main window disabled under its progress
// window) stays in front of the main window when the download ends, enables the main window
// and gives it the focus; the main window waits until the question is answered.
TEST(ProgramModalFront, AQuestionAskedDuringTheDownloadStaysInFrontAfterIt) {
    const std::string file = UnitFileWithOnePreset("modal-download.unt");
    TProgram program(TProgram::TTime::Manual);
    ASSERT_TRUE(program.Start());
    program.Quiet();
    // Slow enough that the question comes while the download runs.
    TSimFaults slow;
    slow.DelayMs = 40;
    program.Unit.SetFaults(slow);
    TFileDialogAnswered dialog(file);
    TRaiseLog log;
    log.Watch(fmMain);
    log.Watch(fmExit);
    struct {
        bool asked = false, ended = false, mainBlocked = false, exitAbove = false;
        bool exitUp = false, pageWorked = true;
        QWidget* active = nullptr;
    } seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!seen.asked && DownloadUp()) {
            seen.asked = true;
            log.raised.clear();
            QTimer::singleShot(0, [] { fmExit->ShowModal(); });
            return;
        }
        if (!seen.asked || seen.ended || !fmExit->Modal() || fmMain->Downloading ||
            !fmMain->Enabled())
            return;
        // The download has ended under the question.
        seen.ended = true;
        watch.stop();
        TProgram::Settle(50);
        seen.exitUp = fmExit->Visible();
        seen.mainBlocked = fmMain->InputBlocked();
        seen.exitAbove = log.Above(fmExit, fmMain);
        seen.active = QApplication::activeWindow();
        const int page = fmMain->CurrentPage;
        TProgram::Click(TProgram::Control(page == 0 ? "rzbMenuInC" : "rzbMenuInA"));
        seen.pageWorked = fmMain->CurrentPage != page;
        fmExit->SetModalResult(mrCancel);
    });
    watch.start(5);
    QTimer::singleShot(0, [] { ChooseFromMenuBar("File", "Download"); });
    const bool done = TProgram::Pump([&] { return seen.ended && !fmExit->Visible(); }, 40000);
    watch.stop();
    EndModals();
    ASSERT_TRUE(seen.asked) << "the download never showed its progress window";
    ASSERT_TRUE(done) << "the download did not end under the question";
    EXPECT_TRUE(program.WaitForFrame(CM_MCS_MCU_RESET::kCode));
    EXPECT_TRUE(seen.exitUp);
    EXPECT_TRUE(seen.mainBlocked);
    EXPECT_TRUE(seen.exitAbove);
    EXPECT_EQ(seen.active, TestWidget(fmExit)->window());
    EXPECT_FALSE(seen.pageWorked) << "the main window took a click under the question";
    // Answered, the question goes and the main window takes clicks again.
    EXPECT_FALSE(fmMain->InputBlocked());
    const int page = fmMain->CurrentPage;
    TProgram::Activate(TProgram::Window());
    TProgram::Click(TProgram::Control(page == 0 ? "rzbMenuInC" : "rzbMenuInA"));
    EXPECT_NE(fmMain->CurrentPage, page);
}

// File > Exit asks modally, and its OK ends the program through the exit handshake: the unit
// is logged out and the loop ends.
TEST(ProgramExit, TheExitItemsOkEndsTheProgram) {
    TProgram program(TProgram::TTime::Manual);
    ASSERT_TRUE(program.Start());
    program.Quiet();
    program.ClearFrames();
    bool askedModally = false;
    TProgram::WhenModal(fmExit, [&] {
        askedModally = true;
        TProgram::Click(fmExit->btnOK);
    });
    QTimer::singleShot(0, [] { ChooseFromMenuBar("File", "Exit"); });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] {
        EndModals();
        QCoreApplication::exit(1);
    });
    stuck.start(20000);
    EXPECT_EQ(program.App().Run(), 0);
    stuck.stop();
    EXPECT_TRUE(askedModally);
    EXPECT_FALSE(fmMain->Visible());
    EXPECT_FALSE(TProgram::OpenLink());
    EXPECT_TRUE(TProgram::Pump([&] { return !program.Frames(kCmdLogOut).empty(); }, 10000));
}

}  // namespace
