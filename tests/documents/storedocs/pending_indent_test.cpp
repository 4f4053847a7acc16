// A department issue against the department's indents: Ctrl+F7 brings the
// pending lines, and with "sympendind" on OK refuses more than is pending.
#include "storedocs_fixture.h"
#include "Keyboard.h"

#include "common/settings.h"
#include "documents/indents/frmMarkPicker.h"
#include "documents/indents/issuepulls.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace storedoctest;
using storedocs::frmStoreDoc;

namespace {

class PendingIndentTest : public StoreDocTest {
protected:
    void SetUp() override
    {
        StoreDocTest::SetUp();
        // Casualty indented 5 saline and 8 gauze on IND1, 2 gauze on IND2;
        // 3 gauze of IND1 went out already; Theatre's indent is not theirs.
        indentLine("IND1", "RD", "D1", "I1", 5);
        indentLine("IND1", "RD", "D1", "N1", 8);
        indentLine("IND2", "RD", "D1", "N1", 2);
        indentLine("IND3", "RD", "D2", "N1", 7);
        indentLine("IND4", "IR", "D1", "N1", 9);   // a store indent: not for a department issue
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, rate, amt, gcode, acode, IndentCode, "
                       "storedate) values ('DIS0000009', 'DI', 'I', 1, 'N1', 3, 2, 6, 'S1', 'D1', 'IND1', ?)",
                       {conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime(9, 0)))});
    }
    void indentLine(const QString& no, const QString& tc, const QString& party, const QString& item, double qty)
    {
        conn().execute("insert into INDENTTR (SNo, BillNo, icode, qty, RI, tc, gcode, acode) values (1, ?, ?, ?, 'R', "
                       "?, 'S1', ?)",
                       {no, item, qty, tc, party});
    }
    void setPendingCheck(const QString& value)
    {
        if (common::syprop* p = gSettings.find(QStringLiteral("sympendind")))
            p->varval = value;
        else
            gSettings.add(common::syprop{QStringLiteral("sympendind"), value, QStringLiteral("sympendind")});
    }
    void TearDown() override
    {
        setPendingCheck(QStringLiteral("N"));
        StoreDocTest::TearDown();
    }
};

QStringList pendingRows(const QList<indents::PendingIndentLine>& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << l.indent + '|' + l.icode + '|' + QString::number(l.indented) + '|' + QString::number(l.issued) + '|'
                   + QString::number(l.pending);
    return out;
}

} // namespace

TEST_F(PendingIndentTest, PendingLinesAreThePartysIndentsLessWhatWasIssued)
{
    EXPECT_EQ(pendingRows(indents::pendingIndentsForIssue("", "S1", "D1", indents::DepartmentIndents)),
              (QStringList{"IND1|I1|5|0|5", "IND1|N1|8|3|5", "IND2|N1|2|0|2"}));
    // The document being edited does not count against its own indents.
    EXPECT_EQ(pendingRows(indents::pendingIndentsForIssue("DIS0000009", "S1", "D1", indents::DepartmentIndents)),
              (QStringList{"IND1|I1|5|0|5", "IND1|N1|8|0|8", "IND2|N1|2|0|2"}));
    EXPECT_EQ(pendingRows(indents::pendingIndentsForIssue("", "S1", "D1", indents::StoreIndents)),
              (QStringList{"IND4|N1|9|0|9"}));
}

TEST_F(PendingIndentTest, CtrlF7AddsTheMarkedLinesWithTheirPendingQuantity)
{
    frmStoreDoc f;
    open(f, "DI");
    f.show();
    vqtest::Keyboard::pressButton(&f, "cmdAdd");
    f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
    f.findChild<QLineEdit*>("tsaleac")->setText("D1");

    // Saline (batch-wise) and the gauze of IND2 marked; the batch window of
    // saline takes the first batch.
    script().onModal("frmPendingIndent", [](QDialog* d) {
        auto* p = static_cast<indents::frmMarkPicker*>(d);
        for (int r : {1, 3}) {
            p->grid()->setRow(r);
            p->CheckKey();
        }
        vqtest::Keyboard::pressButton(p, "CmdOk");
        return d->result();
    });
    script().onModal([](QDialog* d) {
        d->findChild<QPushButton*>("cmdOK")->click();
        return d->result();
    });
    vqtest::Keyboard::focusOn(f.grid());
    vqtest::Keyboard::press(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(script().pendingAnswers(), 0);

    ui::FlexGrid* g = f.grid();
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cCode), "I1");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cBatch), "B1");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cQty), "5");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cIndent), "IND1");
    EXPECT_EQ(g->textMatrix(1, frmStoreDoc::cUnit), "BTL");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cCode), "N1");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cQty), "2");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cIndent), "IND2");
    EXPECT_EQ(g->textMatrix(2, frmStoreDoc::cRate), "2.00");   // first in, first out
    EXPECT_EQ(g->textMatrix(3, frmStoreDoc::cCode), "");
    EXPECT_EQ(g->col(), int(frmStoreDoc::cBatch));

    // Saved, the lines carry their indents and IND2 has nothing pending.
    vqtest::Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(script().messages().last(), "Entries saved");
    EXPECT_EQ(pendingRows(indents::pendingIndentsForIssue("", "S1", "D1", indents::DepartmentIndents)),
              (QStringList{"IND1|N1|8|3|5"}));
}

TEST_F(PendingIndentTest, OkRefusesMoreThanPendingWhenTheCheckIsOn)
{
    struct Case {
        const char* setting;
        QList<Line> lines;
        bool saved;
    };
    // Two gauze lines of IND1 count together against its 5 pending; the
    // cases run in order on one database, so a saved case uses up IND1.
    const Case cases[] = {
        {"Y", {{"N1", "", 3, 2}, {"N1", "", 3, 2}}, false},
        {"Y", {{"N1", "", 6, 2}}, false},
        {"Y", {{"N1", "", 5, 2}}, true},   // all that was pending: IND1 is served
        {"N", {{"N1", "", 6, 2}}, true},
    };
    for (const Case& c : cases) {
        setPendingCheck(QString::fromLatin1(c.setting));
        frmStoreDoc f;
        open(f, "DI");
        vqtest::Keyboard::pressButton(&f, "cmdAdd");
        f.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 4, 10));
        f.findChild<QLineEdit*>("tsaleac")->setText("D1");
        typeLines(f, c.lines);
        for (int r = 1; r <= c.lines.size(); ++r)
            f.grid()->setTextMatrix(r, frmStoreDoc::cIndent, "IND1");
        script().clearRecords();
        const long before = count("StoreBill");
        vqtest::Keyboard::pressButton(&f, "cmdOK");
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.lines.size()));
        EXPECT_EQ(count("StoreBill") - before, c.saved ? 1 : 0);
        if (!c.saved) {
            ASSERT_FALSE(script().messages().isEmpty());
            EXPECT_TRUE(script().messages().last().endsWith("You cannot enter Qty greater than Pending Qty."));
            EXPECT_TRUE(script().messages().last().contains("Pending Qty : 5"));
            for (int r = 1; r < f.grid()->rows(); ++r)
                EXPECT_EQ(f.grid()->textMatrix(r, frmStoreDoc::cMark), "");
        }
    }
}
