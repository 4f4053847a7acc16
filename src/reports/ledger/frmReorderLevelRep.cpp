/*
 * Shows stock items with their balance and reorder level in a grid and prints that grid, in a
 * current and an older variant chosen by one constructor flag. LoadData fetches the rows for the
 * login store and the chosen date, and LoadFg1 sets captions and column widths around them. The
 * width boxes in frmSetting feed both the grid and the printed columns. Printing reads the grid
 * back instead of querying again, so the paper carries what the screen holds.
 */
#include "reports/ledger/frmReorderLevelRep.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "reports/ledger/WidthBoxes.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

frmReorderLevelRep::frmReorderLevelRep(QWidget* parent, bool older)
    : reports::ReportWindow(parent)
    , m_older(older)
    , m_print(std::make_unique<db::Recordset>())
{
    setObjectName(older ? QStringLiteral("frmReorderREp") : QStringLiteral("frmReorderLevelRep"));
    setWindowTitle(QStringLiteral("Reorder Level Report"));
    dtDate = addDate(older ? "dtBDate" : "dtDate", older ? QStringLiteral("As On") : QStringLiteral("To Date"),
                     QDate::currentDate());
    dtDate->setCalendarPopup(true);
    cmdShow = addShow("cmdShow");
    cmdExit = addExit("cmdExit");
    fg1 = addGrid("fg1");
    frmSetting = ui::named(new QGroupBox(this), "frmSetting");
    auto* widths = new QFormLayout(frmSetting);
    auto box = [&](const char* name, const char* caption, const char* value) {
        controls::zuTextBox* b = ledgerrep::addWidthBox(widths, frmSetting, name, caption);
        b->setNumeric(true, 0);
        b->setText(QString::fromLatin1(value));
        return b;
    };
    // These texts are the starting widths and have to be in the boxes before LoadFg1 reads them.
    // The older variant shows no Max and Min columns, hence their 0.
    txtCode = box("txtCode", "Code", older ? "15" : "10");
    txtName = box("txtName", "Name", older ? "50" : "30");
    txtCurrBal = box("txtCurrBal", "Current Balance", older ? "15" : "6");
    txtReord = box("txtReord", "Reorderlevel", older ? "15" : "6");
    txtmax = box("txtmax", "Max Level", older ? "0" : "6");
    txtmin = box("txtmin", "Min level", older ? "0" : "6");
    frmSetting->hide();
    PrintFrame1 = addPrintFrame("PrintFrame1");
    PrintFrame1->setVisible(!older);
    if (older)
        cmdExit->hide();
    // The width frame (F5) sits between the grid and the print frame.
    QVBoxLayout* layout = reportLayout();
    layout->insertWidget(layout->indexOf(PrintFrame1), frmSetting);
    resize(760, 520);

    // Comes after the default widths and before LoadFg1, so that widths changed here still reach
    // the grid.
    if (!older)
        common::loadFormTags(this);
    LoadFg1();
}

frmReorderLevelRep::~frmReorderLevelRep() = default;

// Captions and boxes stand in the same order, so one index serves both; the older list uses just
// the first four. A box value of 10 gives a column width of 1440, and 6 gives 864.
void frmReorderLevelRep::LoadFg1()
{
    const int cols = m_older ? 4 : 6;
    fg1->setCols(cols);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    static const char* const heads[] = {"Code", "Name", "Current Balance", "Reorder Level", "Max Level", "Min Level"};
    controls::zuTextBox* boxes[] = {txtCode, txtName, txtCurrBal, txtReord, txtmax, txtmin};
    for (int c = 0; c < cols; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, int(std::lround(boxes[c]->keptValue() / 10 * 1440)));
    }
}

// On a database error the message is shown and the grid is left untouched, because clearing starts
// only after the list has arrived.
void frmReorderLevelRep::LoadData()
{
    QVector<ledgerrep::ReorderRow> rows;
    try {
        rows = ledgerrep::reorderList(gStoreGroup, dtDate->date(), m_older);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    // The older list goes on with an empty result and ends up with the caption row and one blank
    // row.
    if (rows.isEmpty() && !m_older)
        return;   // the list keeps what it showed
    fg1->clear();
    // The older list carries one blank row after its items: 5 items make 7 rows there and 6 in the
    // current list.
    fg1->setRows(int(rows.size()) + (m_older ? 2 : 1));
    // Clearing the grid takes the captions with it, so they are set again before the items are
    // filled in.
    LoadFg1();
    // A negative zero is turned into plain 0, which would otherwise show as "-0". Fifteen
    // significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3.
    auto num = [](double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 15); };
    for (int i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const QString cells[] = {r.icode, r.iname, num(r.bQty), num(r.reord), num(r.maxLevel), num(r.minLevel)};
        // The cells array holds six values, but the loop follows the grid's column count, so the
        // older list leaves out the two levels at the end.
        for (int c = 0; c < fg1->cols(); ++c)
            fg1->setTextMatrix(i + 1, c, cells[c]);
    }
}

QString frmReorderLevelRep::heading() const
{
    return QStringLiteral("Reorder as on Date : ")
           + vb::format(QDateTime(dtDate->date(), QTime(0, 0)), QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" for Store : ")
           + common::getFieldByCode(gStoreGroup, QStringLiteral("VqStore")).toUpper();
}

// The first argument selects the kind of output; 3 is used when none is given.
void frmReorderLevelRep::printreport(QVector<short>& args)
{
    reportt(args.isEmpty() ? 3 : args[0]);
}

// Copies the grid into a fresh in-memory table and hands it to the printer. The table is a member,
// so it outlives this call and printTable can still return it.
void frmReorderLevelRep::reportt(int calltype)
{
    m_print = std::make_unique<db::Recordset>();
    db::Recordset& rs = *m_print;
    rs.appendField(QStringLiteral("SNO"), db::FieldType::Double);
    rs.appendField(QStringLiteral("code"), db::FieldType::Char, 10);
    rs.appendField(QStringLiteral("Name"), db::FieldType::VarChar, 100);
    for (const char* f : {"curBal", "reord", "max", "min"})
        rs.appendField(QString::fromLatin1(f), db::FieldType::Double);
    rs.openInMemory();
    for (int r = 1; r < fg1->rows(); ++r) {
        rs.addNew();
        // Values are set by position, so the order of the appendField calls matters. The row
        // number takes field 0, which shifts each grid column up by one: grid column 2, the
        // balance, goes to field 3.
        rs.setValue(0, r);
        rs.setValue(1, fg1->textMatrix(r, 0));
        rs.setValue(2, fg1->textMatrix(r, 1));
        for (int c = 2; c < 6; ++c)
            rs.setValue(c + 1, common::toDouble(fg1->textMatrix(r, c)));
        rs.update();
    }
    rs.moveFirst();
    reports::ColumnList cols;
    // Totals are asked for on the four quantity columns; number, code and name are printed without
    // one.
    reports::PrintColumnOptions sum;
    sum.total = true;
    common::addPrintColumn(cols, QStringLiteral("SNO"), QStringLiteral("(SNO)"), 4);
    common::addPrintColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), txtCode->keptValue());
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("name"), txtName->keptValue());
    common::addPrintColumn(cols, QStringLiteral("Current Balance"), QStringLiteral("curbal"), txtCurrBal->keptValue(), sum);
    common::addPrintColumn(cols, QStringLiteral("Reorder Level"), QStringLiteral("reord"), txtReord->keptValue(), sum);
    common::addPrintColumn(cols, QStringLiteral("Max Level"), QStringLiteral("max"), txtmax->keptValue(), sum);
    common::addPrintColumn(cols, QStringLiteral("Min Level"), QStringLiteral("min"), txtmin->keptValue(), sum);
    reports::ReportDefinition def;
    def.repohd[0] = reports::literal(heading());
    def.CLOSERS = false;
    common::printReport(calltype, cols, rs, def);
}

// F5 shows or hides the width boxes in the current list. Hiding them is what applies the new
// widths to the grid. The key is still passed on to the base window afterwards.
bool frmReorderLevelRep::formKeyDown(QKeyEvent* event)
{
    if (!m_older && event->key() == Qt::Key_F5) {
        frmSetting->setVisible(!frmSetting->isVisible());
        if (!frmSetting->isVisible())
            LoadFg1();
    }
    return reports::ReportWindow::formKeyDown(event);
}
