#include "platform/ui/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

struct TInstalled {
    // Owned by the application object, so it goes with it; the pointer then reads null.
    QPointer<QTranslator> Translator;
    std::string Locale;
};

TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

}  // namespace

bool SetToolkitLanguage(const std::string& locale) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    TInstalled& in = Installed();
    const std::string wanted = locale == "en" ? std::string() : locale;
    // Every change tells every window the language changed: a call with the language in force
    // (each time the main window shows) changes nothing.
    if (in.Translator && in.Locale == wanted) return true;
    if (!in.Translator && wanted.empty()) return true;
    if (in.Translator) {
        QCoreApplication::removeTranslator(in.Translator);
        delete in.Translator;
    }
    in.Locale.clear();
    if (wanted.empty()) return true;
    auto* t = new QTranslator(app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qtbase_") + QString::fromStdString(wanted), folder)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    in.Translator = t;
    in.Locale = wanted;
    return true;
}
