/*
 * Maps the program's own format names to numbers and carries bytes under them on the Qt clipboard.
 * RegisterClipboardFormat adds each new name to one process-wide table guarded by a mutex, and a
 * format's number is its index plus kFirstFormat. MimeOf turns a number back into a MIME type
 * built from the name, which the set, test and get functions use as the key in QMimeData. Each of
 * them returns false when no QGuiApplication is running.
 */
#include "platform/ui/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <mutex>

namespace {

struct FormatTable {
    std::mutex lock;
    std::vector<std::string> names;
};

FormatTable& Formats() {
    static FormatTable table;
    return table;
}

// Registered formats count from 0xC000, as custom formats do elsewhere.
constexpr unsigned kFirstFormat = 0xC000;

// Lower-cases the name and replaces each run of characters other than a-z and 0-9 with one dash,
// so "My Format 2" gives the suffix "my-format-2". Returns false for numbers below kFirstFormat or
// past the end of the table.
bool MimeOf(unsigned format, QString& mime) {
    auto& t = Formats();
    std::lock_guard<std::mutex> g(t.lock);
    if (format < kFirstFormat || format - kFirstFormat >= t.names.size()) return false;
    mime = "application/x-rv350-" + QString::fromStdString(t.names[format - kFirstFormat])
                                        .toLower()
                                        .replace(QRegularExpression("[^a-z0-9]+"), "-");
    return true;
}

QClipboard* Board() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

}  // namespace

unsigned RegisterClipboardFormat(const std::string& name) {
    auto& t = Formats();
    std::lock_guard<std::mutex> g(t.lock);
    // The match is exact and case-sensitive, so a name registered twice gets its first number
    // back.
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return kFirstFormat + unsigned(i);
    t.names.push_back(name);
    return kFirstFormat + unsigned(t.names.size() - 1);
}

bool ClipboardSetData(unsigned format, const std::vector<uint8_t>& bytes) {
    QString mime;
    QClipboard* board = Board();
    if (!board || !MimeOf(format, mime)) return false;
    // QClipboard::setMimeData takes ownership of this object.
    auto* data = new QMimeData;
    data->setData(mime,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    board->setMimeData(data);
    return true;
}

bool ClipboardHasFormat(unsigned format) {
    QString mime;
    QClipboard* board = Board();
    if (!board || !MimeOf(format, mime)) return false;
    const QMimeData* data = board->mimeData();
    return data && data->hasFormat(mime);
}

bool ClipboardGetData(unsigned format, std::vector<uint8_t>& bytes) {
    // ClipboardHasFormat has already checked both the clipboard and the format, so Board() and
    // MimeOf succeed below.
    if (!ClipboardHasFormat(format)) return false;
    QString mime;
    MimeOf(format, mime);
    const QByteArray a = Board()->mimeData()->data(mime);
    bytes.assign(a.begin(), a.end());
    return true;
}
