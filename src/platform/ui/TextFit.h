#pragma once
// Texts that must show whole in boxes laid out for narrower faces than this system may have: a
// line too wide for its box is drawn condensed (down to a floor) instead of losing its ends.

class QComboBox;
class QFont;
class QLineEdit;
class QString;

// DrawText option: a single line wider than its rectangle is drawn condensed to fit.
constexpr unsigned DT_FITWIDTH = 0x40000000;

// The narrowest a text is condensed to, in percent of its normal width.
constexpr int kMinFitStretch = 50;

// The font that draws text within width pixels: f itself when the text fits, else f condensed
// (never below kMinFitStretch, so a text far too long still gets cut rather than unreadable).
QFont FontFittingWidth(const QFont& f, const QString& text, int width);

// The pixels an edit or a list shows its text in.
int EditTextRoom(const QLineEdit& edit);
int ComboTextRoom(const QComboBox& combo);

// Keeps the widget's text condensed to fit whenever its text, size or font changes.
void KeepTextFitted(QLineEdit& edit);
void KeepTextFitted(QComboBox& combo);
