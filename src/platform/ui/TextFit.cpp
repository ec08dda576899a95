#include "platform/ui/TextFit.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The line edit's own inner margin on each side, and the caret's column after the text.
constexpr int kEditInnerMargin = 2;
constexpr int kCaretWidth = 1;
// The list's label keeps one pixel clear on each side of its field.
constexpr int kComboLabelMargin = 1;

// The fit of text into width, given the face with its stretch undone and a measure of a text's
// advance in it or in one of its condensed forms.
template <typename Measure>
QFont FitNormalFont(const QFont& normal, const QString& text, int width, Measure&& advance) {
    if (text.isEmpty() || width <= 0) return normal;
    const int natural = advance(normal, text);
    if (natural <= width) return normal;
    QFont fit = normal;
    // Start from the proportional guess and step down, since hinting rounds each glyph.
    int stretch = std::clamp(100 * width / natural, kMinFitStretch, 99);
    for (;; --stretch) {
        fit.setStretch(stretch);
        if (stretch <= kMinFitStretch || advance(fit, text) <= width) return fit;
    }
}

int MeasuredAdvance(const QFont& f, const QString& text) {
    return QFontMetrics(f).horizontalAdvance(text);
}

// The advances of the texts one widget showed, in its face and the condensed forms tried for
// it. A readout dragged through its values shows the same few texts again and again, and each
// measure shapes the whole text. Only fonts made from the one face by setting their stretch are
// measured here, so the stretch and the text name the measure.
class TAdvanceMemo {
  public:
    int Advance(const QFont& f, const QString& text) {
        const Key key{f.stretch(), text};
        if (const auto it = advances_.constFind(key); it != advances_.cend()) return *it;
        const int advance = MeasuredAdvance(f, text);
        // A plain bound rather than the oldest out: a drag's texts fit well within it. An edit
        // may hold tens of thousands of characters, so the texts' length is bounded too.
        if (advances_.size() >= kMaxMeasures || characters_ + text.size() > kMaxCharacters)
            Forget();
        advances_.insert(key, advance);
        characters_ += text.size();
        return advance;
    }
    void Forget() {
        advances_.clear();
        characters_ = 0;
    }

  private:
    static constexpr qsizetype kMaxMeasures = 128;
    static constexpr qsizetype kMaxCharacters = 16384;
    qsizetype characters_ = 0;
    using Key = std::pair<int, QString>;
    QHash<Key, int> advances_;
};

// What the style sees of a widget, besides its style, font and size-policy attributes (events
// tell of those), when asked where the widget's text goes.
struct TRoomInputs {
    QSize size;
    QMargins margins;
    const QStyle* style = nullptr;
    qint64 palette = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    unsigned flags = 0;
    bool operator==(const TRoomInputs&) const = default;
};

// The style option's state is read from these; the frame and editable bits are the widget's.
unsigned StateFlags(const QWidget& w, bool frame, bool editable) {
    const QWidget* window = w.window();
    return unsigned(w.isEnabled()) | unsigned(w.hasFocus()) << 1 |
           unsigned(window->testAttribute(Qt::WA_KeyboardFocusChange)) << 2 |
           unsigned(w.underMouse()) << 3 | unsigned(window->isActiveWindow()) << 4 |
           unsigned(w.isWindow()) << 5 | unsigned(frame) << 6 | unsigned(editable) << 7;
}

TRoomInputs RoomInputs(const QWidget& w, QMargins margins, bool frame, bool editable) {
    return {w.size(),
            margins,
            w.style(),
            w.palette().cacheKey(),
            w.layoutDirection(),
            StateFlags(w, frame, editable)};
}

// Follows one widget: the font the control gave it stays the base, the fitted one is derived.
class TFitKeeper : public QObject {
  public:
    TFitKeeper(QWidget* widget, std::function<QString()> text, std::function<int()> room,
               std::function<TRoomInputs()> roomInputs)
        : QObject(widget),
          widget_(widget),
          text_(std::move(text)),
          measureRoom_(std::move(room)),
          roomInputs_(std::move(roomInputs)) {
        SetBase(widget->font());
        widget->installEventFilter(this);
        // An added or removed font may change the face a font resolves to, and every measure.
        if (qGuiApp)
            connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
                    [this] { memo_.Forget(); });
    }

    void Refit() {
        if (busy_) return;
        const QFont shown = widget_->font();
        // A font that is not the one this keeper set came from the control: the new base.
        if (!(shown == applied_)) SetBase(shown);
        const QFont fit =
            FitNormalFont(normal_, text_(), Room(),
                          [this](const QFont& f, const QString& t) { return memo_.Advance(f, t); });
        applied_ = fit;
        if (fit == shown) return;
        busy_ = true;
        widget_->setFont(fit);
        busy_ = false;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            // A style polished anew, the font the style option carries and the size the style
            // draws for are not in the inputs compared before the room is reused.
            case QEvent::FontChange:
            case QEvent::StyleChange:
            case QEvent::MacSizeChange:
                room_.reset();
                break;
            default:
                break;
        }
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
    std::function<int()> measureRoom_;
    std::function<TRoomInputs()> roomInputs_;
    // The base font with its stretch undone, kept so its resolved face is looked up once.
    QFont normal_;
    QFont applied_;
    TAdvanceMemo memo_;
    std::optional<int> room_;
    TRoomInputs roomKey_;
    bool busy_ = false;

    void SetBase(const QFont& base) {
        normal_ = base;
        normal_.setStretch(QFont::Unstretched);
        memo_.Forget();
    }

    // The room, asked of the style again only when something it is shown has changed.
    int Room() {
        TRoomInputs key = roomInputs_();
        if (!room_ || !(key == roomKey_)) {
            room_ = measureRoom_();
            roomKey_ = std::move(key);
        }
        return *room_;
    }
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
    return FitNormalFont(normal, text, width, MeasuredAdvance);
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
        e, [e] { return e->displayText(); }, [e] { return EditTextRoom(*e); },
        [e] { return RoomInputs(*e, e->textMargins(), e->hasFrame(), false); });
    QObject::connect(e, &QLineEdit::textChanged, keeper, [keeper] { keeper->Refit(); });
}

void KeepTextFitted(QComboBox& combo) {
    QComboBox* c = &combo;
    auto* keeper = new TFitKeeper(
        c, [c] { return c->currentText(); }, [c] { return ComboTextRoom(*c); },
        [c] { return RoomInputs(*c, QMargins(), c->hasFrame(), c->isEditable()); });
    QObject::connect(c, &QComboBox::currentTextChanged, keeper, [keeper] { keeper->Refit(); });
}
