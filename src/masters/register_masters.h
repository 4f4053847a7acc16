#pragma once
// The masters kept in the generic master form: what every launcher shares
// (a definition handed to the form, the tag last) and the registration of
// the launchers and master callbacks by name.
//
// Launchers are registered in ui::callbackRegistry() under their module
// names ("first.showDepartmentMaster", "common.showClientMaster", ...). Each
// takes {new-entry flag, return control (QObject*)} and answers the form it
// opened (QObject*).
#include "masters/FldProps.h"

#include <QString>

class QWidget;

namespace masters {

class dbformgrid;

// One master as its launcher hands it to the form.
struct MasterDefinition {
    FldCollection fields;
    RsCollection columns;
    QString TabName;
    QString formCAPTION;
    QString Tag;                       // empty: the form loads when shown
    QString RSETTYPE = QStringLiteral("S");
    QString Orders;                    // columns joined by a backquote
    QString deforder;
    bool showmultientryscreen = false;
};

// A field as the masters describe theirs: visible, editable, "Arial", the
// text box's own font size; only what differs is given.
struct FieldEntry {
    QString caption{};
    QString column{};
    bool key = false;
    QString tip{};
    QString validate{};        // cvalidate, may carry "{parameter"
    QString when{};            // cwhen
    bool sameLine = false;   // on the row of the field before, at lft
    int lft = 0;
    bool combo = false;
    QString comboQuery{};
    QString mtable{};
};
void addField(FldCollection& fields, const FieldEntry& entry);

// Creates the form, hands it the definition (the tag last, which loads it)
// and shows it without waiting. In new-entry mode the form starts a new
// record at once and hands the saved code to returnControl.
dbformgrid* openMaster(const MasterDefinition& def, bool newEntry = false, QWidget* returnControl = nullptr);

// Rows of table whose column equals value (bound, compared as the database
// compares text). Database errors are raised.
int countWhere(const QString& table, const QString& column, const QString& value);
// The delete step of the masters' delete hooks: in record-set mode "U" the
// current row of rs1 goes and the list moves to a neighbour; otherwise the
// row of table whose code is code is deleted and rs1 is read again.
void deleteCurrent(dbformgrid* form, const QString& table, const QString& code);

// Registers the common checks, the master callbacks and the launchers.
// Called once at start-up (and by tests); calling it again is harmless.
void registerMasters();

} // namespace masters
