// Prints where the real-program drag script clicks and presses, in pixels from the main window's
// top-left corner: the button of microphone A's page (the program starts on the volume page),
// then marker 8 and the low-cut handle of that page's curve view, in a main window made as at
// start-up. The script adds the window's place on its screen.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "platform/ui/WidgetSupport.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/Plot.h"

namespace {

QPoint MarkerInWindow(TfmMain& main, LMyFFTDraw* view, int index) {
    const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
    const TPoint at = view->GetBlockPos(index);
    QWidget* box = WidgetOf(view->Parent());
    return box->mapTo(WidgetOf(&main),
                      QPoint(view->Left() + plot.Left + at.x, view->Top() + plot.Top + at.y));
}

int PrintDragPoints(int argc, char** argv) {
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    setenv("RV350_SERIAL_PORTS", "", 1);
    setenv("RV350_LOOPBACK_ONLY", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    auto main = std::make_unique<TfmMain>(nullptr);
    fmMain = main.get();
    main->DoCreate();
    main->tmStartConnect.SetEnabled(false);
    main->Show();
    QApplication::processEvents();
    auto* pageButton = main->FindComponent<TControl>("rzbMenuInA");
    if (!pageButton) return 1;
    const QPoint page = WidgetOf(pageButton)
                            ->mapTo(WidgetOf(main.get()),
                                    QPoint(pageButton->Width() / 2, pageButton->Height() / 2));
    main->ShowPage(0);
    QApplication::processEvents();
    auto* view = main->FindComponent<LMyFFTDraw>("fftDrawInA");
    if (!view) return 1;
    const QPoint band = MarkerInWindow(*main, view, 7);
    const QPoint lowCut = MarkerInWindow(*main, view, kSectionLowCut);
    std::printf("page %d %d\nband %d %d\nlowcut %d %d\n", page.x(), page.y(), band.x(), band.y(),
                lowCut.x(), lowCut.y());
    main.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return PrintDragPoints(argc, argv); }
