#pragma once
// The store master "Store Master": browse, find, add, edit and delete the
// stores of VqStore with their seventeen document-number prefixes.
#include "masters/CodeMaster.h"

#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace masters {

// One document-number prefix of a store: its column, its box and the texts
// of its checks.
struct StorePrefix {
    const char* column;
    const char* box;
    const char* label;
    const char* blankMessage;
    const char* sameEnding;
    const char* otherOpening;
    const char* otherClosing;
};
// The seventeen prefixes in their fixed positions (index 0 is position 1).
const std::array<StorePrefix, 17>& storePrefixes();

// Two prefixes are equal when they are equal trimmed and upper-cased.
bool samePrefix(const QString& a, const QString& b);

// The first table whose documents or links still name the store; empty
// when none does. Database errors are raised.
QString storeUsage(const QString& code);

} // namespace masters

class frmStoreMast : public masters::CodeMaster {
    Q_OBJECT
public:
    explicit frmStoreMast(QWidget* parent = nullptr);

    void LoadData(const QString& strcode) override;
    void EnableDisableCon(bool ch) override;
    void ClearCon() override;
    bool saveData();
    // False (after its message) when something still uses the store.
    bool isvaliddelete();
    bool validateS(const QString& Tstring, int num);
    bool validateDS(const QString& Tstring);
    void IsValidated(const QString& code, const QString& tccode, bool& cancel);

    // The prefix box of a position (1..17).
    QLineEdit* prefixBox(int position) const { return m_boxes.at(position - 1); }

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdOK_Click();

    QLineEdit* txtName;
    QComboBox* cboIsMain;
    QCheckBox* ChKShowCashSale;

private:
    void leavePrefix(int position, bool& cancel);
    bool okCheck();

    std::array<QLineEdit*, 17> m_boxes{};
    QStringList m_prefixes;   // the remembered prefix list, one entry per position
};
