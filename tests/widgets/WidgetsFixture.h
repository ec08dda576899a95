#pragma once
// Shared helpers of the widget suites: the framed controls' shown form, made large enough for a
// band table, with the widgets registered; a control's own pixels; and a PNG of what a test
// built (written to $RV350_SHOT_DIR when set, so the look can be checked by eye).

#include <QImage>
#include <cstdlib>
#include <string>

#include "controls/framed/FramedFixture.h"
#include "widgets/WidgetsRegister.h"

inline void SaveShot(const QImage& img, const std::string& name) {
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"), "PNG");
}

class WidgetsFormTest : public FramedFormTestBase {
  protected:
    static void SetUpTestSuite() {
        FramedFormTestBase::SetUpTestSuite();
        RegisterWidgets();
    }
    void SetUp() override {
        FramedFormTestBase::SetUp();
        form->SetBounds(20, 20, 700, 620);
    }
    using FramedFormTestBase::Shot;
    // The control as it shows on the form, in its own coordinates.
    QImage Shot(TControl* c) { return Shot().copy(c->Left(), c->Top(), c->Width(), c->Height()); }
};
