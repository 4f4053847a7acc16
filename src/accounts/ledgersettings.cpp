/*
 * Builds a tabbed panel of text and check boxes and moves values between them and the settings by
 * the tag each box carries. The constructor lists every box in m_bound; open() walks that list to
 * fill or hide the boxes, and save() walks it again to write them. Visibility is the state the two
 * share: a box hidden by open() is left out of the save. The writes run in one transaction, and
 * the cached settings are reloaded whether it succeeds or fails.
 */
#include "accounts/ledgersettings.h"

#include "common/globals.h"
#include "common/settings.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VqForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cmnform {

namespace {

// Name of the dynamic property that ties a box to its setting; the constructor's helpers write it,
// open() and save() read it back.
const char* const kTag = "tag";

} // namespace

// The form is used only to register the check on zuprins and is not stored; the parent owns the
// panel.
LedgerSettingsPanel::LedgerSettingsPanel(ui::VqForm* form, QWidget* parent) : QGroupBox(QStringLiteral("Settings"), parent)
{
    setObjectName(QStringLiteral("frmsettings"));
    auto* lay = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    lay->addWidget(SSTab1);
    auto page = [this](const char* title) {
        auto* w = new QWidget;
        auto* l = new QFormLayout(w);
        SSTab1->addTab(w, QString::fromLatin1(title));
        return l;
    };
    // The order of these calls is the order of m_bound, and so decides which of two boxes with the
    // same tag open() keeps. The box is made without a parent because addRow() gives it to the
    // page.
    auto text = [this](QFormLayout* l, const QString& name, const QString& caption, const QString& tag) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setProperty(kTag, tag);
        l->addRow(caption, e);
        m_bound << e;
        return e;
    };
    auto check = [this](QFormLayout* l, const char* name, const char* caption, const char* tag) {
        auto* c = new QCheckBox(QString::fromLatin1(caption));
        c->setObjectName(QString::fromLatin1(name));
        c->setProperty(kTag, QString::fromLatin1(tag));
        l->addRow(c);
        m_bound << c;
        return c;
    };
    QFormLayout* head = page("Header");
    // The tags run from sylmhd1 to sylmhd8 without a break, but the eighth box has the object name
    // Ttxthead8, so a search by name cannot count on txthead8.
    for (int i = 1; i <= 8; ++i)
        text(head, i == 8 ? QStringLiteral("Ttxthead8") : QStringLiteral("txthead%1").arg(i),
             QStringLiteral("Head%1").arg(i), QStringLiteral("sylmhd%1").arg(i));
    QFormLayout* foot = page("Footer");
    for (int i = 1; i <= 5; ++i)
        text(foot, QStringLiteral("txtfoot%1").arg(i), QStringLiteral("Footer%1").arg(i), QStringLiteral("sylmft%1").arg(i));
    QFormLayout* gen = page("General");
    zuprins = text(gen, QStringLiteral("zuprins"), QStringLiteral("Show printing style as "), QStringLiteral("sylmprinty"));
    gen->addRow(new QLabel(QStringLiteral("Type 1 for format with balance,type 2 for without balance ")));
    txtrepcap = text(gen, QStringLiteral("txtrepcap"), QStringLiteral("Show caption of Report as"),
                     QStringLiteral("sylmcaphead"));
    check(gen, "chksled", "Show sale details with ledger", "sylmprsale");
    check(gen, "chksecact", "Show second acct. in printing", "sylmprnarr2");
    check(gen, "Check2", "Show narration", "sylmnarr");
    check(gen, "Check4", "Show Extra  Details", "sylmpralldt");
    check(gen, "Check3", "Show Cheque Details with Ledger", "sylmpchqdet");
    check(gen, "Check5", "Show Cheque No. in Bank Receipt for Bank Ledger", "Sylmshchq");
    check(gen, "Check6", "Fill Second Account By Default", "SYLMCACODE");
    check(gen, "Check7", "Show item Group Name in Ledger", "Slmitmgpnm");
    check(gen, "Check8", "Show Transporter Details in Ledger", "Slmtrnsprt");
    check(gen, "Check9", "Show Amount per item in Ledger", "Slmamtpitm");
    chkitemdiscamt = check(gen, "chkitemdiscamt", "Show Item wise Discount Amount", "isitemsdisc");
    chkitemdiscper = check(gen, "chkitemdiscper", "Show Item wise Discount Percentage", "isitdiscPer");

    auto* buttons = new QHBoxLayout;
    cmdsave = new QPushButton(QStringLiteral("Save"), this);
    cmdsave->setObjectName(QStringLiteral("cmdsave"));
    cmdhide = new QPushButton(QStringLiteral("Hide"), this);
    cmdhide->setObjectName(QStringLiteral("cmdhide"));
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdhide);
    lay->addLayout(buttons);

    connect(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdhide, &QPushButton::clicked, this, &QWidget::hide);
    // The two discount boxes exclude each other.
    connect(chkitemdiscamt, &QCheckBox::clicked, this, [this] {
        // Qt emits clicked for the user's click and not for setChecked(), so clearing the other
        // box does not run its handler in turn, and filling the boxes in open() runs neither. Both
        // boxes may be off.
        if (chkitemdiscper->isChecked())
            chkitemdiscper->setChecked(false);
    });
    connect(chkitemdiscper, &QCheckBox::clicked, this, [this] {
        if (chkitemdiscamt->isChecked())
            chkitemdiscamt->setChecked(false);
    });
    // The text is compared as typed: "1" and "2" pass, while an empty box or "1 " with a space
    // brings the message and sets cancel.
    form->onValidate(zuprins, [this](bool& cancel) {
        const QString t = zuprins->text();
        if (t != QLatin1String("1") && t != QLatin1String("2")) {
            ui::dialogs().msgBox(QStringLiteral("Type 1 for format with balance,type 2 for without balance "));
            cancel = true;
        }
    });
}

void LedgerSettingsPanel::open()
{
    show();
    // Tags met so far in this pass, upper-cased and in braces, so two that differ only in case
    // count as one: Sylmshchq and SYLMSHCHQ both give {SYLMSHCHQ}.
    QStringList met;
    for (QWidget* w : m_bound) {
        const QString tag = w->property(kTag).toString().trimmed();
        if (tag.isEmpty())
            continue;
        const QString key = QLatin1Char('{') + tag.toUpper() + QLatin1Char('}');
        if (met.contains(key)) {
            ui::dialogs().msgBox(QStringLiteral("Following value ") + tag + QStringLiteral(" is duplicated"));
            // The first box with a tag keeps it. Hiding the later one also keeps save() from
            // writing the same setting twice, with the second value replacing the first.
            w->hide();
            continue;
        }
        if (gSettings.contains(tag))
            updtcheckbox(w, tag);
        else
            w->hide();
        met << key;
    }
}

// The widget's real class decides how the value is shown: a check box gets it as yes or no, a line
// edit as plain text. A widget of another class is left alone.
void LedgerSettingsPanel::updtcheckbox(QWidget* cnt, const QString& cnttag)
{
    const QString value = common::getTuningValue(cnttag);
    if (auto* c = qobject_cast<QCheckBox*>(cnt))
        c->setChecked(common::isYes(value));
    else if (auto* e = qobject_cast<QLineEdit*>(cnt))
        e->setText(value);
}

// The reverse of updtcheckbox(): a check box is written as Y or N, a line edit's text without
// trimming. It opens no transaction itself; save() puts one around all the calls.
void LedgerSettingsPanel::updtvars(QWidget* cnt, const QString& cnttag)
{
    if (auto* c = qobject_cast<QCheckBox*>(cnt))
        common::setTuningValue(cnttag, c->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    else if (auto* e = qobject_cast<QLineEdit*>(cnt))
        common::setTuningValue(cnttag, e->text());
}

void LedgerSettingsPanel::save()
{
    // All the panel's settings or none: a failed write leaves the table and,
    // once reloaded, the cache as they were.
    try {
        db::Transaction tx(*gDbConnection);
        for (QWidget* w : m_bound) {
            const QString tag = w->property(kTag).toString().trimmed();
            // isHidden() tells of a box's own hide() and not of its page's, so boxes on the tabs
            // at the back are written too. A test with isVisible() would drop them.
            if (!tag.isEmpty() && !w->isHidden())
                updtvars(w, tag);
        }
        tx.commit();
    } catch (...) {
        common::reloadTuning();
        // The error goes on to the caller, so the message "Entries Saved" is reached only after
        // the commit.
        throw;
    }
    common::reloadTuning();
    ui::dialogs().msgBox(QStringLiteral("Entries Saved"));
}

} // namespace cmnform
