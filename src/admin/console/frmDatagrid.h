#pragma once
// The result windows of the SQL console: the rows of a statement shown
// read-only and printable ("Command Result"), and the rows of a query shown
// for editing, each changed value written back to its row ("Updating Data").
#include "controls/PrintFrame.h"
#include "platform/ui/VqForm.h"

#include <QList>

class QPushButton;
namespace db { class Recordset; }
namespace ui { class FlexGrid; }

class frmDatagrid : public ui::VqForm, public controls::PrintFrameHost {
    Q_OBJECT
public:
    explicit frmDatagrid(QWidget* parent = nullptr);

    // The rows to show, owned by the opener.
    db::Recordset* tmprs = nullptr;

    void printreport(QVector<short>& args) override;

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    controls::PrintFrame* PrintFrame1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void loadOnce() override;
};

class frmcmdupdt : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmcmdupdt(QWidget* parent = nullptr);

    // The rows to edit, owned by the opener; updatable when opened on one table.
    db::Recordset* rs1 = nullptr;
    // Grid columns (from 0) that may not be changed; none when empty.
    QList<int> colsdisable;

    ui::FlexGrid* DataGrid1 = nullptr;
    QPushButton* Command1 = nullptr;

public slots:
    void done(int result) override;

protected:
    void loadOnce() override;

private:
    void writeBack(int row, int col);
};
