// The approved order saved and printed by F4 on the order form, as a store
// set up by the program prints it: the order's text print in the report
// window against its golden text; then, when the store asks for it, the
// report of the indents the order took in, through its print frame's first
// output (the text preview).
#include "orderedit_fixture.h"

#include "platform/sys/ProgramFolder.h"
#include "prints/text/register_textprint.h"
#include "prints/text/repwin.h"
#include "prints/text/storedocprint.h"
#include "reports/RptSupport.h"
#include "reports/stock/register_stock.h"
#include "startup/counters_layouts.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

class OrderPrint : public OrderEdit {
protected:
    void SetUp() override
    {
        OrderEdit::SetUp();
        for (const first::SchemaStep& s : first::schemaSteps())
            if (QStringList{"storepageset", "billpos", "IndentM"}.contains(s.table, Qt::CaseInsensitive))
                common::createOrAlterTable(s.columns, s.table);
        // The hospital's patient tables, as a store running alone has them.
        first::buildStandaloneTables();
        first::registerDefaultLayouts();
        textprint::registerTextPrints();
        reports::registerStockReports();
        gUserRole = QStringLiteral("MANAGER");
        // The print names the month it is printed in.
        reports::svc::setClock([] { return QDateTime(QDate(2026, 5, 14), QTime(9, 5)); });
        // The indent the order's first line came from: Casualty's.
        conn().execute("insert into IndentM (billno, tc, bdate, indto, gcode, indentdesc, userid) values "
                       "('IND0000001', 'ID', ?, 'D1', 'S1', 'weekly', 'U1')",
                       {QDateTime(QDate(2024, 5, 6), QTime(0, 0))});
    }
    void TearDown() override
    {
        reports::svc::setClock({});
        OrderEdit::TearDown();
    }
    // The pages of the last preview, row by row.
    static QByteArray previewRows()
    {
        QString out;
        if (const textprint::repwin* p = textprint::lastPreviewWindow())
            for (const textprint::ReportPage& pg : p->pages())
                for (int row = 1; row < pg.currline; ++row)
                    out += pg.rowText(row) + QLatin1Char('\n');
        return out.toLatin1();
    }
};

TEST_F(OrderPrint, F4PrintsTheOrderAndTheIndentsItTookIn)
{
    setSetting("syiporeqind", "Y");
    const QString no = approvedOrder();
    const long before = writtenRows();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_F4);
    EXPECT_EQ(script().messages(), QStringList{"Are you sure you want to Print Purchase Order Report "});
    expectGolden("approved_order_print.txt", previewRows());
    QFile report(QDir(sys::programFolder()).filePath("report.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << "no text preview of the indent report";
    const QString indents = QString::fromLatin1(report.readAll());
    EXPECT_TRUE(indents.contains("Purchase Order No. " + no + " Dated 07/05/2024")) << indents.toStdString();
    EXPECT_TRUE(indents.contains("Vendor Ledger SUPP(SUPP)")) << indents.toStdString();
    // Nothing was changed: the save writes nothing.
    EXPECT_EQ(writtenRows(), before);
    if (textprint::repwin* p = textprint::lastPreviewWindow())
        p->close();
}

// F4 over a changed quantity: the order is saved with it, a new order form
// takes this one's place, and the print shows the saved line.
TEST_F(OrderPrint, F4SavesTheChangedQuantityAndPreviewsTheSavedOrder)
{
    const QString no = approvedOrder();
    // The windows brought to the front, in turn (the window system stacks them so).
    struct Raised : QObject {
        QList<QPointer<QWidget>> order;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::ZOrderChange && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                order << static_cast<QWidget*>(o);
            return false;
        }
    } raised;
    qApp->installEventFilter(&raised);
    changeAndSave(no, "7", "25", Qt::Key_F4);
    qApp->removeEventFilter(&raised);
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 7) << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "N1"), 4);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
    ASSERT_TRUE(current());
    EXPECT_NE(current()->bno->text().trimmed(), no);
    const QStringList rows = QString::fromLatin1(previewRows()).split(QLatin1Char('\n'));
    EXPECT_TRUE(rows.contains("  1|I1             |SALINE    |       |      |  12.50|    7.000|        78.75|"))
        << rows.join("\n").toStdString();
    EXPECT_TRUE(rows.contains("  2|N1             |GAUZE     |       |      |  25.00|    4.000|       100.00|"))
        << rows.join("\n").toStdString();
    // The preview stands in front of the new order form that took this one's place.
    QCoreApplication::processEvents();
    textprint::repwin* p = textprint::lastPreviewWindow();
    ASSERT_TRUE(p);
    EXPECT_EQ(QApplication::activeWindow(), p);
    ASSERT_FALSE(raised.order.isEmpty());
    EXPECT_EQ(raised.order.last().data(), static_cast<QWidget*>(p));
    if (p)
        p->close();
}

} // namespace
