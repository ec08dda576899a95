#pragma once
// Texts that must show whole in boxes laid out for narrower faces than this system may have: a
// line too wide for its box is drawn condensed (down to a floor) instead of losing its ends.

#include <functional>
#include <string>

class QComboBox;
class QFont;
class QLineEdit;
class QString;

// DrawText option: a single line wider than its rectangle is drawn condensed to fit.
constexpr unsigned DT_FITWIDTH = 0x40000000;

// The narrowest a text is condensed to, in percent of its normal width: the usual condensed face,
// still read at a glance. A text that needs more is given more room instead.
constexpr int kMinFitStretch = 75;

// The font that draws text within width pixels: f itself when the text fits, else f condensed
// (never below kMinFitStretch, so a text far too long still gets cut rather than unreadable).
QFont FontFittingWidth(const QFont& f, const QString& text, int width);

// The pixels an edit or a list shows its text in.
int EditTextRoom(const QLineEdit& edit);
int ComboTextRoom(const QComboBox& combo);

// Keeps the widget's text condensed to fit whenever its text, size or font changes.
void KeepTextFitted(QLineEdit& edit);
void KeepTextFitted(QComboBox& combo);

// A line drawn into less room than it takes, even condensed: what the user sees of it is cut.
struct TCutText {
    std::string Text;
    int Needed;  // pixels, in the narrowest face allowed
    int Room;    // pixels its box gives it
};
using TCutTextWatcher = std::function<void(const TCutText&)>;

// Hears of every text drawn cut from now on (an empty watcher stops it), for checks that a whole
// window reads; drawing goes on as before. Returns the watcher it replaces. GUI thread only.
TCutTextWatcher SetCutTextWatcher(TCutTextWatcher watcher);
void ReportCutText(const QString& text, int needed, int room);
