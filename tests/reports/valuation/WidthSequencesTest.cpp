// A report's print widths have no line grid: each text of the key
// sequences' figures typed whole into a width box and left by Enter, Tab or
// a click is, as the harness reads it (whole characters, none below zero),
// the width the box shows and the print takes, or it is refused with the
// width held before kept; a width taken is the one the window shows at its
// next opening.
#include "../ledger/LedgerFixture.h"

#include "KeySequences.h"
#include "Keyboard.h"

#include "controls/zuTextBox.h"
#include "platform/ui/Registry.h"
#include "reports/WindowParts.h"
#include "reports/valuation/register_valuation.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

class WidthSequencesTest : public ledgertest::LedgerTest {
protected:
    QPointer<QWidget> openExpiry()
    {
        QPointer<QWidget> w = ui::createForm(QStringLiteral("frmexpire"));
        if (!w)
            return w;
        vqtest::Keyboard::activate(w);
        vqtest::Keyboard::press(Qt::Key_F5);
        return w;
    }
    static void close(QPointer<QWidget>& w)
    {
        vqtest::Keyboard::esc();
        QCoreApplication::processEvents();
        delete w.data();
    }
};

TEST_F(WidthSequencesTest, AWidthTypedIsWhatItMeansOrRefusedAndTheOneTakenIsKept)
{
    reports::registerValuationReports();
    QPointer<QWidget> w = openExpiry();
    ASSERT_TRUE(w);
    auto* box = w->findChild<controls::zuTextBox*>(QStringLiteral("zuAmount"));
    ASSERT_TRUE(box && box->isVisible());
    // A click lands on another width box of the panel.
    controls::zuTextBox* other = nullptr;
    for (auto* b : box->parentWidget()->findChildren<controls::zuTextBox*>())
        if (b != box && b->isVisible())
            other = b;
    ASSERT_TRUE(other);
    const vqtest::SequenceRule whole{0, 1e300, 0};
    const QStringList faults = vqtest::runBoxFigures(
        {"zuAmount", box, whole, [box] { return reports::parts::widthNumber(box); }}, "20", other);
    EXPECT_EQ(faults, QStringList{}) << faults.join("\n").toStdString();
    close(w);

    // Taken, closed by Esc: the next opening shows it.
    for (const QString& text : vqtest::sequenceFigures()) {
        const std::optional<double> meant = vqtest::meantFigure(text, whole);
        if (!meant)
            continue;
        SCOPED_TRACE(text.toStdString());
        w = openExpiry();
        ASSERT_TRUE(w);
        box = w->findChild<controls::zuTextBox*>(QStringLiteral("zuAmount"));
        vqtest::Keyboard::focusOn(box);
        vqtest::Keyboard::retype(text);
        vqtest::Keyboard::tab();
        close(w);
        w = openExpiry();
        ASSERT_TRUE(w);
        box = w->findChild<controls::zuTextBox*>(QStringLiteral("zuAmount"));
        EXPECT_EQ(vqtest::meantFigure(box->text()), meant) << box->text().toStdString();
        close(w);
    }
}

} // namespace
