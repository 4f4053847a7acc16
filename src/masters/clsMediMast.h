#pragma once
// The item as the pickers hand it back, and the item pickers themselves.
// A typed code of an allowed item is taken without a dialog; otherwise the
// search list (one choice) or the multi-select list opens. The settings
// syitmapstor (only items linked to the store), sygrpwsitm (choose the item
// group first) and syalwmltsel (always offer several choices) decide what
// is offered.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace masters {

class clsMediMast {
public:
    QString code;
    QString Name;
    double Rate = 0;
    double TaxP = 0;
    double MRP = 0;
    QString igrp;
    int IsBach = 0;
    int IsPack = 0;

    using List = QList<clsMediMast>;

    // Picker for the login store. whereClause is an SQL condition on MediMast
    // written by the caller (joined with " and "). multiSel turns true when
    // the setting syalwmltsel asks for several choices.
    std::optional<clsMediMast> GetStoreItemByGroup(QString& Icode, bool* multiSel = nullptr, List* coll = nullptr,
                                                   const QString& whereClause = {});
    // Picker for the login store without the group step; whereClause begins
    // with its own " and "; coll is filled only with multiSel.
    std::optional<clsMediMast> GetStoreItem(QString& Icode, bool multiSel = false, List* coll = nullptr,
                                            const QString& whereClause = {});
    // Picker for the store given.
    std::optional<clsMediMast> GetItemApptoStore(QString& Icode, const QString& store, List* coll = nullptr,
                                                 bool multiSel = false, const QString& wherecl = {});
    // Multi-select picker over the active items of the groups given.
    void GetItemInGroup(QString& Icode, const QStringList& groups, List* coll);
};

} // namespace masters
