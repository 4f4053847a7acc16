#pragma once
// The multi-select window: the user marks any number of rows (Enter or a
// click toggles, F6 marks by a condition, Select All / Un Select All) and
// their codes come back in the caller's result list in the order chosen.
// F5, Ok or the close box end with the rows chosen so far; Esc leaves the
// list as it was when the window opened. The mouse wheel over the grid moves
// it a page per notch; the order and the column widths are remembered per tag.
#include "common/codelookup.h"
#include "common/wheel.h"
#include "controls/QueryPageModel.h"
#include "platform/ui/VqForm.h"

#include <QHash>
#include <QVector>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace controls {

// The rows plus the mark column (and the edit column when asked for). Marks
// and edits belong to a row's code, not to its number, so they stay with
// their rows however the list is read or numbered.
class MulSelModel : public QueryPageModel {
    Q_OBJECT
public:
    using QueryPageModel::QueryPageModel;
    bool editColumn = false;
    int codeField = 0;
    QHash<QString, QString> marks;   // code -> "*" or " "
    QHash<QString, QString> edits;   // code -> value of the edit column
    QString unmarked;                // the mark of a coded row never marked: "" or, after Un Select All, " "
    // The key of a row's marks: its code, trimmed, without regard to case.
    QString keyOf(int row) const;
    QString markOf(int row) const;
    int markColumn() const { return fieldCount() + (editColumn ? 1 : 0); }
    int editColumnIndex() const { return editColumn ? fieldCount() : -1; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void setMark(int row, const QString& mark);
    // Marks many rows: set the marks, then tell the view once.
    void marksChanged();
};

class MULSEL : public ui::VqForm {
    Q_OBJECT
public:
    explicit MULSEL(QWidget* parent = nullptr);
    ~MULSEL() override;

    // Opener's fields.
    QString prkey;
    QString prevvalue;
    QString addfunc;
    common::CodeList* RETCOLL = nullptr;
    common::CodeList NAMECOLL;
    QString deflens;
    QString query;
    QString currord;
    QString ordstr;
    QString corder;
    QString CODEFLD;
    bool EDITCOL = false;
    db::Connection* TMPCONN = nullptr;
    QString TAGNAME;
    QStringList coll_AlreadySelectedItemsinCaseofMultiple;

    // rs2: the rows of the query in the given order, read a page at a time.
    void setRows(db::Connection& conn, const QString& query, const QString& orderBy);
    void formuse();
    void chkkey();
    void ShowSelectedService();
    int getColumnNoinSerach() const;
    int getcodecol() const;
    void REDRAWGRID();
    void searchcomboFill();
    void preFillCollectionwithSelected();
    void selectIteminGrid(const QString& codetoSearch);
    void selectAll();
    void unselectAll();
    void shortList();
    void findText();

    MulSelModel& model() { return m_model; }
    QTableView* grid() const { return MSHFlexGrid1; }
    int currentRow() const;
    void setCurrentRow(int row, int column = 1);
    QStringList orderExpressions() const;
    QString shownNames() const;

    void done(int r) override;
    void reject() override;

    // The grid under the pointer moves one page (the wheel sink calls it by name).
    Q_INVOKABLE void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos);

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildOrders();
    void applyWidths();
    void typeChar(QChar c);
    void callAdd();
    QString codeAt(int row) const;
    bool hasCode(const QString& code) const;
    void addCode(const QString& code);
    db::Connection& conn();
    bool remembersLayout();

    MulSelModel m_model;
    std::unique_ptr<common::clsHandleFormEvents> m_wheel;
    int m_codeCol = 0;
    bool m_loaded = false;
    QVector<QPair<QString, QString>> m_orders;   // expression, caption
    QVector<QPair<QString, QString>> m_opening;  // RETCOLL at opening: item, key

    QTableView* MSHFlexGrid1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* cmdAdd;
    QPushButton* cmdSearch;
    QLineEdit* txtSearchText;
    QComboBox* cmbSearchon;
    QPushButton* Command0;
    QLabel* LBLSELECTED;
    QPlainTextEdit* TXTLIST;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QWidget* m_buttonRow;
};

} // namespace controls
