/*
 * Prints one stock register for a list of items handed over by another window. The request's
 * codes, names, period and store are kept in public fields; the first showing fills the grid from
 * them, so the request has to arrive before that. Printing reads those fields again, not the grid,
 * has the rows built through runReportAside, copies them into an in-memory recordset and passes
 * that to common::printReport with the columns, headings and options. The key handler opens the
 * heading editor and shows or hides the letter choice that printing consults.
 */
#include "reports/ledger/frmsummaryledger.h"
#include "reports/LongReport.h"

#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"
#include "reports/frmheadfoot.h"
#include "reports/ledger/SummaryLedger.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

// m_print starts as an empty recordset, so printTable() has something to refer to before the first
// print.
frmsummaryledger::frmsummaryledger(QWidget* parent)
    : reports::ReportWindow(parent)
    , m_print(std::make_unique<db::Recordset>())
{
    setObjectName(QStringLiteral("frmsummaryledger"));
    setWindowTitle(QStringLiteral("Ledger Form"));
    // The items first, the print options under them: a layout of its own.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::named(new QLabel(QStringLiteral("Printing Stock Ledger for the following items."), this), "lblhead"));
    fg1 = addGrid("fg1");
    layout->addWidget(fg1, 1);
    Chkitemwise = addCheck("Chkitemwise", QStringLiteral("Item Wise Page Break"));
    chkgeneralindex = addCheck("chkgeneralindex", QStringLiteral("Generate Index"));
    auto* page = ui::named(new controls::zuTextBox(paramStrip()), "zuPage");
    page->setNumeric(true, 0);
    zuPage = page;
    // The cast relies on the strip's layout being a QFormLayout; with another kind it would give
    // null here.
    qobject_cast<QFormLayout*>(paramStrip()->layout())
        ->addRow(ui::named(new QLabel(QStringLiteral("Page Numbering Start from"), paramStrip()), "Label14"), zuPage);
    layout->addWidget(paramStrip());
    for (const auto& [name, text] : {std::pair{"Label13", "F5-To adjust Widths"}, std::pair{"Label17", "F7-To set header and footer"},
                                     std::pair{"Label18", "F8-To set the letter type"}})
        layout->addWidget(ui::named(new QLabel(QString::fromLatin1(text), this), name));
    // Its F5 hint is in the list above.
    Frame2 = addWidthPanel("Frame2", QStringLiteral("Define Widths"),
                           {{&lentxtdate, "lentxtdate", "Date"},
                            {&lentxtdesc, "lentxtdesc", "Description"},
                            {&lentxtreceive, "lentxtreceive", "Receive"},
                            {&lentxtissue, "lentxtissue", "Issue"},
                            {&lentxtrbal, "lentxtrbal", "R.Balance"}},
                           QString());
    layout->addWidget(Frame2);
    Frame4 = ui::named(new QGroupBox(QStringLiteral("Letter"), this), "Frame4");
    Combo3 = ui::named(new QComboBox(Frame4), "Combo3");
    auto* letter = new QFormLayout(Frame4);
    letter->addRow(ui::named(new QLabel(QStringLiteral("Select letter type"), Frame4), "Label19"), Combo3);
    // Hidden until F8 is pressed. The combo keeps its choice while hidden, and reportt reads it
    // either way.
    Frame4->hide();
    layout->addWidget(Frame4);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    layout->addWidget(PrintFrame1);
    resize(700, 520);
}

frmsummaryledger::~frmsummaryledger() = default;

// Only stores the request; the grid is not redrawn here. A caller that changes the lists after the
// first showing must call LoadFlex itself, or the grid and the printed items will differ.
void frmsummaryledger::takeRequest(const SummaryLedgerRequest& r)
{
    transfercoll = r.codes;
    transfercoll2 = r.names;
    quantity2 = r.qty2;
    fromdate = r.from;
    todate = r.to;
    storecode = r.store;
}

void frmsummaryledger::firstShown()
{
    // The setting is text, read as a number and rounded to the nearest whole, halves away from
    // zero: "2" gives 2 and "2.5" gives 3. Without a setting the quantities have no decimals.
    m_decimals = int(std::lround(common::toDouble(common::getTuningValue(QStringLiteral("SYimdecimal"), QStringLiteral("0")))));
    Combo3->clear();
    Combo3->addItems({QStringLiteral("Report Format"), QStringLiteral("Letter Format")});
    // The order of the two entries matters: reportt takes index 1 as the letter format.
    Combo3->setCurrentIndex(0);
    LoadFlex();
    lentxtdate->setText(QStringLiteral("15"));
    lentxtdesc->setText(QStringLiteral("25"));
    lentxtreceive->setText(QStringLiteral("15"));
    lentxtissue->setText(QStringLiteral("15"));
    lentxtrbal->setText(QStringLiteral("15"));
}

void frmsummaryledger::LoadFlex()
{
    fg1->clear();
    fg1->setCols(2);
    // One row for the captions and one left empty at the end: three items give five rows, with the
    // items in rows 1 to 3 and row 4 blank.
    fg1->setRows(int(transfercoll.size()) + 2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setTextMatrix(0, 0, QStringLiteral("CODE"));
    fg1->setTextMatrix(0, 1, QStringLiteral("NAME"));
    fg1->setColWidth(0, 1700);
    fg1->setColWidth(1, 4800);
    fg1->setFixedAlignment(0, 1);
    for (int i = 0; i < transfercoll.size(); ++i) {
        fg1->setTextMatrix(i + 1, 0, transfercoll[i]);
        // value() gives an empty name when the name list is shorter than the code list, where
        // operator[] would be out of range.
        fg1->setTextMatrix(i + 1, 1, transfercoll2.value(i));
    }
}

void frmsummaryledger::printreport(QVector<short>& args)
{
    // Only the first argument counts; without one the call type is 3. It goes on unchanged to
    // common::printReport.
    reportt(args.isEmpty() ? 3 : args[0]);
}

void frmsummaryledger::reportt(int calltype)
{
    try {
        // A store of blanks only falls back to gStoreGroup. Trimming serves the test alone; any
        // other store is passed on as it stands.
        const QString store = storecode.trimmed().isEmpty() ? gStoreGroup : storecode;
        QVector<ledgerrep::SummaryLedgerRow> rows;
        const QStringList items = transfercoll;
        const QDateTime from = fromdate, to = todate;
        // The job gets its own copies of the store, items and dates and queries through the link
        // it is given. Only rows is shared, and it is read after the call has returned true; on
        // false nothing is printed and m_print keeps its earlier contents.
        if (!reports::runReportAside(QStringLiteral("Summary ledger"), [&rows, store, items, from, to](db::Connection& link) {
                rows = ledgerrep::buildSummaryLedger(store, items, from, to, &link);
            }))
            return;
        // The register's rows live in memory, private to this window.
        m_print = std::make_unique<db::Recordset>();
        ledgerrep::fillSummaryLedger(rows, *m_print);
        const bool pageBreak = Chkitemwise->isChecked();
        reports::ColumnList cols;
        // Gives each column the same grouping by itemdesc and the same page break flag, so the
        // columns agree on where an item ends. The width comes from the matching box in the widths
        // panel.
        auto add = [&](const char* caption, const char* field, controls::zuTextBox* box, bool total, bool zero, int dec) {
            reports::PrintColumnOptions o;
            o.grpfl = QStringLiteral("itemdesc");
            o.newpage = pageBreak;
            o.total = total;
            o.showzero = zero;
            o.DECIMALPLACES = dec;
            common::addPrintColumn(cols, QString::fromLatin1(caption), QString::fromLatin1(field),
                                   box->keptValue(), o);
        };
        add("Date", "bdate", lentxtdate, false, true, -1);
        add("Decription", "descr", lentxtdesc, false, true, -1);
        // Receive and Issue are totalled and leave zeros out. Balance below is the reverse: a zero
        // balance is shown, and balances are not added up.
        add("Receive", "receive", lentxtreceive, true, false, m_decimals);
        add("Issue", "Issue", lentxtissue, true, false, m_decimals);
        add("Balance", "rbal", lentxtrbal, false, true, m_decimals);
        reports::ReportDefinition def;
        const bool letter = Combo3->currentIndex() == 1;
        // The table is looked for first, so a database without it still prints, just without the
        // stored headings and footers.
        if (letter && gDbConnection->tableExists(QStringLiteral("cstheadfoot"))) {
            db::Recordset hf = gDbConnection->openRecordset(QStringLiteral("select * from cstheadfoot where code = 'SL'"));
            if (!hf.eof())
                for (int i = 0; i < 12; ++i) {
                    // head1 to head11 fill slots 0 to 10, because slot 11 is kept for the title
                    // line set below; the footers use all twelve slots. literal() marks the stored
                    // text as data, which matters as the letter format also turns on
                    // setdynamicprin.
                    if (i < 11)
                        def.repohd[i] = reports::literal(common::toText(hf.value(QStringLiteral("head%1").arg(i + 1))));
                    def.repfoot[i] = reports::literal(common::toText(hf.value(QStringLiteral("foot%1").arg(i + 1))));
                }
        }
        // The title has 14 characters and is padded to 40, so " From : " starts at the 41st.
        def.repohd[11] = QStringLiteral("STOCK REGISTER").leftJustified(40)
                         + QStringLiteral(" From : ") + fromdate.date().toString(QStringLiteral("dd/MM/yyyy"))
                         + QStringLiteral(" To : ") + todate.date().toString(QStringLiteral("dd/MM/yyyy"));
        def.setdynamicprin = letter;
        // The "Generate Index" box is what sets printpageno.
        def.printpageno = chkgeneralindex->isChecked();
        def.startPage = int(std::lround(controls::figureIn(zuPage)));
        def.WRAPREPORT = true;
        def.CLOSERS = false;
        def.showgt = true;
        def.extraspaceingrp = true;
        common::printReport(calltype, cols, *m_print, def);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

bool frmsummaryledger::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F7: {
        // The editor has no parent and deletes itself on closing, so no pointer to it is kept. Its
        // code matches the one reportt looks up in cstheadfoot.
        auto* editor = new reports::frmheadfoot(nullptr);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->code = QStringLiteral("SL");
        editor->show();
        return true;
    }
    case Qt::Key_F8:
        Frame4->setVisible(!Frame4->isVisible());
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}
