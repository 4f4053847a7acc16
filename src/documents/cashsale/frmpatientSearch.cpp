#include "documents/cashsale/frmpatientSearch.h"

#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace cashsale {

QString addNewPatient(const QString& name, double age, const QString& sex, const QString& address,
                      const QString& phone)
{
    if (name.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter the patient's name"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return {};
    }
    try {
        db::Transaction tx(*gDbConnection);
        const QString code = common::getNextNumber(QStringLiteral("PAT"), gDbConnection.get());
        if (code.trimmed().isEmpty())
            throw vb::Error(1122, QStringLiteral("No patient code could be taken"), QStringLiteral("addNewPatient"));
        gDbConnection->execute(
            QStringLiteral("insert into patient (name, sex, age, code, phone1, addr1) values (?, ?, ?, ?, ?, ?)"),
            {name, sex, age, code, phone, address});
        tx.commit();
        return code;
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("error in saving Data ") + e.description() + QStringLiteral("[")
                             + QString::number(e.number()) + QStringLiteral("]"));
        return {};
    }
}

namespace {

QLineEdit* field(QWidget* parent, QGridLayout* g, int row, const QString& caption, const char* name)
{
    g->addWidget(new QLabel(caption, parent), row, 0);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    g->addWidget(e, row, 1);
    return e;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

frmAddNewPatient::frmAddNewPatient(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmAddNewPatient"));
    setWindowTitle(QStringLiteral("Add New Patient"));
    auto* g = new QGridLayout(this);
    txtPcode = field(this, g, 0, QStringLiteral("Patient Code"), "txtPcode");
    txtPcode->setEnabled(false);
    txtPname = field(this, g, 1, QStringLiteral("Name"), "txtPname");
    zuPage = field(this, g, 2, QStringLiteral("Age"), "zuPage");
    txtSex = field(this, g, 3, QStringLiteral("Sex"), "txtSex");
    txtAddress = field(this, g, 4, QStringLiteral("Address"), "txtAddress");
    txtPhone = field(this, g, 5, QStringLiteral("Phone"), "txtPhone");
    auto* ok = button(this, QStringLiteral("OK"), "CmdOk");
    auto* cancel = button(this, QStringLiteral("Cancel"), "rmcancel");
    g->addWidget(ok, 6, 0);
    g->addWidget(cancel, 6, 1);
    connect(ok, &QPushButton::clicked, this, &frmAddNewPatient::CmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAddNewPatient::CmdOk_Click()
{
    const QString code = addNewPatient(txtPname->text(), common::toDouble(zuPage->text()), txtSex->text(),
                                       txtAddress->text(), txtPhone->text());
    if (code.isEmpty())
        return;   // stays open with what was typed
    txtPcode->setText(code);
    newCode = code;
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    accept();
}

frmpatientSearch::frmpatientSearch(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmpatientSearch"));
    setWindowTitle(QStringLiteral("Patient Search"));
    auto* g = new QGridLayout(this);
    txtPatNameLike = field(this, g, 0, QStringLiteral("Patient Name Like"), "txtPatNameLike");
    txtPhone = field(this, g, 1, QStringLiteral("Phone"), "txtPhone");
    auto* show = button(this, QStringLiteral("&Show"), "cmdshow");
    auto* add = button(this, QStringLiteral("Add New"), "cmdAddnewData");
    g->addWidget(show, 2, 0);
    g->addWidget(add, 2, 1);
    fg1 = new QTableWidget(1, 6, this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Age"),
                                    QStringLiteral("Sex"), QStringLiteral("Address"), QStringLiteral("Phone")});
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(fg1, 3, 0, 1, 2);
    connect(show, &QPushButton::clicked, this, &frmpatientSearch::Report);
    connect(add, &QPushButton::clicked, this, &frmpatientSearch::cmdAddnewData_Click);
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
}

void frmpatientSearch::Report()
{
    QString sql = QStringLiteral("select code, name, age, sex, addr1, phone1 from patient where 1 = 1");
    QVariantList binds;
    if (!txtPatNameLike->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and name like ?");
        binds << QStringLiteral("%") + txtPatNameLike->text() + QStringLiteral("%");
    }
    if (!txtPhone->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and phone1 = ?");
        binds << txtPhone->text();
    }
    db::Recordset rs = gDbConnection->openRecordset(sql + QStringLiteral(" order by name, code"), db::CursorType::Static,
                                                    db::LockType::ReadOnly, binds);
    fg1->clearContents();
    fg1->setRowCount(1);
    int r = 0;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        for (int c = 0; c < 6; ++c)
            fg1->setItem(r, c,
                         new QTableWidgetItem(c == 2 ? QString::number(common::toDouble(rs.value(c)))
                                                     : common::toText(rs.value(c)).trimmed()));
        fg1->setRowCount(r + 2);
    }
}

void frmpatientSearch::choose(int row)
{
    const QTableWidgetItem* it = fg1->item(row, 0);
    if (!it || it->text().trimmed().isEmpty())
        return;
    selpcode = it->text().trimmed();
    accept();
}

void frmpatientSearch::cmdAddnewData_Click()
{
    frmAddNewPatient dlg(this);
    ui::dialogs().showModal(&dlg);
    if (!dlg.newCode.isEmpty()) {
        // The patient just added is the one chosen.
        selpcode = dlg.newCode;
        accept();
    }
}

} // namespace cashsale
