/*
 * Answers with the folder Qt reports for the running executable.
 */
#include "platform/ui/AppDir.h"

#include <QCoreApplication>

std::string ApplicationDirectory() { return QCoreApplication::applicationDirPath().toStdString(); }
