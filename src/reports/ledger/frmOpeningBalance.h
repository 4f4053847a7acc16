#pragma once
// "Opening Balance": the opening stock of the login store by item and batch,
// entered in mode "I" or corrected one item at a time in mode "U".
#include "platform/ui/VqForm.h"
#include "reports/ledger/OpeningStock.h"
#include "session/launchers.h"

#include <QStringList>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

class frmOpeningBalance : public ui::VqForm, public session::TakesRequest<first::OpeningBalanceRequest> {
    Q_OBJECT
public:
    explicit frmOpeningBalance(QWidget* parent = nullptr);

    QString ftype;   // "I" entry, "U" modification; set before the form shows
    void takeRequest(const first::OpeningBalanceRequest& r) override { ftype = r.kind; }

    void Form_Load();
    void LoadFg1();
    void SetCol();
    void EditGrid(int keyAscii);
    void gridfocus();
    void CalSaleRate();
    void FormatGrid();
    void cmdShow_Click();
    void CMDOK_Click();
    // The grid rows as typed, caption row and the trailing empty row left out.
    QVector<ledgerrep::OpeningRow> gridRows() const;
    bool loaded() const { return m_loaded; }

    QGroupBox* Frame2;
    QLineEdit* txticode;
    QLabel* lblIname;
    QPushButton* cmdShow;
    ui::FlexGrid* fg1;
    QLineEdit* Text1;
    QDateEdit* zuDate1;
    controls::zuTextBox* zuTextBox1;
    QPushButton* CMDOK;
    QPushButton* CMDCancel;

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void itemColumnValidate();
    void txticodeValidate();
    bool modify() const { return ftype == QLatin1String("U"); }
    // Something typed into the grid that no save has taken yet.
    bool holdsTypedRows() const;
    QStringList rowsText() const;

    int colBatch = 2, colExpiry = 3, colMRP = 4, colTax = 5, colRate = 6, colQty = 7;
    bool m_loaded = false;
    QStringList m_shownRows;     // the grid as last loaded
    bool m_closeAsked = false;   // Cancel and a save close without the question
};
