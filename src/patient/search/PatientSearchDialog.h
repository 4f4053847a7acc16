#pragma once
// What the two patient searches (all patients, OPD patients) share: the
// result grid's tag, under which both keep one saved layout, the "Save
// Layout" and "Reset Layout" commands, and a connection of the caller's.
#include "patient/search/SearchDialogBase.h"

namespace vqCOMMON {

// The grid tag both patient searches share their saved widths under.
inline constexpr const char* kPatientSearchGridTag = "GRSEARCHPAT";

class PatientSearchDialog : public SearchDialogBase {
    Q_OBJECT
public:
    explicit PatientSearchDialog(QWidget* parent = nullptr);

    // Default headings and widths of the result grid.
    virtual void LoadGrid() = 0;

protected:
    // Keeps the grid's widths as the layout of both searches.
    void saveLayout();
    // Default widths and headings, kept as the layout; says so.
    void resetLayout();
    db::Connection& searchConnection() const override;
    void afterSearch() override;
    // The connection to search on; null: the main one.
    virtual db::Connection* callerConnection() const = 0;
};

} // namespace vqCOMMON
