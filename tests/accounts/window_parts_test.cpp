// The report base's pieces the accounts windows use: a strip row of any
// widget, the strip's dates in the window's own format, and a grid with no
// caption row, its rows from row 0.
#include "accounts_fixture.h"

#include "platform/ui/FlexGrid.h"
#include "reports/ReportWindow.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

using namespace accountstest;

namespace {

class PartsWindow : public reports::ReportWindow {
public:
    PartsWindow()
    {
        period = addDateRange("fdate", "tdate", QStringLiteral("Period"), QDate(2024, 4, 1), QDate(2024, 4, 30));
        copies = addField(new QSpinBox, QStringLiteral("Copies"));
        setDateFormat(QStringLiteral("dd/MM/yyyy"));
        addGrid("grid");
        addExit("cmdExit");
        reportLayout();
        setColumnsWithoutCaptions({reports::reportColumn(QStringLiteral("Code"), 1200),
                                   reports::reportColumn(QStringLiteral("Qty"), 1500, Qt::AlignRight,
                                                         QStringLiteral("0.00"))});
    }
    DateRange period;
    QSpinBox* copies = nullptr;
};

QStringList gridLines(const ui::FlexGrid& g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r)
        out << g.textMatrix(r, 0) + QLatin1Char('|') + g.textMatrix(r, 1);
    return out;
}

using WindowParts = AccountsTest;

TEST_F(WindowParts, StripRowOfAnyWidgetDatesInTheWindowsFormatAndGridWithoutCaptions)
{
    PartsWindow w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // The widget is the strip's, on a row of its caption, shown and hidden with it.
    EXPECT_EQ(w.copies->parentWidget(), w.paramStrip());
    auto* form = qobject_cast<QFormLayout*>(w.paramStrip()->layout());
    ASSERT_NE(form, nullptr);
    auto* caption = qobject_cast<QLabel*>(form->labelForField(w.copies));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Copies");
    w.show();
    w.setParamVisible(w.copies, false);
    EXPECT_FALSE(caption->isVisible());

    EXPECT_EQ(w.period.from->text(), "01/04/2024");
    EXPECT_EQ(w.period.to->text(), "30/04/2024");

    ui::FlexGrid& g = *w.reportGrid();
    EXPECT_EQ(g.fixedRows(), 0);
    w.fillGridWithoutCaptions({{QStringLiteral("A"), 1.5}, {QStringLiteral("B"), QVariant()}, {QStringLiteral("C"), 2}});
    EXPECT_EQ(gridLines(g), (QStringList{"A|1.50", "B|", "C|2.00"}));
    // A shorter run leaves nothing of the last one; none leaves no row.
    w.fillGridWithoutCaptions({{QStringLiteral("D"), 4}});
    EXPECT_EQ(gridLines(g), (QStringList{"D|4.00"}));
    w.fillGridWithoutCaptions({});
    EXPECT_EQ(g.rows(), 0);
}

} // namespace
