#pragma once
// Users allowed per store: the list a manager keeps in StoreUserPer, which
// the login reads for users who are not managers.
#include "platform/ui/VqForm.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class FlexGrid; }

namespace session {

// The users of the hospital's user table allowed for the store, by name.
QStringList loadStoreUsers(const QString& storeCode);

// Checks and saves the store's user list (blank names skipped), replacing
// all its rows in one transaction. Refusals and errors are shown as
// messages; true when saved.
bool saveStoreUsers(const QString& storeCode, const QStringList& names);

} // namespace session

class frmUserAuth : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmUserAuth(QWidget* parent = nullptr);

    void LoadFg1();
    void EditGrid(int keyAscii);
    void gridfocus();
    void LoadData(const QString& storeCode);
    bool saveData();

    void cmdShow_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtgcode = nullptr;
    QPushButton* cmdShow = nullptr;
    QLabel* lblStore = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void validateStore(bool& cancel);
    void deleteRow();
};
