#pragma once
// Fixture of the order form tests: the indent fixture's tables and
// documents, bill heads and series, an approved purchase order by the
// approval path, and the form opened and typed into by keys.
#include "../indents/indents_fixture.h"

#include "Keyboard.h"
#include "../../billing/bill_cell_typing.h"

#include "posting/approval/approval.h"
#include "common/codelookup.h"
#include "common/settings.h"
#include "documents/grn/frmGRNPending.h"
#include "documents/orderedit/approvedorder.h"
#include "documents/orderedit/frmSapuOr.h"
#include "documents/orderedit/register_orderedit.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"
#include "startup/schema_lists.h"
#include "startup/tuning.h"

#include <QApplication>
#include <QLineEdit>

namespace ordereditest {

using orderedit::frmSapuOr;

class OrderEdit : public indentstest::IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        using namespace first::schema;
        common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
        common::createOrAlterTable(columns_billseries_1(), QStringLiteral("billseries"));
        for (const first::SchemaStep& s : first::schemaSteps())
            if (QStringList{"orderhd", "igroup", "partyitem", "AREAIGRPDSC", "AREAITEMRATE", "PolicyTR", "catgroup",
                            "catitemrate", "DefOrderTerm", "VendorItemRate"}
                    .contains(s.table, Qt::CaseInsensitive))
                common::createOrAlterTable(s.columns, s.table);
        // The settings a new database has, as its bootstrap writes them.
        common::createOrAlterTable(columns_storesystun_1(), QStringLiteral("storesystun"));
        first::insertDefaultTuningRows();
        first::loadSystemTuning();
        orderedit::registerOrderEdit();
        script().clearRecords();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSapuOr*>(w))
                delete w;
        IndentsTest::TearDown();
    }

    // An order entered and approved along its path (or at once without one).
    QString approvedOrder()
    {
        indents::OrderDoc d = order();
        EXPECT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
        approve(d.billNo);
        return d.billNo;
    }
    void approve(const QString& no)
    {
        QList<approval::Step> steps = approval::loadSteps("PE", no);
        for (approval::Step& s : steps)
            s.approved = true;
        if (!steps.isEmpty())
            EXPECT_EQ(approval::saveApprovals("PE", no, 0, steps), approval::SaveOutcome::Saved)
                << script().messages().join("|").toStdString();
        EXPECT_EQ(count("OrderM", "billno = ? and tc = 'PE'", {no}), 1);
    }

    frmSapuOr* current()
    {
        frmSapuOr* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmSapuOr*>(w); p && p->isVisible())
                f = p;
        return f;
    }
    // A setting a test is about, over the new database's value.
    static void setSetting(const QString& code, const QString& value)
    {
        if (common::syprop* p = gSettings.find(code))
            p->varval = value;
        else
            gSettings.add(common::syprop{code, value, code});
    }
    // The menu's opener with an order number, as a drill-down opens it.
    // A form left open is closed first, a change left on it dropped.
    frmSapuOr* openForm(const QString& number)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmSapuOr*>(w); p && !p->close()) {
                script().answerMsg(ui::MsgResult::Yes);
                p->close();
            }
        first::openOrderForm({}, false, number, QString(), QString(), QString(), QDate(1899, 1, 1), QString(), "PE");
        frmSapuOr* f = current();
        if (f)
            vqtest::Keyboard::activate(f);
        return f;
    }
    bool type(billing::Bills& b, int row, const QString& field, const QString& text)
    {
        return billtest::typeIntoCell(b, row, field, text);
    }
    // Opens the order, changes the first line's quantity and the second
    // line's rate by keys and presses F11 (or F4, Save and Preview).
    void changeAndSave(const QString& no, const QString& qty, const QString& rate, Qt::Key saveKey = Qt::Key_F11)
    {
        frmSapuOr* f = openForm(no);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->cellText(1, "icode").trimmed(), "I1");
        ASSERT_EQ(f->cellValue(1, "qty"), 10);
        EXPECT_TRUE(type(*f, 1, "qty", qty));
        EXPECT_TRUE(type(*f, 2, "rate", rate));
        script().clearRecords();
        vqtest::Keyboard::press(saveKey);
    }
    // The Delete button by keys, its question answered Yes.
    void pressDelete(frmSapuOr& f)
    {
        script().answerMsg(ui::MsgResult::Yes);
        f.runtime().setFocusUnchecked(f.cmddel);
        vqtest::Keyboard::press(Qt::Key_Space);
    }
    double orderedQty(const QString& table, const QString& no, const QString& item)
    {
        return number("select qty from " + table + " where billno = ? and icode = ?", {no, item});
    }
};

} // namespace ordereditest
