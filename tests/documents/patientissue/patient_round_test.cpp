// An admitted patient from issue to report: three items issued and charged
// on his bill, one returned and credited, stock and bill checked after each
// step, then the patient bill report and the issued-items report printed
// and compared with golden texts. A failure injected in the bill writer
// leaves stock and bill as they were.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include <QApplication>
#include <QPointer>

#include "common/codelookup.h"
#include "documents/patientissue/frmcheckMedicineDetail.h"
#include "documents/patientissue/patientreportforms.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace patientdoctest;
using vqtest::Keyboard;
using patientissue::frmIPdAdd;
using patientissue::frmIPDReturn;
using patientissue::frmcheckMedicineDetail;
using F = patientissue::frmPatientDoc;

namespace {

const QDateTime kIssueTime(QDate(2024, 4, 10), QTime(10, 15));
const QDateTime kReturnTime(QDate(2024, 4, 12), QTime(16, 40));

QString golden(const QString& name, const QString& printed)
{
    const QString path = QStringLiteral(VQ_TEST_SOURCE_DIR) + QStringLiteral("/golden/") + name;
    if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(printed.toLatin1());
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing golden ") + name + QStringLiteral(">");
    return QString::fromLatin1(f.readAll());
}

} // namespace

class PatientRoundTest : public PatientDocTest {
protected:
    void issueThree(frmIPdAdd& f)
    {
        exec("insert into Client (code, name) values ('WARDAC', 'Ward account')");
        startEntry(f, "IP1", kIssueTime);
        Keyboard::fill(f.txtac, "WARDAC");
        typeLines(f, {{"M1", "PARACETAMOL", "B1", "30/Jun/2030", 10, 2, true},
                      {"M2", "SYRINGE", "", "", 4, 12.5},
                      {"M3", "GLOVES", "", "", 2, 30}});
        Keyboard::pressButton(&f, "cmdOK");
    }
    QString printed()
    {
        QFile out(home.file(QStringLiteral("report.txt")));
        if (!out.open(QIODevice::ReadOnly))
            return QStringLiteral("<no report>");
        return QString::fromLatin1(out.readAll());
    }
};

TEST_F(PatientRoundTest, IssueReturnAndBothReports)
{
    // Issue of three items: stock goes down, the bill is charged line by line.
    frmIPdAdd f;
    issueThree(f);
    ASSERT_EQ(messages(), QStringList{}) << messages().join('\n').toStdString();
    EXPECT_FALSE(f.isEntryMode());
    EXPECT_EQ(f.TxtSno->text(), "WIP0000001");
    EXPECT_EQ(f.lblPAtientName->text(), "Ram Kumar");
    EXPECT_EQ(f.lblNettot->text(), "130.00");
    EXPECT_DOUBLE_EQ(stock("M1"), 90);
    EXPECT_DOUBLE_EQ(stock("M2"), 46);
    EXPECT_DOUBLE_EQ(stock("M3"), 18);
    EXPECT_EQ(rows("select billno, tc, gcode, patno, acode, amt, ramt, CreationUser from StoreBill where tc = 'IP'"),
              QStringList{"WIP0000001|IP|S1|IP1|WARDAC|130|130|nurse"});
    EXPECT_EQ(rows("select sno, icode, RI, qty, rate, amt, VQTRID from StoreBillTr where tc = 'IP' order by sno"),
              (QStringList{"1|M1|I|10|2|20|T000000002", "2|M2|I|4|12.5|50|T000000003",
                           "3|M3|I|2|30|60|T000000004"}));
    EXPECT_EQ(rows("select trid, patno, icode, qty, rate, amt, Cancel, username from billtr order by trid"),
              (QStringList{"T000000002|IP1|M1|10|2|20|N|nurse", "T000000003|IP1|M2|4|12.5|50|N|nurse",
                           "T000000004|IP1|M3|2|30|60|N|nurse"}));
    EXPECT_EQ(f.grid()->textMatrix(2, F::colTransId), "T000000003");

    // Two syringes come back: stock up, the bill credited with a negative line.
    frmIPDReturn r;
    startEntry(r, "IP1", kReturnTime);
    answerDialog(script(), {{"M2", "2"}});
    Keyboard::pressButton(&r, "cmdReturnQty");
    EXPECT_EQ(r.grid()->textMatrix(1, F::colCode), "M2");
    EXPECT_EQ(r.grid()->textMatrix(1, F::colQty), "2");
    EXPECT_EQ(r.grid()->textMatrix(1, F::colRate), "12.5");
    Keyboard::pressButton(&r, "cmdOK");
    ASSERT_EQ(messages(), QStringList{}) << messages().join('\n').toStdString();
    EXPECT_EQ(r.TxtSno->text(), "WIR0000001");
    EXPECT_DOUBLE_EQ(stock("M2"), 48);
    EXPECT_EQ(rows("select sno, icode, RI, qty, rate, amt, VQTRID from StoreBillTr where tc = 'RR'"),
              QStringList{"1|M2|R|2|12.5|25|T000000005"});
    EXPECT_EQ(rows("select trid, icode, qty, rate, amt from billtr where trid = 'T000000005'"),
              QStringList{"T000000005|M2|-2|12.5|-25"});
    EXPECT_DOUBLE_EQ(number("select sum(amt) from billtr where patno = 'IP1'"), 105);

    // The patient bill report: both documents, their totals, the net.
    {
        patientissue::frmpatientbillreport rep;
        Keyboard::activate(&rep);
        Keyboard::fill(rep.txtIPDNO, "IP1");
        Keyboard::pressButton(rep.cmdshow);
        EXPECT_EQ(rep.lblpname->text(), " Name : Ram Kumar");
        EXPECT_EQ(rep.lblpanel->text(), " Panel : City Insurance");
        QStringList shown;
        for (int row = 1; row < rep.fg1->rows(); ++row)
            shown << rep.fg1->rowText(row).replace('\t', '|');
        EXPECT_EQ(shown.size(), 7) << shown.join('\n').toStdString();
        // A line without an expiry shows none.
        EXPECT_EQ(rep.fg1->textMatrix(1, 4), "30/Jun/2030");
        EXPECT_EQ(rep.fg1->textMatrix(2, 4), "");
        EXPECT_EQ(rep.fg1->textMatrix(3, 4), "");
        reports::svc::setClock([] { return QDateTime(QDate(2024, 4, 15), QTime(9, 0)); });
        common::initPrinterCodes();
        QVector<short> mode{short(reports::TextPreview)};
        rep.printreport(mode);
        {
            const QString text = printed();
            EXPECT_EQ(text.toStdString(), golden("patient_bill.txt", text).toStdString());
        }
        rep.chksummary->setChecked(true);
        rep.printreport(mode);
        {
            const QString text = printed();
            EXPECT_EQ(text.toStdString(), golden("patient_bill_summary.txt", text).toStdString());
        }
        reports::svc::setClock({});
    }

    // The issued-items report of the period: the issue only, its net once.
    {
        patientissue::frmIssueItmPat rep;
        rep.fromdate->setDate(QDate(2024, 4, 1));
        rep.todate->setDate(QDate(2024, 4, 30));
        rep.showissues();
        EXPECT_FALSE(rep.cmdshow->isEnabled());
        EXPECT_EQ(rep.fg1->rows(), 4);
        reports::svc::setClock([] { return QDateTime(QDate(2024, 4, 15), QTime(9, 0)); });
        common::initPrinterCodes();
        QVector<short> mode{short(reports::TextPreview)};
        rep.zuitem->setValue(12);
        rep.printreport(mode);
        {
            const QString text = printed();
            EXPECT_EQ(text.toStdString(), golden("issued_items.txt", text).toStdString());
        }
        rep.cmdcancel->click();
        rep.optsum->setChecked(true);
        rep.showissues();
        EXPECT_EQ(rep.fg1->rows(), 2);
        rep.printreport(mode);
        {
            const QString text = printed();
            EXPECT_EQ(text.toStdString(), golden("issued_items_summary.txt", text).toStdString());
        }
        reports::svc::setClock({});
    }
    EXPECT_EQ(messages(), QStringList{}) << messages().join('\n').toStdString();
}

TEST_F(PatientRoundTest, FailingBillWriterLeavesStockAndBillAsTheyWere)
{
    frmIPdAdd f;
    issueThree(f);
    ASSERT_EQ(messages(), QStringList{});
    const QStringList before = snapshot();

    breakBillWriter();
    frmIPdAdd g;
    startEntry(g, "IP1", kIssueTime);
    typeLines(g, {{"M2", "SYRINGE", "", "", 3, 12.5}, {"M3", "GLOVES", "", "", 1, 30}});
    Keyboard::pressButton(&g, "cmdOK");
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith("Error in saving data\r")) << shown[0].toStdString();
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "fg1") << Keyboard::focusPath().toStdString();
    EXPECT_TRUE(g.isEntryMode());
    EXPECT_EQ(snapshot(), before);
    // Nothing of the undone save stays on screen: no number, no line ids.
    EXPECT_EQ(g.TxtSno->text(), "");
    EXPECT_EQ(g.grid()->textMatrix(1, F::colTransId), "");

    // Meanwhile another desktop charges the patient with the ids the undone
    // save had drawn; the retried save takes new ones and overwrites nothing.
    mendBillWriter();
    frmIPdAdd other;
    startEntry(other, "IP1", kIssueTime);
    typeLines(other, {{"M3", "GLOVES", "", "", 1, 30}});
    Keyboard::pressButton(&other, "cmdOK");
    ASSERT_EQ(other.TxtSno->text(), "WIP0000002");
    script().clearRecords();
    Keyboard::pressButton(&g, "cmdOK");
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(g.TxtSno->text(), "WIP0000003");
    EXPECT_EQ(rows("select trid, icode, qty from billtr where trid > 'T000000004' order by trid"),
              (QStringList{"T000000005|M3|1", "T000000006|M2|3", "T000000007|M3|1"}));
    EXPECT_EQ(rows("select VQTRID, billno from StoreBillTr where VQTRID > 'T000000004' order by VQTRID"),
              (QStringList{"T000000005|WIP0000002", "T000000006|WIP0000003", "T000000007|WIP0000003"}));
    EXPECT_DOUBLE_EQ(stock("M3"), 16);
}

TEST_F(PatientRoundTest, RefusedChargeSavesNoIssue)
{
    // An item that is no service of the hospital cannot be charged, so it is not issued.
    exec("delete from SERVICE where code = 'M3'");
    const QStringList before = snapshot();
    frmIPdAdd f;
    issueThree(f);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_EQ(shown[0], "Sorry no service exist with code. So entries cannot be saved M3");
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "fg1") << Keyboard::focusPath().toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_DOUBLE_EQ(stock("M1"), 100);
}

// A whole return of a line issued at a rate of three decimals credits what
// the issue charged: 3 x 1.575 issued as 4.73 comes back as 4.73, at the rate
// it was issued at, and the patient's bill nets to nothing.
TEST_F(PatientRoundTest, AWholeReturnCreditsWhatTheIssueCharged)
{
    exec("insert into Client (code, name) values ('WARDAC', 'Ward account')");
    frmIPdAdd f;
    startEntry(f, "IP1", kIssueTime);
    Keyboard::fill(f.txtac, "WARDAC");
    typeLines(f, {{"M3", "GLOVES", "", "", 3, 1.575}});
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{}) << messages().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where tc = 'IP'"), 4.73);

    frmIPDReturn r;
    startEntry(r, "IP1", kReturnTime);
    answerDialog(script(), {{"M3", "3"}});
    Keyboard::pressButton(&r, "cmdReturnQty");
    EXPECT_EQ(r.grid()->textMatrix(1, F::colAmount), "4.73");
    Keyboard::pressButton(&r, "cmdOK");
    ASSERT_EQ(messages(), QStringList{}) << messages().join('\n').toStdString();
    EXPECT_EQ(rows("select icode, qty, rate, amt from StoreBillTr where tc = 'RR'"), QStringList{"M3|3|1.575|4.73"});
    EXPECT_EQ(rows("select icode, qty, rate, amt from billtr where qty < 0"), QStringList{"M3|-3|1.575|-4.73"});
    EXPECT_DOUBLE_EQ(number("select ramt from StoreBill where tc = 'RR'"), 4.73);
    EXPECT_NEAR(number("select sum(amt) from billtr where patno = 'IP1'"), 0, 1e-9);

    // The patient bill report shows the rate each line was charged at.
    patientissue::frmpatientbillreport rep;
    Keyboard::activate(&rep);
    Keyboard::fill(rep.txtIPDNO, "IP1");
    Keyboard::pressButton(rep.cmdshow);
    QStringList shown;
    for (int row = 1; row < rep.fg1->rows(); ++row)
        if (rep.fg1->textMatrix(row, 2) == QLatin1String("GLOVES"))
            shown << rep.fg1->textMatrix(row, 5) + "|" + rep.fg1->textMatrix(row, 6) + "|" + rep.fg1->textMatrix(row, 7);
    EXPECT_EQ(shown, (QStringList{"1.575|3|4.73", "1.575|-3|-4.73"}));
}

// Right after a return is saved, Add gives a blank return: Esc closes it
// without asking, as nothing on it would be lost.
TEST_F(PatientRoundTest, EscOnABlankReturnAfterASaveDoesNotAsk)
{
    exec("insert into Client (code, name) values ('WARDAC', 'Ward account')");
    frmIPdAdd f;
    startEntry(f, "IP1", kIssueTime);
    Keyboard::fill(f.txtac, "WARDAC");
    typeLines(f, {{"M3", "GLOVES", "", "", 3, 1.575}});
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{}) << messages().join('\n').toStdString();

    QPointer<frmIPDReturn> r = new frmIPDReturn;
    r->setAttribute(Qt::WA_DeleteOnClose);
    startEntry(*r, "IP1", kReturnTime);
    answerDialog(script(), {{"M3", "1"}});
    Keyboard::pressButton(r, "cmdReturnQty");
    Keyboard::pressButton(r, "cmdOK");
    ASSERT_EQ(messages(), QStringList{}) << messages().join('\n').toStdString();
    ASSERT_FALSE(r->isEntryMode());
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(r->isEntryMode());
    script().clearRecords();
    Keyboard::esc();
    EXPECT_EQ(messages(), QStringList{});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(r);
}
