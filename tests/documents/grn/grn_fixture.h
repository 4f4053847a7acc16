#pragma once
// Fixture of the goods receipt tests: the approval tables and master rows of
// the approval tests, a GRN prefix for store S1, a purchase account, and the
// goods receipt window driven offscreen as a user drives it.
#include "documents/grn/grndocument.h"
#include "../../approval/approval_fixture.h"
#include "QtPrinters.h"
#include "Keyboard.h"

#include "controls/lookupdialogs.h"

#include "documents/grn/frmGRNdocument.h"
#include "documents/grn/grndate.h"
#include "documents/grn/ucGRN.h"
#include "platform/ui/FlexGrid.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace grntest {

using grn::ucGRN;

// A receipt of item N1 from SUPP on 2 April 2024, as the form hands it to the save.
inline grn::GrnDocument receiptOf(const QString& tc, double qty, double rate, const QString& expiry = {})
{
    grn::GrnDocument d;
    d.h.tc = tc;
    d.h.acode = "SUPP";
    d.h.name = "Supplier";
    d.h.saleac = "PURCH";
    d.h.storeDate = QDate(2024, 4, 2);
    d.h.gentrydt = d.h.storeDate;
    d.h.bdate = d.h.storeDate;
    grn::GrnLine l;
    l.code = "N1";
    l.qty = qty;
    l.rate = rate;
    l.amt = qty * rate;
    l.expiry = expiry;
    d.lines << l;
    return d;
}

class GrnTest : public approvaltest::ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        // The rate, tax and item tables the line entry reads.
        static const QSet<QString> more = {"VENDORITEMRATE", "STAX", "BILLHDMA", "IGROUP", "STOREITEMLINK",
                                           "VQSTORE_CHANGEDATEGRN"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (more.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        gUserRole = QStringLiteral("MANAGER");
        conn().execute(QStringLiteral("update VqStore set GRN = 'GRA', PR = 'PRA' where code = 'S1'"));
        conn().execute(QStringLiteral("update CLIENT set sgrp = 'PURC' where code = 'PURCH'"));
        conn().execute(QStringLiteral("update CLIENT set sgrp = 'CREDITOR' where code = 'SUPP'"));
        conn().execute(QStringLiteral("update MediMast set mrp = 50, prate = 20, taxp = 5, PACKET = 0"));
        conn().execute(QStringLiteral("insert into STAX (code, name, tax) values ('VAT5', 'Vat 5%', 5)"));
        controls::registerLookupDialogs();
        script().clearRecords();
    }
    void TearDown() override
    {
        form.reset();
        ApprovalTest::TearDown();
    }

    // Opens the window of a code as the menu does, and starts a new document.
    ucGRN* openNew(const QString& tc = QStringLiteral("PU"))
    {
        form = std::make_unique<grn::frmGRNdocument>();
        form->tc = tc;
        form->show();
        form->onAdd();
        return form->control();
    }
    ucGRN* ctl() { return form->control(); }
    ui::FlexGrid* grid() { return form->control()->grid(); }

    // Types a header box and leaves it, as Tab does.
    void typeBox(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        emit box->editingFinished();
    }
    void fillHeader()
    {
        typeBox(ctl()->cno, QStringLiteral("SUPP"));
        typeBox(ctl()->sac, QStringLiteral("PURCH"));
        ctl()->zuDate1->setDate(QDate(2024, 4, 2));
        typeBox(ctl()->tpbillno, QStringLiteral("V-100"));
        typeBox(ctl()->tsaletaxcatg, QStringLiteral("VAT5"));
    }
    // Types into a grid cell as a clerk does: the cursor on the cell, Enter
    // opens its editor (over a blank packet count, where Enter goes on to
    // the quantity, the first key typed does), the text typed over it, Enter
    // commits. Dates are given as yyyy-MM-dd and typed as dd/MM/yyyy.
    void typeCell(int row, int col, const QString& text)
    {
        vqtest::Keyboard::activate(form.get());
        grid()->setRowCol(row, col);
        grid()->setFocus();
        if (col == ucGRN::colPackets && grid()->textMatrix(row, col).trimmed().isEmpty() && !text.isEmpty()) {
            vqtest::Keyboard::typeEnter(text);
            return;
        }
        vqtest::Keyboard::enter();
        QWidget* ed = grid()->activeEditor();
        ASSERT_NE(ed, nullptr) << "no editor at " << row << "," << col;
        ASSERT_EQ(vqtest::Keyboard::focused(), ed);
        QString typed = text;
        if (const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); d.isValid())
            typed = d.toString(QStringLiteral("dd/MM/yyyy"));
        vqtest::Keyboard::press(Qt::Key_Home);
        vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
        vqtest::Keyboard::type(typed);
        vqtest::Keyboard::enter();
    }
    struct LineIn {
        QString code;
        QString batch;
        QString expiry;   // yyyy-MM-dd or blank
        QString qty;
        QString rate;
        QString disc = {};
        QString packets = {};
        QString perPack = {};
    };
    // Enters a line in the block whose first row is r.
    void enterLine(int r, const LineIn& l)
    {
        typeCell(r, ucGRN::colCode, l.code);
        if (!l.batch.isEmpty())
            typeCell(r, ucGRN::colBatch, l.batch);
        if (!l.expiry.isEmpty())
            typeCell(r + 1, ucGRN::colExpiry, l.expiry);
        if (!l.perPack.isEmpty())
            typeCell(r + 1, ucGRN::colQtyPerPacket, l.perPack);
        if (!l.packets.isEmpty())
            typeCell(r, ucGRN::colPackets, l.packets);
        if (!l.qty.isEmpty())
            typeCell(r, ucGRN::colQty, l.qty);
        if (!l.rate.isEmpty())
            typeCell(r, ucGRN::colRate, l.rate);
        if (!l.disc.isEmpty())
            typeCell(r, ucGRN::colDisc, l.disc);
    }
    static int blockRow(int line) { return 3 + 3 * line; }
    // A new GRN, its header filled and N1 keyed on its first line, the cursor
    // left on that line's quantity; the line's row.
    int newWithN1Keyed()
    {
        openNew();
        fillHeader();
        const int r = blockRow(0);
        vqtest::Keyboard::activate(form.get());
        grid()->setRowCol(r, ucGRN::colCode);
        grid()->setFocus();
        vqtest::Keyboard::typeEnter("N1");
        grid()->setRowCol(r, ucGRN::colQty);
        return r;
    }
    void pressOK() { form->findChild<QPushButton*>(QStringLiteral("CMDOK"))->click(); }
    // Change GRN Date as a clerk uses it: the receipt shown (its date left in
    // shownDate), a reason, the new day typed, Change Date pressed; returns
    // what it said.
    QStringList changeDateAsClerk(const QString& no, const QString& newDay, QString& shownDate)
    {
        grn::frmGRNDate f;
        f.show();
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::fill(f.txtGrNo, no);
        vqtest::Keyboard::pressButton(&f, "cmdShow");
        shownDate = f.lblOldDate->text();
        vqtest::Keyboard::fill(f.txtreason, "moved to the invoice's day");
        vqtest::Keyboard::fill(f.zunewdate, newDay);
        script().clearRecords();
        vqtest::Keyboard::pressButton(&f, "cmdChangeDate");
        return messages();
    }

    std::unique_ptr<grn::frmGRNdocument> form;
};

} // namespace grntest
