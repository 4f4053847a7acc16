#pragma once
// The label print form: a caller hands it a layout and a query and it prints
// (or previews) while it loads; opened without a layout it is a dialog in
// which the user picks the layout, the table, a range of its records, the
// first label position and the labels per record.
#include "labels/labelprint.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VqForm.h"

#include <QVariantList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls { class zuTextBox; }

namespace labels {

class newlprn : public ui::VqForm {
    Q_OBJECT
public:
    explicit newlprn(QWidget* parent = nullptr);

    // Set by a caller before the form is shown.
    QString labname;
    QString labquery;
    bool forPreview = false;
    QString printerName;
    int strow = 0;
    int stcol = 0;
    int labelqty = 0;
    int pagewait = 1;
    // Labels per record from this column of the data, when it has one.
    QString quantityColumn;

    QLineEdit* labsel;
    QComboBox* ttabname;
    QComboBox* tfield;
    QLineEdit* tfldfrom;
    QLineEdit* tfldto;
    QComboBox* torderby;
    controls::zuTextBox* tstartrow;
    controls::zuTextBox* tstartcol;
    controls::zuTextBox* twaitpage;
    controls::zuTextBox* tnoitem;
    QGroupBox* Frame1;
    QLineEdit* txtzerobalance;
    QLabel* labelprcap;
    QPushButton* BtnSelrecords;
    QPushButton* Command4;   // Edit Qty
    QPushButton* Command1;   // Print
    QPushButton* Command2;   // Preview
    QPushButton* Command3;   // Show Printer
    QPushButton* cmdexit;

    // The data query of the dialog: the chosen table, the range on the
    // chosen field, the records hand-picked by Select Records, the order.
    // sql marks each typed value with "?" (bound from binds); text writes
    // them in, escaped, as the layout keeps its query. Not ok when a name
    // is not one of the database's.
    struct DataQuery {
        QString sql;
        QVariantList binds;
        QString text;
        bool ok = false;
    };
    DataQuery dataQuery(const QString& columns = QStringLiteral("*")) const;
    // The query as the layout keeps it (dataQuery's text); empty when not ok.
    QString getquery(const QString& columns = QStringLiteral("*")) const;
    // The outcome of the last print or preview.
    const PrintOutcome& lastOutcome() const { return m_outcome; }
    // The keys hand-picked by the last Select Records.
    const QStringList& chosenKeys() const { return m_keys; }

    // Select Records: the records of the chosen table and range (those with
    // a balance above zero when the additional option asks for it) in a
    // multi-choice list; the rows chosen restrict the data query.
    void BtnSelrecords_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* e) override;

private:
    void tableChosen();
    bool allowprin();
    void run(bool preview);
    PrintRequest request(const QString& code, const QString& query, bool preview, int wait) const;
    void editQty();
    // The columns of a table of the database (none for any other name).
    QList<db::FieldInfo> columnsOf(const QString& table) const;
    // The range on the chosen field into q; false when the field is not one
    // of the table's columns.
    bool rangeConditions(const QList<db::FieldInfo>& cols, DataQuery& q) const;
    // From and To: the table and the field are asked for first.
    void askTableAndField();
    // A typed bound is looked up among the chosen field's values.
    void checkBound(QLineEdit* box);
    bool m_loaded = false;
    QStringList m_keys;
    QString m_keyColumn;   // the column the chosen keys are of; blank: no choice made
    PrintOutcome m_outcome;
};

// The same form for layouts in draft mode.
class frmLabelPrintinDraftMode : public newlprn {
    Q_OBJECT
public:
    explicit frmLabelPrintinDraftMode(QWidget* parent = nullptr);
};

} // namespace labels
