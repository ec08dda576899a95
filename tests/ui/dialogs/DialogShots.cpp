// Not a check: renders each new window to a PNG for a person to look at. Run with
// --gtest_also_run_disabled_tests; the pictures go to $RV350_SHOT_DIR (or the temporary folder).

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "DialogsFixture.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "ui/dialogs/Fbbe.h"
#include "ui/dialogs/Fdocument.h"
#include "ui/dialogs/Fechofbeq.h"
#include "ui/dialogs/Fexciter.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Frvb.h"
#include "ui/dialogs/Ftest.h"

namespace {

void Shoot(TForm& f, const char* file) {
    f.Show();
    QImage shot = f.ClientWidget()->grab().toImage();
    const char* dir = std::getenv("RV350_SHOT_DIR");
    ASSERT_TRUE(shot.save(QDir(dir ? dir : QDir::tempPath()).filePath(file)));
    f.Close();
}

class DialogShots : public DialogsTest {};

TEST_F(DialogShots, DISABLED_Render) {
    TWindow<TfmExciter> exciter{fmExciter};
    exciter->SetChannel(0);
    exciter->bnKaraokeClick(nullptr);
    Shoot(*exciter, "exciter.png");
    TWindow<TfmBbe> bbe{fmBbe};
    bbe->bnExpertClick(nullptr);
    Shoot(*bbe, "bbe.png");
    TWindow<TfmEchoFbEq> eq{fmEchoFbEq};
    Shoot(*eq, "echofbeq.png");
    TWindow<TfmExit> exitBox{fmExit};
    Shoot(*exitBox, "exit.png");
    TWindow<TfmRvb> rvb{fmRvb};
    Shoot(*rvb, "rvb.png");
    TWindow<TfmTest> test{fmTest};
    Shoot(*test, "test.png");
    TWindow<TfmRs232CodeEnglish> rs232{fmRs232CodeEnglish};
    Shoot(*rs232, "rs232.png");
    TWindow<TfmWorkingStatus> status{fmWorkingStatus};
    Shoot(*status, "workingstatus.png");
}

}  // namespace
