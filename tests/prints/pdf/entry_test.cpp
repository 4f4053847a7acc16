// The PDF report reached as a clerk reaches it: the export dialog of a
// report's HTML output, by keys, with "Acrobat PDF" into the file typed
// there and "Mail" into a file of its own handed to the e-mail form.
#include "pdf_fixture.h"

#include "Keyboard.h"
#include "admin/mail/register_mail.h"
#include "platform/db/Recordset.h"
#include "prints/pdf/printReportWriter.h"
#include "reports/htmlexport.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>

using namespace pdftest;
using namespace reports;
using vqtest::Keyboard;

namespace {

class EntryTest : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        conn().execute(QStringLiteral("create table stk (item varchar(40), amt decimal(12,2))"));
        conn().execute(QStringLiteral("insert into stk values ('GAUZE', 12.5)"));
        conn().execute(QStringLiteral("insert into stk values ('SALINE', 7)"));
        registerReportOutputs();
        pdf::registerPdfReports();
        mail::registerMailForms();
        PrintColumnOptions total;
        total.total = true;
        common::addPrintColumn(cols, QStringLiteral("Item"), QStringLiteral("item"), 20);
        common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, total);
        def.repohd[0] = QStringLiteral("Stock Statement");
    }
    void TearDown() override
    {
        unregisterOutputDriver(Html);
        unregisterOutputDriver(Grid);
        setPdfReportEntry({});
        PdfTest::TearDown();
    }
    // Answers the export dialog by keys: Down to the choice, Tab to the
    // file box, the name typed over it when given, then Ok.
    void exportBy(int downs, const QString& file)
    {
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmhtmlfile"), [=](QDialog* d) {
            for (int i = 0; i < downs; ++i)
                Keyboard::press(Qt::Key_Down);
            Keyboard::tab();
            if (!file.isEmpty())
                Keyboard::retype(file);
            Keyboard::pressButton(d, "Command1");
        });
    }
    // The report draws in the regular and bold faces only: those two, each
    // with its program in the file, and the text read back through them.
    static void expectFontsEmbedded(const QString& file)
    {
        const QStringList fonts = fontsOf(file);
        EXPECT_EQ(fonts.size(), 2) << fonts.join('|').toStdString();
        for (const QString& f : fonts)
            EXPECT_TRUE(f.endsWith(QLatin1String(" yes"))) << f.toStdString();
        EXPECT_EQ(readAll(file).count("/FontFile2 "), 2);
        EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QLatin1String("GAUZE")));
    }
    ColumnList cols;
    ReportDefinition def;
};

TEST_F(EntryTest, AcrobatPdfWritesTheFileTypedInTheDialogAndOpensIt)
{
    db::Recordset rs = conn().openRecordset(QStringLiteral("select * from stk order by item"));
    const QString file = home.file(QStringLiteral("stock.pdf"));
    exportBy(3, file);
    common::printReport(Html, cols, rs, def);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.html")}, QDir::Files).isEmpty());
    const QStringList t = textsOf(drawnTexts(readAll(file)));
    EXPECT_TRUE(t.contains(QStringLiteral("Stock Statement")));
    EXPECT_TRUE(t.contains(QStringLiteral("GAUZE")));
    EXPECT_TRUE(t.contains(QStringLiteral("G. Total (2)")));
    EXPECT_TRUE(t.contains(QStringLiteral("19.50")));
    if (haveTools()) {
        EXPECT_EQ(pdfinfoPages(file), 1);
        EXPECT_EQ(qpdfFaults(file), QString());
        expectFontsEmbedded(file);
        const QString text = runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        EXPECT_LT(text.indexOf(QLatin1String("GAUZE")), text.indexOf(QLatin1String("SALINE")));
    }
}

TEST_F(EntryTest, MailWritesAFileOfItsOwnAndHandsItToTheMailForm)
{
    QString attached;
    // Each run its own file; the form names the one it sends.
    QStringList files;
    for (int run = 0; run < 2; ++run) {
        db::Recordset rs = conn().openRecordset(QStringLiteral("select * from stk order by item"));
        exportBy(4, {});
        Keyboard::answerByKeysOn(script(), QStringLiteral("Frmmail"), [&](QDialog* d) {
            attached = d->findChild<QLineEdit*>(QStringLiteral("txtattachFile"))->text();
            Keyboard::esc();
        });
        common::printReport(Html, cols, rs, def);
        QStringList now = QDir(home.path()).entryList({QStringLiteral("Report-*.pdf")}, QDir::Files);
        for (const QString& f : files)
            now.removeAll(f);
        ASSERT_EQ(now.size(), 1) << run;
        files += now;
        EXPECT_EQ(attached.toStdString(), home.file(now[0]).toStdString());
        if (haveTools()) {
            EXPECT_EQ(qpdfFaults(home.file(now[0])), QString());
            expectFontsEmbedded(home.file(now[0]));
        }
    }
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
