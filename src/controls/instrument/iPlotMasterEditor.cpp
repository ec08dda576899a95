// The master manager's side of the run-time editor: building and opening it, releasing it when
// it closes, writing its Control page into the plot, and translating the plot's windows.

#include "controls/instrument/iEditorBasicComponents.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotManagers.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// Builds, opens, closes and feeds the plot's run-time editor, and passes the plot's windows
// through the master's translation table. EditProperties builds the editor on demand through
// CreateEditorForm and fills it. It then either runs the editor modally and frees it afterwards,
// or shows it stay-on-top and keeps it. EditorFormClose saves the active pages on each close of
// the current editor; for a stay-on-top editor it parks the window in closedEditor_ and frees it
// on a later turn of the GUI thread. BasicPropertyChanged and TranslateForm stand down while the
// editor is closing, and PlotFormStyleNames maps the two editor style names to their values.
const TEnumNames& PlotFormStyleNames() {
    static const TEnumNames names = {{"ipfsModal", ipfsModal}, {"ipfsStayOnTop", ipfsStayOnTop}};
    return names;
}

TiPlotEditorForm* TiPlotMasterManager::Editor() const {
    return dynamic_cast<TiPlotEditorForm*>(EditorForm.get());
}

// With no owner nothing is built, so only an editor already held in EditorForm is translated at
// the end.
void TiPlotMasterManager::CreateEditorForm() {
    if (owner_) {
        auto owned = std::make_unique<TiPlotEditorForm>();
        TiPlotEditorForm* form = owned.get();
        // EditorForm takes ownership before the setup steps, and form stays a plain pointer to the
        // same window for them.
        EditorForm = std::move(owned);
        form->SetFormTranslationMethod([this](TForm* window) { TranslateForm(window); });
        // In place of the window's own close handler, so its closing flag stays down.
        form->OnClose = [this](TObject* sender, TCloseAction& action) {
            EditorFormClose(sender, action);
        };
        form->SetPlot(owner_);
        form->SetPageIndexes(EditorPageIndexes);
        // Both channel buttons follow UserCanAddRemoveChannels; a name the form has no widget for
        // is skipped.
        const bool channels = owner_->UserCanAddRemoveChannels();
        for (const char* name : {"iChannelAddButton", "ChannelRemoveButton"})
            if (auto* button = form->Widget<TControl>(name)) button->SetVisible(channels);
    }
    if (TiPlotEditorForm* form = Editor()) TranslateForm(form);
}

void TiPlotMasterManager::EditProperties() {
    if (!EditorForm) CreateEditorForm();
    TiPlotEditorForm* form = Editor();
    if (!form) return;
    // Without an owner the editor is always treated as modal.
    const bool modal = !owner_ || owner_->EditorFormStyle() == ipfsModal;
    // A modal editor lives for one opening, however the opening ends.
    struct Release {
        TiPlotMasterManager& Master;
        bool Modal;
        ~Release() {
            if (Modal) Master.EditorForm.reset();
        }
    } release{*this, modal};
    form->UpdateAll();
    if (owner_) {
        form->UpdateControlPage();
        form->SetDefaultDirectories(owner_->DefaultPropertyDirectory(),
                                    owner_->DefaultDataDirectory(),
                                    owner_->DefaultAnnotationDirectory());
    }
    form->UpdateLogButtons();
    // Centres the editor by its current size, for example a 1920-pixel-wide screen and an
    // 800-pixel-wide form give a left edge of 560.
    if (Screen)
        form->SetBounds(Screen->Width() / 2 - form->Width() / 2,
                        Screen->Height() / 2 - form->Height() / 2, form->Width(), form->Height());
    if (owner_ && owner_->OnAfterOpenEditor) owner_->OnAfterOpenEditor(this);
    if (modal) {
        // PlotEditorModalRunner, when set, runs the modal editor in place of ShowModal.
        if (PlotEditorModalRunner)
            PlotEditorModalRunner(form);
        else
            form->ShowModal();
    } else {
        form->SetFormStyle(fsStayOnTop);
        form->Show();
    }
    // For a stay-on-top editor Show returns at once, so this saves the pages as opened; the close
    // handler saves them again when the user closes it.
    EditorPageIndexes = form->PageIndexes();
}

void TiPlotMasterManager::EditorFormClose(TObject* sender, TCloseAction&) {
    TiPlotEditorForm* form = Editor();
    // Closes of any window other than the master's current editor are ignored.
    if (!form || sender != form) return;
    EditorPageIndexes = form->PageIndexes();
    if (!owner_ || owner_->EditorFormStyle() != ipfsStayOnTop) return;
    // The window is still inside its own close: it is freed once that has returned.
    closedEditor_ = std::move(EditorForm);
    // The weak token expires with alive_ when the master is destroyed, so a release still queued
    // then does nothing.
    RunOnGuiThreadLater([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) closedEditor_.reset();
    });
}

void TiPlotMasterManager::BasicPropertyChanged(TObject* control) {
    TiPlotEditorForm* form = Editor();
    // Nothing is written into the plot while the editor is closing, or when there is no plot.
    if (!form || form->IsClosing() || !owner_) return;
    form->WriteControlPage(control);
    form->UpdateLogButtons();
}

namespace {
// Writes back only the items whose text the table changes.
void TranslateItems(TStrings* items, const TiPlotTranslationManager& table) {
    for (int i = 0; i < items->Count(); ++i) {
        const std::string text = table.FindReplacement(items->Get(i));
        if (text != items->Get(i)) items->Put(i, text);
    }
}

// Walks the submenus depth first and sets every caption, changed or not.
void TranslateMenu(TMenuItem* item, const TiPlotTranslationManager& table) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        child->SetCaption(table.FindReplacement(child->Caption()));
        TranslateMenu(child, table);
    }
}

void TranslateText(TControl* control, const TiPlotTranslationManager& table) {
    const std::string text = table.FindReplacement(control->Caption());
    if (text != control->Caption()) control->SetCaption(text);
}
}  // namespace

void TiPlotMasterManager::TranslateForm(TForm* form) {
    if (!form) return;
    // The master's own editor is left alone while it is closing, and an empty table translates
    // nothing.
    if (TiPlotEditorForm* editor = Editor(); editor == form && editor->IsClosing()) return;
    const TiPlotTranslationManager& table = translation_;
    if (table.Count() == 0) return;
    TranslateText(form, table);
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (auto* combo = dynamic_cast<TiComponentEditorComboBox*>(c)) {
            // The selected index is saved before the item texts are rewritten and restored
            // afterwards, so the same entry stays selected under its new text.
            const int index = combo->AsInteger();
            TranslateItems(combo->Items(), table);
            combo->SetAsInteger(index);
        } else if (auto* radio = dynamic_cast<TiComponentEditorRadioGroup*>(c)) {
            TranslateText(radio, table);
            TranslateItems(radio->Items(), table);
            // The group is redrawn so the new item texts show.
            radio->Invalidate();
        } else if (auto* menu = dynamic_cast<TPopupMenu*>(c)) {
            TranslateMenu(menu->Items(), table);
        } else if (dynamic_cast<TEdit*>(c) || dynamic_cast<TMemo*>(c) ||
                   dynamic_cast<TListBox*>(c) || dynamic_cast<TComboBox*>(c)) {
            // Their texts are the values and names being edited, not the window's own words.
        } else if (auto* control = dynamic_cast<TControl*>(c)) {
            TranslateText(control, table);
        }
    }
}
