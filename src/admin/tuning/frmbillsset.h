#pragma once
// The bill forms' settings hub: the shortcut keys of the bill forms and the
// ways into their settings (series master, tuning rows the calling form
// reads, default series, the tabbed bill settings); and the default-series
// form.
#include "platform/ui/VqForm.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class FlexGrid; }

class frmbillsset : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QStringList tunvars MEMBER tunvars)
public:
    explicit frmbillsset(QWidget* parent = nullptr);

    // The tuning keys the calling bill form has read; empty for none.
    QStringList tunvars;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdSettings_Click();

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdSettings = nullptr;
    QLabel* Label1 = nullptr;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
};

class frmdistune : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmdistune(QWidget* parent = nullptr);

    void Command1_Click();

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void loadOnce() override;

private:
    void chooseSeries(QLineEdit* box);
};
