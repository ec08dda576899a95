/*
 * Produces a small icon bitmap for a path or an icon number. The desktop's icon is tried first:
 * from the entry on disk or, for a missing file, from the MIME type its extension suggests. When
 * no image results, a folder or a sheet is painted instead. The image is centred on a transparent
 * square of 16 or 32 pixels and handed to the TBitmap as 32-bit.
 */
#include "platform/ui/ShellIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/Imaging.h"

namespace {

// Accepts an optional sign and at most nine characters, so stoi cannot overflow; a lone sign is
// rejected.
bool IsIconNumber(const std::string& s, int& n) {
    if (s.empty() || s.size() > 9) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    n = std::stoi(s);
    return true;
}

// A sheet of paper with a folded corner, or a folder, drawn to px pixels; used where the desktop
// offers no icon (a machine without an icon theme).
QImage DrawnIcon(bool folder, int px) {
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing is on a 16-unit grid scaled to px, so the 32-pixel icon is the 16-pixel one at twice
    // the size.
    const double u = px / 16.0;
    if (folder) {
        QPainterPath tab;
        tab.addRoundedRect(QRectF(1 * u, 2.5 * u, 6 * u, 3 * u), u, u);
        p.setPen(QPen(QColor(0xB0, 0x80, 0x20), u * 0.8));
        p.setBrush(QColor(0xF0, 0xC0, 0x50));
        p.drawPath(tab);
        p.drawRoundedRect(QRectF(1 * u, 4 * u, 14 * u, 10 * u), u, u);
    } else {
        QPainterPath sheet;
        sheet.moveTo(3 * u, 1 * u);
        sheet.lineTo(10 * u, 1 * u);
        sheet.lineTo(13 * u, 4 * u);
        sheet.lineTo(13 * u, 15 * u);
        sheet.lineTo(3 * u, 15 * u);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), u * 0.8));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.setBrush(QColor(0xD8, 0xD8, 0xD8));
        QPainterPath fold;
        fold.moveTo(10 * u, 1 * u);
        fold.lineTo(10 * u, 4 * u);
        fold.lineTo(13 * u, 4 * u);
        fold.closeSubpath();
        p.drawPath(fold);
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), u * 0.7));
        // Four text lines at units 7, 9, 11 and 13.
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(5 * u, (7 + 2 * k) * u), QPointF(11 * u, (7 + 2 * k) * u));
    }
    p.end();
    return img;
}

QIcon DesktopIcon(const std::string& source, bool& folder) {
    int n = 0;
    QFileIconProvider provider;
    // An empty source or a number asks for a generic icon. Only the numbers 3 and 4 give a folder;
    // every other number and the empty source give a file.
    if (source.empty() || IsIconNumber(source, n)) {
        folder = n == 3 || n == 4;
        return provider.icon(folder ? QAbstractFileIconProvider::Folder
                                    : QAbstractFileIconProvider::File);
    }
    const QString path = QString::fromStdString(source);
    const QFileInfo info(path);
    // An existing path takes both its icon and its folder flag from the real entry.
    if (info.exists()) {
        folder = info.isDir();
        return provider.icon(info);
    }
    // Not on disk: by its name, as a file of that kind.
    folder = false;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    // If the theme has neither the specific nor the generic name, the null icon returned makes
    // GetShellIcon draw one instead.
    if (icon.isNull()) icon = QIcon::fromTheme(mime.genericIconName());
    return icon;
}

}  // namespace

int ShellIconPixels(TShellIconSize size) { return size == TShellIconSize::Large ? 32 : 16; }

void GetShellIcon(const std::string& source, TShellIconSize size, TBitmap& icon) {
    const int px = ShellIconPixels(size);
    bool folder = false;
    const QIcon desktop = DesktopIcon(source, folder);
    QImage img;
    if (!desktop.isNull()) {
        img = desktop.pixmap(px, px).toImage();
        // Scaling keeps the aspect ratio, so a non-square image ends up smaller than px on one
        // side; the centring below pads it.
        if (!img.isNull() && img.size() != QSize(px, px))
            img = img.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Also reached when the desktop icon gave an empty pixmap; the folder flag chosen above picks
    // the drawing.
    if (img.isNull()) img = DrawnIcon(folder, px);
    QImage cell(px, px, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    // Integer centring: a 32×24 image in a 32-pixel cell is drawn at (0, 4).
    p.drawImage((px - img.width()) / 2, (px - img.height()) / 2, img);
    p.end();
    icon.SetPixelFormat(pf32bit);
    icon.SetImage(cell);
}
