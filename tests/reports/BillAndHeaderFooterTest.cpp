// The bill printed from its stored template, and the custom header and
// footer lines kept per report.
#include "ReportsTestEnv.h"

#include "reports/PrintTemplateBill.h"
#include "reports/frmheadfoot.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

namespace {

// Fixture for one bill, B7 of type FI, and one stored template, JBL. The data carries template
// marks on purpose, so the golden file shows whether a value read from a table is printed as it
// stands or expanded like the template around it.
class BillPrintTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        db::Connection& c = *gDbConnection;
        c.execute(QStringLiteral("create table billsett (code varchar(10), pgtop integer, pglft integer, pgln integer, "
                                 "deschead varchar(2000), descnxthead varchar(2000), descnxtfoot varchar(2000), "
                                 "detlen integer, descbody varchar(2000), descfoot varchar(2000), "
                                 "lastpgfooter varchar(2000), lastpgftln integer)"));
        c.execute(QStringLiteral("create table bill (billno varchar(10), tc varchar(4), acode varchar(10))"));
        c.execute(QStringLiteral("create table client (code varchar(10), name varchar(40))"));
        c.execute(QStringLiteral("create table billhd (billno varchar(10), tc varchar(4), hcode varchar(10), "
                                 "value decimal(12,2), amtval decimal(12,2), amtp decimal(12,2))"));
        c.execute(QStringLiteral("create table billtr (billno varchar(10), tc varchar(4), sno integer, icode varchar(10), "
                                 "igrp varchar(10), qty decimal(12,2), narr varchar(200))"));
        c.execute(QStringLiteral("create table item (code varchar(10), name varchar(40))"));
        c.execute(QStringLiteral("create table igroup (code varchar(10), gname varchar(40))"));
        c.execute(QStringLiteral("insert into bill values ('B7', 'FI', 'P1')"));
        // The name is bound as a parameter because it contains single quotes. It also looks like a
        // template field with a filter.
        c.execute(QStringLiteral("insert into client values ('P1', ?)"), {QStringLiteral("ACME {'x'|r_ucase} WORKS")});
        c.execute(QStringLiteral("insert into billhd values ('B7', 'FI', 'NET', 1250, 1250, 0)"));
        c.execute(QStringLiteral("insert into item values ('I1', 'COTTON ROLL')"));
        // This name uses the ~{ ~} form, which the template itself uses for the page number.
        c.execute(QStringLiteral("insert into item values ('I2', ?)"), {QStringLiteral("GAUZE ~{x~}")});
        c.execute(QStringLiteral("insert into igroup values ('G', 'SURGICAL')"));
        for (int i = 1; i <= 6; ++i)
            c.execute(QStringLiteral("insert into billtr values ('B7', 'FI', ?, ?, 'G', ?, ?)"),
                      {i, i % 2 ? QStringLiteral("I1") : QStringLiteral("I2"), i * 10,
                       i == 2 ? QStringLiteral("note ~{'pageno'|r_getval~} {stays}") : QString()});
        const QString crlf = QStringLiteral("\r\n");
        // The five placeholders fill, in order, deschead, descnxtfoot, descbody, descfoot and
        // lastpgfooter; descnxthead stays empty. The body has two lines per item, the second for
        // the narration.
        c.execute(QStringLiteral("insert into billsett values ('JBL', 0, 1, 16, ?, '', ?, 9, ?, ?, ?, 12)"),
                  {QStringLiteral("JOB WORK ISSUE {[.billno]}") + crlf + QStringLiteral("Party: {[client.name]}") + crlf
                       + QStringLiteral("Page ~{'pageno'|r_getval~}"),
                   QStringLiteral("continued on page ~{'pageno'|r_getval|r_mycdbl@'1'|r_add~}"),
                   QStringLiteral("{[.sno]@'1'|r_myformat@'3'|r_padr} {[item.name]@'14'|r_padl}{[.qty]@'1'|r_myformat@'5'|r_padr}")
                       + crlf + QStringLiteral("    {[.narr]}"),
                   QStringLiteral("Net amount {[BILLHD.NET]}"),
                   QStringLiteral("Signature")});
        // The print asks for its output through a modal dialog, so the answer is scripted before
        // any test body runs. The handler needs a button called Command4 in that dialog, since the
        // pointer found is used unchecked.
        dialogs->script().onModal(QStringLiteral("fileName"), [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
            return d->result();
        });
    }
};

TEST_F(BillPrintTest, BillFromTemplateMatchesGolden)
{
    common::printTemplateBill(QStringLiteral("B7"), false);
    rtest::expectGolden(QStringLiteral("template_bill.txt"), readFile(QStringLiteral("report.txt")));
    // Both files must hold the same bytes, so the golden comparison above covers jobs.prn too.
    EXPECT_EQ(readFile(QStringLiteral("jobs.prn")), readFile(QStringLiteral("report.txt")));
    EXPECT_TRUE(dialogs->script().messages().isEmpty()) << dialogs->script().messages().join('|').toStdString();
}

TEST_F(BillPrintTest, ReportWindowWithoutItsModuleSaysSo)
{
    // The second argument asks for the report window. Comparing the whole message list also proves
    // that exactly one message came up.
    common::printTemplateBill(QStringLiteral("B7"), true);
    EXPECT_EQ(dialogs->script().messages(),
              QStringList{QStringLiteral("The report window is not available in this version.")});
    // With the template row gone, the same call must name the missing template. The caller passes
    // only the bill number, so the code JBL is chosen on the other side of the call.
    gDbConnection->execute(QStringLiteral("delete from billsett"));
    common::printTemplateBill(QStringLiteral("B7"), false);
    EXPECT_EQ(dialogs->script().lastMessage().text, QStringLiteral("The print template JBL is not defined."));
}

// Fixture for the form that keeps twelve heading and twelve footer lines per report code, one
// table row for each code.
class HeaderFooterTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Builds 25 columns: code, head1 to head12 and foot1 to foot12. The width of 100 is the
        // limit the form's length check is tested against.
        QString cols = QStringLiteral("code varchar(10) null");
        for (int i = 1; i <= 12; ++i)
            cols += QStringLiteral(", head%1 varchar(100) null").arg(i);
        for (int i = 1; i <= 12; ++i)
            cols += QStringLiteral(", foot%1 varchar(100) null").arg(i);
        gDbConnection->execute(QStringLiteral("create table cstheadfoot (") + cols + QLatin1Char(')'));
    }
    // Counts the rows of all codes together, which tells an insert from an update.
    int rows() { return gDbConnection->scalar(QStringLiteral("select count(*) from cstheadfoot")).toInt(); }
};

TEST_F(HeaderFooterTest, OkInsertsOnceThenUpdatesAndCancelKeepsTheRow)
{
    {
        frmheadfoot f;
        // The code has to be set before loadRow, which looks the row up by it.
        f.code = QStringLiteral("SALEREG");
        f.loadRow();
        // No row exists for this code yet, so every heading line must come up empty.
        for (QLineEdit* e : f.Txthead)
            EXPECT_TRUE(e->text().isEmpty());
        f.Txthead[0]->setText(QStringLiteral("Branch ' A"));
        // Index 11 is the last footer line, stored in foot12. Quotes and SQL words must come back
        // as plain text, with the table still there.
        f.Txtfoot[11]->setText(QStringLiteral("'; drop table cstheadfoot --"));
        f.Command1->click();
    }
    EXPECT_EQ(rows(), 1);
    {
        // A new form object is used, so the texts can only have come from the table.
        frmheadfoot f;
        f.code = QStringLiteral("SALEREG");
        f.loadRow();
        EXPECT_EQ(f.Txthead[0]->text(), QStringLiteral("Branch ' A"));
        EXPECT_EQ(f.Txtfoot[11]->text(), QStringLiteral("'; drop table cstheadfoot --"));
        f.Txthead[1]->setText(QStringLiteral("second"));
        f.Command1->click();
    }
    {
        // Saving a second code must add its own row and leave SALEREG alone, although both write
        // head1.
        frmheadfoot f;
        f.code = QStringLiteral("LEDGER");
        f.loadRow();
        f.Txthead[0]->setText(QStringLiteral("other"));
        f.Command1->click();
        frmheadfoot g;
        g.code = QStringLiteral("SALEREG");
        g.loadRow();
        g.Txthead[1]->setText(QStringLiteral("not saved"));
        // Command2 leaves the form without saving, so the edit to head2 must not reach the table.
        g.Command2->click();
    }
    // Three saves leave two rows: SALEREG was inserted once and then updated, LEDGER was inserted.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select head2 from cstheadfoot where code = 'SALEREG'")).toString(),
              QStringLiteral("second"));
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select head1 from cstheadfoot where code = 'SALEREG'")).toString(),
              QStringLiteral("Branch ' A"));
}

TEST_F(HeaderFooterTest, ALineTooLongIsRefusedAndNothingIsLost)
{
    frmheadfoot f;
    f.code = QStringLiteral("STK");
    f.loadRow();
    // One character more than the column holds. Index 2 is reported to the user as footer 3,
    // counting from 1.
    f.Txtfoot[2]->setText(QString(101, QLatin1Char('x')));
    // Calls save directly to see its result, which a click on the button would not return.
    EXPECT_FALSE(f.save());
    EXPECT_EQ(dialogs->script().lastMessage().text, QStringLiteral("Footer 3 is longer than 100 characters."));
    // The typed text stays whole in the field, so the user can shorten it instead of typing it
    // again.
    EXPECT_EQ(f.Txtfoot[2]->text().size(), 101);
    EXPECT_EQ(rows(), 0);
}

}  // namespace
