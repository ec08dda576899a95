#pragma once
// A band table on a shown form, with an edit elsewhere to take the focus away, and typing as a
// user types: into the focused edit, ended with Enter or by leaving the edit.

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "WidgetsFixture.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/MyPEQTable.h"

template <class Table>
class BandTableTest : public WidgetsFormTest {
  protected:
    void SetUp() override {
        WidgetsFormTest::SetUp();
        table = Add<Table>();
        elsewhere = Add<TEdit>();
        elsewhere->SetBounds(600, 580, 60, 21);
        table->OnChange = [this](TObject* sender) {
            changes.push_back(sender);
            const int row = table->GetNowIndex();
            sentFreq.push_back(table->GetFreqValue(row));
            sentGain.push_back(table->GetGainValue(row));
            sentQ.push_back(table->GetQValue(row));
        };
    }
    // Replaces the edit's text by typing, as a user does after selecting it all.
    void Type(TEdit* edit, const std::string& text) {
        edit->SetFocus();
        QApplication::processEvents();  // the deferred select-all of the focus
        edit->SelectAll();
        QTest::keyClick(TestWidget(edit), Qt::Key_Delete);
        QTest::keyClicks(TestWidget(edit), QString::fromStdString(text));
    }
    void Enter(TEdit* edit) { QTest::keyClick(TestWidget(edit), Qt::Key_Return); }
    void Leave() {
        elsewhere->SetFocus();
        QApplication::processEvents();
    }

    Table* table = nullptr;
    TEdit* elsewhere = nullptr;
    std::vector<TObject*> changes;
    std::vector<double> sentFreq, sentGain, sentQ;
};
