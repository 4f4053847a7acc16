// Where the cursor is after a message of the cash sale windows, whatever
// page the clerk stood on: the next key lands where the window goes on.
#include "cashsale_fixture.h"
#include "GridKeys.h"
#include "controls/formservices.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace cashsaletest;
using cashsale::frmcashsale;
using cashsale::frmSaleReturn;
using vqtest::Keyboard;
using vqtest::clerkTypes;

namespace {

QString last(const QString& path)
{
    return path.section('/', -1);
}

// The modal windows opened since the records were last cleared.
QStringList modalsShown(const ui::ScriptedDialogs& script)
{
    QStringList out;
    for (const auto& r : script.records())
        if (r.kind == ui::DialogKind::Modal)
            out << r.text;
    return out;
}

} // namespace

// A return asking more than was sold: the refusal in one box, and the
// cursor on that line's quantity on the Items page, from either page.
TEST_F(CashSaleTest, RefusedReturnPutsTheCursorOnTheQuantityFromEveryPage)
{
    cashsale::SaleBill s = sale({line("I1", "B1", 10, 10)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();

    struct Case {
        const char* name;
        Qt::Key pageKey;      // the page shown when the clerk saves
        int tabsAfter;        // then Tab this many times on that page
        const char* standOn;  // where the cursor stands at Alt+O
    };
    const Case cases[] = {
        {"on the Items page", Qt::Key_F9, 0, "fg1"},
        {"on Other Information, in the tax category", Qt::Key_F12, 0, "tsaletaxcatg"},
        {"on Other Information, in Against Form", Qt::Key_F12, 1, "tagform"},
    };
    long returns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSaleReturn r;
        Keyboard::activate(&r);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        for (int i = 0; i < 12 && last(Keyboard::focusPath()) != "txtref"; ++i)
            Keyboard::tab();
        ASSERT_EQ(last(Keyboard::focusPath()), "txtref") << Keyboard::focusPath().toStdString();
        clerkTypes("V100");
        Keyboard::tab();
        chooseIssuedItemsByKeys();
        Keyboard::enter();
        ui::FlexGrid* g = r.grid();
        ASSERT_EQ(g->textMatrix(1, r.colCode), "I1") << messages().join("|").toStdString();
        ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(r.colQty)));
        clerkTypes("40");
        Keyboard::enter();
        ASSERT_EQ(g->textMatrix(1, r.colQty), "40");

        Keyboard::press(c.pageKey);
        for (int i = 0; i < c.tabsAfter; ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focusPath().section('/', 0, 0) == "fg1" ? QString("fg1") : last(Keyboard::focusPath()),
                  c.standOn)
            << Keyboard::focusPath().toStdString();

        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
        EXPECT_TRUE(shown[0].startsWith("Return qty can't be grater than issue qty")) << shown[0].toStdString();
        // Each case gives back 2 of the 10 sold.
        EXPECT_TRUE(shown[0].endsWith("returnable Qty = " + QString::number(10 - 2 * returns))) << shown[0].toStdString();
        EXPECT_EQ(r.findChild<QTabWidget*>("tab1")->currentIndex(), 0);
        EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(r.colQty)));
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();

        // The figure typed next is the line's quantity; nothing else took it.
        clerkTypes("2");
        Keyboard::enter();
        EXPECT_EQ(g->textMatrix(1, r.colQty), "2");
        EXPECT_EQ(r.findChild<QComboBox*>("tagform")->currentText(), "");
        script().clearRecords();
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(messages(), QStringList{"Saved successfully"});
        EXPECT_EQ(count("StoreBill", "tc = 'SR'"), ++returns);
        const QString no = r.findChild<QLabel*>("LblBillno")->text();
        EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SR'", {no}), 2);
    }
}

// A cancelled bill: the window goes on from Add, so the clerk's next keys
// start a bill, never the settings.
TEST_F(CashSaleTest, AfterACancelTheCursorIsOnAdd)
{
    const struct {
        const char* name;
        bool isReturn;
        Qt::Key pageKey;
        const char* done;
    } cases[] = {
        {"a sale, Items page", false, Qt::Key_F9, "Cash Sale  Bill is canceled successfully"},
        {"a sale, Other Information page", false, Qt::Key_F12, "Cash Sale  Bill is canceled successfully"},
        {"a return, Items page", true, Qt::Key_F9, "Return Cash Sale  Bill is canceled successfully"},
        {"a return, Other Information page", true, Qt::Key_F12, "Return Cash Sale  Bill is canceled successfully"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cashsale::SaleBill s = sale({line("N1", "", 3, 20)});
        ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
        QString shownNo = s.billNo;
        if (c.isReturn) {
            cashsale::SaleLine l = line("N1", "", 1, 20);
            l.saleBillNo = s.billNo;
            l.balQty = 3;
            cashsale::SaleBill ret = sale({l});
            ret.tc = "SR";
            ASSERT_TRUE(cashsale::saveBill(ret)) << messages().join("\n").toStdString();
            shownNo = ret.billNo;
        }
        const auto settings = [this] {
            QStringList out;
            db::Recordset rs = conn().openRecordset("select * from Store_CashSetting");
            for (const auto& row : rs.rows())
                for (const QVariant& v : row)
                    out << v.toString();
            return out;
        };
        const QStringList settingsBefore = settings();
        std::unique_ptr<frmcashsale> f(c.isReturn ? new frmSaleReturn : new frmcashsale);
        Keyboard::activate(f.get());
        // On to the bill just saved (the window opens on the first).
        for (int i = 0; i < 4 && f->findChild<QLabel*>("LblBillno")->text() != shownNo; ++i)
            Keyboard::press(Qt::Key_N, Qt::AltModifier);
        ASSERT_EQ(f->findChild<QLabel*>("LblBillno")->text(), shownNo);
        Keyboard::press(c.pageKey);
        QWidget* cancel = f->findChild<QPushButton*>(c.isReturn ? "CmdcancelCashsaleReturn" : "CmdCancelCAshSale");
        script().answerMsg(ui::MsgResult::Yes);
        Keyboard::answerByKeys(script(), "frmsaleRecptCancel", [] {
            clerkTypes("wrong item");
            Keyboard::press(Qt::Key_Tab);
            Keyboard::press(Qt::Key_Space);
        });
        script().clearRecords();
        Keyboard::pressButton(static_cast<QAbstractButton*>(cancel));
        ASSERT_EQ(messages().last(), c.done) << messages().join("|").toStdString();
        EXPECT_FALSE(f->findChild<QLabel*>("lblbillcancel")->isHidden());
        EXPECT_EQ(last(Keyboard::focusPath()), "cmdAdd") << Keyboard::focusPath().toStdString();

        // Enter goes on from there: a new bill, its ledger account typed next.
        script().clearRecords();
        vqtest::clerkPause();
        Keyboard::enter();
        EXPECT_TRUE(f->findChild<QWidget*>("Frame2")->isVisible());
        EXPECT_EQ(last(Keyboard::focusPath()), "cno") << Keyboard::focusPath().toStdString();
        clerkTypes("C1");   // replaces the counter's default ledger
        EXPECT_EQ(f->findChild<QLineEdit*>("cno")->text(), "C1");
        EXPECT_TRUE(modalsShown(script()).isEmpty()) << modalsShown(script()).join("|").toStdString();
        EXPECT_EQ(settings(), settingsBefore);
        f->close();
    }
}

// A bill date half typed and refused by an arrow key: Cancel and Esc still
// leave the new bill, from either page, and the date typed is never taken.
TEST_F(CashSaleTest, CancelAndEscLeaveAHalfTypedBillDate)
{
    cashsale::SaleBill s = sale({line("N1", "", 3, 20)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    const struct {
        const char* name;
        Qt::Key pageKey;
        bool esc;
    } cases[] = {
        {"Alt+C, Items page", Qt::Key_F9, false},
        {"Alt+C, Other Information page", Qt::Key_F12, false},
        {"Esc, Items page", Qt::Key_F9, true},
        {"Esc, Other Information page", Qt::Key_F12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmcashsale f;
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        Keyboard::press(c.pageKey);
        auto* date = f.findChild<QDateTimeEdit*>("zuDate1");
        Keyboard::focusOn(date);
        ASSERT_EQ(Keyboard::focused(), date) << Keyboard::focusPath().toStdString();
        script().clearRecords();
        clerkTypes("1");
        Keyboard::press(Qt::Key_Down);
        ASSERT_EQ(messages(), QStringList{"Not a valid date!!"});
        script().clearRecords();
        if (c.esc) {
            script().answerMsg(ui::MsgResult::Yes);   // the question before the bill goes
            Keyboard::esc();
            EXPECT_EQ(messages(), QStringList{common::leaveEntryQuestion()});
        } else {
            Keyboard::press(Qt::Key_C, Qt::AltModifier);
            EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
        }
        if (c.esc) {
            EXPECT_FALSE(f.isVisible());
        } else {
            EXPECT_TRUE(f.findChild<QWidget*>("Frame1")->isVisible());
            EXPECT_EQ(f.findChild<QLabel*>("LblBillno")->text(), s.billNo);
            EXPECT_EQ(date->date(), billDate().date());
        }
        EXPECT_EQ(count("StoreBill"), 1);
    }
}
