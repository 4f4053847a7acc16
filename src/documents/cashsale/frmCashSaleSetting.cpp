/*
 * Edits the single stored row of counter defaults. The constructor builds three code fields, each
 * with a label showing the name looked up for its code, and fills them from the table when it
 * holds a row. OK hands the three texts to saveCashSettings, which swaps the row, and closes the
 * dialog only if that succeeded, so after a failure the typed values stay on screen. Reading and
 * writing both go through gDbConnection, which must be set before the dialog is constructed.
 */
#include "documents/cashsale/frmCashSaleSetting.h"

#include "common/dataaccess.h"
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

namespace cashsale {

bool saveCashSettings(const QString& ledger, const QString& saleAc, const QString& stax)
{
    try {
        // Delete and insert share one transaction, as a failed insert would otherwise leave the
        // table without defaults. An error skips the commit, and tx is destroyed uncommitted
        // before the handler opens its message box.
        db::Transaction tx(*gDbConnection);
        gDbConnection->execute(QStringLiteral("delete from Store_CashSetting"));
        gDbConnection->execute(QStringLiteral("insert into Store_CashSetting (Ledger, saleac, Stax) values (?, ?, ?)"),
                               {ledger, saleAc, stax});
        tx.commit();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("error in saving Data ") + e.description() + QStringLiteral("[")
                             + QString::number(e.number()) + QStringLiteral("]"));
        return false;
    }
    return true;
}

frmCashSaleSetting::frmCashSaleSetting(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmCashSaleSetting"));
    setWindowTitle(QStringLiteral("Cash Sale Setting"));
    auto* g = new QGridLayout(this);
    // Builds one grid row and stores the new widgets in the members passed by reference, so the
    // later loading code can use them.
    auto row = [&](int r, const QString& caption, QLineEdit*& edit, const char* name, QLabel*& label,
                   const char* labelName, const QString& table) {
        g->addWidget(new QLabel(caption, this), r, 0);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        g->addWidget(edit, r, 1);
        label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(labelName));
        g->addWidget(label, r, 2);
        QLineEdit* e = edit;
        QLabel* l = label;
        // The handler outlives this call, so it captures copies of the pointers and of the table
        // name. It leaves its bool argument untouched and only refreshes the label; a blank code
        // clears the label without a lookup.
        onValidate(edit, [e, l, table](bool&) {
            l->setText(e->text().trimmed().isEmpty() ? QString() : common::getFieldByCode(e->text().trimmed(), table).trimmed());
        });
    };
    row(0, QStringLiteral("Ledger Account"), txtledger, "txtledger", lblledger, "lblledger", QStringLiteral("CLIENT"));
    row(1, QStringLiteral("Sales A/c"), txtSale, "txtSale", lblSaleACName, "lblSaleACName", QStringLiteral("CLIENT"));
    row(2, QStringLiteral("Sale Tax Category"), txtStax, "txtStax", lblsaletacCat, "lblsaletacCat",
        QStringLiteral("STAX"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    g->addWidget(ok, 3, 1);
    g->addWidget(cancel, 3, 2);
    connect(ok, &QPushButton::clicked, this, &frmCashSaleSetting::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select Ledger, saleac, Stax from Store_CashSetting"));
    if (!rs.eof()) {
        txtledger->setText(common::toText(rs.value(0)).trimmed());
        txtSale->setText(common::toText(rs.value(1)).trimmed());
        txtStax->setText(common::toText(rs.value(2)).trimmed());
        // Fills the labels for the loaded codes at once, so the names show before any field is
        // edited.
        for (auto [e, l, t] : {std::tuple{txtledger, lblledger, "CLIENT"}, std::tuple{txtSale, lblSaleACName, "CLIENT"},
                               std::tuple{txtStax, lblsaletacCat, "STAX"}})
            l->setText(e->text().isEmpty() ? QString()
                                           : common::getFieldByCode(e->text(), QString::fromLatin1(t)).trimmed());
    }
}

void frmCashSaleSetting::cmdOK_Click()
{
    if (!saveCashSettings(txtledger->text(), txtSale->text(), txtStax->text()))
        return;
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    accept();
}

} // namespace cashsale
