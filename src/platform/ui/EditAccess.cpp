/*
 * Reaches the toolkit widgets behind TEdit and TComboBox for things those classes do not expose:
 * alignment, margins, frame and placeholder text of a line edit, and the selection, length limit,
 * read-only state and drop-down list of a combo box. Positions of the selection cross over as
 * UTF-8 byte offsets and are converted to toolkit characters and back. Read-only combos get a
 * TReadOnlyGuard event filter that swallows mouse presses. The drop-down is queried through the
 * window of the combo's view, and TPopupWatcher reports that window's show and hide events to a
 * handler.
 */
#include "platform/ui/EditAccess.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui/StdCtrls.h"
#include "platform/ui/WidgetSupport.h"

namespace {

QComboBox* Q(const TComboBox& combo) { return static_cast<QComboBox*>(WidgetOf(&combo)); }

// Watches the list's window: the toolkit creates it lazily and shows it itself.
class TPopupWatcher : public QObject {
  public:
    TPopupWatcher(QObject* parent, std::function<void(bool)> handler)
        : QObject(parent), handler_(std::move(handler)) {}
    // Always returns false, so the popup still gets every event it watches.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && handler_) handler_(true);
        if (event->type() == QEvent::Hide && handler_) handler_(false);
        return false;
    }

  private:
    std::function<void(bool)> handler_;
};

// Eats presses while its combo box is read-only; installed after the control's own routing,
// so it sees them first.
class TReadOnlyGuard : public QObject {
  public:
    explicit TReadOnlyGuard(QObject* parent) : QObject(parent) {}
    bool ReadOnly = false;
    // Mouse presses, double clicks and releases are swallowed; keys and all other events pass, and
    // typing is stopped by the line edit's own read-only state.
    bool eventFilter(QObject*, QEvent* event) override {
        if (!ReadOnly) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void EditSetAlignment(TEdit& edit, int alignment) {
    auto* e = static_cast<QLineEdit*>(WidgetOf(&edit));
    // 1 is right, 2 is centred, any other value left; text is always centred vertically.
    Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                      : alignment == 2 ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
    e->setAlignment(h | Qt::AlignVCenter);
}

void EditSetTextMargins(TEdit& edit, int left, int right) {
    static_cast<QLineEdit*>(WidgetOf(&edit))->setTextMargins(left, 0, right, 0);
}

void EditSetFrame(TEdit& edit, bool frame) {
    static_cast<QLineEdit*>(WidgetOf(&edit))->setFrame(frame);
}

void EditSetPlaceholder(TEdit& edit, const std::string& text, TColor color) {
    auto* e = static_cast<QLineEdit*>(WidgetOf(&edit));
    QPalette pal = e->palette();
    pal.setColor(QPalette::PlaceholderText, ToQColor(color));
    e->setPalette(pal);
    // The colour goes into the palette first, which the placeholder text is drawn in.
    e->setPlaceholderText(QString::fromStdString(text));
}

// Positions cross this boundary as bytes of the UTF-8 text the program holds.
static int BytesBefore(const QString& text, int chars) {
    // QString counts UTF-16 units, so "aéb" with 2 characters gives "aé", 3 bytes.
    return int(text.left(chars).toUtf8().size());
}
static int CharsBefore(const QString& text, int bytes) {
    QByteArray utf8 = text.toUtf8();
    // Out-of-range offsets are clamped to the text: in "aéb", 3 bytes gives 2 characters and 99
    // bytes gives all 3.
    bytes = std::clamp(bytes, 0, int(utf8.size()));
    return int(QString::fromUtf8(utf8.left(bytes)).size());
}

int ComboSelStart(const TComboBox& combo) {
    QLineEdit* e = Q(combo)->lineEdit();
    // A combo that is not editable has no line edit, and so reports 0.
    if (!e) return 0;
    // Without a selection the caret position is the start.
    int chars = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    return BytesBefore(e->text(), chars);
}

int ComboSelLength(const TComboBox& combo) {
    QLineEdit* e = Q(combo)->lineEdit();
    return e ? int(e->selectedText().toUtf8().size()) : 0;
}

void ComboSetSelection(TComboBox& combo, int start, int length) {
    QLineEdit* e = Q(combo)->lineEdit();
    if (!e) return;
    // The end is converted from the original byte start before start is overwritten; a negative
    // length counts as 0.
    int end = CharsBefore(e->text(), start + std::max(0, length));
    start = CharsBefore(e->text(), start);
    length = end - start;
    if (length == 0) {
        e->setCursorPosition(start);
    } else {
        // The caret stays at the start so further typing replaces the completed tail.
        e->setSelection(start + length, -length);
    }
}

int ComboMaxLength(const TComboBox& combo) {
    QLineEdit* e = Q(combo)->lineEdit();
    // 32767 is the toolkit's default limit, reported as 0 for no limit.
    return e && e->maxLength() < 32767 ? e->maxLength() : 0;
}

void ComboSetReadOnly(TComboBox& combo, bool readOnly) {
    QComboBox* c = Q(combo);
    // The guard has no meta-object of its own, so a toolkit lookup by type would take any child;
    // only a real cast tells it apart from the box's other children.
    TReadOnlyGuard* guard = nullptr;
    // Looks for an existing guard so repeated calls reuse one filter per combo; it is parented to
    // the combo and goes with it.
    for (QObject* child : c->children())
        if ((guard = dynamic_cast<TReadOnlyGuard*>(child))) break;
    if (!guard) {
        guard = new TReadOnlyGuard(c);
        c->installEventFilter(guard);
    }
    guard->ReadOnly = readOnly;
    if (QLineEdit* e = c->lineEdit()) {
        e->setReadOnly(readOnly);
        // Removing then installing keeps the filter on the line edit once and makes it the most
        // recently installed, so it runs before the edit's other filters.
        e->removeEventFilter(guard);
        e->installEventFilter(guard);
    }
}

bool ComboDroppedDown(const TComboBox& combo) {
    QComboBox* c = Q(combo);
    // Before the popup exists the view may share the combo's window, which must not count as
    // dropped down.
    return c->view() && c->view()->window() != c->window() && c->view()->window()->isVisible();
}

void ComboSetDroppedDown(TComboBox& combo, bool down) {
    if (down) {
        Q(combo)->showPopup();
    } else {
        Q(combo)->hidePopup();
    }
}

int ComboDroppedWidth(const TComboBox& combo) {
    QComboBox* c = Q(combo);
    // The list is never narrower than the combo itself.
    return std::max(c->view()->minimumWidth(), c->width());
}

void ComboSetDroppedWidth(TComboBox& combo, int width) { Q(combo)->view()->setMinimumWidth(width); }

int ComboTopIndex(const TComboBox& combo) {
    QAbstractItemView* v = Q(combo)->view();
    // The row under the view's top-left corner; when none is there, as in an empty list, the
    // scroll bar's value is used.
    QModelIndex i = v->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : v->verticalScrollBar()->value();
}

void ComboSetTopIndex(TComboBox& combo, int index) {
    QComboBox* c = Q(combo);
    QAbstractItemView* v = c->view();
    // Indexes outside 0..count-1 are ignored.
    if (index < 0 || index >= c->count()) return;
    v->scrollTo(c->model()->index(index, c->modelColumn()), QAbstractItemView::PositionAtTop);
}

void ComboWatchDropDown(TComboBox& combo, std::function<void(bool opened)> handler) {
    QComboBox* c = Q(combo);
    // The view's window is the popup the toolkit shows for the list; the watcher is parented to
    // the combo, so it lives as long as the combo.
    QWidget* popup = c->view()->window();
    popup->installEventFilter(new TPopupWatcher(c, std::move(handler)));
}
