#pragma once
// The order form on the bill engine: the bill grid fixture with the order
// tables, the heads of both order kinds (a 10 % discount, a packing charge
// and a tax on the gross) and helpers that find the form the menu opened.
#include "bill_grid_fixture.h"

#include "billing/orderopener.h"
#include "billing/register_billing.h"
#include "platform/ui/Registry.h"
#include "startup/schema_lists.h"
#include "startup/tuning.h"

#include <QApplication>

namespace billtest {

class OrderTest : public BillGridTest {
protected:
    void SetUp() override
    {
        BillGridTest::SetUp();
        using namespace first::schema;
        common::createOrAlterTable(columns_OrderM_1(), QStringLiteral("OrderM"));
        common::createOrAlterTable(columns_OrderM_2(), QStringLiteral("orderm"));
        common::createOrAlterTable(columns_orderhd_1(), QStringLiteral("orderhd"));
        common::createOrAlterTable(columns_Ordertr_1(), QStringLiteral("Ordertr"));
        common::createOrAlterTable(columns_STAX_1(), QStringLiteral("STAX"));
        common::createOrAlterTable(columns_PARTYITEM_1(), QStringLiteral("PARTYITEM"));
        // What the order labels read of the groups and the store's items.
        common::createOrAlterTable(columns_igroup_1(), QStringLiteral("igroup"));
        common::createOrAlterTable(columns_MediMast_1(), QStringLiteral("MediMast"));
        conn().execute("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd, vcode) "
                       "values ('VAT', 'Tax', 'N', 'C', 'Y', 'N', '{XAMT}', 'N', 'PACKAC')");
        for (const char* tc : {"SO", "PE"}) {
            conn().execute("insert into billhduse (tc, bcode, pos) values (?, 'DISC', 1)", {QString::fromLatin1(tc)});
            conn().execute("insert into billhduse (tc, bcode, pos) values (?, 'PACK', 2)", {QString::fromLatin1(tc)});
            conn().execute("insert into billhduse (tc, bcode, pos) values (?, 'VAT', 3)", {QString::fromLatin1(tc)});
        }
        // The settings a new database has, as its bootstrap writes them.
        common::createOrAlterTable(columns_storesystun_1(), QStringLiteral("storesystun"));
        first::insertDefaultTuningRows();
        first::loadSystemTuning();
        gStoreGroup = QStringLiteral("MAIN");
        billing::registerBilling();
    }
    void TearDown() override
    {
        closeOrders();
        BillGridTest::TearDown();
    }
    // Runs the menu's routine and gives the order form it opened.
    Bills* openOrder(const QString& tc, const QString& billno = QString())
    {
        closeOrders();
        billing::openSaleOrder(tc, billno);
        return openedOrder();
    }
    // A sale order's head and three lines typed by keys: I1 2 x 100, I2 3 x
    // 50, I3 1 x 25; no message on the way.
    void keyThreeLineOrder(Bills& b, const QString& number)
    {
        keyInto(b, b.bno, number);
        keyInto(b, b.cno, QStringLiteral("PARTY"));
        keyInto(b, b.sac, QStringLiteral("SALES"));
        const char* lines[][3] = {{"I1", "2", "100"}, {"I2", "3", "50"}, {"I3", "1", "25"}};
        int row = 1;
        for (const auto& l : lines) {
            ASSERT_TRUE(type(b, row, "icode", QString::fromLatin1(l[0])));
            ASSERT_TRUE(type(b, row, "qty", QString::fromLatin1(l[1])));
            ASSERT_TRUE(type(b, row, "rate", QString::fromLatin1(l[2])));
            ++row;
        }
        ASSERT_EQ(script().messages(), QStringList{}) << script().messages().join("|").toStdString();
    }
    // The order form on screen (the one a save or delete opened).
    static Bills* openedOrder()
    {
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<Bills*>(w); b && b->isVisible())
                return b;
        return nullptr;
    }
    static void closeOrders()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<Bills*>(w)) {
                b->hide();
                b->deleteLater();
            }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QLineEdit* percBox(Bills& b, const char* head)
    {
        return qobject_cast<QLineEdit*>(b.heads().item(QString::fromLatin1(head)).cntPerc.control());
    }
    // Keys into a header box: over its text, then Tab away.
    void keyInto(Bills& b, QWidget* box, const QString& text)
    {
        vqtest::Keyboard::activate(&b);
        b.setFocusTo(box);
        vqtest::Keyboard::press(Qt::Key_Home);
        vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
        vqtest::Keyboard::type(text);
        vqtest::Keyboard::tab();
    }
    QStringList rows(const QString& sql, const QVariantList& binds = {})
    {
        db::Recordset rs = conn().openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                cells << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                                  || v.typeId() == QMetaType::LongLong
                              ? QString::number(common::toDouble(v))
                              : common::toText(v).trimmed());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace billtest
