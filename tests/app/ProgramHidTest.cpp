// The program as main() starts it, with the unit's USB device in a fake device tree beside its
// TCP link: a device whose reads fail shows the program's own information box once, however
// often the failing node is reported, while the box is up and after it is answered.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <string>

#include "ProgramFixture.h"
#include "link/FakeHidTree.h"
#include "link/HidDescriptors.h"
#include "link/TestHidLibrary.h"

namespace {

// Counts the message boxes that come up, and keeps the last one.
class TBoxWatch : public QObject {
  public:
    TBoxWatch() { qApp->installEventFilter(this); }
    ~TBoxWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;
    QPointer<QMessageBox> box;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* b = qobject_cast<QMessageBox*>(o)) {
                ++shown;
                box = b;
            }
        return false;
    }
};

}  // namespace

TEST(ProgramHid, AFailingNodeShowsOneReadErrorBoxWhileUpAndAfterItIsAnswered) {
    // Before the program: its controller binds this library and lists this tree.
    TTestHidLibrary library;
    TFakeHidTree tree;
    TProgram program;
    ASSERT_TRUE(program.Start());
    // Plugged in once the program is linked over TCP, so that its search took that link.
    // A pipe's device side can hang up without its node going (a pseudo-terminal's goes with
    // it, which is an unplug).
    TFakeHidSpec unit;
    unit.Descriptor = kRv350Descriptor;
    unit.Pipe = true;
    tree.Add(0, unit);
    ASSERT_TRUE(TProgram::Pump([] { return fmMain->ClaimedHid != nullptr; }, 10000));

    TBoxWatch watch;
    struct {
        std::string text, title;
        int buttons = 0;
        bool ok = false, information = false;
        int shownWhileUp = 0, errorsWhileUp = 0;
        bool answered = false;
    } seen;
    // While the box is up the node fails on; a few reports later the user clicks its OK (after
    // a while in any case, so that a failure does not leave the box up).
    int errorsAtBox = -1;
    QElapsedTimer up;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QMessageBox* box = watch.box;
        if (!box || !box->isVisible()) return;
        // A box that should not have come is counted and answered too.
        if (seen.answered) return QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        if (errorsAtBox < 0) {
            errorsAtBox = fmMain->HidReadErrors();
            seen.text = box->text().toStdString();
            seen.title = box->windowTitle().toStdString();
            seen.buttons = static_cast<int>(box->buttons().size());
            seen.ok = box->button(QMessageBox::Ok) != nullptr;
            seen.information = box->icon() == QMessageBox::Information;
            up.start();
        }
        seen.errorsWhileUp = fmMain->HidReadErrors() - errorsAtBox;
        if (seen.errorsWhileUp < 3 && up.elapsed() < 10000) return;
        seen.shownWhileUp = watch.shown;
        seen.answered = true;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    user.start(10);

    tree.HangUp(0);
    ASSERT_TRUE(TProgram::Pump([&] { return seen.answered && !watch.box; }, 20000));
    EXPECT_GE(seen.errorsWhileUp, 3);
    EXPECT_EQ(seen.text, std::string("READ ERROR: ") + strerror(EIO));
    EXPECT_EQ(seen.title, "Information");
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.ok);
    EXPECT_TRUE(seen.information);
    EXPECT_EQ(seen.shownWhileUp, 1);

    // Answered, the node still fails: no box comes back.
    const int answeredAt = fmMain->HidReadErrors();
    ASSERT_TRUE(TProgram::Pump([&] { return fmMain->HidReadErrors() >= answeredAt + 4; }));
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(TProgram::Connected());
    program.Stop();
}
