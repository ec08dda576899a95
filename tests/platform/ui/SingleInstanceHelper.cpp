// A program that keeps one running copy per key, for the single-instance tests:
//   helper KEY [minimised|hold] [uid=N]
// The first copy shows a window (minimised when asked) and reports each request to come forward
// with the window's state afterwards; with "hold" it reports "first" and runs until it is
// ended. A later copy reports "second" and ends. uid=N: run as that user (from root only).
#include <grp.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/SingleInstance.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string key = argv[1];
    bool minimised = false, hold = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "minimised") minimised = true;
        if (arg == "hold") hold = true;
        if (arg.rfind("uid=", 0) == 0) {
            const uid_t uid = static_cast<uid_t>(std::stoul(arg.substr(4)));
            if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) return 3;
        }
    }
    TApplication app(argc, argv);
    TSingleInstance instance(key);
    if (!instance.Acquire()) {
        std::printf("second\n");
        return 0;
    }
    if (hold) {
        std::printf("first\n");
        std::fflush(stdout);
        QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
        return QCoreApplication::exec();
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
