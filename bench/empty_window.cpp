// The start-up the program's is compared with: an empty toolkit window of the main window's
// size, linked with the toolkit alone, shown and waited for as bench_startup waits for the
// program's. Prints the seconds from its process start to the mapped, painted window.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <string>

#include "ProcessClock.h"
#include "XInput.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1118, 712);
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    WaitForToolkitRequests();
    std::printf("%.6f 0\n", SecondsSinceProcessStart());
    return 0;
}
