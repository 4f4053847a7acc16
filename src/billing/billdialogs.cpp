#include "billing/billdialogs.h"

#include "common/codelookup.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "controls/formservices.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/rtf/Rtf.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCharFormat>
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

void frmbillnarr::reject()
{
    load();
    ui::VqForm::reject();
}

bool frmbillnarr::formKeyDown(QKeyEvent* e)
{
    // The macro's text goes in once; the box adds nothing of its own.
    return common::expandKeyMacro(this, ui::FlexGrid::keyCodeOf(e), ui::FlexGrid::shiftOf(e->modifiers()));
}

frmbillcomm::frmbillcomm(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmbillcomm"));
    setWindowTitle(QStringLiteral("Comments with Bill"));
    auto* v = new QVBoxLayout(this);
    header = new QTextEdit(this);
    header->setObjectName(QStringLiteral("header"));
    header->installEventFilter(this);
    v->addWidget(header);
    auto* row = new QHBoxLayout;
    Command1 = button(this, "Command1", "Change Comments");
    hfont = button(this, "hfont", "&Font");
    hcolor = button(this, "hcolor", "&Color");
    okbt = button(this, "okbt", "&Ok");
    for (QPushButton* b : {Command1, hfont, hcolor, okbt})
        row->addWidget(b);
    v->addLayout(row);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(hfont, &QPushButton::clicked, this, [this] { hfont_Click(); });
    connect(hcolor, &QPushButton::clicked, this, [this] { hcolor_Click(); });
    connect(okbt, &QPushButton::clicked, this, &QDialog::accept);
}

void frmbillcomm::reject()
{
    load();
    ui::VqForm::reject();
}

void frmbillcomm::Command1_Click()
{
    const QString changed = common::showRichTextEditor(TextRTF(), QStringLiteral("Rich Text Box"), false);
    rtf::read(changed, *header->document());
}

void frmbillcomm::hfont_Click()
{
    if (const std::optional<QFont> f = ui::dialogs().chooseFont(header->currentFont())) {
        QTextCharFormat fmt;
        fmt.setFontFamilies({f->family()});
        fmt.setFontPointSize(f->pointSizeF() > 0 ? f->pointSizeF() : header->fontPointSize());
        fmt.setFontWeight(f->bold() ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(f->italic());
        fmt.setFontStrikeOut(f->strikeOut());
        fmt.setFontUnderline(f->underline());
        header->mergeCurrentCharFormat(fmt);
    }
    setFocusTo(header);
}

void frmbillcomm::hcolor_Click()
{
    if (const std::optional<QColor> c = ui::dialogs().chooseColor(header->textColor()); c && c->isValid())
        header->setTextColor(*c);
    setFocusTo(header);
}

void frmbillcomm::header_KeyDown(int keyCode, int shift)
{
    if (shift != 2 || keyCode <= 0 || keyCode > 0xFFFF || !gDbConnection)
        return;
    QString path;
    try {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select descr from macrotable where cntrl = 'CTRL' and mkey = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {QString(QChar(keyCode)).toUpper()});
        if (rs.eof())
            return;
        path = common::toText(rs.value(0)).trimmed();
    } catch (const vb::Error&) {
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::dialogs().msgBox(QStringLiteral("The file ") + path + QStringLiteral(" could not be read"),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.trimmed().startsWith("{\\rtf"))
        rtf::read(QString::fromLatin1(bytes), *header->document());
    else
        header->setPlainText(QString::fromUtf8(bytes));
}

bool frmbillcomm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        header_KeyDown(ui::FlexGrid::keyCodeOf(k), ui::FlexGrid::shiftOf(k->modifiers()));
    }
    return ui::VqForm::eventFilter(watched, event);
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

frmstax::frmstax(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmstax"));
    auto* g = new QGridLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1->setBuddy(Text1);
    cmdok = button(this, "cmdok", "&Ok");
    cmdcancel = button(this, "cmdcancel", "&Cancel");
    g->addWidget(Label1, 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(cmdok, 1, 0);
    g->addWidget(cmdcancel, 1, 1);
    onValidate(Text1, [this](bool&) { Text1_Validate(); });
    connect(cmdok, &QPushButton::clicked, this, [this] {
        quit = true;
        accept();
    });
    connect(cmdcancel, &QPushButton::clicked, this, [this] {
        quit = false;
        reject();
    });
}

void frmstax::load()
{
    Label1->setText(formcap);
    setWindowTitle(formcap);
    Text1->setText(prvvalue);
}

void frmstax::Text1_Validate()
{
    common::LookupArgs a;
    a.type = QStringLiteral("S");
    a.value = Text1->text();
    a.codeColumn = CODEFLD;
    a.table = tablename;
    a.listQuery = chkfldqry;
    a.order = CODEFLD;
    a.caption = formcap;
    Text1->setText(common::lookupCode(a));
}

bool frmstax::formKeyDown(QKeyEvent* e)
{
    // Tab leaves the dialog as Cancel does, after the value's check.
    if (e->key() == Qt::Key_Tab && e->modifiers() == Qt::NoModifier) {
        if (QApplication::focusWidget() == Text1)
            Text1_Validate();
        quit = false;
        reject();
        return true;
    }
    return false;
}

} // namespace billing
