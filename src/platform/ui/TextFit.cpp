#include "platform/ui/TextFit.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The line edit's own inner margin on each side, and the caret's column after the text.
constexpr int kEditInnerMargin = 2;
constexpr int kCaretWidth = 1;
// The list's label keeps one pixel clear on each side of its field.
constexpr int kComboLabelMargin = 1;

// Follows one widget: the font the control gave it stays the base, the fitted one is derived.
class TFitKeeper : public QObject {
  public:
    TFitKeeper(QWidget* widget, std::function<QString()> text, std::function<int()> room)
        : QObject(widget), widget_(widget), text_(std::move(text)), room_(std::move(room)) {
        base_ = widget->font();
        widget->installEventFilter(this);
    }

    void Refit() {
        if (busy_) return;
        const QFont shown = widget_->font();
        // A font that is not the one this keeper set came from the control: the new base.
        if (!(shown == applied_)) base_ = shown;
        const QFont fit = FontFittingWidth(base_, text_(), room_());
        applied_ = fit;
        if (fit == shown) return;
        busy_ = true;
        widget_->setFont(fit);
        busy_ = false;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            // A hidden widget gets its resize only when shown.
            case QEvent::Show:
            case QEvent::Resize:
            case QEvent::FontChange:
            case QEvent::StyleChange:
                Refit();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    QWidget* widget_;
    std::function<QString()> text_;
    std::function<int()> room_;
    QFont base_;
    QFont applied_;
    bool busy_ = false;
};

TCutTextWatcher& CutTextWatcher() {
    static TCutTextWatcher watcher;
    return watcher;
}

}  // namespace

TCutTextWatcher SetCutTextWatcher(TCutTextWatcher watcher) {
    std::swap(CutTextWatcher(), watcher);
    return watcher;
}

void ReportCutText(const QString& text, int needed, int room) {
    if (CutTextWatcher()) CutTextWatcher()({text.toStdString(), needed, room});
}

QFont FontFittingWidth(const QFont& f, const QString& text, int width) {
    QFont normal = f;
    normal.setStretch(QFont::Unstretched);
    const int natural = QFontMetrics(normal).horizontalAdvance(text);
    if (text.isEmpty() || width <= 0 || natural <= width) return normal;
    QFont fit = normal;
    // Start from the proportional guess and step down, since hinting rounds each glyph.
    int stretch = std::clamp(100 * width / natural, kMinFitStretch, 99);
    for (;; --stretch) {
        fit.setStretch(stretch);
        if (stretch <= kMinFitStretch || QFontMetrics(fit).horizontalAdvance(text) <= width)
            return fit;
    }
}

int EditTextRoom(const QLineEdit& edit) {
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.rect = edit.rect();
    opt.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit);
    r = r.marginsRemoved(edit.textMargins());
    return r.width() - 2 * kEditInnerMargin - kCaretWidth;
}

int ComboTextRoom(const QComboBox& combo) {
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    const QRect r = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                  QStyle::SC_ComboBoxEditField, &combo);
    return r.width() - 2 * kComboLabelMargin;
}

void KeepTextFitted(QLineEdit& edit) {
    QLineEdit* e = &edit;
    auto* keeper = new TFitKeeper(
        e, [e] { return e->displayText(); }, [e] { return EditTextRoom(*e); });
    QObject::connect(e, &QLineEdit::textChanged, keeper, [keeper] { keeper->Refit(); });
}

void KeepTextFitted(QComboBox& combo) {
    QComboBox* c = &combo;
    auto* keeper = new TFitKeeper(
        c, [c] { return c->currentText(); }, [c] { return ComboTextRoom(*c); });
    QObject::connect(c, &QComboBox::currentTextChanged, keeper, [keeper] { keeper->Refit(); });
}
