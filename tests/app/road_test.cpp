// The main road of a new store, walked from the keyboard in the real main
// window on a database the program made itself: the first manager, the
// login, the first store, the masters an item needs, an item, a supplier, a
// goods receipt of a batch, a cash sale of it with a discount set and
// lowered, an admitted patient and an issue to that patient, an issue to a
// department. Each saved row is read back.
#include "road_fixture.h"

#include "Keyboard.h"
#include "QtPrinters.h"

#include "controls/formservices.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "startup/first.h"
#include "startup/session_start.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using vqtest::Keyboard;
using roadtest::Road;

namespace {

TEST_F(Road, ANewStoreWalksTheMainRoadFromTheKeyboard)
{
    openFirstStore();
    addFirstMasters();
    EXPECT_EQ(rows(QStringLiteral("select code, name from UnitMast")), QStringList{QStringLiteral("NOS|Numbers")});
    EXPECT_EQ(rows(QStringLiteral("select code, typegrp from IGroup")), QStringList{QStringLiteral("TAB|MEDICINE")});
    EXPECT_EQ(rows(QStringLiteral("select code, name from department")), QStringList{QStringLiteral("PHA|Pharmacy")});
    EXPECT_EQ(rows(QStringLiteral("select name, grp from client where code = 'SUP1'")),
              QStringList{QStringLiteral("Medi Suppliers|CREDITOR")});
    EXPECT_EQ(rows(QStringLiteral("select code, Type from STAX")), QStringList{QStringLiteral("VAT5|L")});

    // A medicine kept by batch and billed to patients.
    addMedicine(QStringLiteral("PCM500"), QStringLiteral("Paracetamol 500"), QStringLiteral("2"), QStringLiteral("1.5"),
                QStringLiteral("2.5"));
    EXPECT_EQ(rows(QStringLiteral("select name, igrp, grp, unit, IsBatch, IsBillable, rate, prate, mrp from MediMast "
                                  "where code = 'PCM500'")),
              QStringList{QStringLiteral("Paracetamol 500|TAB|PHA|NOS|1|1|2|1.5|2.5")});
    EXPECT_EQ(rows(QStringLiteral("select code, grp from SERVICE")), QStringList{QStringLiteral("PCM500|PHA")});

    // A goods receipt of one batch: header, then the line from the grid.
    receiveBatch("PCM500", "B1", "31/12/2028", "100", "1.5");
    const QString receiptNo = rows(QStringLiteral("select billno from StoreBill where tc = 'PU'")).value(0);
    // The receipt is in the books: the purchase account debited, the supplier credited.
    EXPECT_EQ(rows(QStringLiteral("select acode, drcr, amt from accounts where tc = 'PU' order by drcr")),
              (QStringList{QStringLiteral("SUP1|C|150"), QStringLiteral("PURC|D|150")}));
    // F2 on the supplier of the next receipt shows his ledger with this one in it.
    key(Qt::Key_A, Qt::AltModifier);
    Keyboard::typeEnter(QString());
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmGRNdocument/ucGRN1/cno"));
    Keyboard::type(QStringLiteral("SUP1"));
    key(Qt::Key_F2);
    QWidget* ledger = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("Ledger"))
            ledger = w;
    ASSERT_NE(ledger, nullptr);
    ui::FlexGrid* ledgerGrid = ledger->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexGrid1"));
    ASSERT_NE(ledgerGrid, nullptr);
    bool listed = false;
    for (int r = 0; r < ledgerGrid->rows(); ++r)
        for (int c = 0; c < ledgerGrid->cols(); ++c)
            listed = listed || ledgerGrid->textMatrix(r, c).trimmed() == receiptNo;
    EXPECT_TRUE(listed) << receiptNo.toStdString();
    const QString closing = ledger->findChild<QLabel*>(QStringLiteral("cbal"))->text();
    EXPECT_TRUE(closing.contains(QStringLiteral("150.00")) && closing.contains(QStringLiteral("Cr")))
        << closing.toStdString();
    key(Qt::Key_Escape);
    EXPECT_FALSE(ledger->isVisible());
    // The window manager gives the receipt its focus back (offscreen, the test does).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmGRNdocument"))
            Keyboard::activate(w);
    key(Qt::Key_C, Qt::AltModifier);
    key(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(rows(QStringLiteral("select tc, acode, gcode from StoreBill")), QStringList{QStringLiteral("PU|SUP1|CS")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate, amt from StoreBillTr where tc = 'PU'")),
              QStringList{QStringLiteral("PCM500|B1|100|1.5|150")});
    EXPECT_EQ(conn().scalar(QStringLiteral("select expdt from StoreBillTr where tc = 'PU'")).toDateTime().date(),
              QDate(2028, 12, 31));

    // A cash sale of ten from the batch to a new patient added from the reference's search.
    command({QStringLiteral("Transactions"), QStringLiteral("Cash Sale")});
    script().clearRecords();
    key(Qt::Key_A, Qt::AltModifier);
    Keyboard::answerByKeys(script(), QStringLiteral("frmpatientSearch"), [] {
        for (int n = 0; n < 30 && Keyboard::focused()->objectName() != QLatin1String("cmdAddnewData"); ++n)
            Keyboard::tab();
        Keyboard::press(Qt::Key_Space);
    });
    Keyboard::answerByKeys(script(), QStringLiteral("frmAddNewPatient"), [] {
        typeEach({"ASHA DEVI", "52", "F", "", ""});
        Keyboard::enter();   // on OK
    });
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmcashsale/cno"));
    // Ledger, name, sales account, reference: Enter goes on into the grid (past the tab bar).
    typeEach({"CASH", "", "SALE", ""});
    ASSERT_TRUE(inside(gridOf("frmcashsale", "fg1"))) << Keyboard::focusPath().toStdString();
    // The batch list opens for a batch item: Enter takes the batch.
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("PCM500"));
    // After the batch list the cursor is on the quantity.
    Keyboard::typeEnter(QStringLiteral("10"));
    // Esc asks before the bill being entered goes: No, the default, keeps it.
    script().clearRecords();
    key(Qt::Key_Escape);
    EXPECT_EQ(messages(), QStringList{common::leaveEntryQuestion()});
    ASSERT_TRUE(inside(gridOf("frmcashsale", "fg1"))) << Keyboard::focusPath().toStdString();
    // F1 sets the bill's discount: 2.00, then lowered to 1.00 over what the box shows.
    auto concession = [this](const QString& amount, QString* shown) {
        Keyboard::answerByKeys(script(), QStringLiteral("frmTaxPAdjust"), [amount, shown] {
            if (auto* box = qobject_cast<QLineEdit*>(Keyboard::focused()))
                *shown = box->selectedText();
            Keyboard::type(amount);
            Keyboard::press(Qt::Key_F2);
        });
        key(Qt::Key_F1);
    };
    QString shownDiscount;
    concession(QStringLiteral("2"), &shownDiscount);
    EXPECT_EQ(shownDiscount, QStringLiteral("0.00"));
    concession(QStringLiteral("1"), &shownDiscount);
    EXPECT_EQ(shownDiscount, QStringLiteral("2.00"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmcashsale"))
            EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblDiscount"))->text(), QStringLiteral("1.00"));
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
    // The bill previews at once: a new database has the cash bill's layout.
    script().clearRecords();
    key(Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    textprint::repwin* preview = textprint::lastPreviewWindow();
    ASSERT_NE(preview, nullptr);
    QString shown;
    for (const textprint::ReportPage& pg : preview->pages())
        for (int row = 1; row < pg.currline; ++row)
            shown += pg.rowText(row) + QLatin1Char('\n');
    // Today's date stands in the print as a mark, so the golden text holds.
    shown.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    // The line adds up: rate, quantity, the discount of 1.00 on 25.00 as 4%, the amount.
    EXPECT_TRUE(shown.contains(QStringLiteral("|     2.50|  10|  4.00|      24.00|"))) << shown.toStdString();
    QFile golden(QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/road_cash_bill.txt"));
    if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QStringLiteral(VQ_TEST_SOURCE_DIR "/golden"));
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(shown.toUtf8());
        golden.close();
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(golden.readAll()).toStdString(), shown.toStdString());
    key(Qt::Key_Escape);
    key(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(rows(QStringLiteral("select code, name from patient")), QStringList{QStringLiteral("P0000001|ASHA DEVI")});
    EXPECT_EQ(rows(QStringLiteral("select acode, gcode, amt, BillDiscount from StoreBill where tc = 'SA'")),
              QStringList{QStringLiteral("CASH|CS|24|1")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate, amt from StoreBillTr where tc = 'SA'")),
              QStringList{QStringLiteral("PCM500|B1|10|2.5|24")});

    // The patient is admitted.
    command({QStringLiteral("Transactions"), QStringLiteral("Admit Patient")});
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmAdmitPatient/txtPcode"));
    Keyboard::typeEnter(QStringLiteral("P0000001"));
    script().clearRecords();
    key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Patient ASHA DEVI admitted with IPD No IP00000001")});
    key(Qt::Key_Escape);

    // An issue of five from the batch to the admitted patient.
    command({QStringLiteral("Transactions"), QStringLiteral("Issue to Indoor Patient")});
    script().clearRecords();
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmIPdAdd/txtbilldate"));
    typeEach({"", "IP00000001", "", ""});   // date, IPD No, account, referred by
    ui::FlexGrid* issue = gridOf("frmIPdAdd", "fg1");
    for (int n = 0; n < 10 && !inside(issue); ++n)
        Keyboard::tab();
    ASSERT_TRUE(inside(issue)) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("PCM500"));
    // After the batch list the cursor is on the quantity.
    Keyboard::typeEnter(QStringLiteral("5"));
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select patno, gcode, amt from StoreBill where tc = 'IP'")),
              QStringList{QStringLiteral("IP00000001|CS|10")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate, amt from StoreBillTr where tc = 'IP'")),
              QStringList{QStringLiteral("PCM500|B1|5|2|10")});
    EXPECT_EQ(rows(QStringLiteral("select patno, icode, qty, amt from billtr")),
              QStringList{QStringLiteral("IP00000001|PCM500|5|10")});
    // Numbered in the store's own series for the kind, with its prefix.
    const QString ipPrefix = rows(QStringLiteral("select IIP from VqStore where code = 'CS'")).value(0);
    ASSERT_FALSE(ipPrefix.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select billno from StoreBill where tc = 'IP'")),
              QStringList{ipPrefix + QStringLiteral("0000001")});
    key(Qt::Key_Escape);

    // An issue of five to the pharmacy department, valued at the batch's
    // purchase rate with no rate typed; Enter on the filled quantity shows it
    // selected, so the 4 typed replaces it.
    command({QStringLiteral("Transactions"), QStringLiteral("Issue to Department")});
    script().clearRecords();
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Keyboard::focusPath().section(u'/', -1), QStringLiteral("zuDate1"));
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section(u'/', -1), QStringLiteral("tsaleac"));
    Keyboard::type(QStringLiteral("PHA"));
    ui::FlexGrid* toDept = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("Issue to Department")))
            toDept = w->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
    ASSERT_NE(toDept, nullptr);
    for (int n = 0; n < 10 && !inside(toDept); ++n)
        Keyboard::tab();
    ASSERT_TRUE(inside(toDept)) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("PCM500"));
    // The batch chosen is the line's batch: the cursor stands on the quantity,
    // so the figure typed next is the quantity, never a batch number.
    ASSERT_EQ(toDept->col(), 4) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter(QStringLiteral("5"));
    EXPECT_EQ(toDept->textMatrix(1, 4).toDouble(), 5);
    EXPECT_EQ(toDept->textMatrix(1, 5), QStringLiteral("1.50"));
    toDept->setRowCol(1, 4);
    Keyboard::enter();
    Keyboard::typeEnter(QStringLiteral("4"));
    EXPECT_EQ(toDept->textMatrix(1, 4).toDouble(), 4);
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate from StoreBillTr where tc = 'DI'")),
              QStringList{QStringLiteral("PCM500|B1|4|1.5")});
    key(Qt::Key_X, Qt::AltModifier);

    // What is left of the batch: received 100, sold 10, issued 5.
    EXPECT_EQ(conn().scalar(QStringLiteral("select sum(case when RI = 'R' then qty else -qty end) from StoreBillTr "
                                           "where icode = 'PCM500' and codefld1 = 'B1' and gcode = 'CS'"))
                  .toDouble(),
              81);

    // The accountant's questions, from the Reports menu by keys.
    // The trial balance: the purchase (150.00) against the supplier, the
    // counter sale (10 x 2.50 less 1.00 = 24.00) in the cash against the sales.
    command({QStringLiteral("Reports"), QStringLiteral("Trial Balance")});
    QWidget* trial = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("tbalance"))
            trial = w;
    ASSERT_NE(trial, nullptr);
    ui::FlexGrid* tb = trial->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexGrid1"));
    ASSERT_NE(tb, nullptr);
    QStringList accounts;
    for (int r = 1; r < tb->rows(); ++r)
        if (!tb->textMatrix(r, 0).trimmed().isEmpty())
            accounts << tb->textMatrix(r, 0).trimmed() + u'|' + tb->textMatrix(r, 2) + u'|' + tb->textMatrix(r, 3);
    accounts.sort();
    EXPECT_EQ(accounts, (QStringList{QStringLiteral("CASH|24.00|0.00"), QStringLiteral("PURC|150.00|0.00"),
                                     QStringLiteral("SALE|0.00|24.00"), QStringLiteral("SUP1|0.00|150.00")}));
    EXPECT_EQ(trial->findChild<QLabel*>(QStringLiteral("dtotal"))->text(), QStringLiteral("174.00"));
    EXPECT_EQ(trial->findChild<QLabel*>(QStringLiteral("ctotal"))->text(), QStringLiteral("174.00"));
    key(Qt::Key_Escape);

    // What is owed on the cash ledger: the counter sale's 24.00, the ledger
    // chosen from the list by its name.
    const QString cashName = rows(QStringLiteral("select name from CLIENT where code = 'CASH'")).value(0);
    ASSERT_FALSE(cashName.isEmpty());
    Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [cashName] {
        Keyboard::type(cashName);
        Keyboard::enter();
    });
    command({QStringLiteral("Reports"), QStringLiteral("Outstanding")});
    QWidget* owed = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("outshow"))
            owed = w;
    ASSERT_NE(owed, nullptr);
    EXPECT_EQ(owed->findChild<QLabel*>(QStringLiteral("Label2"))->text(), cashName + QStringLiteral("(CASH)"));
    ui::FlexGrid* bills = owed->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexGrid1"));
    ASSERT_NE(bills, nullptr);
    ASSERT_GE(bills->rows(), 3) << bills->snapshot().toStdString();
    const QString saleNo = rows(QStringLiteral("select billno from StoreBill where tc = 'SA'")).value(0);
    EXPECT_EQ(QStringList({bills->textMatrix(2, 8).trimmed(), bills->textMatrix(2, 3)}),
              (QStringList{saleNo, QStringLiteral("24")}));
    key(Qt::Key_X, Qt::AltModifier);
    // The supplier's, chosen by typing its code into the list sorted by name.
    Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] {
        Keyboard::type(QStringLiteral("SUP1"));
        Keyboard::enter();
    });
    command({QStringLiteral("Reports"), QStringLiteral("Outstanding")});
    owed = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("outshow"))
            owed = w;
    ASSERT_NE(owed, nullptr);
    EXPECT_EQ(owed->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
              rows(QStringLiteral("select name from CLIENT where code = 'SUP1'")).value(0) + QStringLiteral("(SUP1)"));
    key(Qt::Key_X, Qt::AltModifier);

    // The stock position of today at the purchase rate: 100 bought at 1.50,
    // 19 gone out (10 sold, 5 to the patient, 4 to the pharmacy), 81 left.
    command({QStringLiteral("Reports"), QStringLiteral("Stock Position")});
    QWidget* position = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmstockpos"))
            position = w;
    ASSERT_NE(position, nullptr);
    auto* valuation = position->findChild<QComboBox*>(QStringLiteral("cmbValuation"));
    ASSERT_NE(valuation, nullptr);
    // The valuation typed over the default "None".
    Keyboard::focusOn(valuation);
    Keyboard::retype(QStringLiteral("Purchase Rate"));
    key(Qt::Key_O, Qt::AltModifier);
    ui::FlexGrid* pos = position->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
    ASSERT_NE(pos, nullptr);
    QStringList item;
    for (int r = 1; r < pos->rows(); ++r)
        if (pos->textMatrix(r, 0).trimmed() == QLatin1String("PCM500"))
            for (int c = 2; c <= 6; ++c)
                item << pos->textMatrix(r, c);
    EXPECT_EQ(item, (QStringList{QStringLiteral("0.00"), QStringLiteral("150.00"), QStringLiteral("150.00"),
                                 QStringLiteral("28.50"), QStringLiteral("121.50")}));
}

} // namespace
