/*
 * Offers four rate choices for the document kind in tc and stores the chosen one as its button
 * index, 0 to 3. The first show runs Form_Load, which gets the setting key for the kind and ticks
 * the stored choice; Cmdsave_Click writes the ticked index back under that key. Set tc before the
 * first show, because later shows do not load again.
 */
#include "documents/storedocs/frmRateSetting.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/storerates.h"
#include "startup/tuning.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace storedocs {

frmRateSetting::frmRateSetting(QWidget* parent)
    : ui::VqForm(parent)
{
    setWindowTitle(QStringLiteral("Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Rates in Issue to Department /Store"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    static const char* names[4] = {"optmrp", "optPurchase", "optAvgPurc", "opteffectiverate"};
    static const char* captions[4] = {"MRP Rate", "Purchase Rate", "Avg Purchase Rate", "Effective Purchase Rate"};
    for (int i = 0; i < 4; ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        m_options[i]->setObjectName(QString::fromLatin1(names[i]));
        // Qt does not let code clear the checked button of an auto-exclusive group, and
        // loadtagvalue may need to leave none ticked. The toggled handler therefore clears the
        // other three itself; those changes come back with on false and end at once.
        m_options[i]->setAutoExclusive(false);
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            for (int j = 0; j < 4; ++j)
                if (j != i)
                    m_options[j]->setChecked(false);
        });
        layout->addWidget(m_options[i]);
    }
    m_options[3]->setVisible(false);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("Cmdsave"));
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    layout->addWidget(save);
    layout->addWidget(exit);
    connect(save, &QPushButton::clicked, this, [this] { Cmdsave_Click(); });
    connect(exit, &QPushButton::clicked, this, [this] { hide(); });
}

void frmRateSetting::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
}

void frmRateSetting::Form_Load()
{
    m_loaded = true;
    const QString code = tc.trimmed().toUpper();
    m_options[3]->setVisible(code == QLatin1String("SI") || code == QLatin1String("DI"));
    const QString key = first::issueRateSettingKey(code);
    if (!key.isEmpty())
        loadtagvalue(key);
}

void frmRateSetting::loadtagvalue(const QString& key)
{
    const QVariant v = gDbConnection->scalar(QStringLiteral("select value from storesystun where code = ?"), {key});
    // A null value counts as 0, the first button. A stored 2 ticks the third; a number outside 0
    // to 3 ticks none.
    const int basis = v.isNull() ? 0 : int(std::lround(common::toDouble(v)));
    for (int i = 0; i < 4; ++i)
        m_options[i]->setChecked(i == basis);
}

bool frmRateSetting::Cmdsave_Click()
{
    // With no button ticked m_basis keeps its earlier value, which is 0 on a fresh window.
    for (int i = 0; i < 4; ++i)
        if (m_options[i]->isChecked()) {
            m_basis = i;
            break;
        }
    // A kind without a setting key has nothing to write, and the window just closes.
    const QString key = first::issueRateSettingKey(tc);
    if (!key.isEmpty()) {
        try {
            first::saveRateSetting(key, m_basis);
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
            return false;
        }
    }
    hide();
    return true;
}

bool frmRateSetting::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace storedocs
