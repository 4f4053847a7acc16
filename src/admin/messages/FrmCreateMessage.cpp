#include "admin/messages/FrmCreateMessage.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ui::named;

QGroupBox* tagFrame(QWidget* parent, const QString& caption, ui::FlexGrid* grid, QLineEdit* box, QPushButton* copy)
{
    auto* frame = new QGroupBox(caption, parent);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(grid);
    l->addWidget(box);
    l->addWidget(copy);
    return frame;
}

void addTagRow(ui::FlexGrid* grid, const QString& caption, const QString& placeholder)
{
    grid->setRows(grid->rows() + 1);
    const int r = grid->rows() - 1;
    grid->setRow(r);
    grid->setCol(0);
    grid->setCellAlignment(ui::FlexGrid::flexAlignLeftCenter);
    grid->setTextMatrix(r, 0, caption);
    grid->setTextMatrix(r, 1, placeholder);
}

// Inserts text at the caret of box, over its selection.
void insertAtCaret(QPlainTextEdit* box, const QString& text)
{
    box->textCursor().insertText(text);
}

} // namespace

const std::vector<std::pair<QString, QString>>& FrmCreateMessage::predefinedTags()
{
    static const std::vector<std::pair<QString, QString>> tags = [] {
        const char* const list[][2] = {
            {"Submitted Amount", "<<AdmissionAmount>>"},
            {"Admission Date", "<<AdmissionDate>>"},
            {"Bill Amount", "<<Amount>>"},
            {"Balance Amount", "<<BalanceAmount>>"},
            {"Cancel Refund No", "<<CancelRedundNo>>"},
            {"Concession Amount", "<<Concession Amount>>"},
            {"Consultant Incharge Name", "<<Consultant Incharge Name>>"},
            {"Consultant Incharge Code", "<<Consultant Incharge>>"},
            {"Credit Note No.", "<<Credit Note No>>"},
            {"Discharge Date", "<<DischargeDate>>"},
            {"Discharge Order Date", "<<DischargeOrderIssueDate>>"},
            {"Discharge Timr", "<<DischargeTime>>"},
            {"Extension No", "<<ExtensionString>>"},
            {"Lab No", "<<Labno>>"},
            {"Floor String", "<<FloorString>>"},
            {"IPD No", "<<IPDNo>>"},
            {"New Pstient Class", "<<NewClass>>"},
            {"New Patient Name", "<<NewName>>"},
            {"New Room No", "<<NewRoomNo>>"},
            {"Old Patient Name", "<<OldName>>"},
            {"OPD No", "<<OPDNo>>"},
            {"Paid Amount", "<<PaidAmount>>"},
            {"Panel String", "<<PanelString>>"},
            {"Patient Code", "<<PatientCode>>"},
            {"Patient Mobile No.", "<<PatientMobileNoString>>"},
            {"Patient Name", "<<PatientName>>"},
            {"OPD/IPD No", "<<Patno>>"},
            {"Previous Patient Class", "<<PreviosClass>>"},
            {"Previous Room No", "<<PreviousRoomNo>>"},
            {"Receipt Amount", "<<Receipt Amount>>"},
            {"Receipt No.", "<<Receipt No>>"},
            {"Receipt Date", "<<ReceiptDate>>"},
            {"Refund Amount", "<<Refund Amount>>"},
            {"Refund No", "<<Refund No>>"},
            {"RefundDate", "<<RefundDate>>"},
            {"Registation No", "<<Registation No>>"},
            {"Remark", "<<Remark>>"},
            {"Room No", "<<RoomNo>>"},
            {"Transfer Time", "<<RoomtrasferTime>>"},
            {"User", "<<User>>"},
            {"Extension Nmber Only", "<<ExtensionNmberOnly>>"},
            {"Concession Authority", "<<Concession Authority>>"},
            {"Modify By", "<<ModifyBy>>"},
            {"PRO Number", "<<PRONo>>"},
            {"Room Type", "<<RoomType>>"},
            {"Patient Age", "<<PatientAge>>"},
            {"Payment Mode", "<<PayMode>>"},
            {"Test Head", "<<TestHead>>"},
            {"Test Department", "<<TestDepartment>>"},
        };
        std::vector<std::pair<QString, QString>> out;
        for (const auto& t : list)
            out.emplace_back(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]));
        return out;
    }();
    return tags;
}

FrmCreateMessage::FrmCreateMessage(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("FrmCreateMessage"));
    setWindowTitle(QStringLiteral("Create Message"));
    auto* grid = new QGridLayout(this);
    txtmainsub = named(new QPlainTextEdit(this), "txtmainsub");
    fg2 = named(new ui::FlexGrid(this), "fg2");
    txtsubject = named(new QLineEdit(this), "txtsubject");
    cmdcopySubject = named(new QPushButton(QStringLiteral("Copy To Heading"), this), "cmdcopySubject");
    txtMainMesssage = named(new QPlainTextEdit(this), "txtMainMesssage");
    Fg1 = named(new ui::FlexGrid(this), "Fg1");
    TxtSubMeassage = named(new QLineEdit(this), "TxtSubMeassage");
    cmdcopy = named(new QPushButton(QStringLiteral("Copy To Body"), this), "cmdcopy");
    CmdOk = named(new QPushButton(QStringLiteral("F2:Ok"), this), "CmdOk");
    Cmdcancel = named(new QPushButton(QStringLiteral("F8:Cancel"), this), "Cmdcancel");
    txtsubject->setReadOnly(true);
    TxtSubMeassage->setReadOnly(true);

    grid->addWidget(named(new QLabel(QStringLiteral("Mail Heading /  Subject (Applicable for Email only)"), this), "Label1"),
                    0, 0);
    grid->addWidget(txtmainsub, 1, 0);
    grid->addWidget(tagFrame(this, QStringLiteral("Pre Defined Tags that can be used in Mail Heading / Subject"), fg2,
                             txtsubject, cmdcopySubject),
                    1, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("Mail Body / SMS Text"), this), "Label2"), 2, 0);
    grid->addWidget(txtMainMesssage, 3, 0);
    grid->addWidget(tagFrame(this, QStringLiteral("Pre defined Tags that can be used in Body "), Fg1, TxtSubMeassage,
                             cmdcopy),
                    3, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdcopySubject, cmdcopy, CmdOk, Cmdcancel})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(CmdOk);
    buttons->addWidget(Cmdcancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 2);
    resize(820, 560);

    connect(Fg1, &ui::FlexGrid::RowColChange, this, [this] { showPlaceholder(Fg1, TxtSubMeassage); });
    connect(fg2, &ui::FlexGrid::RowColChange, this, [this] { showPlaceholder(fg2, txtsubject); });
    connect(cmdcopy, &QPushButton::clicked, this, &FrmCreateMessage::cmdcopy_Click);
    connect(cmdcopySubject, &QPushButton::clicked, this, &FrmCreateMessage::cmdcopySubject_Click);
    connect(CmdOk, &QPushButton::clicked, this, &FrmCreateMessage::CmdOk_Click);
    connect(Cmdcancel, &QPushButton::clicked, this, &FrmCreateMessage::Cmdcancel_Click);
}

void FrmCreateMessage::fgload()
{
    for (ui::FlexGrid* g : {Fg1, fg2}) {
        g->setCols(2);
        g->setRows(1);
        g->setFixedRows(0);
        g->setFixedCols(0);
        g->setColWidth(0, 2600);
        g->setColWidth(1, 0);
        g->setRow(0);
    }
}

void FrmCreateMessage::addGrid1_capDet(const QString& gridvalue, const QString& gridCaption)
{
    const QString caption = gridCaption.trimmed().isEmpty() ? QStringLiteral("1") : gridCaption;
    addTagRow(Fg1, caption, gridvalue);
    addTagRow(fg2, caption, gridvalue);
}

void FrmCreateMessage::loadOnce()
{
    fgload();
    for (const auto& [caption, placeholder] : predefinedTags())
        addGrid1_capDet(placeholder, caption);
    txtMainMesssage->setPlainText(MessageString);
    txtmainsub->setPlainText(SubjectString);
    const auto addExtra = [](ui::FlexGrid* g, const std::optional<std::vector<controls::clsRTFcaption>>& extra) {
        if (!extra)
            return;
        for (const controls::clsRTFcaption& d : *extra)
            if (!d.Det.trimmed().isEmpty())
                addTagRow(g, d.Detcap.trimmed().isEmpty() ? QStringLiteral("12") : d.Detcap.trimmed(), d.Det);
    };
    addExtra(fg2, subcolldetcap);
    addExtra(Fg1, colldetcap);
    setFocusTo(txtMainMesssage);
}

void FrmCreateMessage::showPlaceholder(ui::FlexGrid* grid, QLineEdit* box)
{
    box->setText(grid->textMatrix(grid->row(), 1));
}

void FrmCreateMessage::cmdcopy_Click()
{
    insertAtCaret(txtMainMesssage, Fg1->textMatrix(Fg1->row(), 1));
    setFocusTo(txtMainMesssage);
}

void FrmCreateMessage::cmdcopySubject_Click()
{
    insertAtCaret(txtmainsub, fg2->textMatrix(fg2->row(), 1));
    setFocusTo(txtmainsub);
}

void FrmCreateMessage::CmdOk_Click()
{
    MessageString = txtMainMesssage->toPlainText();
    SubjectString = txtmainsub->toPlainText();
    quite = true;
    accept();
}

void FrmCreateMessage::Cmdcancel_Click()
{
    quite = false;
    reject();
}

bool FrmCreateMessage::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2: CmdOk_Click(); return true;
    case Qt::Key_F8: Cmdcancel_Click(); return true;
    case Qt::Key_Escape: Cmdcancel_Click(); return true;
    default: return false;
    }
}
