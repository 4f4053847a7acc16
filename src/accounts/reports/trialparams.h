#pragma once
// What a trial balance window is opened with: typed values only; the
// window builds (and escapes) its statement from them.
#include <QDate>
#include <QString>
#include <QStringList>

namespace cmnform {

// The column the trial balance is sorted by.
enum class TrialOrder { Code, Name, Group };

struct TrialParams {
    QDate asOn;               // null: every line (no as-on date chosen)
    QString group;            // the accounts' group (grp); empty: any
    QString subGroup;         // their sub-group (sgrp); empty: any
    QStringList accounts;     // only these account codes; empty: every account
    bool activeOnly = false;  // the window of the active accounts
    TrialOrder order = TrialOrder::Name;
    bool descending = false;
    bool autoRefresh = true;  // balances read again when the window is activated
    QString caption;          // the window's caption; empty: "Trial Balance"
    QString header;           // the print's heading before the date; empty: the standard one
};

}  // namespace cmnform
