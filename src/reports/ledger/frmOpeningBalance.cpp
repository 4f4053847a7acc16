/*
 * Enters and corrects opening stock in a grid, in one of two modes told apart by modify(). In
 * entry mode each line has its own item, looked up when its code cell is left; in modify mode one
 * item is chosen above the grid and Show loads its batches. CMDOK_Click hands the grid rows to
 * saveOpeningStock in both modes. m_shownRows holds the grid's text as last loaded, and closeEvent
 * compares against it to decide whether leaving would lose typed rows. ftype has to be set before
 * the form is first shown, because Form_Load reads it then.
 */
#include "reports/ledger/frmOpeningBalance.h"

#include "controls/formservices.h"
#include "common/globals.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "masters/clsMediMast.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

using namespace ledgerrep;

frmOpeningBalance::frmOpeningBalance(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmOpeningBalance"));
    setWindowTitle(QStringLiteral("Opening Balance"));
    // close() also destroys the form, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QHBoxLayout(Frame2);
    auto* Label1 = new QLabel(QStringLiteral("Item"), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    txticode = new QLineEdit(Frame2);
    txticode->setObjectName(QStringLiteral("txticode"));
    lblIname = new QLabel(Frame2);
    lblIname->setObjectName(QStringLiteral("lblIname"));
    cmdShow = new QPushButton(QStringLiteral("&Show"), Frame2);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    f2->addWidget(Label1);
    f2->addWidget(txticode);
    f2->addWidget(lblIname, 1);
    f2->addWidget(cmdShow);

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(Frame1);
    fg1 = new ui::FlexGrid(Frame1);
    fg1->setObjectName(QStringLiteral("fg1"));
    f1->addWidget(fg1);
    // Text1, zuDate1 and zuTextBox1 are children of the frame but not in its layout, so they take
    // no room beside the grid and stay hidden at first.
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    zuDate1 = new QDateEdit(Frame1);
    zuDate1->setObjectName(QStringLiteral("zuDate1"));
    zuDate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    zuDate1->hide();
    zuTextBox1 = new controls::zuTextBox(Frame1);
    zuTextBox1->setObjectName(QStringLiteral("zuTextBox1"));
    zuTextBox1->setNumeric(true, 2);
    zuTextBox1->hide();

    CMDOK = new QPushButton(QStringLiteral("&OK"), this);
    CMDOK->setObjectName(QStringLiteral("CMDOK"));
    CMDOK->setToolTip(QStringLiteral("Save the changes"));
    CMDCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    CMDCancel->setObjectName(QStringLiteral("CMDCancel"));
    CMDCancel->setToolTip(QStringLiteral("Cancel changes"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CMDOK);
    buttons->addWidget(CMDCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(CMDOK, &QPushButton::clicked, this, &frmOpeningBalance::CMDOK_Click);
    connect(CMDCancel, &QPushButton::clicked, this, [this] {
        // Tells closeEvent that the user has already decided, so Cancel drops typed rows without a
        // question.
        m_closeAsked = true;
        close();
    });
    connect(cmdShow, &QPushButton::clicked, this, &frmOpeningBalance::cmdShow_Click);
    // Lets Cancel be clicked without first validating the box being left, so a half-typed code
    // does not bring up the item list.
    runtime().setCausesValidation(CMDCancel, false);
    onGotFocus(txticode, [this] { cmdShow->setEnabled(true); });
    onValidate(txticode, [this](bool&) { txticodeValidate(); });
    onValidate(Text1, [this](bool&) { itemColumnValidate(); });
    // The zero timer puts the focus change off until the current one is finished; moving the focus
    // from inside a focus-out handler would interfere with it.
    auto back = [this] { QTimer::singleShot(0, this, [this] { setFocusTo(fg1); }); };
    // While the tag is "V", itemColumnValidate is still at work and may have a list or message
    // open that took the focus. Pulling it back to the grid then would disturb that window.
    onLostFocus(Text1, [this, back] {
        if (Text1->property("tag").toString() != QLatin1String("V"))
            back();
    });
    onLostFocus(zuTextBox1, back);
    onLostFocus(zuDate1, back);
    onGotFocus(fg1, [this] { gridfocus(); });
    // The key goes to EditGrid, and setting it to 0 marks it as used up. A double click below acts
    // as Enter, key 13.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        EditGrid(key);
        key = 0;
    });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
}

void frmOpeningBalance::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // Show events also come when a hidden form is shown again; loading a second time would wipe
    // the typed rows.
    if (!m_loaded)
        Form_Load();
}

void frmOpeningBalance::Form_Load()
{
    // Set before the message box below, whose event loop could deliver another show event.
    m_loaded = true;
    // The access holds however the form is reached: a mode that may not open
    // says why and the form closes.
    const QString refused = openingAccessError(ftype);
    if (!refused.isEmpty()) {
        ui::dialogs().msgBox(refused, ui::MsgButtons::OK, ui::MsgIcon::Information);
        // A disabled form makes holdsTypedRows() false, so the close does not count any rows as
        // typed. The close waits for the timer because this code still runs inside the show event.
        setEnabled(false);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Modify mode starts with the item box and OK off; txticodeValidate turns OK on. Entry mode
    // has no item box and may save at once.
    Frame2->setVisible(modify());
    CMDOK->setEnabled(!modify());
    LoadFg1();
}

void frmOpeningBalance::LoadFg1()
{
    fg1->clear();
    fg1->setRows(2);
    fg1->setCols(modify() ? 6 : 8);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    SetCol();
    // The cursor starts in the first cell a clerk types into (the code; the
    // name beside it is filled from the item).
    fg1->setRowCol(1, 0);
    // Taken last, so the headings and the blank line count as the untouched state. Anything that
    // refills the grid has to take this copy again.
    m_shownRows = rowsText();
}

void frmOpeningBalance::itemColumnValidate()
{
    if (modify() || fg1->col() != 0)
        return;
    // OK clicked over a blank code cell: nothing to look up.
    if (Text1->text().trimmed().isEmpty() && QApplication::focusWidget() == CMDOK) {
        Text1->hide();
        return;
    }
    // Marks the lookup as running for Text1's lost-focus handler; it is cleared at the end of the
    // method, also after a caught error.
    Text1->setProperty("tag", QStringLiteral("V"));
    QString typed = Text1->text();
    masters::clsMediMast picker;
    masters::clsMediMast::List chosen;
    std::optional<masters::clsMediMast> item;
    try {
        item = picker.GetItemApptoStore(typed, gStoreGroup, &chosen, true);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    if (item) {
        const int r = fg1->row();
        Text1->setText(item->code);
        fg1->setTextMatrix(r, 0, item->code);
        fg1->setTextMatrix(r, 1, item->Name);
        fg1->setTextMatrix(r, colTax, QString::number(item->TaxP, 'g', 15));
        // The last grid row is kept blank for the next entry. Picking three items in row 1 of a
        // 2-row grid adds row 2, fills it with the second item, adds row 3 for the third and
        // leaves row 4 blank.
        if (r == fg1->rows() - 1)
            fg1->setRows(fg1->rows() + 1);
        // Starts at 1 because the first chosen item has gone into the current line.
        for (int i = 1; i < chosen.size(); ++i) {
            const int last = fg1->rows() - 1;
            fg1->setTextMatrix(last, 0, chosen[i].code);
            fg1->setTextMatrix(last, 1, chosen[i].Name);
            fg1->setTextMatrix(last, colTax, QString::number(chosen[i].TaxP, 'g', 15));
            fg1->setRows(fg1->rows() + 1);
        }
    } else if (const QString code = fg1->textMatrix(fg1->row(), 0); !code.trimmed().isEmpty()) {
        // No item for a code typed over the line's own (the list left with
        // Esc): the line keeps its item, never a code beside another's name.
        Text1->setText(code);
    }
    Text1->setProperty("tag", QString());
}

void frmOpeningBalance::txticodeValidate()
{
    QString typed = txticode->text();
    masters::clsMediMast picker;
    try {
        if (auto item = picker.GetItemApptoStore(typed, gStoreGroup)) {
            txticode->setText(item->code);
            lblIname->setText(item->Name);
        }
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    CMDOK->setEnabled(true);
}

void frmOpeningBalance::cmdShow_Click()
{
    if (txticode->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Item code"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    QVector<OpeningRow> rows;
    try {
        // Loaded before the grid is touched, so a failed read leaves the shown rows in place.
        rows = loadOpeningStock(txticode->text());
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    fg1->clear();
    // The heading, the loaded rows and one blank line: 3 batches give 5 rows. Without a batch the
    // grid is set to 3 rows below, which is two blank lines.
    fg1->setRows(int(rows.size()) + 2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    SetCol();
    for (int i = 0; i < rows.size(); ++i) {
        const OpeningRow& o = rows[i];
        // The order has to match the six columns of modify mode, as the cells are written by
        // position.
        const QString cells[] = {o.batch, o.expiry, o.mrp, o.tax, o.rate, o.qty};
        for (int c = 0; c < 6; ++c)
            fg1->setTextMatrix(i + 1, c, cells[c]);
    }
    if (rows.isEmpty())
        fg1->setRows(3);
    // Once batches are shown the item box is locked, because OK saves the grid under the code in
    // that box. With no batches it stays open for another code, and entering it turns Show on
    // again.
    txticode->setEnabled(rows.isEmpty());
    cmdShow->setEnabled(false);
    fg1->setRowCol(1, 0);
    setFocusTo(fg1);
    FormatGrid();
    // Copied after FormatGrid, so changes made by the formatting do not count as typing.
    m_shownRows = rowsText();
}

void frmOpeningBalance::CMDOK_Click()
{
    // Runs the grid's own focus step before gridRows() collects the lines.
    gridfocus();
    const OpeningSave result = saveOpeningStock(ftype, txticode->text(), gridRows());
    // Nothing to save and a refused save both leave the form open with its rows; only the refusal
    // is reported.
    if (result == OpeningSave::Nothing)
        return;
    if (result == OpeningSave::Refused) {
        ui::dialogs().msgBox(QStringLiteral("Error in saving data"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    if (!modify()) {
        // The saved rows still differ from m_shownRows, so without this flag the close would ask
        // about rows that are already stored.
        m_closeAsked = true;
        close();
        return;
    }
    // Modify mode stays open for the next item: the box is unlocked and emptied, OK waits for a
    // new code, and LoadFg1 clears the grid and its comparison copy.
    txticode->setEnabled(true);
    txticode->clear();
    lblIname->clear();
    cmdShow->setEnabled(true);
    CMDOK->setEnabled(false);
    LoadFg1();
}

bool frmOpeningBalance::holdsTypedRows() const
{
    // Compares contents, not keystrokes: a cell changed and then typed back counts as unchanged. A
    // form that has not loaded or was refused holds nothing.
    return m_loaded && isEnabled() && rowsText() != m_shownRows;
}

bool frmOpeningBalance::formKeyDown(QKeyEvent* event)
{
    // Esc leaves as Cancel does, asking first when typed rows would go.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        close();
        return true;
    }
    // A command by its Alt letter over a blank code cell puts the empty
    // editor away first: OK saves the typed lines without the item list.
    if ((event->modifiers() & Qt::AltModifier) && !modify() && Text1->isVisible() && fg1->col() == 0
        && Text1->text().trimmed().isEmpty())
        Text1->hide();
    return ui::VqForm::formKeyDown(event);
}

void frmOpeningBalance::closeEvent(QCloseEvent* event)
{
    // The flag is tested first, so no question comes up after Cancel or a finished save. A refused
    // leave ignores the event, which keeps the form open and its rows intact.
    if (!m_closeAsked && !common::mayLeaveEntry(holdsTypedRows())) {
        event->ignore();
        return;
    }
    m_closeAsked = false;
    ui::VqForm::closeEvent(event);
}
