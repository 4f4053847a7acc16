// The Sale Register's print widths: whole figures typed into boxes a clerk
// can read. "1e1" in the Amt width was read as 0, dropped the column and
// was kept for every later opening; after F5 the fifteen boxes were slits.
#include "salereg_fixture.h"

#include "Keyboard.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "reports/salereg/frmSaleRegister.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

using namespace salereg;
using saleregtest::SaleRegTest;

namespace {

class SaleRegisterWidthTest : public SaleRegTest {};

const char* const kWidths[] = {"zu1",     "zu2",          "zu3",     "zu4",       "zu5",
                               "zu6",     "zu7",          "zuheadamt", "zuConcession", "zuambef",
                               "zuMrdNo", "zucash",       "zucredit", "zuLedger",  "zucreateduser"};

TEST_F(SaleRegisterWidthTest, WidthsAreReadableWholeFiguresAndARefusedOneIsNeverKept)
{
    QPointer<frmSaleRegister> f = new frmSaleRegister;
    f->resize(1366, 768);
    vqtest::Keyboard::activate(f);
    vqtest::Keyboard::press(Qt::Key_F5);
    ASSERT_TRUE(f->Frame3->isVisible());
    QApplication::processEvents();
    for (const char* name : kWidths) {
        auto* box = f->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        EXPECT_GE(box->height(), box->sizeHint().height()) << name;
    }
    auto* amt = f->findChild<QLineEdit*>(QStringLiteral("zu3"));
    ASSERT_EQ(amt->text(), "8");
    const QString key = common::formTagKey(f, amt);
    for (const char* typed : {"1e1", "12,50", "-5", "0,500", "7.5"}) {
        SCOPED_TRACE(typed);
        vqtest::Keyboard::focusOn(amt);
        vqtest::Keyboard::retype(QString::fromLatin1(typed));
        dialogs->script().clearRecords();
        vqtest::Keyboard::tab();
        EXPECT_EQ(dialogs->script().messages().size(), 1);
        EXPECT_EQ(vqtest::Keyboard::focused(), amt);
        EXPECT_EQ(amt->selectedText(), QString::fromLatin1(typed));
    }
    // Closed with the refused text standing, the width kept is none of it.
    vqtest::Keyboard::retype(QStringLiteral("1e1"));
    f->close();
    QApplication::processEvents();
    delete f.data();
    EXPECT_EQ(common::toDouble(gDbConnection->scalar("select count(*) from tagmemo where tagname = ? and tagval = '1e1'",
                                                     {key})),
              0);

    // A text kept by an older desk is no figure either: the box keeps its own.
    run("delete from tagmemo where tagname = ?", {key});
    run("insert into tagmemo (tagname, tagtype, tagval) values (?, 'T', '1e1')", {key});
    QPointer<frmSaleRegister> again = new frmSaleRegister;
    vqtest::Keyboard::activate(again);
    EXPECT_EQ(again->findChild<QLineEdit*>(QStringLiteral("zu3"))->text(), "8");
    delete again.data();
}

} // namespace
