// Owner drawing and dragging within a list box.

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/ui/Canvas.h"
#include "platform/ui/StdCtrls.h"

namespace {
class TLineDelegate : public QStyledItemDelegate {
  public:
    TLineDelegate(TListBox::TDrawLineEvent draw, int height, QObject* parent)
        : QStyledItemDelegate(parent), draw_(std::move(draw)), height_(height) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        TCanvas canvas;
        canvas.Attach(painter);
        const QRect q = option.rect;
        draw_(&canvas, index.row(), Rect(q.left(), q.top(), q.right() + 1, q.bottom() + 1),
              (option.state & QStyle::State_Selected) != 0);
        canvas.Detach();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), height_};
    }

  private:
    TListBox::TDrawLineEvent draw_;
    int height_;
};

// Moves a line within its list the way the list's own drag mode does: pressed on a line and
// moved past the drag distance with the button held, the line follows the pointer, and released
// over the list it lands where the pointer is. Done on the mouse itself rather than through the
// toolkit's drag and drop, which crosses the window system for a move that never leaves the
// list (and does nothing on a display-less platform).
class TLineDragFilter : public QObject {
  public:
    static constexpr const char* kName = "TLineDragFilter";
    TLineDragFilter(TListBox* box, QListWidget* list) : QObject(list), box_(box), list_(list) {
        setObjectName(kName);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                armed_ = m->button() == Qt::LeftButton &&
                         list_->indexAt(m->position().toPoint()).isValid();
                dragging_ = false;
                pressed_ = m->position().toPoint();
                return false;  // the list selects the pressed line itself
            }
            case QEvent::MouseMove: {
                if (!armed_) return false;
                auto* m = static_cast<QMouseEvent*>(e);
                if (!(m->buttons() & Qt::LeftButton)) {
                    Stop();
                    return false;
                }
                const QPoint p = m->position().toPoint();
                if (!dragging_ &&
                    (p - pressed_).manhattanLength() >= QApplication::startDragDistance()) {
                    dragging_ = true;
                    list_->viewport()->setCursor(Qt::DragMoveCursor);
                }
                // Held down, the pointer carries the line: the selection stays where it was.
                return true;
            }
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() != Qt::LeftButton) return false;
                const bool drop =
                    dragging_ && list_->viewport()->rect().contains(m->position().toPoint());
                Stop();
                if (drop && box_->OnDropAt) box_->OnDropAt(m->position().toPoint().y());
                return false;
            }
            default:
                return false;
        }
    }

  private:
    void Stop() {
        if (dragging_) list_->viewport()->unsetCursor();
        armed_ = dragging_ = false;
    }
    TListBox* box_;
    QListWidget* list_;
    QPoint pressed_;
    bool armed_ = false, dragging_ = false;
};
}  // namespace

void TListBox::SetOwnerDraw(TDrawLineEvent draw, int itemHeight) {
    QAbstractItemDelegate* old = list_->itemDelegate();
    if (draw) {
        list_->setItemDelegate(new TLineDelegate(std::move(draw), std::max(1, itemHeight), list_));
        list_->setUniformItemSizes(true);
    } else {
        list_->setItemDelegate(new QStyledItemDelegate(list_));
    }
    if (old && old->parent() == list_) old->deleteLater();
    list_->viewport()->update();
}

void TListBox::SetInternalDrag(bool v) {
    // Found by name: the filter has no meta-object of its own for a typed search.
    QObject* filter =
        list_->findChild<QObject*>(TLineDragFilter::kName, Qt::FindDirectChildrenOnly);
    if (v && !filter) list_->viewport()->installEventFilter(new TLineDragFilter(this, list_));
    if (!v) delete filter;
}
