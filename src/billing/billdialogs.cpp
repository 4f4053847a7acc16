#include "billing/billdialogs.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/Rtf.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace billing {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmbillnarr::frmbillnarr(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmbillnarr"));
    setWindowTitle(QStringLiteral("Narration with bill"));
    auto* v = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Narration"), this);
    label->setObjectName(QStringLiteral("Label1"));
    v->addWidget(label);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    v->addWidget(Text1);
    okbt = button(this, "okbt", "&Ok");
    v->addWidget(okbt);
    connect(okbt, &QPushButton::clicked, this, &QDialog::accept);
}

void frmbillnarr::load()
{
    Text1->setPlainText(textrtf);
}

frmbillcomm::frmbillcomm(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmbillcomm"));
    setWindowTitle(QStringLiteral("Comments with Bill"));
    auto* v = new QVBoxLayout(this);
    header = new QTextEdit(this);
    header->setObjectName(QStringLiteral("header"));
    v->addWidget(header);
    okbt = button(this, "okbt", "&Ok");
    v->addWidget(okbt);
    connect(okbt, &QPushButton::clicked, this, &QDialog::accept);
}

void frmbillcomm::load()
{
    rtf::read(textrtf, *header->document());
}

QString frmbillcomm::TextRTF() const
{
    return rtf::write(*header->document());
}

frmtc::frmtc(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmtc"));
    setWindowTitle(QStringLiteral("Choose TC"));
    auto* g = new QGridLayout(this);
    lbl = new QLabel(QStringLiteral("Choose voucher type"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    g->addWidget(lbl, 0, 0, 1, 2);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    g->addWidget(Combo1, 1, 0, 1, 2);
    cmdback = button(this, "cmdback", "Ok");
    Command1 = button(this, "Command1", "Cancel");
    g->addWidget(cmdback, 2, 0);
    g->addWidget(Command1, 2, 1);
    connect(cmdback, &QPushButton::clicked, this, [this] { cmdBAck_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmtc::load()
{
    QString name = tc;
    Combo1->clear();
    if (gDbConnection) {
        if (gDbConnection->tableExists(QStringLiteral("tcmaster"))) {
            const QVariant n = gDbConnection->scalar(QStringLiteral("select Name from tcmaster where code = ?"), {tc});
            if (!n.isNull())
                name = common::toText(n);
        }
        if (gDbConnection->tableExists(QStringLiteral("vchrtype"))) {
            db::Recordset rs = gDbConnection->openRecordset(
                QStringLiteral("select code from vchrtype where coalesce(tc, '') = ?"), db::CursorType::Static,
                db::LockType::ReadOnly, {tc});
            for (; !rs.eof(); rs.moveNext())
                Combo1->addItem(common::toText(rs.value(0)));
        }
    }
    lbl->setText(QStringLiteral("Select ") + name + QStringLiteral(" type"));
    Combo1->setCurrentText(oldvtype);
}

void frmtc::cmdBAck_Click()
{
    quit = false;
    hide();
}

void frmtc::Command1_Click()
{
    quit = true;
    hide();
}

} // namespace billing
