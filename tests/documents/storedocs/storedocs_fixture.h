/*
 * Builds a small store database for each test, then lets the test drive a frmStoreDoc and read the
 * tables back. SetUp creates the tables, sets the login globals and writes masters and opening
 * stock by plain SQL, so none of it passes through a document save. Tests fill the form by keys or
 * by writing its grid; count, stock and snapshot then read what was saved over the same
 * connection. A derived SetUp has to call this one first, because its own inserts need the tables.
 */
#pragma once
// Fixture of the store document tests: a fresh database on the engine under
// test with the store document, item, store and department tables built from
// the schema's own build order; login store S1 (issue prefix DIS, receipt
// prefix DRS), store S2 (DIW); items I1 (batch-wise) and N1 (not); two
// departments; stock received in S1 before the tests' document date.
#include "../../common/db_fixture.h"
#include "Keyboard.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "documents/storedocs/frmStoreDoc.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "posting/stockledger.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QSet>
#include <QStringList>
#include <QTableView>

namespace storedoctest {

inline void buildStoreDocTables()
{
    // Names stand in upper case because the step's name is upper-cased before the lookup; a
    // mixed-case entry here would never match.
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLTR", "STOREBILLHD", "MEDIMAST", "VQSTORE", "DEPARTMENT",
                                         "STORE_APPROVAL", "STORE_APPDEPTR", "CLIENT", "VQSTORE_SBILLDOC",
                                         "VQSTORE_SBILLDOCTR", "STOREBILLSCHEME", "STORESYSTUN", "INDENTTR"};
    // Each matching step runs, not just the first, so a table spread over several steps gets them
    // all in the schema's order.
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables()) {
        const QString n = t.name.toUpper();
        if (n == QLatin1String("COUNTER") || n == QLatin1String("COUNTERDETAIL") || n == QLatin1String("USERROLE"))
            common::createOrAlterTable(t.columns, t.name);
    }
}

class StoreDocTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildStoreDocTables();
        // The same store as the 'S1' written into stock(); change one and the other has to follow.
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("keeper");
        gUserRole = QStringLiteral("MANAGER");
        gSessionId = QStringLiteral("SES1");
        // Only the DI and DR prefixes are filled, so a test numbering another kind sets that
        // column itself, as the receipt tests do with RS. With DIS the first department issue
        // becomes DIS0000001.
        conn().execute("insert into VqStore (code, name, DI, DR) values ('S1', 'Main store', 'DIS', 'DRS')");
        conn().execute("insert into VqStore (code, name, DI, DR) values ('S2', 'Ward store', 'DIW', 'DRW')");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('I1', 'SALINE', 'G1', 'BTL', 1)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('N1', 'GAUZE', 'G1', 'ROLL', 0)");
        conn().execute("insert into department (code, name) values ('D1', 'Casualty')");
        conn().execute("insert into department (code, name) values ('D2', 'Theatre')");
        // Opening figures by stock(): I1 14 (B1 10, B2 4) and N1 20. Tests count from these, so a
        // change here shifts their expected numbers.
        stockLine("G1", "PU", "R", "I1", "B1", 10, QDate(2031, 12, 31), 5);
        stockLine("G1", "PU", "R", "I1", "B2", 4, QDate(2031, 12, 31), 6);
        stockLine("G1", "PU", "R", "N1", "", 20, QDate(), 2);
        script().clearRecords();
    }

    // Alt+A, the date and department D1 typed, then Tab into the grid.
    void startNewByKeys(storedocs::frmStoreDoc& f, const QString& tc)
    {
        f.tc = tc;
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
        // A failed ASSERT leaves only this helper, not the test that called it; it also obliges
        // the helper to return void.
        ASSERT_TRUE(f.isEntryMode()) << vqtest::Keyboard::focusPath().toStdString();
        ASSERT_EQ(vqtest::Keyboard::focusPath().section('/', -1), "zuDate1")
            << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::type("10-Apr-2024");
        vqtest::Keyboard::tab();
        vqtest::Keyboard::type("D1");
        // Tabs until the grid's view has the focus, however many fields lie between. The limit of
        // ten ends the loop if the focus never gets there, and the assert below then reports where
        // it stopped.
        for (int i = 0; i < 10 && vqtest::Keyboard::focused() != f.grid()->view(); ++i)
            vqtest::Keyboard::tab();
        ASSERT_EQ(vqtest::Keyboard::focused(), f.grid()->view()) << vqtest::Keyboard::focusPath().toStdString();
    }

    void stockLine(const QString& bill, const QString& tc, const QString& ri, const QString& item, const QString& batch,
                   double qty, const QDate& expiry, double rate, const QString& store = QStringLiteral("S1"))
    {
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, gcode, "
                       "storedate, amtaftertax, taxp) values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                       {bill, tc, ri, item, batch,
                        conn().toBindValue(QDateTime(expiry.isValid() ? expiry : QDate(1899, 12, 30), QTime(0, 0))),
                        qty, rate, qty * rate, store, conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0))),
                        qty * rate});
    }

    // Stock of N1, N2 and N3 at G2 enough for any figure typed.
    void stockForAnyFigure()
    {
        // G2 is the bill number; the store stays at the default S1. SetUp puts only N1 in
        // MediMast, so a test using N2 or N3 adds those items itself.
        stockLine("G2", "PU", "R", "N1", "", 100000, QDate(), 2);
        stockLine("G2", "PU", "R", "N2", "", 100000, QDate(), 12.5);
        stockLine("G2", "PU", "R", "N3", "", 100000, QDate(), 7);
    }

    double number(const QString& sql, const QVariantList& binds = {})
    {
        return common::toDouble(conn().scalar(sql, binds));
    }
    // The where text is pasted into the statement as it stands; binds fill its question marks in
    // order.
    long count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& binds = {})
    {
        return long(number(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, binds));
    }
    // Sums signed quantities at S1, taking the sign from the program's own getStockSignSql. An
    // empty batch means all batches together, not the lines without one.
    double stock(const QString& item, const QString& batch = QString())
    {
        QString sql = QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                      + QStringLiteral(") from StoreBillTr where icode = ? and gcode = 'S1'");
        QVariantList binds{item};
        if (!batch.isEmpty()) {
            sql += QStringLiteral(" and codefld1 = ?");
            binds << batch;
        }
        return number(sql, binds);
    }
    // Every row of both document tables, as text, to compare before and after.
    QStringList snapshot()
    {
        QStringList out;
        // The fixed order lets two snapshots be compared as lists. Only the columns named here
        // take part, so a changed rate does not show.
        for (const char* sql : {"select billno, tc, acode, gtot from StoreBill order by billno",
                                "select billno, tc, sno, icode, codefld1, qty from StoreBillTr order by billno, tc, sno"}) {
            db::Recordset rs = conn().openRecordset(QString::fromLatin1(sql), db::CursorType::Static,
                                                    db::LockType::ReadOnly);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells << common::toText(rs.value(i)).trimmed();
                out << cells.join('|');
            }
        }
        return out;
    }

    // A line typed into the grid of an open entry.
    struct Line {
        QString code;
        QString batch;
        double qty;
        double rate = 0;
        // Matches the expiry of the opening batches B1 and B2.
        QString expiry = QStringLiteral("31/Dec/2031");
    };
    static void typeLines(storedocs::frmStoreDoc& f, const QList<Line>& lines, int firstRow = 1)
    {
        ui::FlexGrid* g = f.grid();
        // Row 0 is the heading and one blank row follows the lines: two lines from row 1 make four
        // rows.
        g->setRows(firstRow + int(lines.size()) + 1);
        int r = firstRow;
        for (const Line& l : lines) {
            g->setTextMatrix(r, storedocs::frmStoreDoc::cCode, l.code);
            g->setTextMatrix(r, storedocs::frmStoreDoc::cBatch, l.batch);
            g->setTextMatrix(r, storedocs::frmStoreDoc::cExpiry, l.batch.isEmpty() ? QString() : l.expiry);
            g->setTextMatrix(r, storedocs::frmStoreDoc::cQty, QString::number(l.qty));
            g->setTextMatrix(r, storedocs::frmStoreDoc::cRate, QString::number(l.rate));
            // The flag is set from the code alone, not read from MediMast; I1 is the one
            // batch-wise item known here.
            g->setTextMatrix(r, storedocs::frmStoreDoc::cBatchWise, l.code.toUpper() == "I1" ? "1" : "0");
            ++r;
        }
    }
    // A form of the kind opened as the menu opens it: its kind set, then shown.
    static void open(storedocs::frmStoreDoc& f, const QString& tc, const QString& billNo = QString())
    {
        // Kind and number go in before the form is activated; an empty number names no document to
        // show.
        f.tc = tc;
        f.billno = billNo;
        vqtest::Keyboard::activate(&f);
    }
    QStringList messages() { return script().messages(); }
};

} // namespace storedoctest
