#pragma once
// Fixture of the job-work tests: the store document fixture (login store S1,
// items I1 batch-wise and N1 not, stock received before the documents' date)
// with the store's job-work prefixes (JIS issues, JRS receipts), a job worker
// C1 in the ledger accounts and MRPs to value issues at. The window is driven
// by keys only.
#include "../storedocs/storedocs_fixture.h"

#include "Keyboard.h"
#include "documents/jobwork/frmFactRI.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace jobworktest {

using jobwork::frmFactRI;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

class JobWorkTest : public storedoctest::StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        conn().execute("update VqStore set JI = 'JIS', JR = 'JRS' where code = 'S1'");
        conn().execute("insert into client (code, name) values ('C1', 'Stitch Works')");
        conn().execute("update MediMast set MRP = 3 where code = 'N1'");
        vqtest::fixture(conn())->execute("update StoreBillTr set mrp = 15 where icode = 'I1' and codefld1 = 'B1'");
    }

    // Opens a window of the kind and starts a new document by keys: Alt+A,
    // the date typed, the job worker's code, then Tab into the grid.
    void startByKeys(frmFactRI& f, const QString& tc, const QString& party = QStringLiteral("C1"))
    {
        f.tc = tc;
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode()) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "zuDate1") << Keyboard::focusPath().toStdString();
        Keyboard::type("10-Apr-2024");
        Keyboard::tab();
        ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cno") << Keyboard::focusPath().toStdString();
        Keyboard::type(party);
        for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
        f.grid()->setRowCol(1, frmStoreDoc::cCode);
    }
    // The batch window answered by keys: Down to the wanted row, Enter.
    void batchByKeys(int downs)
    {
        Keyboard::answerByKeys(script(), "frmBatchDet", [downs] {
            for (int i = 0; i < downs; ++i)
                Keyboard::press(Qt::Key_Down);
            Keyboard::enter();
        });
    }
    // Enter until the cursor stands in col of the current row.
    static void walkTo(frmFactRI& f, int col)
    {
        const int row = f.grid()->row();
        for (int i = 0; i < 8 && f.grid()->col() != col && f.grid()->row() == row; ++i)
            Keyboard::enter();
    }
    // Icode|batch|RI|qty|rate|amt|taxp of the saved lines.
    QStringList savedLines(const QString& billNo)
    {
        QStringList out;
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select icode, codefld1, RI, qty, rate, amt, taxp, gcode from StoreBillTr where billno = ? "
                           "order by sno"),
            db::CursorType::Static, db::LockType::ReadOnly, {billNo});
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                cells << (i >= 3 && i <= 6 ? QString::number(common::toDouble(v)) : common::toText(v).trimmed());
            }
            out << cells.join('|');
        }
        return out;
    }
    static QString text(QWidget& f, const char* name)
    {
        if (auto* e = f.findChild<QLineEdit*>(name))
            return e->text();
        if (auto* l = f.findChild<QLabel*>(name))
            return l->text();
        return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }
};

} // namespace jobworktest
