// The Sale Tax master's ledger box by keys: the pick list Enter opens over
// the blank box takes nothing until a row is chosen, so Enter, Enter leaves
// the tax without a ledger; Down, Enter takes the first one listed.
#include "masters_fixture.h"

#include "Keyboard.h"

#include <QApplication>

using vqtest::Keyboard;

TEST_F(MastersTest, SaleTaxLedgerPickListOverABlankBoxTakesNothingUnchosen)
{
    // The list is in the order of the ledgers' names.
    const QString first = scalar("select code from CLIENT order by name").toString().trimmed();
    ASSERT_FALSE(first.isEmpty());
    const struct {
        const char* code;
        std::function<void()> inList;
        QString ledger;
    } cases[] = {
        {"V1", [] { Keyboard::enter(); }, ""},
        {"V2", [] { Keyboard::press(Qt::Key_Down), Keyboard::enter(); }, first},
    };
    masters::dbformgrid* f = openFromMenu("mnuSaleTaxCat");
    ASSERT_NE(f, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f->inEntry()) << Keyboard::focusPath().toStdString();
        QWidget* ledger = f->fieldControl("SLCODE");
        ASSERT_NE(ledger, nullptr);
        Keyboard::typeEnter(c.code);
        QString caption;
        Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
            caption = d->windowTitle();
            c.inList();
        });
        Keyboard::typeEnter("Vat");
        Keyboard::typeEnter("5");
        Keyboard::typeEnter("L");
        Keyboard::focusOn(ledger);
        Keyboard::enter();
        EXPECT_EQ(caption, "Choose Ledger Code..");
        EXPECT_EQ(masters::controlText(ledger).trimmed(), c.ledger);
        Keyboard::focusOn(f->fieldControl("isvat"));
        Keyboard::type("N");
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_FALSE(f->inEntry()) << script().messages().join('|').toStdString();
        EXPECT_EQ(scalar("select coalesce(SLCODE, '') from STAX where code = ?", {c.code}).toString().trimmed(),
                  c.ledger);
    }
}
