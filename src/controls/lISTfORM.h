#pragma once
// The search list: a modal pick list over the rows of a query. The user
// re-sorts by the offered orders, types the first characters of a value to
// jump to it, or searches a field; Enter, OK or a double click chooses the
// current row, Esc or the close box leaves without a choice.
#include "controls/QueryPageModel.h"
#include "platform/ui/VqForm.h"

#include <QPointer>
#include <QVariant>
#include <QVector>

class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QComboBox;

namespace controls {

class lISTfORM : public ui::VqForm {
    Q_OBJECT
public:
    explicit lISTfORM(QWidget* parent = nullptr);
    ~lISTfORM() override;

    // Caller's fields.
    db::Recordset* rs1 = nullptr;        // the caller's recordset (master forms); reopened and positioned here
    QString sqlquery;                    // the query without order clause
    QString ordstr;                      // orders: "name||column" or "column", joined by a backquote
    QString corder;                      // current order name; read back by the caller
    QString deflens;                     // "count~col~width~..." (0-based columns, twips)
    QString prevvalue;                   // the typed value: the list opens on it
    QString TAGNAME;                     // remembers the order and column widths under this tag; blank: nothing
    db::Connection* TMPCONN = nullptr;   // gDbConnection when none
    QString funccall;                    // add routine; blank hides Add New
    QVariant callform;
    QPointer<QWidget> retcontrol;
    bool inchkfl = false;
    bool FROMMASTERFORM = false;
    QString RSETTYPE = QStringLiteral("U");
    // Read back.
    bool newadd = false;
    bool isEscapePress = false;          // true when the user left without choosing (Esc or close box)

    // The rows to show: the query in the given order, read a page at a time (the lookup's recordset).
    void setRows(db::Connection& conn, const QString& query, const QString& orderBy);
    // Shows Add New when funccall is set (loads the form first).
    void formloadx();
    // Reopens the rows in the current order and direction.
    void REDRAWGRID();
    // The column of an order name; empty (after a message) when it is not offered.
    QString getOredrCOlName(const QString& cordername);
    // The find box: from the first row, or from the row after the current one.
    void findrecord(bool movefirst);

    // The list and the current row (0-based; -1 when none).
    QueryPageModel& model() { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant currentValue(const QString& field) const;
    QString typedPrefix() const { return m_prkey; }
    QString direction() const { return m_ordtype; }
    // Order names and their columns, in button order.
    QStringList orderNames() const;

    void done(int r) override;
    void reject() override;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Loads the form from the fields.
    void loadOnce() override;

private:
    void buildOrders();
    void applyWidths();
    QString searchField(const QString& column) const;
    void typeChar(QChar c);
    void choose();
    void callAdd();
    void showHelp();
    void updateCount();
    // A tag and the tagmemo table: the order and the column widths are remembered.
    bool remembersLayout();
    db::Connection& conn();

    struct Order {
        QString name;
        QString column;
    };
    QVector<Order> m_orders;
    QString m_ordtype = QStringLiteral("ASC");
    QString m_prkey;
    // Opened over a blank box, no row is chosen until the user moves to one.
    bool m_chosen = true;
    bool m_hasRows = false;
    QueryPageModel m_model;

    QTableView* DataGrid1;
    QPushButton* Command0;
    QList<QPushButton*> m_orderButtons;
    QRadioButton* opasc;
    QRadioButton* opdesc;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* lblreccount;
    QLabel* Labelhlp;
    QListWidget* List1;
    QLineEdit* Text1;
    QPushButton* seek;
    QPushButton* cmdnext;
    QPushButton* OK;
    QPushButton* addnew;
    QLineEdit* newval;
    QComboBox* cmbViewList;
    QWidget* m_buttonRow;
};

} // namespace controls
