/*
 * Gives the patient document tests a filled database, helpers that enter documents into the forms,
 * and queries that read back what was saved. SetUp builds the tables, logs in and adds the master
 * data and opening stock. A test then opens an entry with startEntry, fills it with typeLines or
 * through answerDialog, and presses the save button itself. The results are compared through rows,
 * stock, count and snapshot, which read the same connection as the set-up. An answer for the
 * dialog has to be registered before the button that opens it is pressed.
 */
#pragma once
// Fixture of the patient document tests: the store document tables and the
// hospital's patient billing tables on the engine under test; login store
// S1; an admitted patient IP1 (Ram Kumar, panel PN1) and a discharged IP3;
// items M1 (kept by batch), M2 and M3 (not), each also a service of the
// hospital so it can be charged; stock received in S1 on 1 Apr 2024.
#include "../../patient/patient_fixture.h"
#include "Keyboard.h"

#include "common/text.h"
#include "documents/patientissue/frmPatientDoc.h"
#include "documents/patientissue/patientdoc.h"
#include "documents/patientissue/frmcheckMedicineDetail.h"
#include "documents/patientissue/register_patientissue.h"
#include "platform/ui/FlexGrid.h"
#include "posting/stockledger.h"
#include "startup/schema_build.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

namespace patientdoctest {

// Takes only the listed tables out of the program's own schema steps, so the tests run on the
// column definitions the program uses. The names are compared in capitals, so an entry added to
// the list must be in capitals too.
inline void buildStoreTables()
{
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLTR", "STOREBILLHD", "MEDIMAST", "VQSTORE", "CLIENT",
                                         "STORESYSTUN", "STORE_ITEMTAG", "STORE_ITEMTAGTR"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
}

// The dialog answered as the nurse does: return quantities typed on rows,
// then OK.
inline void answerDialog(ui::ScriptedDialogs& s, QList<std::pair<QString, QString>> returns)
{
    // The handler runs later, when the dialog opens, so it keeps its own copy of the returns.
    s.onModal(QStringLiteral("frmcheckMedicineDetail"), [returns](QDialog* d) {
        auto* m = qobject_cast<patientissue::frmcheckMedicineDetail*>(d);
        if (!m)
            return int(QDialog::Rejected);
        // Remembered before the dialog takes the focus, so that later keystrokes reach the form
        // again. The QPointer turns null if that window is deleted meanwhile.
        QPointer<QWidget> before = QApplication::activeWindow();
        vqtest::Keyboard::activate(m);
        for (const auto& [code, qty] : returns)
            for (int r = 1; r < m->fggrid->rows(); ++r)
                if (m->fggrid->textMatrix(r, patientissue::frmcheckMedicineDetail::cIcode) == code) {
                    // The search goes on after a match, so an item listed on several rows gets the
                    // quantity on each of them.
                    m->fggrid->setRowCol(r, patientissue::frmcheckMedicineDetail::cReturn);
                    m->fggrid->setFocus();
                    vqtest::Keyboard::typeEnter(qty);
                }
        vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
        m->hide();
        if (before)
            vqtest::Keyboard::activate(before);
        // A QDialog's result starts as Rejected, so if Alt+O does not accept the dialog the form
        // sees a cancel.
        return m->result();
    });
}


// A document of one line of item (10 a unit) for patno on the 10th of April 2024.
inline patientissue::PatientDoc patientDoc(const QString& tc, const QString& patno, const QString& item, double qty)
{
    patientissue::PatientDoc d;
    d.tc = tc;
    d.patno = patno;
    d.patname = "Ram Kumar";
    d.acode = "WARDAC";
    d.date = QDateTime(QDate(2024, 4, 10), QTime(10, 0));
    patientissue::PatientLine l;
    l.code = item;
    l.name = item == "M2" ? "SYRINGE" : "GLOVES";
    l.qty = qty;
    l.rate = 10;
    // 30 Dec 1899 stands for no expiry, the same day stockLine stores when it is given an invalid
    // date.
    l.expiry = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    d.lines << l;
    return d;
}

class PatientDocTest : public patienttest::PatientTest {
protected:
    void SetUp() override
    {
        // The base goes first: COUNTER and SERVICE, filled below, are not among the tables
        // buildStoreTables makes.
        PatientTest::SetUp();
        buildStoreTables();
        patientissue::registerPatientIssue();
        // The store must stay S1, as stockLine and stock both work on that code. The user name
        // ends up in the saved rows, where the tests look for it.
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("nurse");
        gUserRole = QStringLiteral("MANAGER");
        exec("insert into COUNTER (Name, Value) values ('STB', 'IS000001')");
        // The two stores have different prefixes, so a document number tells its store: S1 gives
        // WIP0000001 for an issue and WIR0000001 for a return.
        exec("insert into VqStore (code, name, IIP, IIR) values ('S1', 'Main store', 'WIP', 'WIR')");
        exec("insert into VqStore (code, name, IIP, IIR) values ('S2', 'Ward store', 'XIP', 'XIR')");
        exec("insert into MediMast (code, name, IsBatch, isbillable, reqtag) values ('M1', 'PARACETAMOL', 1, 1, 0)");
        exec("insert into MediMast (code, name, IsBatch, isbillable, reqtag) values ('M2', 'SYRINGE', 0, 1, 0)");
        exec("insert into MediMast (code, name, IsBatch, isbillable, reqtag) values ('M3', 'GLOVES', 0, 1, 0)");
        exec("insert into MediMast (code, name, IsBatch, isbillable, reqtag) values ('T1', 'INSULIN PEN', 0, 1, 1)");
        for (const char* sql : {"insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('M1', "
                                "'PARACETAMOL', 'PHARM', 2, 0, '1', 0)",
                                "insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('M2', "
                                "'SYRINGE', 'PHARM', 12.5, 0, '1', 0)",
                                "insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('M3', "
                                "'GLOVES', 'PHARM', 30, 0, '1', 0)",
                                "insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('T1', "
                                "'INSULIN PEN', 'PHARM', 400, 0, '1', 0)"})
            exec(sql);
        // The tests count from these quantities: after issuing 10 of M1, 4 of M2 and 2 of M3 they
        // expect 90, 46 and 18.
        stockLine("PU1", "M1", "B1", 100, QDate(2030, 6, 30), 1.5);
        stockLine("PU1", "M2", "", 50, QDate(), 10);
        stockLine("PU1", "M3", "", 20, QDate(), 25);
        stockLine("PU1", "T1", "", 5, QDate(), 300);
        // Tests expect an empty message list, so nothing recorded during set-up may remain.
        script().clearRecords();
    }

    void stockLine(const QString& bill, const QString& item, const QString& batch, double qty, const QDate& expiry,
                   double rate)
    {
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, gcode, "
                       "storedate, amtaftertax, taxp) values (?, 'PU', 'R', 1, ?, ?, ?, ?, ?, ?, 'S1', ?, ?, 0)",
                       {bill, item, batch,
                        conn().toBindValue(QDateTime(expiry.isValid() ? expiry : QDate(1899, 12, 30), QTime(0, 0))),
                        qty, rate, qty * rate, conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0))),
                        qty * rate});
    }

    // Quantities are stored positive for issues and returns alike, and the sign comes from the
    // ledger's own SQL expression. For M2, 50 received, 4 issued and 2 returned give 50 - 4 + 2 =
    // 48.
    double stock(const QString& item)
    {
        return number(QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                          + QStringLiteral(") from StoreBillTr where icode = ? and gcode = 'S1'"),
                      {item});
    }
    // The table and condition become part of the SQL text; values belong in binds, one for each
    // question mark in the condition.
    long count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& binds = {})
    {
        return long(number(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, binds));
    }
    // Rows of a query as "a|b|c" texts, trimmed cells, numbers as plain text.
    QStringList rows(const QString& sql, const QVariantList& binds = {})
    {
        db::Recordset rs = conn().openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << common::toText(rs.value(i)).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Everything a patient document save may touch, to compare before and after.
    QStringList snapshot()
    {
        // COUNTER is included because an undone save must also give back the numbers it drew, not
        // just remove its rows.
        QStringList out;
        for (const char* sql : {"select billno, tc, patno, amt from StoreBill order by billno, tc",
                                "select billno, tc, sno, icode, qty, VQTRID from StoreBillTr order by billno, tc, sno",
                                "select trid, patno, icode, qty, amt, ChemSNO from billtr order by trid",
                                "select tagcode, storeBillno, tc from Store_ItemTagTr order by tagcode, storeBillno",
                                "select Name, Value from COUNTER order by Name"})
            out << rows(QString::fromLatin1(sql));
        return out;
    }
    QStringList messages() { return script().messages(); }

    // The expiry is text as the grid shows it, such as 30/Jun/2030, and is empty for an item
    // without one.
    struct Line {
        QString code;
        QString name;
        QString batch;
        QString expiry;
        double qty;
        double rate;
        bool batchWise = false;
    };
    // Lines typed into an open entry from row 1.
    static void typeLines(patientissue::frmPatientDoc& f, const QList<Line>& lines)
    {
        using F = patientissue::frmPatientDoc;
        ui::FlexGrid* g = f.grid();
        // Row 0 is left alone and one blank row follows the lines: three lines make five rows,
        // with the lines on 1 to 3.
        g->setRows(int(lines.size()) + 2);
        int r = 1;
        for (const Line& l : lines) {
            g->setTextMatrix(r, F::colCode, l.code);
            g->setTextMatrix(r, F::colName, l.name);
            g->setTextMatrix(r, F::colBatchNo, l.batch);
            g->setTextMatrix(r, F::colExpiry, l.expiry);
            // QString::number keeps six significant digits, enough for 1.575 or 12.5; a longer
            // value would reach the grid rounded.
            g->setTextMatrix(r, F::colQty, QString::number(l.qty));
            g->setTextMatrix(r, F::colRate, QString::number(l.rate));
            g->setTextMatrix(r, F::colIsBatch, l.batchWise ? "1" : "0");
            ++r;
        }
        // The cells are set directly rather than through the editor, so the amounts are worked out
        // here, once each row has its quantity and rate.
        f.calamtrowwise();
    }
    // Add pressed, the day set and the admission number typed and left with Tab.
    static void startEntry(patientissue::frmPatientDoc& f, const QString& ipd, const QDateTime& when)
    {
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::pressButton(&f, "cmdAdd");
        f.txtbilldate->setDateTime(when);
        vqtest::Keyboard::fill(f.txtIPDNO, ipd);
    }

    // A failure injected in the bill writer: every insert into billtr fails.
    void breakBillWriter()
    {
        // PostgreSQL needs a separate function for the trigger, while the other branch raises the
        // error inside it. Only the insert into billtr is made to fail, so undoing the rows
        // already written to other tables is left to the save under test. The trigger is created
        // without a replace, so call mendBillWriter before breaking the writer again.
        if (vqtest::onPostgres()) {
            exec("create or replace function vq_fail_billtr() returns trigger language plpgsql as $$ begin raise "
                 "exception 'injected bill failure'; end $$");
            exec("create trigger vq_fail_billtr before insert on billtr for each row execute function vq_fail_billtr()");
        } else {
            exec("create trigger vq_fail_billtr before insert on billtr begin select raise(abort, 'injected bill "
                 "failure'); end");
        }
    }
    void mendBillWriter()
    {
        // PostgreSQL wants the table named when a trigger is dropped. Its function stays behind,
        // which does no harm as breakBillWriter creates or replaces it.
        conn().execute(QStringLiteral("drop trigger vq_fail_billtr") + (vqtest::onPostgres() ? QStringLiteral(" on billtr") : QString()));
    }
};

} // namespace patientdoctest
