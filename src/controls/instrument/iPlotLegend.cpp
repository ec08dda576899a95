/*
 * Lays out, paints and hit-tests a plot legend: one row per channel shown in the legend, with
 * optional line and marker samples, the channel title, axis titles, last values or cursor readings
 * and running statistics. ColumnTable ties each column's shown flag, width and start fields,
 * caption and text getter together, so MeasureColumns, DrawColumnTitles and DrawItem all walk the
 * same list. Layout rebuilds the items from the owner's channels on every call, measures the
 * columns, works out how many wrap columns and rows fit, places the items from the scroll position
 * and shows scroll buttons when some items are left over. Draw and GetRequiredWidth both run
 * Layout first, and the buttons' clicks move the scroll position one item at a time.
 */
#include "controls/instrument/iPlotLegend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

namespace {
// The names the ChannelNameColorStyle property is stored and shown under; the static table is
// built on first use and then shared.
const TEnumNames& ChannelNameColorStyleNames() {
    static const TEnumNames names{{"iplcncsFont", iplcncsFont},
                                  {"iplcncsChannelColor", iplcncsChannelColor},
                                  {"iplcncsXAxisFontColor", iplcncsXAxisFontColor},
                                  {"iplcncsYAxisFontColor", iplcncsYAxisFontColor}};
    return names;
}

// A size in characters turned into pixels. Spacings and margins never go below 0, and values
// far beyond any screen are held back before they reach integer arithmetic.
int Pixels(double unit, double count) {
    // The unit is the pixel size of one "0" in the legend font, so with a unit of 8 and a count of
    // 1.5 the result is 12.
    const double v = unit * count;
    // The negated test also sends NaN to 0, since every comparison with NaN is false.
    if (!(v > 0)) return 0;
    // Capping at 100000 before the cast keeps a huge product from overflowing int.
    return static_cast<int>(std::nearbyint(std::min(v, 100000.0)));
}

// Rounds a positive quotient up, so CeilDiv(7, 3) is 3; a divisor of 0 or below returns a
// unchanged instead of dividing.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// An empty string also counts as blank, because find_first_not_of finds nothing in it.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The room a horizontal legend keeps at its right end for the scroll buttons.
constexpr int kButtonRoom = 25;
// The side of each square scroll button in pixels; it fits inside kButtonRoom.
constexpr int kButtonSize = 17;
}  // namespace

// The colour argument is ignored; the button always fills with the button face colour, and the
// bevel's last argument is 0 while it is held down and 1 otherwise.
void TiPlotLegendButton::Draw(TCanvas* canvas, TColor) {
    if (!Visible()) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(DrawRect());
    DrawBevelFrame(canvas, DrawRect(), MouseDown() ? 0 : 1);
}

TiPlotLegend::TiPlotLegend(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                           TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {
    // The legend starts as a vertical object; the layout manager can change that later.
    SetHorizontal(false);
    SelectedItemFont.SetColor(clBlack);
    Font.SetColor(clWhite);
    ColumnTitlesFont.SetColor(0xFFFF00);
    ColumnTitlesFont.SetStyle(fsBold);
    // Any change to the three fonts is reported through DoChange, so the plot lays out and
    // repaints again.
    for (TFont* f : {&SelectedItemFont, &Font, &ColumnTitlesFont})
        f->OnChange = [this] { DoChange(); };
    // Both buttons belong to the plot owner, stay hidden until Layout finds items that do not fit,
    // repaint the legend at once when they invalidate, and scroll by one item per click.
    upButton_ = std::make_unique<TiPlotLegendButton>(owner);
    downButton_ = std::make_unique<TiPlotLegendButton>(owner);
    for (TiPlotLegendButton* b : {upButton_.get(), downButton_.get()}) {
        b->SetTimerEnabled(true);
        b->SetVisible(false);
        b->OnInvalidate = [this](TObject*) { DoInvalidateNow(); };
    }
    upButton_->OnClick = [this](TObject*) { ScrollUp(); };
    downButton_->OnClick = [this](TObject*) { ScrollDown(); };
}

TiPlotLegend::~TiPlotLegend() {
    // Removal is announced first, while the legend is still whole, so other objects can drop their
    // references to it.
    AnnounceRemove();
    // The handlers capture this, so they are cleared before the fonts, which are members, outlive
    // the rest of the destructor.
    for (TFont* f : {&SelectedItemFont, &Font, &ColumnTitlesFont}) f->OnChange = nullptr;
    items_.clear();
    upButton_.reset();
    downButton_.reset();
}

void TiPlotLegend::ScrollUp() {
    // Moves the first shown item up by one and stops at the first item; the next Layout places the
    // items from the new position.
    if (viewStartIndex_ > 0) --viewStartIndex_;
}

void TiPlotLegend::ScrollDown() {
    // Stops at the last item; with no items the bound is -1 and nothing changes.
    if (viewStartIndex_ < static_cast<int>(items_.size()) - 1) ++viewStartIndex_;
}

// ---- cell texts ----

std::string TiPlotLegend::ChannelTitleText(TiPlotChannelCustom* c) const {
    // A channel with a blank title is listed under its name.
    return Blank(c->TitleText()) ? c->Name() : c->TitleText();
}

namespace {
std::string AxisTitle(const TiPlotLegend& l, TiPlotAxis* a) {
    // A channel without that axis shows the translated word for none in the axis title column.
    if (!a) return l.TranslateString("None");
    return Blank(a->Title()) ? a->Name() : a->Title();
}
}  // namespace

std::string TiPlotLegend::XAxisTitleText(TiPlotChannelCustom* c) const {
    return AxisTitle(*this, c->XAxis());
}
std::string TiPlotLegend::YAxisTitleText(TiPlotChannelCustom* c) const {
    return AxisTitle(*this, c->YAxis());
}

std::string TiPlotLegend::XValueText(TiPlotChannelCustom* c) const {
    // The value is the channel's last sample, formatted by its axis; a channel without samples
    // shows the translated word for empty, and one without an axis shows the translated
    // not-available text.
    if (c->Count() == 0) return TranslateString("Empty");
    TiPlotAxis* a = c->XAxis();
    return a ? a->GetLegendText(c->GetX(c->Count() - 1)) : TranslateString("N/A");
}
std::string TiPlotLegend::YValueText(TiPlotChannelCustom* c) const {
    if (c->Count() == 0) return TranslateString("Empty");
    TiPlotAxis* a = c->YAxis();
    return a ? a->GetLegendText(c->GetY(c->Count() - 1)) : TranslateString("N/A");
}

namespace {
// The running Y statistics are formatted by the channel's Y axis, with the same empty and
// not-available texts as the value cells.
std::string StatText(const TiPlotLegend& l, TiPlotChannelCustom* c, double v) {
    if (c->Count() == 0) return l.TranslateString("Empty");
    TiPlotAxis* a = c->YAxis();
    return a ? a->GetLegendText(v) : l.TranslateString("N/A");
}
}  // namespace

std::string TiPlotLegend::YMaxText(TiPlotChannelCustom* c) const {
    return StatText(*this, c, c->RunningYMax());
}
std::string TiPlotLegend::YMinText(TiPlotChannelCustom* c) const {
    return StatText(*this, c, c->RunningYMin());
}
std::string TiPlotLegend::YMeanText(TiPlotChannelCustom* c) const {
    return StatText(*this, c, c->RunningYMean());
}

// The value cells show the cursor's readings while a cursor reads every channel.
std::string TiPlotLegend::XValueCellText(TiPlotChannelCustom* c) const {
    // In cursor mode a channel that is not an XY channel gets an empty cell rather than its last
    // value.
    if (!cursorAllChannels_) return XValueText(c);
    auto* xy = dynamic_cast<TiXYPlotChannel*>(c);
    return xy ? xy->DataCursorXText() : "";
}
std::string TiPlotLegend::YValueCellText(TiPlotChannelCustom* c) const {
    if (!cursorAllChannels_) return YValueText(c);
    auto* xy = dynamic_cast<TiXYPlotChannel*>(c);
    return xy ? xy->DataCursorYText() : "";
}

// Every column of a row, left to right.
std::array<TiPlotLegend::Column, 10> TiPlotLegend::ColumnTable() {
    using L = TiPlotLegend;
    // The table is rebuilt on each call, so the shown flags match the current properties and the
    // flags Layout worked out. Fields are kind, shown flag, width and start fields, caption, text
    // getter, title alignment and cell alignment. The two sample columns have no caption or text
    // and are drawn apart; the title column is always shown and is drawn by DrawItem with word
    // wrap, outside the generic cell loop.
    return {{
        {ckSample, ShowColumnLine, &widthLine_, &startLine_, nullptr, nullptr, 0, 0},
        {ckSample, ShowColumnMarker, &widthMarker_, &startMarker_, nullptr, nullptr, 0, 0},
        {ckTitle, true, &widthChannel_, &startChannel_, &CaptionColumnTitle, &L::ChannelTitleText,
         itfLeft, itfLeft},
        {ckText, ShowColumnXAxisTitle, &widthXName_, &startXName_, &CaptionColumnXAxisTitle,
         &L::XAxisTitleText, itfHCenter, itfLeft},
        {ckText, ShowColumnYAxisTitle, &widthYName_, &startYName_, &CaptionColumnYAxisTitle,
         &L::YAxisTitleText, itfHCenter, itfLeft},
        {ckValue, showXValue2_, &widthXValue_, &startXValue_, &CaptionColumnXValue,
         &L::XValueCellText, itfRight, itfRight},
        {ckValue, showYValue2_, &widthYValue_, &startYValue_, &CaptionColumnYValue,
         &L::YValueCellText, itfRight, itfRight},
        {ckText, ShowColumnYMax, &widthYMax_, &startYMax_, &CaptionColumnYMax, &L::YMaxText,
         itfRight, itfRight},
        {ckText, ShowColumnYMin, &widthYMin_, &startYMin_, &CaptionColumnYMin, &L::YMinText,
         itfRight, itfRight},
        {ckText, ShowColumnYMean, &widthYMean_, &startYMean_, &CaptionColumnYMean, &L::YMeanText,
         itfRight, itfRight},
    }};
}

// ---- layout ----

void TiPlotLegend::Layout(TCanvas* canvas) {
    // Every size in characters is measured against one "0" in the legend font, so margins of 1.5
    // with an 8-pixel "0" take 12 pixels.
    canvas->Font()->Assign(Font);
    const int w0 = canvas->TextWidth("0"), h0 = canvas->TextHeight("0");
    const int marginLeft = Pixels(w0, MarginLeft), marginRight = Pixels(w0, MarginRight);
    const int marginTop = Pixels(h0, MarginTop), marginBottom = Pixels(h0, MarginBottom);
    const TRect& d = DrawRect();
    innerRect_ = Rect(d.Left + marginLeft, d.Top + marginTop, d.Right - marginRight,
                      d.Bottom - marginBottom);
    columnSpacingPixels_ = Pixels(w0, ColumnSpacing);
    // Both spacings start at their minimums; the automatic spacing passes below can widen them
    // afterwards.
    rowSpacingPixels_ = Pixels(h0, WrapRowSpacingMin);
    wrapSpacingPixels_ = Pixels(h0, WrapColSpacingMin);
    itemHeight_ = h0;
    // The widths are zeroed because MeasureColumns only ever raises them with max.
    maxItemHeight_ = 0;
    columnTitlesHeightPixels_ = columnTitlesMarginPixels_ = 0;
    widthLine_ = widthMarker_ = widthChannel_ = widthXName_ = widthYName_ = 0;
    widthXValue_ = widthYValue_ = widthYMax_ = widthYMin_ = widthYMean_ = 0;
    // The value columns also show while a cursor reads every channel, even when their own flags
    // are off.
    showXValue2_ = ShowColumnXValue || cursorAllChannels_;
    showYValue2_ = ShowColumnYValue || cursorAllChannels_;

    // The items are rebuilt in channel order on every layout, so channels added, hidden or shown
    // since the last paint are picked up.
    items_.clear();
    if (TiPlotComponent* plot = Owner())
        for (int i = 0; i < plot->ChannelCount(); ++i)
            if (TiPlotChannelCustom* c = plot->GetChannelCustom(i); c && c->VisibleInLegend())
                items_.push_back({c});
    // With nothing listed the legend keeps the size it last asked for.
    if (items_.empty()) return;
    const int n = static_cast<int>(items_.size());
    // A clamp, since channels can vanish between a scroll and the next layout; a start past the
    // end would place nothing.
    viewStartIndex_ = std::clamp(viewStartIndex_, 0, n - 1);

    MeasureColumns(canvas, w0);

    // With column titles hidden both heights are 0, so the titles rectangle is empty and the items
    // start at the inner top.
    columnTitlesRect_ = Rect(innerRect_.Left, innerRect_.Top, innerRect_.Right,
                             innerRect_.Top + columnTitlesHeightPixels_);
    itemsRect_ = Rect(innerRect_.Left, columnTitlesRect_.Bottom + columnTitlesMarginPixels_,
                      innerRect_.Right, innerRect_.Bottom);

    // What fits; every count is at least one and no divisor is below one.
    const int usable = itemsRect_.Right - itemsRect_.Left - (Horizontal() ? kButtonRoom : 0);
    // n columns need n-1 gaps, so one spacing is added before dividing: 400 usable pixels,
    // 120-pixel items and 10-pixel gaps give 410 / 130 = 3 columns.
    const int colsFit =
        std::max(1, (usable + wrapSpacingPixels_) / std::max(1, itemWidth_ + wrapSpacingPixels_));
    // Same rule for rows: 100 pixels of height, 16-pixel items and 4-pixel spacing give 104 / 20 =
    // 5 rows.
    const int rowsFit = std::max(1, (itemsRect_.Bottom - itemsRect_.Top + rowSpacingPixels_) /
                                        std::max(1, maxItemHeight_ + rowSpacingPixels_));
    const int colMax = std::max(1, WrapColAutoCountMax);
    const int rowMax = std::max(1, WrapRowAutoCountMax);
    // The column count starts from the automatic maximum or the desired count, and the row cap
    // from the automatic maximum or the desired row count.
    int cols = std::max(1, WrapColAutoCountEnabled ? colMax : WrapColDesiredCount);
    const int rowsMax = std::max(1, WrapRowAutoCountEnabled ? rowMax : WrapRowDesiredCount);
    int rows = 1;
    // Example with 7 items, 3 columns fitting and a row cap of 2: rows become ceil(7 / 3) = 3,
    // then 2 under the cap, then 3 again because 2 rows of 3 leave an item over; automatic columns
    // end at ceil(7 / 3) = 3.
    if (Horizontal()) {
        cols = std::min(cols, colsFit);
        rows = WrapRowAutoCountEnabled ? CeilDiv(n, cols) : rowsMax;
        rows = std::min(rows, rowsMax);
        if (rows < 3 && rows * cols < n) rows = 3;
        if (WrapColAutoCountEnabled) cols = std::min(cols, CeilDiv(n, rows));
    } else {
        // A vertical legend fills its height first: 12 items with 5 rows fitting ask for ceil(12 /
        // 5) = 3 columns, still capped by WrapColAutoCountMax; rows never exceed the fit, the item
        // count or the cap.
        if (WrapColAutoCountEnabled) cols = CeilDiv(n, rowsFit);
        cols = std::min(cols, colMax);
        rows = std::min({rowsFit, n, rowsMax});
        if (rows < 3 && rows * cols < n) rows = 3;
    }
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    actualWrapColCount_ = cols;
    // The row cap is stored here, while rows_ holds the row count PlaceItems actually fills.
    actualWrapRowCount_ = rowsMax;
    rows_ = rows;

    // PlaceItems reads rows_, actualWrapColCount_ and viewStartIndex_, so those must be set before
    // this call.
    PlaceItems();

    // Three columns of 120 pixels with 10-pixel gaps and margins of 8 on each side ask for 360 +
    // 20 + 16 = 396 pixels.
    requiredWidth_ = cols * itemWidth_ + (cols - 1) * wrapSpacingPixels_ + marginLeft + marginRight;
    requiredHeight_ = marginTop + columnTitlesHeightPixels_ + columnTitlesMarginPixels_ +
                      rows * (maxItemHeight_ + rowSpacingPixels_) - rowSpacingPixels_ +
                      marginBottom;

    // Scrolling is on only when the grid cannot hold every item and the legend is enabled; the
    // buttons sit at the right end of the items rectangle, top and bottom, and the requested width
    // grows by kButtonRoom for them.
    const bool scroll = rows * cols < n && Enabled();
    upButton_->SetVisible(scroll);
    downButton_->SetVisible(scroll);
    if (scroll) {
        upButton_->SetDrawRect(Rect(itemsRect_.Right - kButtonSize, itemsRect_.Top,
                                    itemsRect_.Right, itemsRect_.Top + kButtonSize));
        downButton_->SetDrawRect(Rect(itemsRect_.Right - kButtonSize,
                                      itemsRect_.Bottom - kButtonSize, itemsRect_.Right,
                                      itemsRect_.Bottom));
        requiredWidth_ += kButtonRoom;
    } else {
        // With every item fitting, the scroll position goes back to the first item.
        viewStartIndex_ = 0;
    }

    // Spreads the columns over the whole width: 500 pixels less 25 for the buttons less 3 items of
    // 120 leaves 115, so each of the 2 gaps becomes 57. Items without a column keep their
    // position, and the column title positions move with the items.
    if (WrapColSpacingAuto && Horizontal() && cols > 1) {
        const int gap = std::max(
            0, (itemsRect_.Right - itemsRect_.Left - kButtonRoom - cols * itemWidth_) / (cols - 1));
        for (auto& item : items_)
            if (item.ACol > 0) item.ALeft = innerRect_.Left + (itemWidth_ + gap) * (item.ACol - 1);
        for (size_t c = 0; c < columnList_.size(); ++c)
            columnList_[c] = innerRect_.Left + (itemWidth_ + gap) * static_cast<int>(c);
    }
    // Counts the rows of the first column; automatic row spacing needs at least two to have a gap
    // to widen.
    int firstColumnRows = 0;
    for (const auto& item : items_) firstColumnRows += item.ACol == 1;
    if (WrapRowSpacingAuto && IsVert() && firstColumnRows > 1) {
        const int k = firstColumnRows;
        // The rows are stretched to fill the height: 200 pixels with 5 items of 16 leave 120, so
        // each of the 4 gaps becomes 30.
        rowSpacingPixels_ =
            std::max(0, (itemsRect_.Bottom - itemsRect_.Top - maxItemHeight_ * k) / (k - 1));
        // The items' tops are measured from the inner top, so the column titles' height is added
        // back when they are shown.
        const int titles =
            ColumnTitlesVisible ? columnTitlesHeightPixels_ + columnTitlesMarginPixels_ : 0;
        for (auto& item : items_)
            if (item.ARow > 0)
                item.ATop = innerRect_.Top +
                            (item.ARow - 1) * (maxItemHeight_ + rowSpacingPixels_) + titles;
    }

    // Each button is enabled only while there is something to scroll towards in its direction.
    upButton_->SetEnabled(viewStartIndex_ != 0);
    downButton_->SetEnabled(viewStopIndex_ != n - 1);
}

void TiPlotLegend::MeasureColumns(TCanvas* canvas, int w0) {
    TCanvas& cv = *canvas;
    // With a fixed title width in characters, long titles wrap, and each row is as tall as its
    // title wrapped in the taller of the normal and selected fonts.
    if (ChannelNameMaxWidth != 0) {
        widthChannel_ = Pixels(w0, ChannelNameMaxWidth);
        for (auto& item : items_) {
            const std::string title = ChannelTitleText(item.Channel);
            cv.Font()->Assign(Font);
            const int a = GetWrappedTextHeight(canvas, title, widthChannel_);
            cv.Font()->Assign(SelectedItemFont);
            const int b = GetWrappedTextHeight(canvas, title, widthChannel_);
            item.MaxHeight = std::max(a, b);
        }
    } else {
        // Otherwise rows are one line high and the title column is as wide as the widest title in
        // either font, so selecting a channel cannot widen its row.
        for (auto& item : items_) {
            item.MaxHeight = itemHeight_;
            const std::string title = ChannelTitleText(item.Channel);
            cv.Font()->Assign(Font);
            widthChannel_ = std::max(widthChannel_, cv.TextWidth(title));
            cv.Font()->Assign(SelectedItemFont);
            widthChannel_ = std::max(widthChannel_, cv.TextWidth(title));
        }
    }
    // All rows are laid out at the tallest row's height.
    for (const auto& item : items_) maxItemHeight_ = std::max(maxItemHeight_, item.MaxHeight);

    if (ColumnTitlesVisible) {
        cv.Font()->Assign(ColumnTitlesFont);
        // The titles take one line of their own font plus a quarter of it as margin, so a 16-pixel
        // line gets 4 pixels below it.
        columnTitlesHeightPixels_ = cv.TextHeight("0");
        columnTitlesMarginPixels_ = columnTitlesHeightPixels_ / 4;
        // Each shown column is at least as wide as its translated caption.
        for (const Column& c : ColumnTable())
            if (c.shown && c.caption)
                *c.width = std::max(*c.width, cv.TextWidth(TranslateString(*c.caption)));
    }

    // Both sample columns are the sample length plus 3 pixels; a negative length counts as 0.
    const int sample = std::max(0, LineColumnWidth) + 3;
    if (ShowColumnLine) widthLine_ = sample;
    if (ShowColumnMarker) widthMarker_ = sample;

    cv.Font()->Assign(Font);
    auto atLeast = [&](int& width, const std::string& text) {
        width = std::max(width, cv.TextWidth(text));
    };
    const auto columns = ColumnTable();
    for (const auto& item : items_) {
        TiPlotChannelCustom* c = item.Channel;
        TiPlotAxis* xa = c->XAxis();
        TiPlotAxis* ya = c->YAxis();
        // In cursor mode the value columns fit the axes' minimum cursor widths and the cursor
        // texts at one "0" per character.
        if (cursorAllChannels_) {
            auto* xy = dynamic_cast<TiXYPlotChannel*>(c);
            const int xChars = xy ? static_cast<int>(xy->DataCursorXText().size()) : 0;
            const int yChars = xy ? static_cast<int>(xy->DataCursorYText().size()) : 0;
            if (xa) widthXValue_ = std::max(widthXValue_, xa->GetCursorMinWidth(canvas, Font));
            if (ya) widthYValue_ = std::max(widthYValue_, ya->GetCursorMinWidth(canvas, Font));
            // The legend font is put back on the canvas after the axis calls, which are handed the
            // canvas, before measuring with it.
            cv.Font()->Assign(Font);
            widthXValue_ = std::max(widthXValue_, w0 * xChars);
            widthYValue_ = std::max(widthYValue_, w0 * yChars);
        } else {
            if (xa) widthXValue_ = std::max(widthXValue_, xa->GetLegendMinWidth(canvas, Font));
            if (ya) widthYValue_ = std::max(widthYValue_, ya->GetLegendMinWidth(canvas, Font));
            cv.Font()->Assign(Font);
            // Otherwise the value columns fit the axes' minimum legend widths and each channel's
            // last value.
            if (ShowColumnXValue) atLeast(widthXValue_, XValueText(c));
            if (ShowColumnYValue) atLeast(widthYValue_, YValueText(c));
        }
        // Axis titles and statistics are as wide as their texts.
        for (const Column& col : columns)
            if (col.shown && col.kind == ckText) atLeast(*col.width, (this->*col.text)(c));
    }

    // Column starts within a row; a hidden column takes neither width nor spacing.
    int x = 0;
    bool first = true;
    auto place = [&](bool shown, int width, int& start) {
        start = x;
        if (!shown) return;
        if (!first) {
            x += columnSpacingPixels_;
            start = x;
        }
        first = false;
        x += width;
    };
    for (const Column& c : columns) place(c.shown, *c.width, *c.start);
    // One item is as wide as all its shown columns and the spaces between them.
    itemWidth_ = x;
}

void TiPlotLegend::PlaceItems() {
    const int n = static_cast<int>(items_.size());
    // columnList_ holds the left edge of each wrap column in use, starting with the first.
    columnList_.assign(1, innerRect_.Left);
    int row = 1, col = 1;
    int x = innerRect_.Left, y = itemsRect_.Top;
    viewStopIndex_ = n - 1;
    // Items before the scroll position are skipped and keep no place; with 3 rows, 2 columns and 8
    // items from 0, items 0 to 2 fill column 1, 3 to 5 column 2, and at item 5 the third column
    // exceeds the count, so the view stops at 5.
    for (int i = viewStartIndex_; i < n; ++i) {
        TiPlotLegendItem& item = items_[static_cast<size_t>(i)];
        item.ARow = row;
        item.ACol = col;
        item.ALeft = x;
        item.ATop = y;
        y += maxItemHeight_ + rowSpacingPixels_;
        ++row;
        // The last item never opens a new column, so an exact fit does not count a column too
        // many.
        if (row > rows_ && i != n - 1) {
            ++col;
            if (col > actualWrapColCount_) {
                viewStopIndex_ = i;
                break;
            }
            row = 1;
            y = itemsRect_.Top;
            x = innerRect_.Left + (itemWidth_ + wrapSpacingPixels_) * (col - 1);
            columnList_.push_back(x);
        }
    }
}

// Runs a full layout; a horizontal legend reports its required height, a vertical one its required
// width.
int TiPlotLegend::GetRequiredWidth(TCanvas* canvas) {
    Layout(canvas);
    return Horizontal() ? requiredHeight_ : requiredWidth_;
}

// ---- drawing ----

void TiPlotLegend::Draw(TCanvas* canvas, TColor) {
    if (!Visible()) return;
    // Layout runs on every paint, so the items, column widths and buttons always match the current
    // channels and canvas.
    Layout(canvas);
    if (items_.empty()) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetStyle(psSolid);
    if (!BackGroundTransparent) {
        canvas->Brush()->SetColor(BackGroundColor);
        canvas->FillRect(DrawRect());
    }
    if (ColumnTitlesVisible) DrawColumnTitles(canvas);
    // Rows scrolled out of view must not be hit.
    for (auto& item : items_) item.Channel->SetLegendRect({});
    // The stop is clamped to the last item before the loop indexes items_.
    const int stop = std::min(viewStopIndex_, static_cast<int>(items_.size()) - 1);
    for (int i = viewStartIndex_; i <= stop; ++i) DrawItem(canvas, items_[static_cast<size_t>(i)]);
    DrawScrollButton(canvas, upButton_.get(), true);
    DrawScrollButton(canvas, downButton_.get(), false);
    // The focus rectangle is inset by 2 pixels across the strip only, leaving the ends along the
    // layout direction unchanged.
    if (UserSelected()) {
        TRect r = DrawRect();
        if (Horizontal()) {
            r.Top += 2;
            r.Bottom -= 2;
        } else {
            r.Left += 2;
            r.Right -= 2;
        }
        DrawFocusRectangle(canvas, r);
    }
}

// Titles repeat above every wrap column, each at that column's left edge plus the column's start
// offset.
void TiPlotLegend::DrawColumnTitles(TCanvas* canvas) {
    canvas->Font()->Assign(ColumnTitlesFont);
    canvas->Brush()->SetStyle(bsClear);
    const TRect& t = columnTitlesRect_;
    const auto columns = ColumnTable();
    for (int x : columnList_)
        for (const Column& c : columns) {
            if (!c.shown || !c.caption) continue;
            // The caption is aligned within its column's width; no clipping lets a caption run
            // past its rectangle.
            TRect r = Rect(x + *c.start, t.Top, x + *c.start + *c.width, t.Bottom);
            DrawTextWithFlags(canvas, TranslateString(*c.caption), r,
                              c.titleAlign | itfVCenter | itfSingleLine | itfNoClip, true, clBlack);
        }
}

void TiPlotLegend::DrawItem(TCanvas* canvas, const TiPlotLegendItem& item) {
    TiPlotChannelCustom* c = item.Channel;
    // Samples are centred on the first text line, not on a wrapped title's full height.
    const int cy = item.ATop + itemHeight_ / 2;
    TRect title = Rect(item.ALeft + startChannel_, item.ATop,
                       item.ALeft + startChannel_ + widthChannel_ + 1, item.ATop + item.MaxHeight);
    c->SetLegendRect(title);
    if (ShowColumnLine) DrawLineSample(canvas, c, item.ALeft + startLine_, cy);
    if (ShowColumnMarker)
        c->DrawMarker(canvas, -1, clBlack, {item.ALeft + startMarker_ + widthMarker_ / 2, cy});

    // A selected channel gets a filled title background and the selected font; the colour style
    // below can still override the font colour.
    if (c->UserSelected()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(SelectedItemBackGroundColor);
        canvas->FillRect(title);
        canvas->Font()->Assign(SelectedItemFont);
    } else {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->Assign(Font);
    }
    TiPlotAxis* xa = c->XAxis();
    TiPlotAxis* ya = c->YAxis();
    // An axis colour style leaves the font colour unchanged when the channel has no such axis.
    switch (ChannelNameColorStyle) {
        case iplcncsFont:
            break;
        case iplcncsChannelColor:
            canvas->Font()->SetColor(c->Color());
            break;
        case iplcncsXAxisFontColor:
            if (xa) canvas->Font()->SetColor(xa->LabelsFont()->Color());
            break;
        case iplcncsYAxisFontColor:
            if (ya) canvas->Font()->SetColor(ya->LabelsFont()->Color());
            break;
    }
    canvas->Brush()->SetStyle(bsClear);
    DrawTextWithFlags(canvas, ChannelTitleText(c), title,
                      itfLeft | itfTop | itfWordBreak | itfWordEllipsis, true, clBlack);

    // The other cells always use the legend font, a single line of itemHeight_, whatever the
    // selection.
    canvas->Font()->Assign(Font);
    for (const Column& col : ColumnTable()) {
        if (!col.shown || (col.kind != ckText && col.kind != ckValue)) continue;
        TRect r = Rect(item.ALeft + *col.start, item.ATop, item.ALeft + *col.start + *col.width,
                       item.ATop + itemHeight_);
        DrawTextWithFlags(canvas, (this->*col.text)(c), r,
                          col.cellAlign | itfVCenter | itfSingleLine, true, clBlack);
    }
}

// The thickness loop runs from 0 through LineColumnHeight, so a height of 3 draws 4 one-pixel
// lines starting at y - 1.
void TiPlotLegend::DrawLineSample(TCanvas* canvas, TiPlotChannelCustom* c, int x, int y) const {
    // Segments [from, to) of the 13-pixel sample for each trace style, as offsets from x.
    struct Segments {
        int count;
        int at[3][2];
    };
    static const Segments kSegments[] = {{1, {{0, 13}}},                    // solid
                                         {2, {{0, 5}, {8, 13}}},            // dash
                                         {3, {{0, 2}, {4, 6}, {8, 10}}},    // dot
                                         {2, {{0, 5}, {7, 9}}},             // dash-dot
                                         {3, {{0, 5}, {7, 9}, {11, 13}}}};  // dash-dot-dot
    canvas->Pen()->SetColor(c->Color());
    canvas->Pen()->SetWidth(1);
    // Thickness and length are clamped so a bad property value cannot run the loop or the line far
    // out of range.
    const int thickness = std::clamp(LineColumnHeight, 0, 1000);
    const int width = std::clamp(LineColumnWidth, 0, 100000);
    const int style = static_cast<int>(c->TraceLineStyle());
    const int top = y - thickness / 2;
    for (int k = 0; k <= thickness; ++k) {
        const int ly = top + k;
        // At the 13-pixel length the pattern comes from the segment table drawn with a solid pen;
        // a style outside the table draws nothing. Other lengths use the channel's style as the
        // pen style.
        if (width == 13) {
            canvas->Pen()->SetStyle(psSolid);
            if (style < 0 || style >= static_cast<int>(std::size(kSegments))) continue;
            const Segments& s = kSegments[style];
            for (int j = 0; j < s.count; ++j) {
                canvas->MoveTo(x + s.at[j][0], ly);
                canvas->LineTo(x + s.at[j][1], ly);
            }
        } else {
            canvas->Pen()->SetStyle(static_cast<TPenStyle>(style));
            canvas->MoveTo(x, ly);
            canvas->LineTo(x + width, ly);
        }
    }
    canvas->Pen()->SetStyle(psSolid);
}

// The arrow is an 8-pixel-wide triangle centred in the button, pointing up or down, and drawn grey
// when the button is disabled.
void TiPlotLegend::DrawScrollButton(TCanvas* canvas, TiPlotLegendButton* b, bool up) const {
    if (!b->Visible()) return;
    b->Draw(canvas, clBtnFace);
    const TRect& r = b->DrawRect();
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    const TColor color = b->Enabled() ? clBlack : clGray;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    if (up)
        canvas->Polygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}});
    else
        canvas->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
}

// ---- input and notices ----

TiPlotObject* TiPlotLegend::GetMouseObject(int x, int y) {
    // The base result is the fallback; the visible scroll buttons, then the channel titles, take
    // precedence over the legend itself.
    TiPlotObject* self = TiPlotLayoutObject::GetMouseObject(x, y);
    // Rectangles are half-open, so a point on the right or bottom edge is outside.
    auto inside = [x, y](const TRect& r) {
        return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    };
    if (upButton_->Visible() && inside(upButton_->DrawRect())) return upButton_.get();
    if (downButton_->Visible() && inside(downButton_->DrawRect())) return downButton_.get();
    // Rows scrolled out of view carry an empty legend rectangle from Draw and cannot be hit.
    for (const auto& item : items_)
        if (item.Channel->VisibleInLegend() && inside(item.Channel->LegendRect()))
            return item.Channel;
    return self;
}

void TiPlotLegend::DoMouseUp(const TiPlotMouseData& d) {
    const TRect& r = DrawRect();
    // A click is reported only when the press started on the legend and the release lands inside
    // its rectangle.
    if (MouseDown() && Owner() && d.X >= r.Left && d.X < r.Right && d.Y >= r.Top && d.Y < r.Bottom)
        Owner()->DoObjectClick(this);
}

void TiPlotLegend::AddMenuItems(TPopupMenu* popupMenu) {
    // The base menu items come first, then the entry that opens the editor.
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    AddEditMenuItem(popupMenu);
}

void TiPlotLegend::NotificationRemove(TiPlotObject* sender) {
    // The items hold channels weakly: one that goes is dropped at once, not at the next paint.
    std::erase_if(items_, [sender](const TiPlotLegendItem& item) {
        // The comparison is done on the base pointer type, since the sender is only known as a
        // plot object.
        return static_cast<TiPlotObject*>(item.Channel) == sender;
    });
}

void TiPlotLegend::NotificationSetFocus(TiPlotObject* sender) {
    // When another object becomes selected, the legend clears its own selection so only one is
    // marked.
    if (sender != this && sender->UserSelected()) SetUserSelected(false);
}

const TClassInfo& TiPlotLegend::StaticClassInfo() {
    using L = TiPlotLegend;
    // Builds a setter that raises values below 1 to 1, so 0 becomes 1, and fires DoChange only
    // when the stored value actually changes.
    auto at_least_one = [](int L::*field) {
        return [field](L& l, int64_t v) {
            const int value = v < 1 ? 1 : static_cast<int>(v);
            if (l.*field == value) return;
            l.*field = value;
            l.DoChange();
        };
    };
    // Built once on first use. Both RowSpacing and WrapRowSpacingMin read and write the same
    // field.
    static const TClassInfo info =
        TClassBuilder<L>("TiPlotLegend")
            .Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Float("MarginLeft", PlotFieldGet(&L::MarginLeft), PlotFieldSet(&L::MarginLeft))
            .Float("MarginTop", PlotFieldGet(&L::MarginTop), PlotFieldSet(&L::MarginTop))
            .Float("MarginRight", PlotFieldGet(&L::MarginRight), PlotFieldSet(&L::MarginRight))
            .Float("MarginBottom", PlotFieldGet(&L::MarginBottom), PlotFieldSet(&L::MarginBottom))
            .Color("BackGroundColor", PlotFieldGet(&L::BackGroundColor),
                   PlotFieldSet(&L::BackGroundColor))
            .Bool("BackGroundTransparent", PlotFieldGet(&L::BackGroundTransparent),
                  PlotFieldSet(&L::BackGroundTransparent))
            .Color("SelectedItemBackGroundColor", PlotFieldGet(&L::SelectedItemBackGroundColor),
                   PlotFieldSet(&L::SelectedItemBackGroundColor))
            .Object(
                "SelectedItemFont", [](L& l) { return &l.SelectedItemFont; }, FontClassInfo())
            .Object(
                "Font", [](L& l) { return &l.Font; }, FontClassInfo())
            .Bool("ShowColumnLine", PlotFieldGet(&L::ShowColumnLine),
                  PlotFieldSet(&L::ShowColumnLine))
            .Bool("ShowColumnMarker", PlotFieldGet(&L::ShowColumnMarker),
                  PlotFieldSet(&L::ShowColumnMarker))
            .Bool("ShowColumnXAxisTitle", PlotFieldGet(&L::ShowColumnXAxisTitle),
                  PlotFieldSet(&L::ShowColumnXAxisTitle))
            .Bool("ShowColumnYAxisTitle", PlotFieldGet(&L::ShowColumnYAxisTitle),
                  PlotFieldSet(&L::ShowColumnYAxisTitle))
            .Bool("ShowColumnXValue", PlotFieldGet(&L::ShowColumnXValue),
                  PlotFieldSet(&L::ShowColumnXValue))
            .Bool("ShowColumnYValue", PlotFieldGet(&L::ShowColumnYValue),
                  PlotFieldSet(&L::ShowColumnYValue))
            .Bool("ShowColumnYMax", PlotFieldGet(&L::ShowColumnYMax),
                  PlotFieldSet(&L::ShowColumnYMax))
            .Bool("ShowColumnYMin", PlotFieldGet(&L::ShowColumnYMin),
                  PlotFieldSet(&L::ShowColumnYMin))
            .Bool("ShowColumnYMean", PlotFieldGet(&L::ShowColumnYMean),
                  PlotFieldSet(&L::ShowColumnYMean))
            .Str("CaptionColumnTitle", PlotFieldGet(&L::CaptionColumnTitle),
                 PlotFieldSet(&L::CaptionColumnTitle))
            .Str("CaptionColumnXAxisTitle", PlotFieldGet(&L::CaptionColumnXAxisTitle),
                 PlotFieldSet(&L::CaptionColumnXAxisTitle))
            .Str("CaptionColumnYAxisTitle", PlotFieldGet(&L::CaptionColumnYAxisTitle),
                 PlotFieldSet(&L::CaptionColumnYAxisTitle))
            .Str("CaptionColumnXValue", PlotFieldGet(&L::CaptionColumnXValue),
                 PlotFieldSet(&L::CaptionColumnXValue))
            .Str("CaptionColumnYValue", PlotFieldGet(&L::CaptionColumnYValue),
                 PlotFieldSet(&L::CaptionColumnYValue))
            .Str("CaptionColumnYMax", PlotFieldGet(&L::CaptionColumnYMax),
                 PlotFieldSet(&L::CaptionColumnYMax))
            .Str("CaptionColumnYMin", PlotFieldGet(&L::CaptionColumnYMin),
                 PlotFieldSet(&L::CaptionColumnYMin))
            .Str("CaptionColumnYMean", PlotFieldGet(&L::CaptionColumnYMean),
                 PlotFieldSet(&L::CaptionColumnYMean))
            .Float("ColumnSpacing", PlotFieldGet(&L::ColumnSpacing),
                   PlotFieldSet(&L::ColumnSpacing))
            .Float("RowSpacing", PlotFieldGet(&L::WrapRowSpacingMin),
                   PlotFieldSet(&L::WrapRowSpacingMin))
            .Int("WrapColDesiredCount", PlotFieldGet(&L::WrapColDesiredCount),
                 at_least_one(&L::WrapColDesiredCount))
            .Bool("WrapColAutoCountEnabled", PlotFieldGet(&L::WrapColAutoCountEnabled),
                  PlotFieldSet(&L::WrapColAutoCountEnabled))
            .Int("WrapColAutoCountMax", PlotFieldGet(&L::WrapColAutoCountMax),
                 PlotFieldSet(&L::WrapColAutoCountMax))
            .Float("WrapColSpacingMin", PlotFieldGet(&L::WrapColSpacingMin),
                   PlotFieldSet(&L::WrapColSpacingMin))
            .Bool("WrapColSpacingAuto", PlotFieldGet(&L::WrapColSpacingAuto),
                  PlotFieldSet(&L::WrapColSpacingAuto))
            .Int("WrapRowDesiredCount", PlotFieldGet(&L::WrapRowDesiredCount),
                 at_least_one(&L::WrapRowDesiredCount))
            .Bool("WrapRowAutoCountEnabled", PlotFieldGet(&L::WrapRowAutoCountEnabled),
                  PlotFieldSet(&L::WrapRowAutoCountEnabled))
            .Int("WrapRowAutoCountMax", PlotFieldGet(&L::WrapRowAutoCountMax),
                 PlotFieldSet(&L::WrapRowAutoCountMax))
            .Float("WrapRowSpacingMin", PlotFieldGet(&L::WrapRowSpacingMin),
                   PlotFieldSet(&L::WrapRowSpacingMin))
            .Bool("WrapRowSpacingAuto", PlotFieldGet(&L::WrapRowSpacingAuto),
                  PlotFieldSet(&L::WrapRowSpacingAuto))
            .Bool("ColumnTitlesVisible", PlotFieldGet(&L::ColumnTitlesVisible),
                  PlotFieldSet(&L::ColumnTitlesVisible))
            .Object(
                "ColumnTitlesFont", [](L& l) { return &l.ColumnTitlesFont; }, FontClassInfo())
            .Float("ChannelNameMaxWidth", PlotFieldGet(&L::ChannelNameMaxWidth),
                   PlotFieldSet(&L::ChannelNameMaxWidth))
            .Enum("ChannelNameColorStyle", PlotFieldGet(&L::ChannelNameColorStyle),
                  PlotFieldSet(&L::ChannelNameColorStyle), ChannelNameColorStyleNames())
            .Int("LineColumnWidth", PlotFieldGet(&L::LineColumnWidth),
                 PlotFieldSet(&L::LineColumnWidth))
            .Int("LineColumnHeight", PlotFieldGet(&L::LineColumnHeight),
                 PlotFieldSet(&L::LineColumnHeight), 3)
            .Build();
    return info;
}
// Every instance reports the same shared class information.
const TClassInfo& TiPlotLegend::ClassInfo() const { return StaticClassInfo(); }
