// Production on a new store, from the keyboard in the real main window: a
// material received, issued to the factory from its menu entry, the product
// received back from its menu entry closing that issue, its new batch
// carrying the issued batch's expiry (shortened by the clerk) and the
// material's cost; the receipt printed; the product issued to a job worker,
// sold at the counter and valued in the stock in hand at that cost.
#include "road_fixture.h"

#include "Keyboard.h"

#include "documents/storedocs/frmStoreDoc.h"
#include "platform/reportdoc/ReportDocument.h"
#include "platform/ui/FlexGrid.h"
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
        if (!issues.isEmpty()) {
            Keyboard::enter();   // past the factory's name
            ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmisrcprod/tissue"));
            Keyboard::typeEnter(issues);
        }
        key(Qt::Key_F9);
    }
};

TEST_F(ProductionRoad, AProductMadeFromIssuedMaterialCarriesItsExpiryAndCost)
{
    openFirstStore();
    addFirstMasters();
    addMaster({QStringLiteral("Master"), QStringLiteral("Ledger Master")},
              {QStringLiteral("FAC1"), QStringLiteral("Ors Factory"), QString(), QStringLiteral("CREDITOR")},
              {{QStringLiteral("Opening Balance can only be (D)ebit/(C)redit"), QStringLiteral("C")}});
    addMedicine(QStringLiteral("PCM500"), QStringLiteral("Paracetamol 500"), QStringLiteral("2"), QStringLiteral("1.5"),
                QStringLiteral("2.5"));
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
    key(Qt::Key_Right);
    key(Qt::Key_Right);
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

} // namespace
