#pragma once
// A shown, active window for the framed edit controls, with recorded beeps, a manual timer
// backend and helpers for keys, wheel notches and pixel probes.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "controls/framed/RzRegister.h"
#include "platform/core/Timer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Imaging.h"

class EditsFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }
    void SetUp() override {
        SetTimerService(&timers);
        form = std::make_unique<TForm>();
        form->SetBounds(40, 40, 320, 240);
        form->SetColor(clWhite);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
        form->Window()->activateWindow();
        QApplication::setActiveWindow(form->Window());
    }
    void TearDown() override {
        form.reset();
        SetTimerService(nullptr);
    }
    template <class T>
    T* Add(int left = 10, int top = 10) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetLeft(left);
        c->SetTop(top);
        return c;
    }
    TNotifyEvent Note(const std::string& what) {
        return [this, what](TObject*) { log.push_back(what); };
    }
    int Beeps() const {
        int n = 0;
        for (const auto& c : dialogs.Calls) n += c.Kind == "beep";
        return n;
    }
    // One wheel notch over the control's widget (negative: towards the user, "down").
    static void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QPoint local(5, 5);
        QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
    // The control as the user sees it on the window.
    QImage Shot() { return form->ClientWidget()->grab().toImage(); }
    static TColor At(const QImage& img, int x, int y) {
        QRgb p = img.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }

    TManualTimerService timers;
    TScriptedDialogs dialogs;
    TDialogProviderScope dialogScope{&dialogs};
    std::unique_ptr<TForm> form;
    std::vector<std::string> log;
};
