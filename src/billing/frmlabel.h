#pragma once
// The label window of an order's label export: one line per label row of
// the session (item code and number of labels); the numbers can be changed,
// and "Ok && Print" stores them and writes the label file, under a name the
// clerk chooses (a new one is offered each time).
#include "platform/ui/VqForm.h"

#include <QStringList>

class QLabel;
class QPushButton;
namespace ui { class FlexGrid; }
namespace controls { class zuTextBox; }

namespace billing {

class frmlabel : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmlabel(QWidget* parent = nullptr);

    QString ORDERNO;   // set by the opener; the window shows every row

    void gridload();
    void EditGrid(int keyAscii);
    void saveData();
    void cmdok_Click();
    // The job handed to the label print at the last "Ok && Print": one
    // "code`number" per line, in grid order.
    QStringList lastJob() const { return m_job; }
    // The label file the last "Ok && Print" wrote (empty before).
    QString lastFile() const { return m_file; }

    ui::FlexGrid* fg1 = nullptr;
    controls::zuTextBox* zu = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void gridfocus();
    bool m_loaded = false;
    QStringList m_job;
    QString m_file;
};

} // namespace billing
