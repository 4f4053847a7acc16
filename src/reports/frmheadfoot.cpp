/*
 * Edits twelve header and twelve footer lines of one report, stored as a single row of
 * cstheadfoot. The caller sets code before the dialog is shown; the first show then reads the row
 * into the boxes. Ok checks the lengths, updates or inserts the row inside a transaction and
 * closes the dialog only when that succeeded. Box i, counted from 0, belongs to column head or
 * foot i + 1 throughout.
 */
#include "reports/frmheadfoot.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/vb/VbError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

namespace {
constexpr int kMaxLine = 100;   // the columns are varchar(100)
}

frmheadfoot::frmheadfoot(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmheadfoot"));
    setWindowTitle(QStringLiteral("headerfooter"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Add Header and footer"), this));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Builds one tab and fills the given array. Index 0 gets number 1 in both its object name and
    // its label, so Txthead[0] is Txthead1 and goes with column head1.
    auto page = [this](const QString& title, const QString& prefix, const QString& label, std::array<QLineEdit*, 12>& boxes) {
        auto* w = new QWidget(SSTab1);
        auto* form = new QFormLayout(w);
        for (int i = 0; i < 12; ++i) {
            boxes[size_t(i)] = new QLineEdit(w);
            boxes[size_t(i)]->setObjectName(prefix + QString::number(i + 1));
            form->addRow(label + QString::number(i + 1), boxes[size_t(i)]);
        }
        SSTab1->addTab(w, title);
    };
    page(QStringLiteral("Header"), QStringLiteral("Txthead"), QStringLiteral("Header"), Txthead);
    page(QStringLiteral("Footer"), QStringLiteral("Txtfoot"), QStringLiteral("Footer"), Txtfoot);
    top->addWidget(SSTab1);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    top->addLayout(buttons);
    // After a refused or failed save the dialog stays open with the typed text, so it can be
    // corrected and saved again.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (save())
            close();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
}

void frmheadfoot::loadRow()
{
    // An explicit call before the dialog is shown sets the flag too, so showEvent then leaves the
    // boxes alone. After a change of code on a loaded dialog, loadRow must be called again.
    m_loaded = true;
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from cstheadfoot where code = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {code});
    for (int i = 0; i < 12; ++i) {
        // A report without a row yet gets empty boxes, which also clears the texts of a code
        // loaded earlier.
        Txthead[size_t(i)]->setText(rs.eof() ? QString() : common::toText(rs.value(QStringLiteral("head%1").arg(i + 1))));
        Txtfoot[size_t(i)]->setText(rs.eof() ? QString() : common::toText(rs.value(QStringLiteral("foot%1").arg(i + 1))));
    }
}

bool frmheadfoot::save()
{
    QStringList columns;
    // values holds the code at index 0 and then the 24 texts, in the same order as columns;
    // columns[i] therefore belongs to values[i + 1]. Both statements below depend on this order.
    QVariantList values{code};
    for (int i = 0; i < 12; ++i) {
        columns << QStringLiteral("head%1").arg(i + 1);
        values << Txthead[size_t(i)]->text();
    }
    for (int i = 0; i < 12; ++i) {
        columns << QStringLiteral("foot%1").arg(i + 1);
        values << Txtfoot[size_t(i)]->text();
    }
    // Starts at 1 to skip the code. Positions 1 to 12 are headers and 13 to 24 footers, so
    // position 15 is reported as Footer 3. A line of 100 characters passes, one of 101 is refused
    // before the database is touched.
    for (int i = 1; i < values.size(); ++i) {
        if (values.at(i).toString().size() > kMaxLine) {
            ui::dialogs().msgBox(QStringLiteral("%1 %2 is longer than %3 characters.")
                                     .arg(i <= 12 ? QStringLiteral("Header") : QStringLiteral("Footer"))
                                     .arg(i <= 12 ? i : i - 12)
                                     .arg(kMaxLine),
                                 ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            return false;
        }
    }
    try {
        db::Connection& conn = *gDbConnection;
        // The existence check and the write share one transaction, and an error on the way jumps
        // past the commit.
        db::Transaction tx(conn);
        const bool exists =
            conn.scalar(QStringLiteral("select count(*) from cstheadfoot where code = ?"), {code}).toInt() > 0;
        if (exists) {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ?");
            // In the update the code belongs to the where clause at the end, so it is taken off
            // the front and bound last, after the 24 texts.
            QVariantList binds = values.mid(1);
            binds << code;
            conn.execute(QStringLiteral("update cstheadfoot set ") + sets.join(QStringLiteral(", "))
                             + QStringLiteral(" where code = ?"),
                         binds);
        } else {
            // 24 repeated marks and a final one make 25 places: the code and the 24 lines. The
            // typed texts are bound as values; only the column names are joined into the
            // statement.
            conn.execute(QStringLiteral("insert into cstheadfoot (code, ") + columns.join(QStringLiteral(", "))
                             + QStringLiteral(") values (") + QStringLiteral("?, ").repeated(24) + QStringLiteral("?)"),
                         values);
        }
        tx.commit();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    return true;
}

void frmheadfoot::showEvent(QShowEvent* event)
{
    // Reads once per dialog object. Closed and shown again, the same object keeps its box texts,
    // even those not saved.
    if (!m_loaded)
        loadRow();
    QDialog::showEvent(event);
}

void frmheadfoot::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button or else moves to the next control. The event stops here,
    // since QDialog would answer Enter by pressing its default button.
    if (ui::isEnterKey(event)) {
        if (!ui::clickFocusedButton(this))
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace reports
