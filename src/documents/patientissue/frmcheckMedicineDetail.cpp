/*
 * Lists what a patient still holds of each item and batch and takes a return quantity against each
 * row. The first showing runs Form_Load, which reads heldItems(patno) into m_held and the grid, so
 * patno, Sno and tc must be set before that. Typed quantities go from the grid's ValidateEdit to
 * setReturnQty, which offers the tag choice and checks the held column. After OK the quantities
 * stand in the grid's cells, the tags in collTag and the reason in reason; quit tells a cancelled
 * run from a confirmed one.
 */
#include "documents/patientissue/frmcheckMedicineDetail.h"

#include "common/amounts.h"
#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "store/tags/tagforms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace patientissue {

frmcheckMedicineDetail::frmcheckMedicineDetail(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmcheckMedicineDetail"));
    setWindowTitle(QStringLiteral("Details Of Medicine Given"));
    lblheading = new QLabel(this);
    lblheading->setObjectName(QStringLiteral("lblheading"));
    fggrid = new ui::FlexGrid(this);
    fggrid->setObjectName(QStringLiteral("fggrid"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblheading);
    root->addWidget(fggrid, 1);
    root->addWidget(new QLabel(QStringLiteral("Double Click Return Qty Column Of The Grid To Enter Qty Returned"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    resize(760, 420);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // A return quantity is typed straight into its cell and checked there;
    // Enter goes on to the next line's return quantity.
    fggrid->setEditorFor([this](int row, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        // Row 0 is the heading, and row 1 stays without an item code when the patient holds
        // nothing, so neither gets an editor.
        if (col != cReturn || row < 1 || fggrid->textMatrix(row, cIcode).trimmed().isEmpty())
            return std::nullopt;
        return ui::FlexGrid::EditorKind::Number;
    });
    fggrid->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        // With three items rows() is 4: going on from row 3 gives 4, and going back from row 1
        // gives 0, the heading. Both yield {-1, -1}, meaning there is no next cell.
        const int next = row + (forward ? 1 : -1);
        if (next < 1 || next >= fggrid->rows())
            return {-1, -1};
        return {next, col};
    });
    // text is passed by reference. setReturnQty blanks the cell itself, but the editor still
    // carries the refused figure, so it is replaced here as well.
    connect(fggrid, &ui::FlexGrid::ValidateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        if (col == cReturn && !setReturnQty(row, text))
            text = QStringLiteral(" ");
    });
}

// A window can be shown more than once. Without the m_loaded test a second showing would fill the
// grid again and wipe the quantities already typed.
void frmcheckMedicineDetail::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
}

void frmcheckMedicineDetail::Form_Load()
{
    m_loaded = true;
    fggrid->setCols(colCount);
    fggrid->setRows(2);
    fggrid->setFixedRows(1);
    fggrid->setFixedCols(0);
    // Both arrays follow the order of Col. The loop below runs to colCount, so a new column needs
    // an entry in each array or the read goes past their end.
    const char* heads[] = {"Icode", "Item Name", "Batch No", "Exp Date", "Pur Qty", "Rate", "Return Qty"};
    const int widths[] = {1200, 2300, 1200, 1300, 1000, 1000, 1100};
    for (int c = 0; c < colCount; ++c) {
        fggrid->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fggrid->setColWidth(c, widths[c]);
    }
    lblheading->setText(QStringLiteral("Details of Medicines Provided to Patient With IPD No. ") + patno);
    int r = 0;
    // m_held outlives the filling because issuedRate takes the unrounded rate from it.
    m_held = heldItems(patno);
    for (const HeldItem& h : m_held) {
        ++r;
        // The first item uses the blank row 1 made above; the second finds r = 2 with two rows and
        // grows the grid to three.
        if (r >= fggrid->rows())
            fggrid->setRows(r + 1);
        fggrid->setTextMatrix(r, cIcode, h.icode);
        fggrid->setTextMatrix(r, cName, h.name);
        fggrid->setTextMatrix(r, cBatch, h.batch);
        // heldItems puts vb's zero date where an item has no expiry. The 1980 limit turns that
        // into an empty cell instead of a meaningless date.
        fggrid->setTextMatrix(r, cExpiry, h.expiry.date() > QDate(1980, 1, 1)
                                              ? QLocale::c().toString(h.expiry.date(), QStringLiteral("dd/MMM/yyyy"))
                                              : QString());
        fggrid->setTextMatrix(r, cHeld, common::toText(h.held));
        fggrid->setTextMatrix(r, cRate, common::formatAmount(h.rate, 2, false, true, 0, false, true, 2));
        fggrid->setTextMatrix(r, cReturn, QString());
    }
}

bool frmcheckMedicineDetail::setReturnQty(int row, const QString& text)
{
    if (row < 1 || row >= fggrid->rows())
        return false;
    const QString code = fggrid->textMatrix(row, cIcode).trimmed();
    const double qty = common::toDouble(text.trimmed());
    if (!code.isEmpty() && ReqTagGenrate(code)) {
        // The picker writes the chosen tags straight into collTag through the pointer, one
        // collection for all rows. The unique_ptr keeps it alive after the modal run so that its
        // reason can still be read; a later pick replaces that reason.
        auto picker = std::make_unique<store::frmSelectTagCode>(this);
        picker->QTY = qty;
        picker->Icode = code;
        picker->BatchNo = fggrid->textMatrix(row, cBatch);
        picker->currentSno = Sno;
        picker->tc = tc;
        picker->Coll = &collTag;
        ui::dialogs().showModal(picker.get());
        reason = picker->txtReason->text();
    }
    // Compared in thousandths, so binary noise does not refuse a full return: against 2.5 held,
    // 2.5004 becomes 2500 and passes, while 2.501 becomes 2501 and is refused.
    const double held = common::toDouble(fggrid->textMatrix(row, cHeld));
    // Nothing below zero and nothing beyond what the patient still holds.
    if (qty < 0 || std::llround(qty * 1000.0) > std::llround(held * 1000.0)) {
        ui::dialogs().msgBox(QStringLiteral("Return Quantity For ") + fggrid->textMatrix(row, cName)
                             + (qty < 0 ? QStringLiteral(" cannot be negative. So ReEnter The Return Quantity")
                                        : QStringLiteral(" is more than Purchased Quantity. So ReEnter The Return "
                                                         "Quantity")));
        fggrid->setTextMatrix(row, cReturn, QStringLiteral(" "));
        return false;
    }
    fggrid->setTextMatrix(row, cReturn, text);
    return true;
}

// Matches item and batch without regard to case. The cell's rounded rate is only the fallback: 100
// units at 12.3456 credit 1234.56, while a shown 12.35 would credit 1235.
double frmcheckMedicineDetail::issuedRate(int row) const
{
    const QString code = fggrid->textMatrix(row, cIcode).trimmed();
    const QString batch = fggrid->textMatrix(row, cBatch).trimmed();
    for (const HeldItem& h : m_held)
        if (h.icode.compare(code, Qt::CaseInsensitive) == 0 && h.batch.compare(batch, Qt::CaseInsensitive) == 0)
            return h.rate;
    return common::amountFromText(fggrid->textMatrix(row, cRate));
}

void frmcheckMedicineDetail::cmdOK_Click()
{
    // A typed 0 and an empty cell both end as a blank, so a row without a return looks the same
    // however it was left.
    for (int r = 1; r < fggrid->rows(); ++r)
        if (common::toDouble(fggrid->textMatrix(r, cReturn).trimmed()) == 0)
            fggrid->setTextMatrix(r, cReturn, QStringLiteral(" "));
    quit = false;
    hide();
    accept();
}

// Typed quantities and chosen tags stay as they are; quit and the rejected result are what mark
// them as not to be used.
void frmcheckMedicineDetail::cmdCancel_Click()
{
    quit = true;
    hide();
    reject();
}

} // namespace patientissue
