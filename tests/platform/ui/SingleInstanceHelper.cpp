// A program that keeps one running copy per key, for the single-instance tests: the first copy
// shows a window (minimised when asked) and reports each request to come forward with the
// window's state afterwards; a later copy reports "second" and ends.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/SingleInstance.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string key = argv[1];
    bool minimised = argc > 2 && std::string(argv[2]) == "minimised";
    TApplication app(argc, argv);
    TSingleInstance instance(key);
    if (!instance.Acquire()) {
        std::printf("second\n");
        return 0;
    }
    TForm form(nullptr);
    form.SetCaption("RV350 Zovozor Uzuvara Redaza V1.1");
    form.SetWidth(300);
    form.SetHeight(200);
    form.Show();
    if (minimised) form.SetWindowState(wsMinimized);
    instance.SetWindow(&form);
    std::printf("first %s\n", form.WindowState() == wsMinimized ? "minimised" : "normal");
    std::fflush(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (instance.Requests() == 0) return;
        std::printf("raised %s\n", form.WindowState() == wsMinimized ? "minimised" : "normal");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    poll.start(50);
    QTimer::singleShot(15000, [] { QCoreApplication::exit(1); });
    return QCoreApplication::exec();
}
