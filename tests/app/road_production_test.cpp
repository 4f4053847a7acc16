// Production on a new store, from the keyboard in the real main window: a
// material received, issued to the factory from its menu entry, the product
// received back from its menu entry closing that issue, its new batch
// carrying the issued batch's expiry (shortened by the clerk) and the
// material's cost; the receipt printed; the product issued to a job worker,
// sold at the counter and valued in the stock in hand at that cost.
#include "road_fixture.h"

#include "Keyboard.h"

#include "common/amounts.h"
#include "documents/storedocs/frmStoreDoc.h"
#include "platform/reportdoc/ReportDocument.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Rounding.h"
#include "prints/laid/LaidPrintForm.h"
#include "reports/stock/StockInHand.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using vqtest::Keyboard;
using roadtest::Road;

namespace {

class ProductionRoad : public Road {
protected:
    static QWidget* shown(const char* form)
    {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(form))
                found = w;
        return found;
    }
    static QString cell(ui::FlexGrid* g, int row, const QString& caption)
    {
        for (int c = 0; c < g->cols(); ++c)
            if (g->textMatrix(0, c) == caption)
                return g->textMatrix(row, c);
        return QStringLiteral("<no column ") + caption + QLatin1Char('>');
    }
    // The header of a production document by keys: Add, its number, the
    // date as offered, the factory; then the issues it closes, when given.
    void productionHeader(const QString& number, const QString& issues = QString())
    {
        key(Qt::Key_A, Qt::AltModifier);
        ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmisrcprod/bno"));
        typeEach({number.toLatin1().constData(), "", "FAC1"});
        // The factory's name is its account's: Enter goes on past it.
        EXPECT_EQ(shown("frmisrcprod")->findChild<QLineEdit*>(QStringLiteral("cname"))->text(),
                  rows(QStringLiteral("select name from client where code = 'FAC1'")).value(0));
        if (!issues.isEmpty()) {
            ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmisrcprod/tissue"));
            Keyboard::typeEnter(issues);
        }
        key(Qt::Key_F9);
    }
    // The first store with its masters, the factory's account FAC1 and the
    // material PCM500.
    void openFactoryStore()
    {
        openFirstStore();
        addFirstMasters();
        addMaster({QStringLiteral("Master"), QStringLiteral("Ledger Master")},
                  {QStringLiteral("FAC1"), QStringLiteral("Ors Factory"), QString(), QStringLiteral("CREDITOR")},
                  {{QStringLiteral("Opening Balance can only be (D)ebit/(C)redit"), QStringLiteral("C")}});
        addMedicine(QStringLiteral("PCM500"), QStringLiteral("Paracetamol 500"), QStringLiteral("2"), QStringLiteral("1.5"),
                    QStringLiteral("2.5"));
    }
};

TEST_F(ProductionRoad, AProductMadeFromIssuedMaterialCarriesItsExpiryAndCost)
{
    openFactoryStore();
    addMedicine(QStringLiteral("ORS1"), QStringLiteral("Ors Sachet"), QStringLiteral("4"), QStringLiteral("1"),
                QStringLiteral("5"));

    // 100 of the material in batch B1, expiring 31/12/2028, at 1.50.
    command({QStringLiteral("Transactions"), QStringLiteral("Good Receipt Note")});
    key(Qt::Key_A, Qt::AltModifier);
    typeEach({"", "SUP1", "PURC", "V-100", "", "", ""});
    ASSERT_TRUE(inside(gridOf("frmGRNdocument", "MSHFlexGrid1"))) << Keyboard::focusPath().toStdString();
    typeEach({"PCM500", "B1", "31/12/2028", "1", "100", "100", "1.5"});
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
    key(Qt::Key_X, Qt::AltModifier);

    // Issue to Factory from its menu entry: 40 of B1, worth 40 x 1.50 = 60.
    command({QStringLiteral("Transactions"), QStringLiteral("Issue to Factory")});
    ASSERT_NE(shown("frmisrcprod"), nullptr);
    EXPECT_EQ(shown("frmisrcprod")->windowTitle(), QStringLiteral("Issue to Factory ...."));
    productionHeader(QStringLiteral("FI0001"));
    ui::FlexGrid* grid = gridOf("frmisrcprod", "MSHFlexGrid1");
    ASSERT_TRUE(inside(grid)) << Keyboard::focusPath().toStdString();
    typeEach({"PCM500", "", "B1", "40"});
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Rate")), QStringLiteral("1.5"));
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Amount")), QStringLiteral("60"));
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select billno, acode, gcode from StoreBill where tc = 'FI'")),
              QStringList{QStringLiteral("FI0001|FAC1|CS")});
    key(Qt::Key_Escape);   // the fresh issue that waits

    // Receive from Factory from its menu entry, closing FI0001: 20 sachets
    // in batch OB1. Offered the material's expiry, the clerk shortens it;
    // the rate shown is 60 / 20 = 3.
    command({QStringLiteral("Transactions"), QStringLiteral("Receive from Factory")});
    ASSERT_NE(shown("frmisrcprod"), nullptr);
    EXPECT_EQ(shown("frmisrcprod")->windowTitle(), QStringLiteral("Receive from Factory ...."));
    productionHeader(QStringLiteral("FR0001"), QStringLiteral("FI0001"));
    grid = gridOf("frmisrcprod", "MSHFlexGrid1");
    ASSERT_TRUE(inside(grid)) << Keyboard::focusPath().toStdString();
    typeEach({"ORS1", "", "OB1", "20"});
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Expiry")), QStringLiteral("31/12/2028"));
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Rate")), QStringLiteral("3"));
    script().clearRecords();
    Keyboard::typeEnter(QStringLiteral("31/01/2029"));   // later than the material: refused
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Expiry date of item 'ORS1' cannot be later than 31/12/2028, the "
                                                     "earliest expiry of the material issued for it")});
    Keyboard::retype(QStringLiteral("30/06/2028"));
    Keyboard::enter();
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Expiry")), QStringLiteral("30/06/2028"));
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select billno, pbillno, acode, gcode from StoreBill where tc = 'FR'")),
              QStringList{QStringLiteral("FR0001|FI0001|FAC1|CS")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, RI, qty, rate, amt from StoreBillTr where tc = 'FR'")),
              QStringList{QStringLiteral("ORS1|OB1|R|20|3|60")});
    EXPECT_EQ(conn().scalar(QStringLiteral("select expdt from StoreBillTr where tc = 'FR'")).toDateTime().date(),
              QDate(2028, 6, 30));

    // The receipt printed from the fresh window: Next shows it, Print prints it.
    std::vector<QString> printed;
    laidprints::setPrintSink([&printed](const reportdoc::ReportDocument& d) { printed.push_back(d.dump()); });
    script().clearRecords();
    key(Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(shown("frmisrcprod")->findChild<QLineEdit*>(QStringLiteral("bno"))->text(), QStringLiteral("FR0001"));
    key(Qt::Key_P, Qt::AltModifier);
    laidprints::setPrintSink({});
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    ASSERT_EQ(printed.size(), 1u);
    // The header names the factory and the issue closed; the line its batch, expiry, cost and value.
    for (const char* text : {"'FR0001'", "'Ors Factory'", "'Issue No'", "'FI0001'", "'ORS1'", "'Ors Sachet'", "'OB1'",
                             "'Jun/2028'", "'3.000'", "'20.000'", "'60.00'", "'Rupees Sixty only'"})
        EXPECT_TRUE(printed[0].contains(QLatin1String(text))) << text << "\n" << printed[0].toStdString();
    key(Qt::Key_X, Qt::AltModifier);

    // Five of the new batch issued to a job worker: the batch is offered
    // with its expiry and taken.
    command({QStringLiteral("Transactions"), QStringLiteral("Issued to Job Work")});
    QWidget* job = shown("frmFactRI");
    ASSERT_NE(job, nullptr);
    key(Qt::Key_A, Qt::AltModifier);
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section(u'/', -1), QStringLiteral("cno"));
    Keyboard::type(QStringLiteral("FAC1"));
    ui::FlexGrid* jobGrid = job->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
    ASSERT_NE(jobGrid, nullptr);
    for (int n = 0; n < 10 && !inside(jobGrid); ++n)
        Keyboard::tab();
    ASSERT_TRUE(inside(jobGrid)) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("ORS1"));
    EXPECT_EQ(jobGrid->textMatrix(1, storedocs::frmStoreDoc::cBatch), QStringLiteral("OB1"));
    for (int n = 0; n < 8 && jobGrid->col() != storedocs::frmStoreDoc::cQty; ++n)
        Keyboard::enter();
    ASSERT_EQ(jobGrid->col(), int(storedocs::frmStoreDoc::cQty));
    Keyboard::type(QStringLiteral("5"));
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, RI, qty from StoreBillTr where tc = 'FI' and icode = 'ORS1'")),
              QStringList{QStringLiteral("ORS1|OB1|I|5")});
    EXPECT_EQ(conn().scalar(QStringLiteral("select expdt from StoreBillTr where tc = 'FI' and icode = 'ORS1'"))
                  .toDateTime()
                  .date(),
              QDate(2028, 6, 30));
    key(Qt::Key_X, Qt::AltModifier);

    // Two sold at the counter from the batch to a new patient.
    command({QStringLiteral("Transactions"), QStringLiteral("Cash Sale")});
    script().clearRecords();
    key(Qt::Key_A, Qt::AltModifier);
    Keyboard::answerByKeys(script(), QStringLiteral("frmpatientSearch"), [] {
        for (int n = 0; n < 30 && Keyboard::focused()->objectName() != QLatin1String("cmdAddnewData"); ++n)
            Keyboard::tab();
        Keyboard::press(Qt::Key_Space);
    });
    Keyboard::answerByKeys(script(), QStringLiteral("frmAddNewPatient"), [] {
        typeEach({"RAVI KUMAR", "40", "M", "", ""});
        Keyboard::enter();
    });
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmcashsale/cno"));
    typeEach({"CASH", "", "SALE", ""});
    ASSERT_TRUE(inside(gridOf("frmcashsale", "fg1"))) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("ORS1"));
    // After the batch list the cursor is on the quantity.
    Keyboard::typeEnter(QStringLiteral("2"));
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
    // At the item's MRP, as a bought batch is sold.
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate from StoreBillTr where tc = 'SA'")),
              QStringList{QStringLiteral("ORS1|OB1|2|5")});
    key(Qt::Key_X, Qt::AltModifier);

    // In hand: 20 - 5 - 2 = 13 of the product, valued at its cost of 3.
    stockrep::HandParams p;
    p.store = QStringLiteral("CS");
    p.asOn = QDate::currentDate();
    const stockrep::HandReport hand = stockrep::runStockInHand(p);
    bool found = false;
    for (const stockrep::HandRow& r : hand.rows) {
        if (r.cells[hand.keys.iCode].trimmed() != QLatin1String("ORS1"))
            continue;
        found = true;
        EXPECT_DOUBLE_EQ(r.cells[stockrep::hClBal].toDouble(), 13);
        EXPECT_DOUBLE_EQ(r.cells[stockrep::hERate].toDouble(), 3);
        EXPECT_DOUBLE_EQ(r.cells[stockrep::hValuation].toDouble(), 39);
        EXPECT_TRUE(r.cells[stockrep::hRateMark].trimmed().isEmpty()) << r.cells[stockrep::hRateMark].toStdString();
    }
    EXPECT_TRUE(found);
}

// A batch that went to a department and came back keeps its cost: 100 of
// P001 in as opening stock at 1.50 (tax 5% on top), 5 issued to the
// pharmacy at the batch's rate with tax, 1.575, and the 5 returned at that
// rate. Ten issued to the factory go at 1.50 (15.00), so the five syrups
// made of them cost 15.00 / 5 = 3.00. Every amount shown is its quantity
// times the rate shown, to the paise. The job worker's name stays the
// account's when the item code is typed straight after the account.
TEST_F(ProductionRoad, ABatchBackFromADepartmentKeepsItsCostAndEveryAmountIsItsQuantityTimesItsRate)
{
    openFactoryStore();
    addMedicine(QStringLiteral("SYR1"), QStringLiteral("Syrup"), QStringLiteral("5"), QStringLiteral("2"),
                QStringLiteral("6"));
    // The cell under the first caption that holds the word, without regard to case.
    const auto under = [](ui::FlexGrid* g, int row, const QString& word) {
        for (int c = 0; c < g->cols(); ++c)
            if (g->textMatrix(0, c).contains(word, Qt::CaseInsensitive))
                return g->textMatrix(row, c);
        return QStringLiteral("<no column ") + word + QLatin1Char('>');
    };
    const auto amountIsQtyTimesRate = [&under](ui::FlexGrid* g, int row) {
        const QString qty = under(g, row, QStringLiteral("Qty"));
        const QString rate = under(g, row, QStringLiteral("Rate"));
        const QString amount = under(g, row, QStringLiteral("Amount"));
        EXPECT_NEAR(common::amountFromText(amount),
                    vb::roundHalfUp(common::amountFromText(qty) * common::amountFromText(rate), 2), 0.0001)
            << qty.toStdString() << " x " << rate.toStdString() << " = " << amount.toStdString();
    };
    const auto windowGrid = [](const QString& title) -> ui::FlexGrid* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle().startsWith(title))
                return w->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
        return nullptr;
    };
    // A department document for the pharmacy by keys: its menu entry, Add,
    // the department; the grid the cursor went on to.
    const auto forPharmacy = [this, &windowGrid](const QString& entry, const QString& title) -> ui::FlexGrid* {
        command({QStringLiteral("Transactions"), entry});
        key(Qt::Key_A, Qt::AltModifier);
        Keyboard::tab();
        EXPECT_EQ(Keyboard::focusPath().section(u'/', -1), QStringLiteral("tsaleac"));
        Keyboard::type(QStringLiteral("PHA"));
        ui::FlexGrid* g = windowGrid(title);
        for (int n = 0; g && n < 10 && !inside(g); ++n)
            Keyboard::tab();
        return g;
    };
    // Alt+O, and what it said.
    const auto save = [this] {
        script().clearRecords();
        key(Qt::Key_O, Qt::AltModifier);
        return messages();
    };

    // Opening stock: code, batch, expiry, MRP 2.50, tax 5, rate 1.50, quantity 100.
    command({QStringLiteral("Transactions"), QStringLiteral("Opening Balance")});
    ASSERT_NE(gridOf("frmOpeningBalance", "fg1"), nullptr);
    typeEach({"PCM500", "P001", "31/12/2028", "2.5", "5", "1.5", "100"});
    ASSERT_EQ(save(), QStringList{QStringLiteral("Saved successfully")});
    key(Qt::Key_X, Qt::AltModifier);

    // Five to the pharmacy at the batch's rate with tax: 5 x 1.575 = 7.88.
    ui::FlexGrid* dept = forPharmacy(QStringLiteral("Issue to Department"), QStringLiteral("Issue to Department"));
    ASSERT_TRUE(inside(dept)) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("PCM500"));
    Keyboard::typeEnter(QStringLiteral("5"));
    EXPECT_EQ(cell(dept, 1, QStringLiteral("Rate")), QStringLiteral("1.575"));
    EXPECT_EQ(cell(dept, 1, QStringLiteral("Amount")), QStringLiteral("7.88"));
    amountIsQtyTimesRate(dept, 1);
    ASSERT_EQ(save(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate, amt from StoreBillTr where tc = 'DI'")),
              QStringList{QStringLiteral("PCM500|P001|5|1.575|7.88")});
    key(Qt::Key_X, Qt::AltModifier);

    // The five back from the pharmacy at the rate they went out at.
    ui::FlexGrid* back =
        forPharmacy(QStringLiteral("Received from Department"), QStringLiteral("Recieve from Department"));
    ASSERT_TRUE(inside(back)) << Keyboard::focusPath().toStdString();
    typeEach({"PCM500", "P001", "31/12/2028", "5", "1.575"});
    EXPECT_EQ(cell(back, 1, QStringLiteral("Rate")), QStringLiteral("1.575"));
    EXPECT_EQ(cell(back, 1, QStringLiteral("Amount")), QStringLiteral("7.88"));
    amountIsQtyTimesRate(back, 1);
    ASSERT_EQ(save(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate, amt from StoreBillTr where tc = 'DR'")),
              QStringList{QStringLiteral("PCM500|P001|5|1.575|7.88")});
    key(Qt::Key_X, Qt::AltModifier);

    // Ten of P001 to the factory at its cost without tax: 10 x 1.50 = 15.
    command({QStringLiteral("Transactions"), QStringLiteral("Issue to Factory")});
    productionHeader(QStringLiteral("FI0001"));
    ui::FlexGrid* grid = gridOf("frmisrcprod", "MSHFlexGrid1");
    ASSERT_TRUE(inside(grid)) << Keyboard::focusPath().toStdString();
    typeEach({"PCM500", "", "P001", "10"});
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Rate")), QStringLiteral("1.5"));
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Amount")), QStringLiteral("15"));
    amountIsQtyTimesRate(grid, 1);
    ASSERT_EQ(save(), QStringList{QStringLiteral("Entries saved")});
    key(Qt::Key_Escape);

    // Five syrups made of them: 15 / 5 = 3 each.
    command({QStringLiteral("Transactions"), QStringLiteral("Receive from Factory")});
    productionHeader(QStringLiteral("FR0001"), QStringLiteral("FI0001"));
    grid = gridOf("frmisrcprod", "MSHFlexGrid1");
    ASSERT_TRUE(inside(grid)) << Keyboard::focusPath().toStdString();
    typeEach({"SYR1", "", "S001", "5"});
    EXPECT_EQ(cell(grid, 1, QStringLiteral("Rate")), QStringLiteral("3"));
    Keyboard::enter();
    ASSERT_EQ(save(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select icode, codefld1, qty, rate, amt from StoreBillTr where tc = 'FR'")),
              QStringList{QStringLiteral("SYR1|S001|5|3|15")});
    key(Qt::Key_X, Qt::AltModifier);

    // One syrup to the job worker SUP1: Alt+A, Enter, the account, Enter,
    // and the item code typed at once goes to the items, not over the name.
    command({QStringLiteral("Transactions"), QStringLiteral("Issued to Job Work")});
    QWidget* job = shown("frmFactRI");
    ASSERT_NE(job, nullptr);
    key(Qt::Key_A, Qt::AltModifier);
    Keyboard::enter();
    ASSERT_EQ(Keyboard::focusPath().section(u'/', -1), QStringLiteral("cno"));
    Keyboard::typeEnter(QStringLiteral("SUP1"));
    const QString account = rows(QStringLiteral("select name from client where code = 'SUP1'")).value(0);
    auto* name = job->findChild<QLineEdit*>(QStringLiteral("cname"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), account);
    ui::FlexGrid* jobGrid = job->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
    EXPECT_TRUE(inside(jobGrid)) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("SYR1"));
    EXPECT_EQ(name->text(), account);
    EXPECT_EQ(jobGrid->textMatrix(1, storedocs::frmStoreDoc::cCode), QStringLiteral("SYR1"));
    EXPECT_EQ(jobGrid->textMatrix(1, storedocs::frmStoreDoc::cBatch), QStringLiteral("S001"));
    for (int n = 0; n < 8 && jobGrid->col() != storedocs::frmStoreDoc::cQty; ++n)
        Keyboard::enter();
    ASSERT_EQ(jobGrid->col(), int(storedocs::frmStoreDoc::cQty));
    Keyboard::typeEnter(QStringLiteral("1"));
    amountIsQtyTimesRate(jobGrid, 1);
    EXPECT_EQ(save(), QStringList{QStringLiteral("Entries saved")});
    EXPECT_EQ(rows(QStringLiteral("select acode, name from StoreBill where tc = 'FI' and acode = 'SUP1'")),
              QStringList{QStringLiteral("SUP1|") + account});
    key(Qt::Key_X, Qt::AltModifier);

    // Two syrups to the pharmacy at their cost: 2 x 3.00 = 6.
    dept = forPharmacy(QStringLiteral("Issue to Department"), QStringLiteral("Issue to Department"));
    ASSERT_TRUE(inside(dept)) << Keyboard::focusPath().toStdString();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("SYR1"));
    Keyboard::typeEnter(QStringLiteral("2"));
    EXPECT_EQ(cell(dept, 1, QStringLiteral("Rate")), QStringLiteral("3.00"));
    EXPECT_EQ(cell(dept, 1, QStringLiteral("Amount")), QStringLiteral("6.00"));
    amountIsQtyTimesRate(dept, 1);
    ASSERT_EQ(save(), QStringList{QStringLiteral("Entries saved")});
    key(Qt::Key_X, Qt::AltModifier);

    // In hand: 100 - 5 + 5 - 10 = 90 of P001 at 1.50 with 5% tax, 1.575
    // (141.75); 5 - 1 - 2 = 2 syrups at 3.00 (6.00). The store: 147.75.
    stockrep::HandParams p;
    p.store = QStringLiteral("CS");
    p.asOn = QDate::currentDate();
    const stockrep::HandReport hand = stockrep::runStockInHand(p);
    QStringList seen;
    double total = 0;
    for (const stockrep::HandRow& r : hand.rows) {
        const QString code = r.cells[hand.keys.iCode].trimmed();
        if (code != QLatin1String("PCM500") && code != QLatin1String("SYR1"))
            continue;
        seen << code + QLatin1Char(' ') + r.cells[stockrep::hClBal].trimmed() + QStringLiteral(" x ")
                    + r.cells[stockrep::hERate].trimmed() + QStringLiteral(" = ")
                    + r.cells[stockrep::hValuation].trimmed();
        EXPECT_NEAR(common::amountFromText(r.cells[stockrep::hValuation]),
                    vb::roundHalfUp(common::amountFromText(r.cells[stockrep::hClBal])
                                  * common::amountFromText(r.cells[stockrep::hERate]),
                              2),
                    0.0001)
            << seen.last().toStdString();
        total += common::amountFromText(r.cells[stockrep::hValuation]);
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("PCM500 90 x 1.575 = 141.75"), QStringLiteral("SYR1 2 x 3.00 = 6.00")}));
    EXPECT_NEAR(total, 147.75, 0.0001);
}

} // namespace
