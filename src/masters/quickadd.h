#pragma once
// Quick-add dialogs: the lookups of the entry forms add a missing ledger
// account or item on the spot through the add-new functions addClient,
// addItem, addGrpClient, addGrpITEM and newaddItem (called by name with
// {search list or nothing, calling form or nothing, return control}).
// A dialog writes the new code into the return control's text.
#include "controls/zuTextBox.h"
#include "platform/ui/VqForm.h"

#include <QPointer>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace masters {

// "Add Ledger Account": code, name and group of a new row of client.
class frmaddledger : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmaddledger(QWidget* parent = nullptr);
    QPointer<QWidget> retcont;
    QLineEdit* Text1 = nullptr;   // code
    QLineEdit* Text2 = nullptr;   // name
    QComboBox* Cbogrp = nullptr;  // group
    QLineEdit* Text3 = nullptr;   // hidden group-code box
    QPushButton* Command1 = nullptr;   // Save
    QPushButton* Command2 = nullptr;   // Exit
    void Command1_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;
};

// "Add Item": code, name, group, rate and purchase rate of a new row of item.
class frmadditem : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmadditem(QWidget* parent = nullptr);
    QPointer<QWidget> retcont;
    QLineEdit* Text1 = nullptr;   // code
    QLineEdit* Text2 = nullptr;   // name
    QLineEdit* Text3 = nullptr;   // group
    controls::zuTextBox* txt = nullptr;   // rate
    controls::zuTextBox* txtprate = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    void Command1_Click();

protected:
    bool formKeyDown(QKeyEvent* event) override;
};

// An empty form kept for the add-new function newaddItem.
class frmnewadditem : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmnewadditem(QWidget* parent = nullptr);
    QVariant retcont;
};

// The refusal of a code that does not fit its column; empty when it fits.
QString codeLengthProblem(const QString& table, const QString& code);

void registerQuickAdd();

} // namespace masters
