#pragma once
// The family of grid forms of the item masters: a header field with its
// name, "&Show", a grid edited through a floating cell editor, "&OK" and
// "&Cancel". Each member (store-wise items, items applicable to stores,
// reorder levels) is a configuration of this one class.
#include "platform/ui/VqForm.h"

#include <QSet>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }
namespace db { class Connection; }

namespace masters {

class GridLinkForm;

struct GridFormConfig {
    struct Column {
        QString caption;
        int width = 0;   // twips
    };
    QString formName;           // objectName, as the menus open it
    QString caption;
    QString headerCaption;      // Label1
    // The header lookup.
    QString headerTable;
    QString headerQuery;
    QString headerOrder = QStringLiteral("code");
    QList<Column> columns;
    QSet<int> editableCols;
    bool numberEditor = false;  // the levels: the cell takes the number typed
    bool leftAligned = true;
    // Show: the rows (code, name, ...) for the header code.
    std::function<QString()> showQuery;
    std::function<QVariantList(const QString& header)> showBinds;
    QString noDataMessage;      // blank: no message
    bool blankRowAfterShow = true;
    // The text typed into the code editor; the form writes the rows picked.
    std::function<void(GridLinkForm&, const QString& text)> pick;
    QString blankHeaderMessage;
    // Deletes the header's rows and writes the grid's rows again; runs inside
    // the form's transaction and raises on failure.
    std::function<void(db::Connection&, const QString& header, const QList<QStringList>& rows)> save;
    bool clearAfterSave = true;
    bool f6DeletesRow = true;
};

GridFormConfig storeWiseItemsConfig();
GridFormConfig itemAppToStoreConfig();
GridFormConfig storeReorderConfig();

class GridLinkForm : public ui::VqForm {
    Q_OBJECT
public:
    explicit GridLinkForm(GridFormConfig config, QWidget* parent = nullptr);

    const GridFormConfig& config() const { return m_config; }

    void LoadFg1();
    void EditGrid(int keyAscii);
    void gridfocus();
    void LoadData();
    bool saveData();
    void ClearAll();
    void cmdOK_Click();
    void deleteRow();

    // True when a data row holds code in column 0 (trimmed, without regard to case).
    bool hasCode(const QString& code) const;
    // Writes code and name into the last row and keeps a blank row last.
    void appendEntry(const QString& code, const QString& name);
    // The grid's data rows as texts (column 0 first).
    QList<QStringList> dataRows() const;

    QLabel* Label1;
    QLineEdit* txtIGrp;
    QLabel* lblIGrp;
    QPushButton* cmdShow;
    ui::FlexGrid* fg1;
    QPushButton* CMDOK;
    QPushButton* CMDCancel;

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void validateHeader(bool& cancel);
    void takeEdit(int row, int col, QString& text);

    GridFormConfig m_config;
};

} // namespace masters
