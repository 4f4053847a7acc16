#include "reports/valuation/frmTransForms.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/layoutmemory.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace valrep;

using namespace reports::parts;

frmtransSummary::frmtransSummary(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmtransSummary"));
    setWindowTitle(QStringLiteral("Transaction Summary report"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QGroupBox(this);
    txtstore = new QLineEdit(top);
    txtstore->setObjectName(QStringLiteral("txtstore"));
    lblstore = new QLabel(top);
    lblstore->setObjectName(QStringLiteral("lblstore"));
    zuFdate = dateField(top, "zuFdate");
    zuTdate = dateField(top, "zuTdate");
    auto* users = new QGroupBox(top);
    optAllUser = new QRadioButton(QStringLiteral("All User"), users);
    optAllUser->setObjectName(QStringLiteral("optAllUser"));
    optSelectiveuser = new QRadioButton(QStringLiteral("Selective User"), users);
    optSelectiveuser->setObjectName(QStringLiteral("optSelectiveuser"));
    cmdSelectUser = new QPushButton(QStringLiteral("Select User"), users);
    cmdSelectUser->setObjectName(QStringLiteral("cmdSelectUser"));
    auto* ul = new QHBoxLayout(users);
    ul->addWidget(optAllUser);
    ul->addWidget(optSelectiveuser);
    ul->addWidget(cmdSelectUser);
    CmdShow = new QPushButton(QStringLiteral("Show"), top);
    CmdShow->setObjectName(QStringLiteral("CmdShow"));
    cmdClear = new QPushButton(QStringLiteral("Clear"), top);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    auto* form = new QFormLayout(top);
    form->addRow(QStringLiteral("Store"), txtstore);
    form->addRow(QString(), lblstore);
    form->addRow(QStringLiteral("from Date"), zuFdate);
    form->addRow(QStringLiteral("To"), zuTdate);
    form->addRow(users);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdShow);
    buttons->addWidget(cmdClear);
    form->addRow(buttons);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(fg1, 1);
    resize(640, 560);

    common::loadFormTags(this);
    optAllUser->setChecked(true);
    loadHeading();
    Enableddisabled(true);
    SelectUserenabled();

    connect(CmdShow, &QPushButton::clicked, this, &frmtransSummary::CmdShow_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmtransSummary::cmdClear_Click);
    connect(cmdSelectUser, &QPushButton::clicked, this, &frmtransSummary::cmdSelectUser_Click);
    connect(optAllUser, &QRadioButton::clicked, this, &frmtransSummary::SelectUserenabled);
    connect(optSelectiveuser, &QRadioButton::clicked, this, &frmtransSummary::SelectUserenabled);
    connect(fg1, &ui::FlexGrid::Click, this, &frmtransSummary::ShowTransDetrail);
    onValidate(txtstore, [this](bool&) { validateStore(); });
}

void frmtransSummary::validateStore()
{
    const QString code = lookupStore(txtstore->text(), QStringLiteral("Search form"));
    txtstore->setText(code);
    lblstore->setText(storeName(code));
}

void frmtransSummary::loadHeading()
{
    fg1->clear();
    fg1->setCols(3);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setWordWrap(true);
    fg1->setRowHeight(0, 750);
    fg1->setTextMatrix(0, 0, QStringLiteral("Transaction Name"));
    fg1->setTextMatrix(0, 1, QStringLiteral("Number Of Transaction"));
    fg1->setColWidth(0, 3000);
    fg1->setColWidth(1, 1500);
    fg1->setColWidth(2, 0);
}

TransSummaryParams frmtransSummary::params() const
{
    TransSummaryParams p;
    p.store = txtstore->text().trimmed();
    p.from = zuFdate->date();
    p.to = zuTdate->date();
    p.allUsers = optAllUser->isChecked();
    p.users = colluser;
    return p;
}

void frmtransSummary::Report()
{
    const TransSummaryParams p = params();
    m_from = p.from;
    m_to = p.to;
    const QString error = checkTransSummary(p);
    if (!error.isEmpty()) {
        ui::dialogs().msgBox(error);
        return;
    }
    QVector<TransSummaryRow> rows;
    try {
        rows = runTransSummary(p);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        return;
    }
    int r = 1;
    for (const TransSummaryRow& row : rows) {
        fg1->setTextMatrix(r, 0, row.name);
        fg1->setTextMatrix(r, 1, row.count);
        fg1->setTextMatrix(r, 2, row.tc);
        fg1->setRows(fg1->rows() + 1);
        ++r;
    }
}

void frmtransSummary::CmdShow_Click()
{
    Report();
    Enableddisabled(false);
}

void frmtransSummary::cmdClear_Click()
{
    Enableddisabled(true);
    loadHeading();
    SelectUserenabled();
    common::safeSetFocus(zuFdate);
}

void frmtransSummary::cmdSelectUser_Click()
{
    colluser.clear();
    usersChosen = true;
    common::LookupArgs a;
    a.value = QStringLiteral("xx");
    a.codeColumn = QStringLiteral("username");
    a.table = QStringLiteral("userrole");
    a.listQuery = QStringLiteral("select username,role from userrole");
    a.order = QStringLiteral("UserName");
    a.orders = QStringLiteral("username`role");
    a.caption = QStringLiteral("Search form");
    a.multiSelect = true;
    const QString first = common::lookupCode(a);
    if (a.results)
        for (qsizetype i = 1; i <= a.results->count(); ++i)
            if (!a.results->item(i).trimmed().isEmpty() && !colluser.contains(a.results->item(i)))
                colluser << a.results->item(i);
    if (!first.trimmed().isEmpty() && !colluser.contains(first))
        colluser << first;
}

void frmtransSummary::Enableddisabled(bool en)
{
    reports::parts::setEnabled({zuFdate, zuTdate, txtstore, optAllUser, optSelectiveuser, CmdShow, cmdSelectUser}, en);
    cmdClear->setEnabled(!en);
    fg1->setVisible(!en);
}

void frmtransSummary::SelectUserenabled()
{
    cmdSelectUser->setEnabled(optSelectiveuser->isChecked() && CmdShow->isEnabled());
}

void frmtransSummary::ShowTransDetrail()
{
    TransDetailParams p;
    const int r = fg1->row();
    p.tName = fg1->textMatrix(r, 0);
    p.tc = fg1->textMatrix(r, 2);
    p.store = txtstore->text().trimmed();
    p.from = m_from;
    p.to = m_to;
    p.allUsers = optAllUser->isChecked();
    p.users = colluser;
    auto* d = new frmTransactionDetails(p, parentWidget());
    d->show();
}

bool frmtransSummary::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        common::saveFormTags(this);
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

frmTransactionDetails::frmTransactionDetails(const TransDetailParams& p, QWidget* parent)
    : ui::VqForm(parent), m_params(p)
{
    setObjectName(QStringLiteral("frmTransactionDetails"));
    setWindowTitle(QStringLiteral("Transaction Detail"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    frmAdjust = new QGroupBox(QStringLiteral("Adjust Width"), this);
    frmAdjust->setObjectName(QStringLiteral("frmAdjust"));
    auto* widths = new QFormLayout(frmAdjust);
    auto box = [&](const char* name, const char* caption) {
        return widthField(frmAdjust, widths, name, QString::fromLatin1(caption),
                          name == QByteArray("zuItemName") ? QStringLiteral("25") : QStringLiteral("10"));
    };
    zuItemCode = box("zuItemCode", "Item Code");
    zuItemName = box("zuItemName", "Item Name");
    zuQTY = box("zuQTY", "QTY");
    zuRate = box("zuRate", "Rate");
    zuAmount = box("zuAmount", "Amount");
    zutxttaxamt = box("zutxttaxamt", "Tax Amt");
    frmAdjust->hide();
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("F5: Adjust Width"), this));
    bottom->addStretch(1);
    bottom->addWidget(PrintFrame1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(fg1, 1);
    layout->addWidget(frmAdjust);
    layout->addLayout(bottom);
    resize(1000, 640);

    Label1->setText(QStringLiteral("From Date ") + vb::format(QDateTime(p.from, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"))
                    + QStringLiteral(" To ") + vb::format(QDateTime(p.to, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy")));
    Label2->setText(p.tName + QLatin1Char('(') + p.tc.trimmed() + QLatin1Char(')'));
    Report();
    PrintFrame1->setHostForm(this);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
}

void frmTransactionDetails::Report()
{
    static const char* kHeads[kDetailCols] = {"Sno", "Bill No", "Date", "Client", "Net Amt", "Item Code",
                                              "Item Name", "QTY", "Rate", "Amount", "", "Tax Amt"};
    static const int kWidths[kDetailCols] = {700, 1300, 1300, 2000, 1300, 1300, 2000, 1200, 1200, 1200, 0, 2000};
    const bool pu = m_params.tc == QLatin1String("PU");
    try {
        m_detail = runTransDetail(m_params);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        m_detail = TransDetail{};
        m_detail.params = m_params;
    }
    startGrid(fg1, kDetailCols, int(m_detail.rows.size()) + 1);
    fg1->setWordWrap(true);
    fg1->setRowHeight(0, 750);
    for (int c = 0; c < kDetailCols; ++c) {
        const bool tax = c == dTaxAmt;
        fg1->setTextMatrix(0, c, tax && !pu ? QString() : QString::fromLatin1(kHeads[c]));
        fg1->setColWidth(c, tax && !pu ? 0 : kWidths[c]);
    }
    fg1->setMergeCells(ui::FlexGrid::flexMergeRestrictColumns);
    for (int c = 0; c <= dNetAmt; ++c)
        fg1->setMergeCol(c, true);
    for (int i = 0; i < m_detail.rows.size(); ++i) {
        const DetailRow& row = m_detail.rows[i];
        for (int c = 0; c < kDetailCols; ++c)
            fg1->setTextMatrix(i + 1, c, row.cells[c]);
        if (row.colour >= 0)
            for (int c = 0; c < kDetailCols; ++c)
                fg1->setCellBackColorAt(i + 1, c, colour(row.colour));
    }
    fg1->setRedraw(true);
}

void frmTransactionDetails::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

void frmTransactionDetails::GenReport(int calltype)
{
    const auto n = widthColumns;
    DetailPrintWidths w;
    w.itemCode = n(zuItemCode);
    w.itemName = n(zuItemName);
    w.qty = n(zuQTY);
    w.rate = n(zuRate);
    w.amount = n(zuAmount);
    w.taxAmt = n(zutxttaxamt);
    try {
        printTransDetail(calltype, m_detail, w);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

bool frmTransactionDetails::formKeyDown(QKeyEvent* event)
{
    return closeOrPanelKey(this, event, frmAdjust) || ui::VqForm::formKeyDown(event);
}
