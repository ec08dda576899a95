// The data cursor's popup menu: the channel it reads, its style and its options.

#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "platform/ui/Menus.h"

namespace {

// The item is returned so callers can still set its visibility or enabled state.
TMenuItem* AddItem(TMenu* menu, TMenuItem* parent, const std::string& caption, bool checked,
                   TNotifyEvent onClick) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->SetChecked(checked);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

std::string WithoutLineBreaks(std::string text) {
    // Channel titles may span several lines; the caption keeps them on one.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

}  // namespace

void TiPlotDataCursor::AddMenuItems(TPopupMenu* popupMenu) {
    if (!popupMenu || !Owner()) return;
    // The base object's items come first, then the Channel, Style and Options submenus.
    TiPlotObject::AddMenuItems(popupMenu);
    TiPlotComponent* plot = Owner();
    TMenuItem* root = popupMenu->Items();

    TMenuItem* channels = AddItem(popupMenu, root, TranslateString("Channel"), false, nullptr);
    if (ChannelAllowAll)
        AddItem(popupMenu, channels, kAllChannels, AllChannels(), [this, plot](TObject*) {
            SetChannelName(kAllChannels);
            // Choosing "<All>" clears the user selection of every channel, since no single channel
            // is read.
            for (int i = 0; i < plot->ChannelCount(); ++i)
                plot->GetChannelCustom(i)->SetUserSelected(false);
        });
    for (int i = 0; i < plot->ChannelCount(); ++i) {
        TiPlotChannelCustom* c = plot->GetChannelCustom(i);
        // Hidden channels are not offered. The checked item is the one whose name equals
        // ChannelName.
        if (!c->Visible()) continue;
        // The name, not the channel, is kept: the channel may be gone when the item is chosen.
        const std::string name = c->Name();
        AddItem(popupMenu, channels, WithoutLineBreaks(c->TitleText()), name == channelName_,
                [this, plot, name](TObject*) {
                    SetChannelName(name);
                    if (TiPlotChannelCustom* chosen = plot->GetChannelByName(name))
                        chosen->SetUserSelected(true);
                    // SnapPointer returns at once unless snapping applies, so this only moves the
                    // pointers when it is on.
                    DoSnapToDataPoint();
                });
    }

    TMenuItem* styles = AddItem(popupMenu, root, TranslateString("Style"), false, nullptr);
    // The captions are held by reference to the cursor's own strings, which outlive the loop. A
    // style whose visible flag is off still gets an item, but a hidden one.
    const struct {
        const std::string& caption;
        bool visible;
        TiPlotDataCursorStyle style;
    } choices[] = {
        {MenuItemCaptionValueXY, MenuItemVisibleValueXY, ipcsValueXY},
        {MenuItemCaptionValueX, MenuItemVisibleValueX, ipcsValueX},
        {MenuItemCaptionValueY, MenuItemVisibleValueY, ipcsValueY},
        {MenuItemCaptionDeltaX, MenuItemVisibleDeltaX, ipcsDeltaX},
        {MenuItemCaptionDeltaY, MenuItemVisibleDeltaY, ipcsDeltaY},
        {MenuItemCaptionInverseDeltaX, MenuItemVisibleInverseDeltaX, ipcsInverseDeltaX},
    };
    for (const auto& c : choices) {
        // The style is copied so each handler captures its own value.
        const TiPlotDataCursorStyle style = c.style;
        AddItem(popupMenu, styles, TranslateString(c.caption), style_ == style,
                [this, style](TObject*) { SetStyle(style); })
            ->SetVisible(c.visible);
    }

    if (MenuUserCanChangeOptions) {
        TMenuItem* options = AddItem(popupMenu, root, TranslateString("Options"), false, nullptr);
        AddItem(popupMenu, options, TranslateString("Use Channel Color"), UseChannelColor,
                [this](TObject*) {
                    UseChannelColor = !UseChannelColor;
                    InvalidateNowSelf();
                });
        AddItem(popupMenu, options, TranslateString("Hide Hint On Release"), HintHideOnRelease,
                [this](TObject*) { HintHideOnRelease = !HintHideOnRelease; });
        // Delta styles centre the hint without regard to HintOrientationSide, and "<All>" draws no
        // hint, so flipping only matters for value styles on one channel.
        const bool valueStyle =
            style_ == ipcsValueXY || style_ == ipcsValueX || style_ == ipcsValueY;
        AddItem(popupMenu, options, TranslateString("Flip Alignment"), false, [this](TObject*) {
            HintOrientationSide =
                HintOrientationSide == iosBottomRight ? iosTopLeft : iosBottomRight;
        })->SetEnabled(valueStyle && !AllChannels());
    }

    // Turning snapping on snaps both pointers at once; turning it off leaves them where they are.
    if (!IsXYPlot())
        AddItem(popupMenu, root, TranslateString("Snap to Data-Point"), SnapToDataPoint,
                [this](TObject*) {
                    SnapToDataPoint = !SnapToDataPoint;
                    if (SnapToDataPoint) DoSnapToDataPoint();
                });
    AddEditMenuItem(popupMenu);
}
