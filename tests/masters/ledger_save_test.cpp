// The ledger account master saving its rows with their opening-balance
// voucher, deleting accounts, and its Grid View.
#include "masters_fixture.h"
#include "Keyboard.h"

#include "common/settings.h"
#include "masters/frmMultiupdate.h"
#include "common/tablebuilder.h"
#include "masters/ledger_callbacks.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <memory>

namespace {

// One voucher line as opLines reads it back. The text columns are stored trimmed, so the tests can
// compare them with plain literals whatever padding the database returns.
struct Line {
    QString acode;
    QString drcr;
    double amt;
    QString refno;
    QString vcode;
};

} // namespace

// Fixture for saves made through the ledger master form. Tests drive the form with fill and
// editAccount, then read the database through opLines, balance and scalar instead of trusting what
// the form shows. A form that has left entry mode after OK counts as saved, and one still in entry
// counts as refused.
class LedgerSaveTest : public MastersTest {
protected:
    // Returns both sides of the account's opening voucher, not just its own line: the inner select
    // finds the vouchers naming the account, the outer one reads all their lines. Sorting drcr
    // descending puts "D" before "C", so index 0 is the debit line and index 1 the credit line. An
    // account without a voucher gives an empty list.
    QList<Line> opLines(const QString& code)
    {
        QList<Line> out;
        db::Recordset rs;
        rs.open(QStringLiteral("select acode, drcr, amt, refno, vcode from accounts where tc = 'OP' and vcode in "
                               "(select vcode from accounts where tc = 'OP' and acode = ?) order by drcr desc"),
                conn(), db::CursorType::Static, db::LockType::ReadOnly, {code});
        while (!rs.eof()) {
            out << Line{rs.value(0).toString().trimmed(), rs.value(1).toString().trimmed(), rs.value(2).toDouble(),
                        rs.value(3).toString().trimmed(), rs.value(4).toString().trimmed()};
            rs.moveNext();
        }
        return out;
    }
    // The stored balance is signed: an opening debit of 500 reads as 500 and an opening credit of
    // 300 as -300.
    double balance(const QString& code)
    {
        return scalar("select balance from client where code = ?", {code}).toDouble();
    }
    // Takes the lowest group code so that no test depends on a fixed one. The Grid View test uses
    // the highest code as its other group, so its group change is real only while pgroup holds at
    // least two codes.
    QString group() { return scalar("select min(code) from pgroup").toString().trimmed(); }

    // Types the account's fields and presses OK.
    void fill(masters::dbformgrid* f, const QString& name, double opbal, const QString& side)
    {
        // CODE is not set here, so the caller must have entered it or opened an existing account
        // first. The form must already be in entry mode.
        masters::setControlText(f->fieldControl("NAME"), name);
        masters::setControlText(f->fieldControl("grp"), group());
        masters::setControlText(f->fieldControl("OPBAL"), QString::number(opbal));
        masters::setControlText(f->fieldControl("opbaldc"), side);
        // Cleared after the fields are set and just before OK, so the messages read afterwards
        // come from the save itself.
        script().clearRecords();
        vqtest::Keyboard::pressButton(f->button("OK"));
    }
    // Shows the account through the search list and presses Edit.
    void editAccount(masters::dbformgrid* f, const QString& code)
    {
        // The choice is set up before List is pressed, because the press is what makes use of it.
        pickInList(code);
        vqtest::Keyboard::pressButton(f->button("List"));
        // A failed ASSERT returns from this helper only, not from the test. That is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE, which stops them from filling in the wrong
        // account.
        ASSERT_EQ(f->fieldText("CODE").trimmed(), code);
        vqtest::Keyboard::pressButton(f->button("Edit"));
        ASSERT_TRUE(f->inEntry());
    }
};

TEST_F(LedgerSaveTest, OpeningBalanceFollowsEverySave)
{
    masters::dbformgrid* f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    // The difference account may already carry a balance, so later checks compare against this
    // starting value instead of a fixed amount.
    const double diffBefore = balance("DIFFOPBA");

    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "OPB1"));
    fill(f, "Opening One", 500, "D");
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    // The test never fills in a sub-group, so the save has to take it from the chosen group's row
    // in pgroup.
    EXPECT_EQ(scalar("select sgrp from client where code = 'OPB1'").toString().trimmed(),
              scalar("select subgrp from pgroup where code = ?", {group()}).toString().trimmed());
    QList<Line> l = opLines("OPB1");
    // Two lines make the voucher balance: the account is debited 500 and the difference account
    // credited 500. The account's own line carries the OPBAL reference, while the other line's is
    // blank.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].acode, "OPB1");
    EXPECT_EQ(l[0].drcr, "D");
    EXPECT_DOUBLE_EQ(l[0].amt, 500);
    EXPECT_EQ(l[0].refno, "OPBAL");
    EXPECT_EQ(l[1].acode, "DIFFOPBA");
    EXPECT_EQ(l[1].drcr, "C");
    EXPECT_EQ(l[1].refno, "");
    EXPECT_DOUBLE_EQ(balance("OPB1"), 500);
    EXPECT_DOUBLE_EQ(balance("DIFFOPBA"), diffBefore - 500);

    // Changed to 300 on the credit side: one new voucher, balances moved back and on.
    ASSERT_NO_FATAL_FAILURE(editAccount(f, "OPB1"));
    // The side is typed in lower case on purpose; both the voucher line and the client row must
    // come back with "C".
    fill(f, "Opening One", 300, "c");
    ASSERT_FALSE(f->inEntry()) << messages().join("|").toStdString();
    l = opLines("OPB1");
    ASSERT_EQ(l.size(), 2);
    // The sides have swapped, so the account's line is now the credit and sorts second.
    EXPECT_EQ(l[1].acode, "OPB1");
    EXPECT_EQ(l[1].drcr, "C");
    EXPECT_DOUBLE_EQ(l[1].amt, 300);
    EXPECT_EQ(l[0].acode, "DIFFOPBA");
    EXPECT_EQ(l[0].drcr, "D");
    // The old voucher must be reversed before the new one counts: 500 - 500 - 300 = -300. Without
    // the reversal the balance would be 200. The difference account mirrors this: -500 + 500 + 300
    // leaves it 300 above its start.
    EXPECT_DOUBLE_EQ(balance("OPB1"), -300);
    EXPECT_DOUBLE_EQ(balance("DIFFOPBA"), diffBefore + 300);
    EXPECT_EQ(scalar("select opbaldc from client where code = 'OPB1'").toString().trimmed(), "C");

    // Set to zero: no voucher, balances back where they started.
    ASSERT_NO_FATAL_FAILURE(editAccount(f, "OPB1"));
    fill(f, "Opening One", 0, "C");
    ASSERT_FALSE(f->inEntry());
    EXPECT_TRUE(opLines("OPB1").isEmpty());
    // opLines finds vouchers through the account's own line, so it would miss a leftover line of
    // the difference account. Counting all OP lines catches that, and relies on no other account
    // having an opening voucher here.
    EXPECT_EQ(scalar("select count(*) from accounts where tc = 'OP'").toInt(), 0);
    EXPECT_DOUBLE_EQ(balance("OPB1"), 0);
    EXPECT_DOUBLE_EQ(balance("DIFFOPBA"), diffBefore);

    // Deleted: No keeps it, Yes removes it.
    ASSERT_NO_FATAL_FAILURE(reopenAndDelete(f, "mnuclientmast", "OPB1", ui::MsgResult::No));
    EXPECT_EQ(scalar("select count(*) from client where code = 'OPB1'").toInt(), 1);
    ASSERT_NO_FATAL_FAILURE(reopenAndDelete(f, "mnuclientmast", "OPB1", ui::MsgResult::Yes));
    // value(0) yields an empty string when no message was shown, so a missing prompt fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(script().messages().value(0), "Are you sure you want to delete OPB1");
    EXPECT_EQ(scalar("select count(*) from client where code = 'OPB1'").toInt(), 0);
}

// A supplier that only a receipt awaiting approval or an order names, without
// any voucher yet, keeps its account.
TEST_F(LedgerSaveTest, ASupplierNamedByAPendingDocumentIsNotDeleted)
{
    masters::dbformgrid* f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "SUPP9"));
    fill(f, "Supplier", 0, "D");
    ASSERT_FALSE(f->inEntry());
    // With a zero opening balance there is no voucher, so a refusal below cannot come from the
    // accounts table.
    ASSERT_TRUE(opLines("SUPP9").isEmpty());
    for (const char* table : {"VQStore_SBillDoc", "DocOrder"}) {
        SCOPED_TRACE(table);
        // A table name cannot be a bound parameter, so it is placed in the statement text from the
        // fixed list above.
        conn().execute(QStringLiteral("insert into %1 (billno, tc, gcode, acode) values ('D1', 'PU', 'S01', 'SUPP9')")
                           .arg(QString::fromLatin1(table)));
        ASSERT_NO_FATAL_FAILURE(reopenAndDelete(f, "mnuclientmast", "SUPP9", ui::MsgResult::Yes));
        // contains on a string list compares whole entries, so the trailing space in the expected
        // message matters.
        EXPECT_TRUE(messages().contains(QStringLiteral("Cannot Delete this ledger, as this is referred in Transactions (")
                                        + QString::fromLatin1(table) + QStringLiteral(") ")))
            << messages().join("|").toStdString();
        EXPECT_EQ(scalar("select count(*) from client where code = 'SUPP9'").toInt(), 1);
        // Removes the reference before the next pass, so that each refusal is caused by the one
        // table it names.
        conn().execute(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
}

TEST_F(LedgerSaveTest, RefusalsWriteNothing)
{
    masters::dbformgrid* f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "KEEP1"));
    fill(f, "Kept", 120, "D");
    ASSERT_FALSE(f->inEntry());
    // Remembered so that later checks can tell the untouched voucher from one deleted and written
    // again with the same amounts.
    const QString voucher = opLines("KEEP1").value(0).vcode;

    // An account with voucher lines cannot be deleted.
    ASSERT_NO_FATAL_FAILURE(reopenAndDelete(f, "mnuclientmast", "KEEP1", ui::MsgResult::Yes));
    // The account's own opening voucher is enough to block deletion. In the test above, the
    // account could be deleted because its balance had first been set to zero, which removed the
    // voucher.
    EXPECT_TRUE(messages().contains("Cannot Delete this ledger, as this is referred in Transactions (accounts) "))
        << messages().join("|").toStdString();
    EXPECT_EQ(scalar("select count(*) from client where code = 'KEEP1'").toInt(), 1);
    EXPECT_EQ(opLines("KEEP1").size(), 2);

    // A new voucher that the writer refuses (its difference account is
    // unknown) leaves the old row, the old voucher and the balances.
    delete f;
    f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    // The setting is changed in place through this pointer, so it must be put back below before
    // further saves need a valid difference account.
    common::syprop* diff = gSettings.find(QStringLiteral("sygnopbalac"));
    ASSERT_NE(diff, nullptr);
    diff->varval = QStringLiteral("NOSUCHAC");
    ASSERT_NO_FATAL_FAILURE(editAccount(f, "KEEP1"));
    fill(f, "Renamed", 700, "D");
    EXPECT_TRUE(f->inEntry());
    // The name, opening amount, voucher code and balance are all checked because the save must be
    // all or nothing: a rename that survived a refused voucher would leave the row and its voucher
    // out of step.
    EXPECT_EQ(scalar("select name from client where code = 'KEEP1'").toString().trimmed(), "Kept");
    EXPECT_DOUBLE_EQ(scalar("select opbal from client where code = 'KEEP1'").toDouble(), 120);
    EXPECT_EQ(opLines("KEEP1").value(0).vcode, voucher);
    EXPECT_DOUBLE_EQ(balance("KEEP1"), 120);
    diff->varval = QStringLiteral("DIFFOPBA");
    // The refused save left the form in entry mode, so the entry is cancelled before New starts
    // another.
    vqtest::Keyboard::pressButton(f->button("Cancel"));

    // A duplicate code (taken by another user after the field was left), and
    // an opening balance without a D/C side.
    vqtest::Keyboard::pressButton(f->button("New"));
    ASSERT_TRUE(enterField(f, "CODE", "NEWAC2"));
    // The code was free when the field was left, so only the check made at save time can notice
    // this row. That check is called directly here, with the form as its first argument, and
    // answers "R" to refuse.
    conn().execute("insert into client (code, name, grp) values ('NEWAC2', 'Other', ?)", {group()});
    masters::setControlText(f->fieldControl("grp"), group());
    script().clearRecords();
    EXPECT_EQ(commfunc::chkOKCLIENT({masters::objectArg(f), QVariant()}), "R");
    EXPECT_EQ(messages(), QStringList{"Ledger Code already exists"});
    EXPECT_EQ(scalar("select count(*) from client where code = 'NEWAC2'").toInt(), 1);
    masters::setControlText(f->fieldControl("CODE"), "NEWAC3");
    // Covers a missing side and a wrong letter. A refusal keeps the form in entry, so the second
    // pass refills the same record without pressing New.
    for (const char* side : {"", "X"}) {
        SCOPED_TRACE(side);
        fill(f, "No side", 250, QString::fromLatin1(side));
        EXPECT_TRUE(f->inEntry());
        EXPECT_TRUE(messages().join("|").contains("Opening Balance can only be (D)ebit/(C)redit"))
            << messages().join("|").toStdString();
        EXPECT_EQ(scalar("select count(*) from client where code = 'NEWAC3'").toInt(), 0);
        EXPECT_TRUE(opLines("NEWAC3").isEmpty());
    }
    // The routine itself refuses before touching the old voucher.
    EXPECT_THROW(commfunc::createopbalvoucherclient("KEEP1", 10, ""), vb::Error);
    EXPECT_EQ(opLines("KEEP1").value(0).vcode, voucher);
}

TEST_F(LedgerSaveTest, GridViewSavesCheckedRowsAndReportsRefusals)
{
    const QString otherGroup = scalar("select max(code) from pgroup").toString().trimmed();
    // These rows go in by SQL with zero balances and no vouchers, so any voucher or balance found
    // at the end was made by the Grid View.
    for (const char* c : {"GV1", "GV2", "GV3", "GV4"})
        conn().execute("insert into client (code, name, grp, opbal, opbaldc, balance) values (?, 'Old', ?, 0, 'D', 0)",
                       {QString::fromLatin1(c), group()});
    masters::dbformgrid* f = openFromMenu("mnuclientmast");
    ASSERT_NE(f, nullptr);
    QString report;
    bool accepted = false;
    // The handler is registered before the button press that opens the dialog. It works on the
    // grid while the dialog is open, and its return value serves as the dialog's result.
    script().onModal(QStringLiteral("frmMultiupdate"), [&](QDialog* d) {
        auto* m = static_cast<masters::frmMultiupdate*>(d);
        ui::FlexGrid* g = m->MSHFlexGrid1;
        // Finds a column by its caption in header row 0, ignoring case, so the test does not
        // depend on column order. An unknown caption gives -1.
        auto col = [g](const char* name) {
            for (int c = 0; c < g->cols(); ++c)
                if (g->textMatrix(0, c).trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return c;
            return -1;
        };
        auto row = [g](const char* code) {
            for (int r = 1; r < g->rows(); ++r)
                if (g->textMatrix(r, 0).trimmed() == QLatin1String(code))
                    return r;
            return -1;
        };
        // Edits one cell as a user would and expects the cell to accept the text. This holds for
        // the bad side "X" and the blank group too: those are refused later, when OK checks the
        // row.
        auto type = [m, g](int r, int c, const QString& text) {
            g->setRowCol(r, c);
            m->gridedit(13);
            auto* e = qobject_cast<QLineEdit*>(g->activeEditor());
            EXPECT_NE(e, nullptr);
            if (!e)
                return;
            e->setText(text);
            EXPECT_TRUE(g->commitEdit());
        };
        EXPECT_EQ(g->textMatrix(row("GV1"), m->flagCol()), "");
        // The code column is a key: no editor opens on it.
        g->setRowCol(row("GV1"), col("CODE"));
        m->gridedit(13);
        EXPECT_EQ(g->activeEditor(), nullptr);
        type(row("GV1"), col("NAME"), "New One");
        type(row("GV2"), col("NAME"), "New Two");
        type(row("GV2"), col("OPBAL"), "150");
        type(row("GV2"), col("opbaldc"), "D");
        type(row("GV3"), col("NAME"), "Refused");
        type(row("GV3"), col("OPBAL"), "50");
        type(row("GV3"), col("opbaldc"), "X");
        // A group change brings its sub-group; a blanked group is refused.
        type(row("GV1"), col("grp"), otherGroup);
        type(row("GV4"), col("grp"), "");
        EXPECT_EQ(g->textMatrix(row("GV1"), m->flagCol()), "Y");
        vqtest::Keyboard::pressButton(m->cmdOK);
        report = script().messages().join("|");
        accepted = m->saved();
        // Rows are saved one by one, so GV1 and GV2 are written although GV3 and GV4 are refused,
        // and the dialog as a whole does not count as saved.
        EXPECT_FALSE(accepted);
        // A refused row keeps its mark so it can be corrected and tried again, while a saved row
        // loses it.
        EXPECT_EQ(g->textMatrix(row("GV3"), m->flagCol()), "Y");
        EXPECT_EQ(g->textMatrix(row("GV1"), m->flagCol()), "");
        // Cancel closes the dialog without undoing the rows already saved, as the database checks
        // after it show.
        vqtest::Keyboard::pressButton(m->cmdCancel);
        return int(QDialog::Rejected);
    });
    vqtest::Keyboard::pressButton(f->button("cmdmulti"));
    EXPECT_TRUE(report.contains("(GV3): Opening Balance can only be (D)ebit/(C)redit")) << report.toStdString();
    EXPECT_TRUE(report.contains("(GV4): Cannot leave group empty")) << report.toStdString();
    EXPECT_FALSE(report.contains("GV1")) << report.toStdString();
    EXPECT_EQ(scalar("select sgrp from client where code = 'GV1'").toString().trimmed(),
              scalar("select subgrp from pgroup where code = ?", {otherGroup}).toString().trimmed());
    EXPECT_EQ(scalar("select grp from client where code = 'GV4'").toString().trimmed(), group());
    EXPECT_EQ(scalar("select name from client where code = 'GV1'").toString().trimmed(), "New One");
    EXPECT_EQ(scalar("select name from client where code = 'GV2'").toString().trimmed(), "New Two");
    EXPECT_EQ(scalar("select name from client where code = 'GV3'").toString().trimmed(), "Old");
    // A grid save must also write the opening voucher and move the balance, just as OK on the form
    // does.
    EXPECT_DOUBLE_EQ(balance("GV2"), 150);
    EXPECT_EQ(opLines("GV2").size(), 2);
    EXPECT_TRUE(opLines("GV3").isEmpty());
    EXPECT_DOUBLE_EQ(balance("GV3"), 0);
    // The master shows its rows again after the Grid View.
    EXPECT_TRUE(f->rs1.isOpen());
}

TEST_F(LedgerSaveTest, GridViewCellsPassTheFieldChecks)
{
    // The name column is only 8 characters wide so that "far too long", with 12, trips the length
    // check.
    common::createOrAlterTable({QStringLiteral("code,code varchar(10)"), QStringLiteral("name,name varchar(8)"),
                                QStringLiteral("rate,rate double")},
                               QStringLiteral("TGV"));
    for (const char* c : {"A", "B"})
        conn().execute("insert into TGV (code, name, rate) values (?, 'old', 1)", {QString::fromLatin1(c)});
    // The registry is shared beyond this form, so the names are kept for removal at the end of the
    // test.
    QStringList registered{"chkTGVName", "chkTGVRate"};
    masters::registerCallback("chkTGVName", [](const QVariantList& a) -> QVariant {
        const bool ok = masters::controlText(masters::controlOf(a)) != "BAD";
        if (!ok)
            ui::dialogs().msgBox("No BAD names");
        return ok;
    });
    // Shared with the callback, which holds its own copy of the pointer. Clearing the flag later
    // in the test therefore repairs the check already registered.
    auto broken = std::make_shared<bool>(true);
    masters::registerCallback("chkTGVRate", [broken](const QVariantList&) -> QVariant {
        // Stands for a check that fails to run, as opposed to one that answers no. The grid must
        // refuse the value in that case too.
        if (*broken)
            throw vb::Error(5, "broken check");
        return true;
    });
    auto* f = new masters::dbformgrid();
    common::addFieldSpec(f->fldcoll, "Code", "code", true, true);
    common::addFieldSpec(f->fldcoll, "Name", "name", false, true, {}, {}, 0, 0, {}, 0, "chkTGVName");
    common::addFieldSpec(f->fldcoll, "Rate", "rate", false, true, {}, {}, 0, 0, {}, 0, "chkTGVRate");
    common::addColumnCaption(f->rsFields, "*");
    f->TabName = "TGV";
    // Sorting by code fixes the grid rows the test addresses by number: row 1 is A and row 2 is B,
    // with name in column 1 and rate in column 2.
    f->deforder = "code";
    f->showmultientryscreen = true;
    f->setTag("TGV");
    f->show();
    QStringList refusals;
    script().onModal(QStringLiteral("frmMultiupdate"), [&](QDialog* d) {
        auto* m = static_cast<masters::frmMultiupdate*>(d);
        ui::FlexGrid* g = m->MSHFlexGrid1;
        auto type = [&](int r, int c, const QString& text) {
            g->setRowCol(r, c);
            m->gridedit(13);
            auto* e = qobject_cast<QLineEdit*>(g->activeEditor());
            // A cell that opens no editor also returns false but records no refusal, so the later
            // count of three refusals would expose it.
            if (!e)
                return false;
            e->setText(text);
            script().clearRecords();
            const bool ok = g->commitEdit();
            if (!ok) {
                refusals << script().messages().join("|");
                // A refused edit is dropped before the next cell is tried, leaving the old value
                // in place.
                g->cancelEdit();
            }
            return ok;
        };
        EXPECT_TRUE(type(1, 1, "Good"));
        EXPECT_FALSE(type(2, 1, "BAD"));
        EXPECT_FALSE(type(2, 1, "far too long"));
        EXPECT_FALSE(type(2, 2, "7"));
        // None of B's edits was accepted, so the row stays unmarked and OK will not save it.
        EXPECT_EQ(g->textMatrix(2, m->flagCol()), "");
        // OK checks every field of a marked row, as the single-record form
        // does: while the rate check is broken, row A is held back too.
        script().clearRecords();
        vqtest::Keyboard::pressButton(m->cmdOK);
        EXPECT_FALSE(m->saved());
        EXPECT_TRUE(script().messages().join("|").contains("Row 1 (A): The value could not be checked (chkTGVRate)"))
            << script().messages().join("|").toStdString();
        EXPECT_EQ(scalar("select name from TGV where code = 'A'").toString().trimmed(), "old");
        *broken = false;
        // Row A kept its mark after the refusal, so pressing OK again saves it without retyping.
        vqtest::Keyboard::pressButton(m->cmdOK);
        EXPECT_TRUE(m->saved());
        return int(m->result());
    });
    vqtest::Keyboard::pressButton(f->button("cmdmulti"));
    ASSERT_EQ(refusals.size(), 3);
    EXPECT_EQ(refusals[0], "No BAD names");
    EXPECT_TRUE(refusals[1].contains("name is longer than 8 characters")) << refusals[1].toStdString();
    EXPECT_TRUE(refusals[2].contains("chkTGVRate")) << refusals[2].toStdString();
    EXPECT_EQ(scalar("select name from TGV where code = 'A'").toString().trimmed(), "Good");
    EXPECT_EQ(scalar("select name from TGV where code = 'B'").toString().trimmed(), "old");
    EXPECT_DOUBLE_EQ(scalar("select rate from TGV where code = 'B'").toDouble(), 1);
    for (const QString& n : registered)
        ui::callbackRegistry().remove(n);
}
