/*
 * Carries the browsing, cancelling and deleting that masters keyed by a code column have in
 * common. Moves and lookups find a code in m_table and pass it to the derived class's LoadData(),
 * which fills the form; txtCode then serves as the starting point of the next move. A derived
 * class creates txtCode and calls buildButtons() before any of this runs, and switches between
 * browsing and an open entry with showConfirm(). For Cancel to find its way back, m_remembered
 * must hold the code shown when the entry began.
 */
#include "masters/CodeMaster.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/managercheck.h"
#include "common/secrets.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace masters {

namespace {

// Ties each button name to its caption and to the member that receives the button, so
// buildButtons() can create the buttons in whatever order a master asks for.
const struct {
    const char* name;
    const char* caption;
    QPushButton* CodeMaster::*member;
} kButtons[] = {{"cmdAdd", "&Add", &CodeMaster::cmdAdd},       {"cmdEdit", "&Edit", &CodeMaster::cmdEdit},
                {"cmdDelete", "&Delete", &CodeMaster::cmdDelete}, {"cmdList", "&List", &CodeMaster::cmdList},
                {"cmdNext", "&Next", &CodeMaster::cmdNext},     {"cmdBack", "&Back", &CodeMaster::cmdBack},
                {"cmdPrint", "&Print", &CodeMaster::cmdPrint},  {"cmdExit", "E&xit", &CodeMaster::cmdExit}};

} // namespace

// The table name is joined into the SQL text of the queries here, while the codes are bound as
// parameters in MoveData() and Cancel. It must name a table with a code column.
CodeMaster::CodeMaster(const QString& table, QWidget* parent)
    : ui::VqForm(parent), m_table(table)
{
}

QPushButton* CodeMaster::addButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

// A name that is not in kButtons adds nothing, and a button left out of browseOrder keeps its null
// pointer. The order should therefore include cmdBack, cmdNext, cmdList and cmdExit, which are
// connected below. Neither frame is hidden here; showConfirm() decides which one is seen.
void CodeMaster::buildButtons(const QList<const char*>& browseOrder)
{
    m_browseFrame = new QWidget(this);
    auto* browse = new QHBoxLayout(m_browseFrame);
    for (const char* name : browseOrder)
        for (const auto& b : kButtons)
            if (qstrcmp(b.name, name) == 0)
                this->*b.member = addButton(m_browseFrame, browse, b.name, b.caption);
    m_confirmFrame = new QWidget(this);
    auto* confirm = new QHBoxLayout(m_confirmFrame);
    cmdOK = addButton(m_confirmFrame, confirm, "cmdOK", "&OK");
    cmdCancel = addButton(m_confirmFrame, confirm, "cmdCancel", "&Cancel");
    // Lets Cancel be pressed from a field whose content would not pass its validation.
    runtime().setCausesValidation(cmdCancel, false);
    connect(cmdBack, &QPushButton::clicked, this, &CodeMaster::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &CodeMaster::cmdNext_Click);
    connect(cmdList, &QPushButton::clicked, this, &CodeMaster::cmdList_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdCancel, &QPushButton::clicked, this, &CodeMaster::cmdCancel_Click);
}

void CodeMaster::showConfirm(bool on)
{
    m_browseFrame->setVisible(!on);
    m_confirmFrame->setVisible(on);
}

void CodeMaster::MoveData(const QString& currcode, const QString& op)
{
    QString sql;
    // With codes 10, 20 and 30 and 20 shown, "<" takes the largest smaller code, 10, and ">" the
    // smallest larger one, 30. Gaps between codes do not matter.
    if (op == QLatin1String("<"))
        sql = QStringLiteral("select max(code) from ") + m_table + QStringLiteral(" where code < ?");
    else if (op == QLatin1String(">"))
        sql = QStringLiteral("select min(code) from ") + m_table + QStringLiteral(" where code > ?");
    else
        sql = QStringLiteral("select min(code) from ") + m_table + QStringLiteral(" where code = ?");
    const QVariant code = common::connectionOr(nullptr).scalar(sql, {currcode});
    // min and max return one row even when nothing matches, with a null in it, so null is the sign
    // that there is no such code. The form then keeps its row and a message appears.
    if (!code.isNull() && !code.toString().trimmed().isEmpty()) {
        LoadData(code.toString());
        return;
    }
    ui::dialogs().msgBox(op == QLatin1String(">") ? QStringLiteral("This is the last record")
                                                  : QStringLiteral("This is the first record"));
}

void CodeMaster::cmdNext_Click()
{
    MoveData(txtCode->text(), QStringLiteral(">"));
}

void CodeMaster::cmdBack_Click()
{
    MoveData(txtCode->text(), QStringLiteral("<"));
}

void CodeMaster::cmdList_Click()
{
    try {
        const QString code = common::lookupTextCode(
            QStringLiteral("#%$$"), {m_table, QStringLiteral("code"), QStringLiteral("select * from ") + m_table,
                                     QStringLiteral("code"), QStringLiteral("code`name"), QStringLiteral("Search form")});
        // An empty code leaves the shown row as it is.
        if (!code.isEmpty())
            LoadData(code);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(common::scrubSecrets(e.description()));
    }
}

void CodeMaster::showFirst()
{
    const QVariant first =
        common::connectionOr(nullptr).scalar(QStringLiteral("select min(code) from ") + m_table);
    // On an empty table min(code) is null and the form is left untouched, which is why
    // deleteShown() clears it first.
    if (!first.isNull())
        LoadData(first.toString());
}

void CodeMaster::deleteShown(const std::function<bool(const QString& code)>& mayDelete,
                             const std::function<void(db::Connection& conn, const QString& code)>& remove)
{
    try {
        // Reloads the row first, so that the check, the question and the removal all work with the
        // code the box holds after loading.
        LoadData(txtCode->text());
        const QString code = txtCode->text();
        if (!mayDelete(code))
            return;
        if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to delete ") + code, ui::MsgButtons::YesNo,
                                 ui::MsgIcon::None, QString(), 2)
            != ui::MsgResult::Yes)
            return;
        db::Connection& conn = common::connectionOr(nullptr);
        {
            // The inner block ends the transaction before the form reads the table again. If
            // remove throws, commit is not reached and the handler below reports the error.
            db::Transaction tx(conn);
            remove(conn, code);
            tx.commit();
        }
        ClearCon();
        showFirst();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("Error in Deleting Data and ") + common::scrubSecrets(e.description()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

void CodeMaster::cmdCancel_Click()
{
    // The entry is closed first, so the form is already back in browsing state when the remembered
    // row is loaded.
    showConfirm(false);
    m_addMode = false;
    EnableDisableCon(false);
    // Back to the row shown before the entry; with none, an empty form rather
    // than the abandoned entry's values.
    if (common::connectionOr(nullptr).scalar(QStringLiteral("select count(*) from ") + m_table
                                                 + QStringLiteral(" where code = ?"),
                                             {m_remembered})
            .toInt()
        > 0)
        MoveData(m_remembered, QStringLiteral("="));
    else
        ClearCon();
    common::safeSetFocus(cmdAdd);
}

bool CodeMaster::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc backs out one level at a time: an open entry is cancelled, and only without one does
        // the form close.
        if (m_confirmFrame->isVisible())
            cmdCancel_Click();
        else
            close();
        return true;
    }
    return false;
}

} // namespace masters
