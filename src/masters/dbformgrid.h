#pragma once
// The generic master form: one entry screen for every master, built at run
// time from field descriptors (FldProps.h).
//
// Opening a master (what a launcher does):
//   auto* f = new masters::dbformgrid(parent);
//   f->fldcoll = fields; f->rsFields = columns; f->deforder = "code";
//   f->Orders = "code`name"; f->TabName = "department"; f->formCAPTION = "Department";
//   f->setTag("Department");      // last: setting the tag loads the form
//   f->NewEntry = newEntry;       // after the tag
//   if (newEntry) { f->newret = callerControl; session::showScreen(f); f->doNewEntry(); }
//   else session::showScreen(f);
// A form that gets no tag loads when it is first shown (or on load()).
//
// Field controls (control arrays; objectName is the array name, property
// "Index" the element, the tag the descriptor's key in contcol):
//   Text0 QLineEdit, zuTextBox0 QLineEdit (numbers), zuDate0 QDateTimeEdit,
//   Combo0 QComboBox (editable), Check0 QCheckBox, lblColor0 QLabel,
//   RichTextBox1 QTextEdit; captions and description labels are Label0 QLabels.
// Positions are kept in twips (property "twips": QRect) and shown at 1/15.
#include "masters/FldProps.h"
#include "platform/db/Recordset.h"
#include "platform/ui/VqForm.h"

#include <QPointer>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

class QStandardItemModel;
class QComboBox;
namespace ui { class FlexGrid; }

namespace masters {

class dbformgrid : public ui::VqForm {
    Q_OBJECT
public:
    explicit dbformgrid(QWidget* parent = nullptr);
    ~dbformgrid() override;

    // --- definition, set by the launcher before the tag ----------------------
    FldCollection fldcoll;
    RsCollection rsFields;
    GridCollection gridProps;
    bool hasGrid = false;
    QString TabName;
    QString WhereClause;
    QString Orders;          // columns joined by a backquote
    QString deforder;
    QString formCAPTION;
    QString RSETTYPE = QStringLiteral("S");
    // A delete hook runs inside its transaction and asks nothing there: it
    // names the code it would ask about (deleteAsked), the window asks after
    // the rollback and runs the hook again with the answer (deleteConfirmed).
    QString deleteAsked;
    QString deleteConfirmed;
    bool NewEntry = false;
    QPointer<QWidget> newret;
    bool showmultientryscreen = false;
    bool hideadd = false;
    bool hideEDit = false;
    bool hidedel = false;
    bool hidesidegrid = false;
    long MAXREC = 2000;
    double LEFTLABELWIDTH = 1800;
    bool removepreventry = true;
    bool updateIsuploaded = false;
    bool gridht = false;
    QString helpfilename;
    QString helptopic;
    QString hlp;

    // --- set by the form, read by callbacks ----------------------------------
    db::Recordset rs1;
    TxCollection contcol;
    dbformgrid* currform = this;
    bool addnew = false;
    QString squery;
    db::Recordset rsGrid;
    bool indisblget = false;
    bool tmpnewvar = false;
    int checkboxcoun = 1;
    int colorboxcoun = 1;

    // The master's name; setting it loads the form (once).
    void setTag(const QString& tag);
    QString tag() const;
    // Loads the form now when it is not loaded yet.
    void load();
    bool isLoaded() const { return m_loaded; }
    // True when the load failed (its message shown); the form closes when shown.
    bool loadFailed() const { return m_loadFailed; }
    // True once the form has closed (unloaded).
    bool isClosed() const { return m_unloaded; }

    void doNewEntry();
    void OPENRECORDSETFORM();
    void resizeme();
    void Form_Activate();
    void refrgrid();

    // --- detail grid (hasGrid) ------------------------------------------------
    // The grid's rows for the record shown: when set, each record shown opens
    // rsGrid with this query, the record's code bound as its one parameter.
    QString gridQuery;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QComboBox* gridcombo = nullptr;
    // Starts editing the current cell with a character code (13 or 32: its present value).
    void mshflexgrideditcall(int& keyAscii);
    // The editor open over a cell (TxtEdit, gridzutext, gridzudate or gridcombo), or none.
    QWidget* gridEditor() const;
    // The column names of the grid: rsGrid's fields when it is open, else the captions.
    QStringList gridColumns() const;

    // Shows a record: the row of rs1 whose code is code, or the current row when blank.
    void showRecord(const QString& code = {});
    void enableFields();
    void disableFields();

    // Commands (the buttons call them).
    void New_Click();
    void Edit_Click();
    void OK_Click();
    void cancel_Click();
    void Delete_Click();
    void cmdPrint_Click();
    void cmdmulti_Click();
    void Back_Click();
    void Next_Click();
    void List_Click();
    void Exit_Click();
    // Esc and F1 as the keyboard does them.
    void escapeKey();
    void helpKey();

    // Runs the field's validate protocol as leaving the field does; true when the value may stand.
    bool validateField(const QString& column);
    // Runs the validate check of every field that can be changed, in screen
    // order, as leaving each field would. False at the first refusal (the
    // focus then goes to that field) or when a check left the entry.
    bool checkFields();
    // Runs the field's when (entering) or leave callback as the focus change does.
    void enterField(const QString& column);
    void leaveField(const QString& column);

    // --- reading the screen --------------------------------------------------
    // True while a record is being added or edited (the entry bar is shown).
    bool inEntry() const;
    QString statusText() const;
    QString countText() const;
    // The descriptor / control of a column (any case); nullptr when none.
    txprops* fieldOf(const QString& column);
    QWidget* fieldControl(const QString& column) const;
    // The value of a field as the save would take it, as text; setting writes the control.
    QString fieldText(const QString& column) const;
    void setFieldText(const QString& column, const QString& value);
    // The value of a field as the save writes it (number, date or text); null when there is no such field.
    QVariant fieldValue(const QString& column) const;
    // True when the field is a number, date or drop-down field.
    bool isNumberField(const QString& column) const;
    bool isDateField(const QString& column) const;
    // Text of the first plain text field (the master's code).
    QString firstText() const;
    // The side list (nullptr when not bound) and its frame.
    QTableView* sideList() const { return DataGrid1; }
    bool sideListShown() const;
    // A fixed control by name (New, Edit, OK, ...).
    QPushButton* button(const QString& name) const;
    // The built screen as text: one line per field, in tab order:
    //   <key> <Kind> "<caption>" <column> label=<l>,<t>,<w>x<h> control=<l>,<t>,<w>x<h> [max=<n>] [desc=<l>,<t>,<w>x<h>]
    // Kind is Text, Number, Decimal, Date, Combo, Check, Color or RichText; positions in twips.
    QString screenDump() const;

    // Twips of a widget as placed by the form.
    static QRect twipsOf(const QWidget* w);
    static void placeTwips(QWidget* w, const QRect& twips);

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Check, Color, Number, Date, Combo, Rich, Text };
    Kind kindOf(const txprops& tp) const;
    void buildFixed();
    void placeFields();
    void fillCombo(QWidget* combo, const QString& sql);
    void wireField(const QString& key, QWidget* control, Kind kind);
    void bindSideList();
    void unbindSideList();
    void showSideAfterEntry();
    void rereadList();
    // "Total Entries: " and the rows of the list.
    void showCount();
    void showBrowseBars();
    void showEntryBars();
    void setStatus(const QString& text);
    void setBrowseButtons(bool on);
    QVariant controlValue(const txprops& tp) const;
    void clearField(const txprops& tp);
    void putValue(txprops& tp, const QVariant& v);
    bool saveOwn(QString* error);
    void returnNewCode(bool afterHook);
    void unloadForm();
    void fieldGotFocus(const QString& key);
    void fieldLostFocus(const QString& key);
    void fieldValidate(const QString& key, bool& cancel);
    void pickColour(QLabel* box);
    void editRich(QWidget* box);
    void buildGrid();
    void resetGridHeader();
    void gridMoveOn();
    void gridCellValidate(int col, QString& text, bool& cancel, bool numberEditor);
    void gridCellLeft(int col);
    void storeCombo();
    int m_gridCol = -1;
    int m_gridRow = -1;

    bool m_loaded = false;
    bool m_loadFailed = false;
    bool m_saving = false;
    bool m_unloaded = false;
    QString m_listQuery;
    QString m_orderColumn;
    QString m_updateKey;
    int m_recordCount = 0;
    bool m_sideBinding = false;   // the side list's cursor is being placed: no record moves
    bool m_lastSaveOk = false;
    QPointer<QWidget> m_lastFocus;
    int m_labelCount = 0;

    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QFrame* Frame3 = nullptr;
    QFrame* frmtopHelp = nullptr;
    QPushButton* New = nullptr;
    QPushButton* Edit = nullptr;
    QPushButton* Back = nullptr;
    QPushButton* Next = nullptr;
    QPushButton* List = nullptr;
    QPushButton* Delete = nullptr;
    QPushButton* Exit = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdmulti = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QTableView* DataGrid1 = nullptr;
    QStandardItemModel* m_sideModel = nullptr;
    QLabel* Labelhlp = nullptr;
    QLabel* labelesc = nullptr;
    QLabel* lblrccount = nullptr;
    QLabel* lblStatusBar = nullptr;
    QLabel* STATUSLBL = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
    QWidget* m_fieldArea = nullptr;
};

// For a master's save hook: replaces the rows of table whose keyColumn is
// code by the detail grid's rows (a row whose first cell is blank is left
// out, which is how a row is removed), one column per grid column
// (gridColumns()). Runs in the caller's transaction; errors are raised.
void writeDetailRows(dbformgrid* form, const QString& table, const QString& keyColumn, const QString& code);

// The built-in help text of the master form, followed by the master's own text.
QString masterHelpText(const QString& hlp);

} // namespace masters

namespace common {
// Opens the master print form (frmdbformPrint, by name) with the query, the
// descriptors, the condition, the order and the caption; not modal.
void showMasterPrint(const QString& masterQry, const masters::TxCollection& mastercoll, const QString& masterwherecl,
                     const QString& masterdeforder, const QString& mastercaption);
} // namespace common
