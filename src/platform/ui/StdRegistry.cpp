// The framework's own classes in the registry descriptions create components from. Called
// explicitly (the loader calls it); nothing registers itself at static initialisation.

#include "platform/ui/ComCtrls.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/TypInfo.h"

// Hands the type descriptions of thirty component classes to RegisterClass, one at a time, so the
// registry can create them. A static flag makes every call after the first return at once, so
// repeated calls from the loader register nothing twice.
void RegisterStandardClasses() {
    static bool done = false;
    if (done) return;
    // The flag is set before any class is registered, so a call made again while the loop below is
    // still running also returns early.
    done = true;
    // The classes are registered in the order they appear in this array.
    const TClassInfo* classes[] = {
        &TForm::StaticClassInfo(),
        &TLabel::StaticClassInfo(),
        &TEdit::StaticClassInfo(),
        &TMemo::StaticClassInfo(),
        &TListBox::StaticClassInfo(),
        &TComboBox::StaticClassInfo(),
        &TButton::StaticClassInfo(),
        &TCheckBox::StaticClassInfo(),
        &TRadioButton::StaticClassInfo(),
        &TGroupBox::StaticClassInfo(),
        &TPanel::StaticClassInfo(),
        &TImage::StaticClassInfo(),
        &TShape::StaticClassInfo(),
        &TPaintBox::StaticClassInfo(),
        &TScrollBox::StaticClassInfo(),
        &TTimerComponent::StaticClassInfo(),
        &TUpDown::StaticClassInfo(),
        &TStatusBar::StaticClassInfo(),
        &TProgressBar::StaticClassInfo(),
        &TMainMenu::StaticClassInfo(),
        &TPopupMenu::StaticClassInfo(),
        &TMenuItem::StaticClassInfo(),
        &TOpenDialog::StaticClassInfo(),
        &TSaveDialog::StaticClassInfo(),
        &TValueListEditor::StaticClassInfo(),
        &TPageControl::StaticClassInfo(),
        &TTabSheet::StaticClassInfo(),
        &TTreeView::StaticClassInfo(),
        &TDateTimePicker::StaticClassInfo(),
        &TImageList::StaticClassInfo(),
    };
    // Each description is passed by reference.
    for (const TClassInfo* c : classes) RegisterClass(*c);
}
