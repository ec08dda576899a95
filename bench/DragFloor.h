#pragma once
// The toolkit's own share of a band drag: a window of the toolkit's plain widgets, of the main
// window's size, with boxes where the widgets a band drag repaints sit in the program (the curve
// view's box, the band's two sliders and their readouts, the table and its two cells). A move with
// the left button held does what a drag step asks of the toolkit, and nothing of the program's
// own: the two cells take new texts at once, and after a 1 ms timer the view's box is repainted
// over the width a band's curve changes, the two thumbs' places are repainted and the two
// readouts take new texts. Every box paints with one solid fill. drag_real_program.sh drags
// across it as across the program, and bench_eqedit steps through it as through the program: the
// program's CPU per move less this one's is what the program's own code costs.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace dragfloor {

// A box of one colour.
class TSolid : public QWidget {
  public:
    TSolid(QWidget* parent, QRect at, QColor colour) : QWidget(parent), colour_(colour) {
        setGeometry(at);
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

  private:
    QColor colour_;
};

QLineEdit* Edit(QWidget* parent, QRect at) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(at);
    edit->setReadOnly(true);
    return edit;
}

class TDragFloorWindow : public QWidget {
  public:
    TDragFloorWindow() {
        setWindowTitle("RV350 drag floor");
        resize(1118, 712);
        view_ = new TSolid(this, QRect(0, 58, 1118, 288), QColor(40, 43, 48));
        auto* page = new TSolid(this, QRect(32, 382, 492, 330), QColor(60, 60, 60));
        auto* table = new TSolid(page, QRect(30, 0, 456, 330), QColor(70, 70, 70));
        freqCell_ = Edit(table, QRect(40, 168, 77, 21));
        gainCell_ = Edit(table, QRect(210, 168, 77, 21));
        freqBar_ = new TSolid(this, QRect(560, 402, 30, 192), QColor(30, 30, 30));
        gainBar_ = new TSolid(this, QRect(660, 402, 30, 192), QColor(30, 30, 30));
        auto* freqPanel = new TSolid(this, QRect(552, 598, 46, 24), QColor(0, 0, 0));
        auto* gainPanel = new TSolid(this, QRect(652, 598, 46, 24), QColor(0, 0, 0));
        freqReadout_ = Edit(freqPanel, QRect(3, 5, 38, 18));
        gainReadout_ = Edit(gainPanel, QRect(3, 5, 38, 18));
        curveTimer_.setSingleShot(true);
        curveTimer_.setInterval(1);
        connect(&curveTimer_, &QTimer::timeout, this, [this] { CurveTimer(); });
        view_->setMouseTracking(false);
        view_->installEventFilter(this);
    }

    QWidget* View() const { return view_; }
    const QTimer& CurveTimerOf() const { return curveTimer_; }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseMove) return false;
        auto* move = static_cast<QMouseEvent*>(e);
        if (!(move->buttons() & Qt::LeftButton)) return false;
        x_ = int(move->position().x());
        freqCell_->setText(QString::number(20 + x_ * 17) + "Hz");
        gainCell_->setText(QString::number((move->position().y() - 100) / 10.0, 'f', 1) + "dB");
        curveTimer_.start();
        return true;
    }

  private:
    void CurveTimer() {
        view_->update(QRect(x_ - 136, 20, 272, 233));
        const int thumb = 8 + x_ % 150;
        freqBar_->update(QRect(7, thumb, 17, 15));
        gainBar_->update(QRect(7, 170 - thumb, 17, 15));
        freqReadout_->setText(QString::number(20 + x_ * 17));
        gainReadout_->setText(QString::number(x_ % 24 - 12));
    }

    TSolid* view_;
    TSolid* freqBar_;
    TSolid* gainBar_;
    QLineEdit* freqCell_;
    QLineEdit* gainCell_;
    QLineEdit* freqReadout_;
    QLineEdit* gainReadout_;
    QTimer curveTimer_;
    int x_ = 0;
};

}  // namespace dragfloor
