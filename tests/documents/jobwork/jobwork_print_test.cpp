// The job-work print: a saved issue printed from its window through the
// text print of the store documents, as it reads on paper; a receipt from
// job work prints under its own layout.
#include "jobwork_fixture.h"

#include "prints/text/register_textprint.h"
#include "startup/counters_layouts.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>

using namespace jobworktest;

namespace {

class JobWorkPrintTest : public JobWorkTest {
protected:
    void SetUp() override
    {
        JobWorkTest::SetUp();
        static const QSet<QString> wanted = {"STOREPAGESET", "BILLPOS", "BILLHDMA", "BILLHDUSE", "STAX", "IGROUP"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (wanted.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        textprint::registerTextPrints();
        for (const char* code : {"FI", "JR"})
            first::createDefaultLayout(QString::fromLatin1(code), QStringLiteral("Job No."));
    }
    // Saves an issue of two lines by keys; its number.
    QString issue(frmFactRI& f)
    {
        startByKeys(f, "FI");
        batchByKeys(0);
        Keyboard::typeEnter("I1");
        walkTo(f, frmStoreDoc::cQty);
        Keyboard::typeEnter("4");
        Keyboard::typeEnter("2.5");
        Keyboard::typeEnter("12");
        Keyboard::typeEnter("N1");
        walkTo(f, frmStoreDoc::cQty);
        Keyboard::type("5");
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(messages(), QStringList{"Entries saved"});
        return text(f, "bno");
    }
    static void expectGolden(const QString& name, const QString& text)
    {
        const QString path = QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/") + name;
        if (qEnvironmentVariableIsSet("VQ_UPDATE_GOLDEN")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text.toLatin1());
            return;
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(QString::fromLatin1(in.readAll()).toStdString(), text.toStdString());
    }
    // What the print writes when the page printer goes to a file.
    QString printed(frmFactRI& f, const char* button)
    {
        const QString file = home.file(QStringLiteral("out.txt"));
        QFile::remove(file);
        script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
            d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            return d->result();
        });
        Keyboard::pressButton(&f, button);
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("<nothing printed: %1>").arg(messages().join('|'));
        return QString::fromLatin1(in.readAll());
    }
};

} // namespace

TEST_F(JobWorkPrintTest, IssueAndReceiptPrintAsText)
{
    // The text print, not the laid-out one, is under test here.
    conn().execute("update storepageset set isWinPrint = 0 where code in ('FI', 'JR')");
    frmFactRI f;
    ASSERT_EQ(issue(f), "JIS0000001");
    script().clearRecords();
    expectGolden("job_issue.txt", printed(f, "mdprint"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("File saved Path Is : ") + home.file(QStringLiteral("out.txt"))});

    // The receipt of the work, under its own layout and heading.
    script().clearRecords();
    frmFactRI r;
    startByKeys(r, "JR");
    Keyboard::typeEnter("N1");
    walkTo(r, frmStoreDoc::cQty);
    Keyboard::type("5");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Entries saved"});
    script().clearRecords();
    expectGolden("job_receipt.txt", printed(r, "mdprint"));
}
