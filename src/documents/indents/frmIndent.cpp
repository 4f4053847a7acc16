#include "documents/indents/frmIndent.h"

#include "approval/cancellation.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "controls/formservices.h"
#include "documents/indents/frmAutoOrder.h"
#include "documents/indents/indentdoc.h"
#include "masters/clsMediMast.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/ui/Registry.h"
#include "posting/lookups.h"
#include "posting/stockledger.h"
#include "posting/storerates.h"
#include "reports/DocPrintOpeners.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace indents {

namespace {

QString num(double v)
{
    return QString::number(v, 'f', 2);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

using ui::named;

} // namespace

frmIndent::frmIndent(QWidget* parent, const QString& defaultTc)
    : ui::VqForm(parent)
    , tc(defaultTc)
{
    setObjectName(defaultTc == QLatin1String("ID") ? QStringLiteral("frmIndentFromDepart") : QStringLiteral("frmIndent"));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    txtBillNo = named(new QLineEdit(this), "txtBillNo");
    zuDate1 = named(new QDateEdit(this), "zuDate1");
    zuDate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    zuDate1->setCalendarPopup(true);
    txtIndTo = named(new QLineEdit(this), "txtIndTo");
    lblIndToName = named(new QLabel(this), "lblIndToName");
    IndBy = named(new QLineEdit(this), "IndBy");
    ChkIPD = named(new QCheckBox(QStringLiteral("IPD"), this), "ChkIPD");
    txtIPDno = named(new QLineEdit(this), "txtIPDno");
    txtNarration = named(new QLineEdit(this), "txtNarration");
    head->addWidget(new QLabel(QStringLiteral("Indent No"), this), 0, 0);
    head->addWidget(txtBillNo, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 2);
    head->addWidget(zuDate1, 0, 3);
    head->addWidget(new QLabel(isDepartment() ? QStringLiteral("Department") : QStringLiteral("Indent To"), this), 1, 0);
    head->addWidget(txtIndTo, 1, 1);
    head->addWidget(lblIndToName, 1, 2, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Indent By"), this), 2, 0);
    head->addWidget(IndBy, 2, 1);
    head->addWidget(ChkIPD, 2, 2);
    head->addWidget(txtIPDno, 2, 3);
    head->addWidget(new QLabel(QStringLiteral("Narration"), this), 3, 0);
    head->addWidget(txtNarration, 3, 1, 1, 3);
    lay->addLayout(head);
    lblCancel = named(new QLabel(this), "lblCancel");
    lay->addWidget(lblCancel);
    fg = named(new ui::FlexGrid(this), "fg");
    lay->addWidget(fg, 1);
    auto* foot = new QHBoxLayout;
    lblStatus = named(new QLabel(this), "lblStatus");
    lblTot = named(new QLabel(this), "lblTot");
    foot->addWidget(lblStatus);
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("Total"), this));
    foot->addWidget(lblTot);
    lay->addLayout(foot);
    auto* panel = new QHBoxLayout;
    lblMedName = named(new QLabel(this), "lblMedName");
    lblBalance = named(new QLabel(this), "lblBalance");
    lblReorder = named(new QLabel(this), "lblReorder");
    for (QLabel* l : {lblMedName, lblBalance, lblReorder})
        panel->addWidget(l);
    panel->addStretch();
    lay->addLayout(panel);
    auto* buttons = new QHBoxLayout;
    cmdAdd = button(this, "cmdAdd", "&Add");
    cmdEdit = button(this, "cmdEdit", "&Edit");
    cmdOK = button(this, "cmdOK", "&OK");
    cmdCancel = button(this, "cmdCancel", "&Cancel");
    cmdCancelBill = button(this, "cmdCancelBill", "Cancel I&ndent");
    cmdPrint = button(this, "cmdPrint", "&Print");
    cmdPreview = button(this, "cmdPreview", "Preview");
    cmdsetting = button(this, "cmdsetting", "Setting");
    cmdClose = button(this, "cmdClose", "C&lose");
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdOK, cmdCancel, cmdCancelBill, cmdPrint, cmdPreview, cmdsetting, cmdClose})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    resize(800, 560);

    blankGrid();
    connect(cmdAdd, &QPushButton::clicked, this, &frmIndent::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmIndent::cmdEdit_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmIndent::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        setEntering(false);
        if (!LoadData(txtBillNo->text().trimmed()))
            blankGrid();
    });
    connect(cmdCancelBill, &QPushButton::clicked, this, &frmIndent::cmdCancelBill_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printIndents(false); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { printIndents(true); });
    connect(cmdsetting, &QPushButton::clicked, this, &frmIndent::cmdsetting_Click);
    connect(ChkIPD, &QCheckBox::toggled, txtIPDno, [this](bool on) { txtIPDno->setEnabled(on && m_entering); });
    connect(fg, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (!m_entering || fg->row() < 1)
            return;
        const int col = fg->col();
        if (col == ColCode || col == ColQty || col == ColRate) {
            fg->editCell(col == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, keyAscii);
            keyAscii = 0;
        }
    });
    connect(fg, &ui::FlexGrid::DblClick, this, [this] {
        int key = 13;
        if (m_entering && fg->row() >= 1 && (fg->col() == ColCode || fg->col() == ColQty || fg->col() == ColRate))
            fg->editCell(fg->col() == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, key);
    });
    // Enter and Tab walk code, quantity, rate, then the next line's code.
    fg->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        static const int order[] = {ColCode, ColQty, ColRate};
        int at = 0;
        while (at < 3 && order[at] != col)
            ++at;
        if (at == 3)
            return fg->nextShownCell(row, col, forward);
        if (forward)
            return at < 2 ? std::pair{row, order[at + 1]} : (row + 1 < fg->rows() ? std::pair{row + 1, int(ColCode)} : std::pair{-1, -1});
        return at > 0 ? std::pair{row, order[at - 1]} : (row > 1 ? std::pair{row - 1, int(ColRate)} : std::pair{-1, -1});
    });
    connect(fg, &ui::FlexGrid::CellEdited, this, [this](int row, int col) {
        if (col == ColCode)
            fillItem(row);
        CalTot();
    });
    connect(txtIndTo, &QLineEdit::editingFinished, this, [this] {
        const QString table = isDepartment() ? QStringLiteral("Department") : QStringLiteral("VqStore");
        try {
            lblIndToName->setText(common::toText(gDbConnection->scalar(
                QStringLiteral("select name from ") + table + QStringLiteral(" where code = ?"), {txtIndTo->text().trimmed()})));
        } catch (...) {
            lblIndToName->clear();
        }
    });
    setEntering(false);
}

bool frmIndent::isDepartment() const
{
    const QString code = tc.trimmed().toUpper();
    return code == QLatin1String("ID") || code == QLatin1String("RD");
}

bool frmIndent::isView() const
{
    const QString code = tc.trimmed().toUpper();
    return code == QLatin1String("IR") || code == QLatin1String("RD");
}

void frmIndent::showEvent(QShowEvent* e)
{
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    ui::VqForm::showEvent(e);
}

void frmIndent::Form_Load()
{
    const QString code = tc.trimmed().toUpper();
    if (code == QLatin1String("IR"))
        setWindowTitle(QStringLiteral("Indent Received from Store"));
    else if (code == QLatin1String("RD"))
        setWindowTitle(QStringLiteral("Indent Issued from Department"));
    else if (code == QLatin1String("ID"))
        setWindowTitle(QStringLiteral("Indent from Department"));
    else
        setWindowTitle(isApproved ? QStringLiteral("Approved Indent") : QStringLiteral("Indent to Store"));
    cmdAdd->setVisible(!isView() && !isApproved);
    cmdEdit->setVisible(!isView() && !isApproved);
    cmdCancelBill->setVisible(code == QLatin1String("II") || code == QLatin1String("ID"));
    if (!billno.trimmed().isEmpty())
        LoadData(billno.trimmed());
    else
        blankGrid();
    setEntering(false);
}

void frmIndent::blankGrid()
{
    static const char* const heads[] = {"Code", "Item Name", "Qty", "Rate", "Amt"};
    fg->clear();
    fg->setCols(ColCount);
    fg->setRows(2);
    fg->setFixedRows(1);
    fg->setFixedCols(0);
    for (int c = 0; c < ColCount; ++c)
        fg->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
    fg->setColWidth(ColName, 3500);
    lblTot->setText(num(0));
}

void frmIndent::ensureBlankRow()
{
    if (!fg->textMatrix(fg->rows() - 1, ColCode).trimmed().isEmpty())
        fg->setRows(fg->rows() + 1);
}

void frmIndent::setEntering(bool on)
{
    m_entering = on;
    for (QWidget* w : {static_cast<QWidget*>(zuDate1), static_cast<QWidget*>(txtIndTo), static_cast<QWidget*>(IndBy),
                       static_cast<QWidget*>(ChkIPD), static_cast<QWidget*>(txtNarration)})
        w->setEnabled(on);
    txtIPDno->setEnabled(on && ChkIPD->isChecked());
    txtBillNo->setEnabled(!on && isView());
    cmdOK->setVisible(on);
    cmdCancel->setVisible(on);
    cmdAdd->setEnabled(!on);
    cmdEdit->setEnabled(!on && !m_cancelled && !txtBillNo->text().trimmed().isEmpty()
                        && (isDepartment() || m_status == 0));
    cmdCancelBill->setEnabled(!on);
}

void frmIndent::cmdAdd_Click()
{
    m_newEntry = true;
    m_status = 0;
    m_cancelled = false;
    txtBillNo->clear();
    zuDate1->setDate(QDate::currentDate());
    txtIndTo->clear();
    lblIndToName->clear();
    IndBy->clear();
    ChkIPD->setChecked(false);
    txtIPDno->clear();
    txtNarration->clear();
    lblStatus->clear();
    lblCancel->clear();
    blankGrid();
    setEntering(true);
    fg->setRowCol(1, ColCode);
    zuDate1->setFocus();
}

bool frmIndent::cmdEdit_Click()
{
    if (m_cancelled) {
        ui::dialogs().msgBox(QStringLiteral("This Indent has been canceled, so it can't be edit"));
        return false;
    }
    if (!common::isManagerUser(true))
        return false;
    if (isView()) {
        ui::dialogs().msgBox(QStringLiteral("Editing is not Permissible"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return false;
    }
    if (isIndentIssued(txtBillNo->text().trimmed())) {
        ui::dialogs().msgBox(QStringLiteral("Item(s) of this Indent have been issued.\nSo,it cannot be modified."),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return false;
    }
    m_newEntry = false;
    LoadData(txtBillNo->text().trimmed());
    setEntering(true);
    ensureBlankRow();
    fg->setRowCol(1, ColCode);
    zuDate1->setFocus();
    return true;
}

void frmIndent::fillItem(int row)
{
    QString typed = fg->textMatrix(row, ColCode).trimmed();
    if (typed.isEmpty())
        return;
    masters::clsMediMast picker;
    masters::clsMediMast::List chosen;
    const auto item = picker.GetStoreItemByGroup(typed, nullptr, &chosen);
    if (!item) {
        // Kept as typed, without name or rate: the save refuses an unknown item.
        fg->setTextMatrix(row, ColName, QString());
        fg->setTextMatrix(row, ColRate, QString());
        return;
    }
    putItem(row, *item);
    ensureBlankRow();
    ComputeBalanceNReorder(item->code, item->Name);
    for (int i = 1; i < chosen.size(); ++i) {
        putItem(fg->rows() - 1, chosen.at(i));
        fg->setRows(fg->rows() + 1);
    }
}

void frmIndent::putItem(int row, const masters::clsMediMast& item)
{
    // An indent to store follows the rate basis chosen for it; others the MRP.
    const double rate = tc.trimmed().compare(QLatin1String("II"), Qt::CaseInsensitive) == 0
                            ? first::getIssueRate(QString(), item.code.trimmed(), QStringLiteral("II"))
                            : vqCOMMON::getItemMrp(QString(), item.code.trimmed(), tc.trimmed());
    fg->setTextMatrix(row, ColCode, item.code.trimmed());
    fg->setTextMatrix(row, ColName, item.Name.trimmed());
    fg->setTextMatrix(row, ColRate, QString::number(rate, 'g', 15));
}

void frmIndent::ComputeBalanceNReorder(const QString& Icode, const QString& itemname)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select storebilltr.icode, sum(storebilltr.qty * (") + vqCOMMON::getStockSignSql()
            + QStringLiteral(")) as balance, max(StoreReorder.qty) as Reorder from (storebilltr left outer join "
                             "StoreReorder on storebilltr.icode = storereorder.icode and storebilltr.gcode = "
                             "storereorder.gcode) where storebilltr.icode = ? and storebilltr.gcode = ? group by "
                             "storebilltr.icode"),
        db::CursorType::Static, db::LockType::ReadOnly, {Icode.trimmed(), gStoreGroup.trimmed()});
    double balance = 0, reorder = 0;
    if (!rs.eof()) {
        balance = std::nearbyint(common::toDouble(rs.value(QStringLiteral("balance"))));
        reorder = std::nearbyint(common::toDouble(rs.value(QStringLiteral("Reorder"))));
    }
    lblMedName->setText(itemname);
    lblBalance->setText(QStringLiteral("Balance : ") + QString::number(balance));
    lblReorder->setText(QStringLiteral("Reorder : ") + QString::number(reorder));
}

void frmIndent::printIndents(bool isprveiew)
{
    const QString number = txtBillNo->text().trimmed();
    if (number.isEmpty())
        return;
    reports::DocPrintRequest r;
    r.docNo = number;
    r.tc = tc.trimmed();
    r.preview = isprveiew;
    r.format = (isView() && tc.trimmed().compare(QLatin1String("IR"), Qt::CaseInsensitive) == 0) || isApproved ? 1 : 0;
    if (!reports::openDocPrint(QStringLiteral("first.printIndentDocument"), r))
        ui::dialogs().msgBox(QStringLiteral("The print of this document is not available in this version"));
}

// The rate basis of the indent's transaction code, kept as a store setting.
void frmIndent::cmdsetting_Click()
{
    QWidget* w = ui::createForm(QStringLiteral("frmRateSetting"), this);
    auto* dlg = qobject_cast<QDialog*>(w);
    if (!dlg) {
        delete w;
        return;
    }
    dlg->setProperty("tc", tc.trimmed());
    ui::dialogs().showModal(dlg);
    delete dlg;
}

// F10: items at or below their reorder level, each on a new line before
// the blank last line, quantity left for the user.
void frmIndent::addAutoOrderItems()
{
    const masters::clsMediMast::List items = pickAutoOrderItems(this);
    for (const masters::clsMediMast& m : items) {
        const int before = fg->rows() - 1;
        fg->addItem(m.code + QLatin1Char('\t') + m.Name + QLatin1Char('\t') + QLatin1Char('\t')
                        + QString::number(m.Rate, 'g', 15),
                    before);
    }
    if (!items.isEmpty())
        CalTot();
}

void frmIndent::CalTot()
{
    double total = 0;
    for (int r = 1; r < fg->rows(); ++r) {
        if (fg->textMatrix(r, ColCode).trimmed().isEmpty())
            continue;
        const double amt = common::toDouble(fg->textMatrix(r, ColQty)) * common::toDouble(fg->textMatrix(r, ColRate));
        fg->setTextMatrix(r, ColAmt, num(amt));
        total += common::toDouble(fg->textMatrix(r, ColAmt));
    }
    lblTot->setText(num(total));
}

IndentDoc frmIndent::fromScreen() const
{
    IndentDoc d;
    d.tc = isDepartment() ? QStringLiteral("ID") : QStringLiteral("II");
    d.billNo = txtBillNo->text().trimmed();
    d.date = zuDate1->date();
    d.indTo = txtIndTo->text().trimmed();
    d.indBy = IndBy->text();
    d.patNo = ChkIPD->isChecked() ? txtIPDno->text().trimmed() : QString();
    d.narration = txtNarration->text();
    for (int r = 1; r < fg->rows(); ++r) {
        const QString code = fg->textMatrix(r, ColCode).trimmed();
        if (code.isEmpty())
            continue;
        IndentLine l;
        l.icode = code;
        l.name = fg->textMatrix(r, ColName);
        l.qty = common::toDouble(fg->textMatrix(r, ColQty));
        l.rate = common::toDouble(fg->textMatrix(r, ColRate));
        d.lines << l;
    }
    return d;
}

bool frmIndent::cmdOK_Click()
{
    if (!m_entering || m_saving)
        return false;   // one document per command, however often it is pressed
    if (!ChkIPD->isChecked())
        txtIPDno->clear();
    if (ChkIPD->isChecked() && txtIPDno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter IPD No"));
        txtIPDno->setFocus();
        return false;
    }
    if (isApproved) {
        ui::dialogs().msgBox(QStringLiteral("Data cannot be saved after approval"));
        return false;
    }
    m_saving = true;
    cmdOK->setEnabled(false);
    fg->commitEdit();
    CalTot();
    IndentDoc doc = fromScreen();
    const SaveOutcome out = saveIndent(doc, m_newEntry);
    m_saving = false;
    cmdOK->setEnabled(true);
    if (out.result != SaveResult::Saved) {
        // The save told its refusal once; the cursor goes where it names.
        common::LineGrid lines;
        lines.grid = fg;
        lines.codeCol = ColCode;
        common::showFailure(this, QString(), out.place, lines);
        if (!out.place.known())
            fg->setFocus();
        return false;
    }
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    m_newEntry = false;
    setEntering(false);
    LoadData(doc.billNo);
    return true;
}

bool frmIndent::LoadData(const QString& number)
{
    if (number.trimmed().isEmpty())
        return false;
    const QString code = tc.trimmed().toUpper();
    const bool posted = isApproved || isDepartment() || code == QLatin1String("IR");
    const std::optional<IndentDoc> doc = loadIndent(number.trimmed(), code, posted);
    if (!doc)
        return false;
    txtBillNo->setText(doc->billNo);
    zuDate1->setDate(doc->date);
    txtIndTo->setText(doc->indTo);
    IndBy->setText(doc->indBy);
    ChkIPD->setChecked(!doc->patNo.isEmpty());
    txtIPDno->setText(doc->patNo);
    txtNarration->setText(doc->narration);
    m_status = doc->status;
    m_cancelled = doc->cancelled;
    lblCancel->setText(m_cancelled ? QStringLiteral("This Indent is canceled") : QString());
    if (isDepartment())
        lblStatus->setText(m_cancelled ? QStringLiteral("Canceled") : QString());
    else
        lblStatus->setText(m_status == 1 ? QStringLiteral("Approved")
                                         : m_status == 2 ? QStringLiteral("Canceled") : QStringLiteral("Unapproved"));
    blankGrid();
    int row = 1;
    for (const IndentLine& l : doc->lines) {
        if (row >= fg->rows())
            fg->setRows(row + 1);
        fg->setTextMatrix(row, ColCode, l.icode);
        fg->setTextMatrix(row, ColName, l.name);
        fg->setTextMatrix(row, ColQty, QString::number(l.qty));
        fg->setTextMatrix(row, ColRate, QString::number(l.rate));
        fg->setTextMatrix(row, ColAmt, num(l.amt));
        ++row;
    }
    CalTot();
    emit txtIndTo->editingFinished();
    setEntering(m_entering);
    return true;
}

void frmIndent::cmdCancelBill_Click()
{
    const QString number = txtBillNo->text().trimmed();
    if (number.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Mandatory field Indent No is empty hence, Unable to process request"));
        return;
    }
    if (!isDepartment() && !isApproved && m_status == 1) {
        ui::dialogs().msgBox(QStringLiteral("The Indent No is already been approved, so can't be cancelled. Please, go "
                                            "to Approved Indent No and cancel Indent No  there."));
        return;
    }
    if (m_cancelled) {
        ui::dialogs().msgBox(QStringLiteral("This Indent no is already canceled"));
        return;
    }
    if (isIndentIssued(number)) {
        ui::dialogs().msgBox(QStringLiteral("Item(s) of this Indent have been issued.\nSo,it cannot be cancelled."));
        return;
    }
    if (!common::isManagerUser(true))
        return;
    if (first::confirmCancelIndent(number, isDepartment() ? QStringLiteral("ID") : QStringLiteral("II")))
        LoadData(number);
}

bool frmIndent::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && m_entering) {
        addAutoOrderItems();
        return true;
    }
    if (event->key() == Qt::Key_Escape && !m_entering) {
        close();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isView() && txtBillNo->hasFocus()) {
        LoadData(txtBillNo->text());
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace indents
