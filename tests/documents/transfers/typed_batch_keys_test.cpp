// A batch on every store document kind that takes one, by keys: chosen in
// the batch window, typed, or typed over the one the line had, it brings its
// own rate (as the kind values a batch) and its own expiry, and that is what
// is saved; a batch the store holds none of for the item is said so, refused
// on an issue and taken as a new batch on a receipt.
#include "transfers_fixture.h"
#include "BatchChooser.h"

#include "Keyboard.h"
#include "common/utility.h"
#include "documents/jobwork/frmFactRI.h"
#include "documents/storedocs/frmStoreDoc.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace transfertest;
using storedocs::DocItems;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

enum class Window { Department, JobWork, IssueToStore, PostedIssueToStore };

struct Kind {
    const char* name;
    Window window;
    const char* tc;
    bool issue;            // the batch window opens for the item
    double rate1, rate2;   // what P001 and P002 bring
    const char* table;     // where the saved line is
};

class TypedBatchKeys : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.compare(QLatin1String("department"), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(s.columns, s.table);
        conn().execute("update VqStore set DI = 'DIS', DR = 'DRS', JI = 'JIS', JR = 'JRS' where code = 'S1'");
        conn().execute("insert into department (code, name) values ('D1', 'Casualty')");
        conn().execute("insert into client (code, name) values ('C1', 'Stitch Works')");
        // Two batches of I1 bought at their own rates, with their own MRPs and expiries.
        purchase("P1", "P001", 1.20, 2.5, QDate(2030, 6, 30));
        purchase("P2", "P002", 1.80, 3, QDate(2031, 3, 31));
        script().clearRecords();
    }
    void purchase(const QString& bill, const QString& batch, double rate, double mrp, const QDate& expiry)
    {
        vqtest::fixture(conn())->execute(
            "insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, mrp, gcode, storedate, "
            "amtaftertax, taxp) values (?, 'PU', 'R', 1, 'I1', ?, ?, 10, ?, ?, ?, 'S1', ?, ?, 0)",
            {bill, batch, conn().toBindValue(QDateTime(expiry, QTime(0, 0))), rate, 10 * rate, mrp,
             conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0))), 10 * rate});
    }

    // The window of the kind in a new entry, the cursor on line 1's code.
    struct Entry {
        std::unique_ptr<QWidget> window;
        ui::FlexGrid* grid = nullptr;
        std::function<void()> save;
    };
    Entry start(const Kind& k)
    {
        Entry e;
        if (k.window == Window::Department || k.window == Window::JobWork) {
            frmStoreDoc* f = k.window == Window::Department ? new frmStoreDoc : new jobwork::frmFactRI;
            e.window.reset(f);
            f->tc = QString::fromLatin1(k.tc);
            Keyboard::activate(f);
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            EXPECT_TRUE(f->isEntryMode()) << Keyboard::focusPath().toStdString();
            Keyboard::type("10-Apr-2024");
            Keyboard::tab();
            Keyboard::type(k.window == Window::Department ? "D1" : "C1");
            e.grid = f->grid();
            e.save = [] { Keyboard::press(Qt::Key_O, Qt::AltModifier); };
        } else if (k.window == Window::IssueToStore) {
            auto* f = new transfers::frmIssueStoreHost(false);
            e.window.reset(f);
            Keyboard::activate(f);
            Keyboard::pressButton(f, "CMDADD");
            Keyboard::fill(f->findChild<QLineEdit*>("txtStore"), "S2");
            e.grid = f->control()->grid();
            e.save = [f] { Keyboard::pressButton(f, "cmdSave"); };
        } else {
            auto* f = new transfers::frmStoreRI;
            e.window.reset(f);
            Keyboard::activate(f);
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            Keyboard::fill(f->findChild<QLineEdit*>("txtStore"), "S2");
            e.grid = f->control()->grid();
            e.save = [] { Keyboard::press(Qt::Key_O, Qt::AltModifier); };
        }
        Keyboard::focusOn(e.grid);
        e.grid->setRowCol(1, frmStoreDoc::cCode);
        return e;
    }
    // The batch window answers with the row of batch.
    void choose(const QString& batch)
    {
        vqtest::answerBatchChooser(script(), batch);
    }
    // Enter opens the batch's editor on its text, selected: what is typed replaces it.
    static void typeBatch(ui::FlexGrid* g, const QString& batch)
    {
        g->setRowCol(1, frmStoreDoc::cBatch);
        Keyboard::enter();
        Keyboard::typeEnter(batch);
    }
    static void expectLine(ui::FlexGrid* g, const char* batch, double rate, const char* expiry)
    {
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), batch);
        EXPECT_DOUBLE_EQ(common::toDouble(g->textMatrix(1, frmStoreDoc::cRate)), rate);
        EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cExpiry), expiry);
    }
};

const Kind kKinds[] = {
    {"issue to department", Window::Department, "DI", true, 1.20, 1.80, "StoreBillTr"},
    {"receipt from department", Window::Department, "DR", false, 1.20, 1.80, "StoreBillTr"},
    {"issue to job work", Window::JobWork, "FI", true, 2.5, 3, "StoreBillTr"},
    {"receipt from job work", Window::JobWork, "JR", false, 2.5, 3, "StoreBillTr"},
    {"issue to store", Window::IssueToStore, "SI", true, 1.20, 1.80, "VQStore_SbillDoctr"},
    {"approved issue to store", Window::PostedIssueToStore, "SI", true, 2.5, 3, "StoreBillTr"},
};

} // namespace

TEST_F(TypedBatchKeys, EveryKindTakesTheBatchsOwnRateAndExpiry)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        script().clearRecords();
        if (k.issue)
            choose(QStringLiteral("P001"));
        Entry e = start(k);
        ui::FlexGrid* g = e.grid;
        ASSERT_NE(g, nullptr);
        Keyboard::typeEnter("I1");
        ASSERT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "I1") << messages().join(" | ").toStdString();
        if (!k.issue)
            typeBatch(g, "P001");   // a receipt's batch is typed
        expectLine(g, "P001", k.rate1, "30/Jun/2030");

        // Typed over: the new batch's own rate and expiry, whatever the line had.
        typeBatch(g, "p002");
        expectLine(g, "P002", k.rate2, "31/Mar/2031");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();

        // A batch the store never held for the item.
        typeBatch(g, "P009");
        EXPECT_EQ(messages(), QStringList{DocItems::noSuchBatchMessage("I1", "P009")});
        if (k.issue) {
            // Refused: the editor keeps what was typed; the line keeps its batch.
            auto* editor = qobject_cast<QLineEdit*>(Keyboard::focused());
            ASSERT_NE(editor, nullptr) << Keyboard::focusPath().toStdString();
            EXPECT_EQ(editor->text(), "P009");
            Keyboard::esc();
            expectLine(g, "P002", k.rate2, "31/Mar/2031");
        } else {
            // A new batch on a receipt: no other batch's expiry; it is typed.
            EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "P009");
            EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cExpiry), "");
            typeBatch(g, "P002");   // and typed over again
            expectLine(g, "P002", k.rate2, "31/Mar/2031");
        }

        g->setRowCol(1, frmStoreDoc::cQty);
        Keyboard::type("2");
        script().clearRecords();
        e.save();
        db::Recordset rs = conn().openRecordset(QStringLiteral("select rate, expdt from ") + QString::fromLatin1(k.table)
                                                    + QStringLiteral(" where tc = ? and icode = 'I1' and codefld1 = 'P002'"),
                                                db::CursorType::Static, db::LockType::ReadOnly, {QString::fromLatin1(k.tc)});
        ASSERT_FALSE(rs.eof()) << messages().join(" | ").toStdString();
        EXPECT_DOUBLE_EQ(common::toDouble(rs.value(0)), k.rate2);
        EXPECT_EQ(common::toDate(rs.value(1), common::zeroDate()).date(), QDate(2031, 3, 31));
        rs.moveNext();
        EXPECT_TRUE(rs.eof()) << "one line saved";
        // The next kind's document starts from what the fixture holds.
        vqtest::fixture(conn())->execute(QStringLiteral("delete from ") + QString::fromLatin1(k.table) + QStringLiteral(" where tc = ?"),
                       {QString::fromLatin1(k.tc)});
    }
}
