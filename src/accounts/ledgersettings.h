#pragma once
// The ledger's settings panel: text and check boxes on three tabs, each
// bound by its tag to a system setting. Opening shows the cached values;
// Save writes every shown bound box and reloads the settings.
#include <QGroupBox>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui { class VqForm; }

namespace cmnform {

class LedgerSettingsPanel : public QGroupBox {
    Q_OBJECT
public:
    LedgerSettingsPanel(ui::VqForm* form, QWidget* parent);

    // F7: loads every bound box from the settings; boxes whose tag is not a
    // setting, or repeats an earlier tag, are hidden.
    void open();
    void updtcheckbox(QWidget* cnt, const QString& cnttag);
    void updtvars(QWidget* cnt, const QString& cnttag);
    // The bound boxes in the panel's order.
    QList<QWidget*> boundControls() const { return m_bound; }

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* zuprins = nullptr;
    QLineEdit* txtrepcap = nullptr;
    QCheckBox* chkitemdiscamt = nullptr;
    QCheckBox* chkitemdiscper = nullptr;
    QPushButton* cmdsave = nullptr;
    QPushButton* cmdhide = nullptr;

private:
    void save();
    QList<QWidget*> m_bound;
};

} // namespace cmnform
