/*
 * Lists the lines of one issue and, on OK, copies them into a list owned by the caller.
 * pickIssueLines drives it: it sets the issue number and the target list, calls Form_Load to read
 * and show the lines, then runs the window modally and returns the list. LoadData keeps what it
 * read in m_lines and cmdOK_Click hands over from there, not from the grid's text, so formatting
 * and blanked expiries do not change the result.
 */
#include "documents/storedocs/frmShowIssueToStor.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace storedocs {

namespace {

enum { cCode, cDesc, cBatch, cExpiry, cQty, cRate, cUnit, cAmount, cTax, cGroup, cBatchWise, cIndent, kCols };

// Expiries before this are no expiry: blank on a yellow cell.
const QDate kFirstExpiry(1980, 1, 1);

QString number(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

frmShowIssueToStor::frmShowIssueToStor(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmShowIssueToStor"));
    auto* lay = new QVBoxLayout(this);
    fg2 = new ui::FlexGrid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    lay->addWidget(fg2, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral(" F5: OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Esc:Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    resize(900, 400);
    connect(ok, &QPushButton::clicked, this, &frmShowIssueToStor::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmShowIssueToStor::cmdCancel_Click);
    connect(fg2, &ui::FlexGrid::DblClick, this, &frmShowIssueToStor::cmdOK_Click);
}

void frmShowIssueToStor::Form_Load()
{
    setWindowTitle(QStringLiteral("Items under ") + IssueCode);
    loadfg();
    LoadData();
}

void frmShowIssueToStor::loadfg()
{
    fg2->setRows(2);
    fg2->setCols(kCols);
    fg2->setFixedRows(1);
    fg2->setFixedCols(0);
    struct Head {
        const char* caption;
        int width;
        bool left;
    };
    // One entry for each column in the order of the enum above; if one is reordered without the
    // other, captions stand over the wrong data.
    static const Head heads[kCols] = {{"Code", 1200, true},   {"Description", 2300, true}, {"Batch No", 1300, true},
                                      {"Expiry", 1200, true}, {"Qty", 800, false},         {"Rate", 1000, false},
                                      {"Unit", 700, false},   {"Amount", 1300, false},     {"Tax %", 600, false},
                                      {"Group", 1300, true},  {"", 0, false},              {"Indent No", -1, false}};
    for (int c = 0; c < kCols; ++c) {
        fg2->setTextMatrix(0, c, QString::fromLatin1(heads[c].caption));
        fg2->setColWidth(c, heads[c].width);
        if (heads[c].left)
            fg2->setColAlignment(c, ui::FlexGrid::flexAlignLeftCenter);
    }
}

void frmShowIssueToStor::LoadData()
{
    // A failed read shows its error and leaves the list empty.
    try {
        m_lines = issueLines(IssueCode);
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QString::fromUtf8(e.what()), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        m_lines.clear();
    }
    // Drawing is off while the rows are filled and has to be turned on again below, or the list
    // would not show its lines.
    fg2->setRedraw(false);
    int row = 1;
    for (const DocLine& l : m_lines) {
        // Room for the caption, the lines so far and one blank row: the first line, at row 1,
        // makes 3 rows. With no lines the two rows set by loadfg remain.
        fg2->setRows(row + 2);
        fg2->setTextMatrix(row, cCode, l.code);
        fg2->setTextMatrix(row, cDesc, l.name);
        fg2->setTextMatrix(row, cBatch, l.batch);
        if (l.expiry.isValid() && l.expiry.date() >= kFirstExpiry) {
            fg2->setTextMatrix(row, cExpiry, QLocale(QLocale::English).toString(l.expiry.date(), QStringLiteral("dd/MMM/yyyy")));
        } else {
            fg2->setTextMatrix(row, cExpiry, QString());
            fg2->setCellBackColorAt(row, cExpiry, QColor(255, 255, 0));
        }
        fg2->setTextMatrix(row, cQty, number(l.qty));
        fg2->setTextMatrix(row, cRate, number(l.rate));
        fg2->setTextMatrix(row, cUnit, l.unit);
        fg2->setTextMatrix(row, cAmount, number(l.amt));
        fg2->setTextMatrix(row, cTax, number(l.taxP));
        fg2->setTextMatrix(row, cGroup, l.group);
        fg2->setTextMatrix(row, cBatchWise, l.batchWise ? QStringLiteral("1") : QStringLiteral("0"));
        // The indent column carries the issue's number, as the lines handed back by cmdOK_Click
        // do.
        fg2->setTextMatrix(row, cIndent, IssueCode);
        ++row;
    }
    fg2->setRedraw(true);
}

void frmShowIssueToStor::cmdOK_Click()
{
    // Without a target list the window closes as accepted and hands nothing over.
    if (IssueToStorcoll) {
        // The lines as read, in the order of the list (their sno).
        for (const DocLine& l : m_lines) {
            if (l.code.trimmed().isEmpty())
                continue;
            // A copy is changed, so m_lines stays as it was read. Fields not set here, the stored
            // row among them, go along unchanged.
            DocLine out = l;
            out.batchWise = false;
            out.indentNo = IssueCode;
            IssueToStorcoll->append(out);
        }
    }
    accept();
}

void frmShowIssueToStor::cmdCancel_Click()
{
    reject();
}

bool frmShowIssueToStor::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5: cmdOK_Click(); return true;
    case Qt::Key_Escape: cmdCancel_Click(); return true;
    default: return ui::VqForm::formKeyDown(event);
    }
}

QList<clsIssueToStoreGrid> pickIssueLines(const QString& issueNo, QWidget* parent)
{
    // The picker holds a pointer to this local list, so it must be finished with it before the
    // function returns; the modal call sees to that.
    QList<clsIssueToStoreGrid> coll;
    if (issueNo.trimmed().isEmpty())
        return coll;
    frmShowIssueToStor picker(parent);
    picker.IssueCode = issueNo.trimmed();
    picker.IssueToStorcoll = &coll;
    // Called by hand because this class has no showEvent to run it, and after the number and list
    // are set because the load reads IssueCode.
    picker.Form_Load();
    ui::dialogs().showModal(&picker);
    return coll;
}

} // namespace storedocs
