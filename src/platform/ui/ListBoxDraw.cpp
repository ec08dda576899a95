// Owner drawing and dragging within a list box.

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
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

// Takes drops of the list's own lines and hands their position to the list box.
class TLineDropFilter : public QObject {
  public:
    TLineDropFilter(TListBox* box, QListWidget* list) : QObject(list), box_(box), list_(list) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* d = static_cast<QDropEvent*>(e);
                if (d->source() == list_)
                    d->acceptProposedAction();
                else
                    d->ignore();
                return true;
            }
            case QEvent::Drop: {
                auto* d = static_cast<QDropEvent*>(e);
                if (d->source() == list_ && box_->OnDropAt) {
                    d->setDropAction(Qt::IgnoreAction);  // the list box moves the line itself
                    d->accept();
                    box_->OnDropAt(d->position().toPoint().y());
                } else {
                    d->ignore();
                }
                return true;
            }
            default:
                return false;
        }
    }

  private:
    TListBox* box_;
    QListWidget* list_;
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
    list_->setDragEnabled(v);
    list_->setDragDropMode(v ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    list_->viewport()->setAcceptDrops(v);
    if (v && !list_->findChild<TLineDropFilter*>())
        list_->viewport()->installEventFilter(new TLineDropFilter(this, list_));
}
