// The default terms and conditions of purchase orders (DefOrderTerm) and the
// order form's third page that shows the order's terms: "Set As Default"
// keeps the typed terms as the default, and a new order starts from it.
#include "documents/orderedit/frmSapuOr.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "startup/schema_lists.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace orderedit {

namespace {
const QString kTermsTable = QStringLiteral("DefOrderTerm");
} // namespace

void frmSapuOr::buildTermsPage()
{
    termsPage = new QWidget(tab1);
    termsPage->setObjectName(QStringLiteral("termsPage"));
    auto* g = new QGridLayout(termsPage);
    lblterm->setParent(termsPage);
    lblterm->setText(QStringLiteral("Terms and conditions"));
    txtterm->setParent(termsPage);
    lblterm->setBuddy(txtterm);
    Command2 = new QPushButton(QStringLiteral("Set As Default"), termsPage);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    g->addWidget(lblterm, 0, 0);
    g->addWidget(txtterm, 1, 0, 1, 2);
    g->addWidget(Command2, 2, 0);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    tab1->addTab(termsPage, QStringLiteral("Other In&formation Cont.."));
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The page's one field takes the focus when the page is chosen.
    connect(tab1, &QTabWidget::currentChanged, this, [this](int page) {
        if (tab1->widget(page) == termsPage)
            QMetaObject::invokeMethod(this, [this] { setFocusTo(txtterm); }, Qt::QueuedConnection);
    });
}

void frmSapuOr::Command2_Click()
{
    loaddefaultsettings(txtterm->text(), false);
}

void frmSapuOr::loaddefaultsettings(const QString& savetext, bool retval)
{
    db::Connection& c = *gDbConnection;
    try {
        if (!savetext.trimmed().isEmpty()) {
            // One default: the old one goes in the same transaction.
            db::Transaction tx(c);
            c.execute(QStringLiteral("delete from DefOrderTerm"));
            posting::Row r;
            r.add(QStringLiteral("deftext"), savetext);
            posting::RowInserter(c, kTermsTable).insert(r);
            tx.commit();
        }
        if (retval) {
            db::Recordset rs = c.openRecordset(QStringLiteral("select * from deforderterm"), db::CursorType::Static,
                                               db::LockType::ReadOnly);
            if (!rs.eof())
                txtterm->setText(common::toText(rs.value(QStringLiteral("deftext"))));
        }
    } catch (const vb::Error& e) {
        common::writeErrorLog(nullptr, 1, QStringLiteral("default order terms"), false);
        ui::notice(QStringLiteral("The default terms could not be kept: ") + e.description(),
                   ui::MsgIcon::Exclamation);
    }
}

} // namespace orderedit
