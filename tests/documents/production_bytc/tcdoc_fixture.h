#pragma once
// Fixture of the document forms set up by transaction code (frmSTORE,
// frmjob): a database made by the real bootstrap with every registry filled
// as main() fills it; store S1, item N1 (no batches) with 20 received at 5,
// department D1 and job-work account J1.
#include "../../common/db_fixture.h"

#include "Keyboard.h"
#include "registration.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "documents/production/bytc/frmTcDoc.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "posting/stockledger.h"
#include "startup/first.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tcdoctest {

using prodbytc::frmTcDoc;
using vqtest::Keyboard;

class TcDocTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(first::bootstrapDatabase());
        app::registerModules();
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("KEEPER");
        gUserRole = QStringLiteral("MANAGER");
        conn().execute("insert into VqStore (code, name) values ('S1', 'Main store')");
        conn().execute("insert into MediMast (code, name, grp, prate, IsBatch) values ('N1', 'GAUZE ROLL', 'G1', 5, 0)");
        conn().execute("insert into department (code, name) values ('D1', 'Casualty')");
        conn().execute("insert into CLIENT (code, name, grp, opbal) values ('J1', 'Job Works O''Neil', 'JOBAC', 0)");
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, rate, amt, taxp, gcode, storedate) "
                       "values ('GR1', 'PU', 'R', 1, 'N1', 20, 5, 100, 0, 'S1', ?)",
                       {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))});
        script().clearRecords();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }

    // The form registered under name, opened for the code (and document).
    frmTcDoc* open(const QString& name, const QString& tc, const QString& billNo = QString())
    {
        auto* f = qobject_cast<frmTcDoc*>(ui::createForm(name));
        if (!f)
            return nullptr;
        f->setProperty("tc", tc);
        f->setProperty("billno", billNo);
        Keyboard::activate(f);
        return f;
    }

    double number(const QString& sql, const QVariantList& binds = {})
    {
        return common::toDouble(conn().scalar(sql, binds));
    }
    QString text(const QString& sql, const QVariantList& binds = {})
    {
        return common::toText(conn().scalar(sql, binds)).trimmed();
    }
    double stock(const QString& item)
    {
        return number(QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                          + QStringLiteral(") from StoreBillTr where icode = ? and gcode = 'S1'"),
                      {item});
    }
    // Rows of the tables a document writes, as text, to compare before and after.
    QStringList snapshot()
    {
        QStringList out;
        for (const char* sql : {"select billno, tc, acode, gcode from StoreBill order by billno",
                                "select billno, tc, sno, icode, qty, amt from StoreBillTr order by billno, tc, sno",
                                "select billno, hcode, amtval from StoreBillHd order by billno, hcode",
                                "select billno, tc, acode, drcr, amt from accounts order by billno, acode"}) {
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
    QStringList messages() { return script().messages(); }

    // Tab until the grid's body holds the focus, then to its first cell.
    static void tabIntoGrid(frmTcDoc& f)
    {
        for (int i = 0; i < 12 && Keyboard::focused() != f.MSHFlexGrid1->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), f.MSHFlexGrid1->view()) << Keyboard::focusPath().toStdString();
        f.MSHFlexGrid1->setRowCol(1, 0);
    }
    // A new document begun with Alt+A: number, account, then into the grid.
    static void begin(frmTcDoc& f, const QString& number, const QString& account)
    {
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f.isEntry());
        ASSERT_EQ(Keyboard::focused(), f.bno) << Keyboard::focusPath().toStdString();
        Keyboard::retype(number);
        Keyboard::tab();   // the date
        Keyboard::tab();
        QLineEdit* acc = f.formKind() == prodbytc::FormKind::JobWork ? f.cno : f.tsaleac;
        ASSERT_EQ(Keyboard::focused(), acc) << Keyboard::focusPath().toStdString();
        Keyboard::retype(account);
        Keyboard::tab();
        tabIntoGrid(f);
    }
    // Types one line from its item cell: the code, Enter, the quantity, Enter.
    static void typeLine(const QString& code, const QString& qty)
    {
        Keyboard::typeEnter(code);
        Keyboard::typeEnter(qty);
    }
    QString gridRow(frmTcDoc& f, int row)
    {
        QStringList cells;
        for (int c = 0; c < f.MSHFlexGrid1->cols(); ++c)
            cells << f.MSHFlexGrid1->textMatrix(row, c);
        return cells.join('|');
    }
};

} // namespace tcdoctest
