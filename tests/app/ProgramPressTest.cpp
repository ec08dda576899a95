// The program as main() starts it, against the simulated unit over TCP: a press the user holds
// on the main window when a modal window comes up by itself ends there, as a press let go away
// from the control. A held limiter button steps no more, a held delay slider sends once the value
// the user left it at, a dragged band marker lets go of its band, a pressed button's face comes
// back up; nothing reaches the unit after the window appeared, under it or once it has gone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/VrButtons.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "platform/ui/ExtCtrls.h"
#include "ui/dialogs/Fabout.h"
#include "ui/dialogs/Fpeqrst.h"
#include "widgets/LMyFFTDraw.h"

namespace {

using TFrame = std::vector<uint8_t>;

std::vector<TFrame> FramesOfCode(const std::vector<TFrame>& frames, uint8_t code) {
    std::vector<TFrame> out;
    for (const TFrame& f : frames)
        if (f[5] == code) out.push_back(f);
    return out;
}

struct TPressCase {
    const char* Name;
    int Page;
    const char* Control;
    // Where the press lands, in the control's coordinates.
    std::function<TPoint(TControl*)> At;
    // How far the hand moves, button held, before the window comes.
    TPoint Move;
    // Checks the frames the unit received from the press until the window was up.
    std::function<void(TControl*, const std::vector<TFrame>&)> Before;
};

void PrintTo(const TPressCase& c, std::ostream* os) { *os << c.Name; }

TPoint PressCentre(TControl* c) { return TProgram::Centre(c); }

TPoint ThumbCentre(TControl* c) {
    const TRect r = dynamic_cast<TAdvTrackBar*>(c)->ThumbRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TPoint FirstBandMarker(TControl* c) {
    auto* view = dynamic_cast<LMyFFTDraw*>(c);
    const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
    const TPoint marker = view->GetBlockPos(0);
    return {plot.Left + marker.x, plot.Top + marker.y};
}

// A press alone sends nothing, and the interrupted one clicks nothing.
void NothingSent(TControl*, const std::vector<TFrame>& frames) { EXPECT_EQ(frames.size(), 0u); }

const TPressCase kPressCases[] = {
    {"LimiterPlus", 8, "rzbMicLimitAdd", PressCentre, {0, 0}, NothingSent},
    {"LimiterMinus", 8, "rzbMicLimitSub", PressCentre, {0, 0}, NothingSent},
    // The lit toggles of the microphone panel: the other microphone is not chosen.
    {"LitToggle",
     0,
     "vrbMicB",
     PressCentre,
     {0, 0},
     [](TControl* c, const std::vector<TFrame>& frames) {
         NothingSent(c, frames);
         EXPECT_FALSE(dynamic_cast<TVrPowerButton*>(c)->Active());
     }},
    // A small command button: its dialog does not come.
    {"CommandButton",
     0,
     "vrbEqResetInA",
     PressCentre,
     {0, 0},
     [](TControl* c, const std::vector<TFrame>& frames) {
         NothingSent(c, frames);
         EXPECT_FALSE(fmPeqRst->Visible());
     }},
    // A page button of the top bar: no page comes.
    {"PageButton",
     8,
     "rzbMenuInA",
     PressCentre,
     {0, 0},
     [](TControl* c, const std::vector<TFrame>& frames) {
         NothingSent(c, frames);
         EXPECT_EQ(fmMain->CurrentPage, 8);
     }},
    // Dragged while held, the slider sent nothing; the interrupted press sends its value once.
    {"DelaySlider",
     3,
     "isLDelayOut1",
     ThumbCentre,
     {0, -30},
     [](TControl* c, const std::vector<TFrame>& frames) {
         const std::vector<TFrame> delays = FramesOfCode(frames, CM_MCS_DELAY::kCode);
         ASSERT_EQ(delays.size(), 1u);
         const TFrame p = TProgram::Payload(delays[0]);
         ASSERT_GE(p.size(), 3u);
         const int position = dynamic_cast<TAdvTrackBar*>(c)->Position();
         EXPECT_GT(position, 0) << "the drag did not move the slider";
         EXPECT_EQ(p[1] | (p[2] << 8), position);
     }},
    // The band follows the drag until the window comes, and goes with the mouse no more.
    {"CurveMarker",
     0,
     "fftDrawInA",
     FirstBandMarker,
     {24, 0},
     [](TControl*, const std::vector<TFrame>& frames) {
         EXPECT_FALSE(FramesOfCode(frames, CM_MCS_PEQ::kCode).empty()) << "the drag sent nothing";
         EXPECT_EQ(fmMain->PickedBand, -1);
     }},
};

class ProgramPress : public ::testing::TestWithParam<TPressCase> {};

TEST_P(ProgramPress, AModalWindowEndsAHeldPress) {
    const TPressCase& c = GetParam();
    TProgram program(TProgram::TTime::Manual);
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(TProgram::ShowPage(c.Page));
    TControl* control = TProgram::Control(c.Control);
    ASSERT_TRUE(TProgram::OnTop(control)) << c.Control;
    program.Quiet();
    program.ClearFrames();

    // The user presses and holds, moving the mouse as far as the case says.
    QPoint local;
    QWidget* w = TProgram::WidgetAt(control, c.At(control), local);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, local);
    const QPoint end = local + QPoint(c.Move.x, c.Move.y);
    for (int i = 1; i <= 4 && end != local; ++i) {
        const QPoint p = local + (end - local) * i / 4;
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    auto* slider = dynamic_cast<TAdvTrackBar*>(control);
    const int held = slider ? slider->Position() : 0;

    // A window comes up by itself; under it time runs on (seconds of the program's clock) and
    // the user lets go.
    std::vector<TFrame> before, under;
    bool done = false;
    TProgram::WhenModal(fmAbout, [&] {
        program.Quiet();
        before = program.EditFrames();
        program.ClearFrames();
        TProgram::Settle(300);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, end);
        TProgram::Settle(100);
        fmAbout->SetModalResult(mrCancel);
    });
    QTimer::singleShot(0, [&] {
        fmAbout->ShowModal();
        done = true;
    });
    ASSERT_TRUE(TProgram::Pump([&] { return done; }, 20000));
    under = program.EditFrames();
    program.ClearFrames();
    // Back on the main window, the mouse passes over the control again.
    for (int i = 0; i < 4; ++i) {
        const QPoint p = end + QPoint(3 * i, 2 * i);
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        TProgram::Settle(5);
    }
    TProgram::Settle(300);
    program.Quiet();

    c.Before(control, before);
    EXPECT_EQ(under.size(), 0u) << "frames reached the unit under the window";
    EXPECT_EQ(program.EditFrames().size(), 0u) << "frames reached the unit after the window";
    EXPECT_FALSE(fmMain->FindComponent<TTimerComponent>("tmLimitUp")->Enabled());
    EXPECT_FALSE(fmMain->FindComponent<TTimerComponent>("tmLimitDown")->Enabled());
    EXPECT_FALSE(fmMain->SliderMouseHeld(control));
    if (slider) {
        EXPECT_EQ(slider->Position(), held);
    }
    if (auto* b = dynamic_cast<TRzBmpButton*>(control)) {
        EXPECT_EQ(int(b->State()), int(b->Down() ? bsExclusive : bsUp))
            << "the pressed face stayed down";
    }
    EXPECT_FALSE(control->MouseCapture());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Presses, ProgramPress, ::testing::ValuesIn(kPressCases),
                         [](const ::testing::TestParamInfo<TPressCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
