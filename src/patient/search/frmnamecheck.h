#pragma once
// "Detail of Patients": the patients already on file with the name typed
// and the same address or phone (or the caller's own list), with the latest
// visits of the highlighted one. Enter or a double click takes the patient
// (selpcode, quit False); Esc or Cancel take none (quit True).
#include "patient/records.h"
#include "platform/ui/VqForm.h"

#include <QList>

class QGroupBox;
class QPushButton;

namespace ui { class FlexGrid; }

namespace vqCOMMON {

class frmnamecheck : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmnamecheck(QWidget* parent = nullptr);

    QString chekname;
    QString chekaddr1;
    QString chekphon;
    QString selpcode;
    QList<clsVQPatient> Coll;
    bool quit = true;

    void blankgrid();
    void selectedPcode();
    ui::FlexGrid* patients() const { return fg1; }
    ui::FlexGrid* visits() const { return Fgsource; }

protected:
    void showEvent(QShowEvent* event) override;
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void fill();
    void addRow(const QString& code, const QString& name, const QString& gname, const QStringList& addr,
                const QStringList& phones);
    void loadVisits();

    ui::FlexGrid* fg1;
    ui::FlexGrid* Fgsource;
    QGroupBox* fraVisits;
    QPushButton* cmdcancel;
};

} // namespace vqCOMMON
