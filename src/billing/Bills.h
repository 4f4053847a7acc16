#pragma once
// The bill entry form of the billing base: sale, purchase, sale and purchase
// return, challan sale and receive, consignee sale, one form for all seven.
// This half opens the form for its bill type (settings, columns, bill heads)
// and works the bill heads, the sales tax and the net amount out; the grid
// fills the gross total and the line taxes through setGridTotals.
#include "billing/billdoc.h"
#include "billing/billrecords.h"
#include "billing/billwriter.h"
#include "billing/frmpubatch.h"
#include "common/gridcolumns.h"
#include "platform/ui/VqForm.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QDateEdit;
class QTabWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui { class FlexGrid; }
namespace common { struct LineGrid; }

namespace billing {

class frmbilladjust;

class Bills : public ui::VqForm {
    Q_OBJECT
public:
    explicit Bills(QWidget* parent = nullptr);
    ~Bills() override;

    // Properties set by openers before open().
    QString billno;
    bool syisrqpack = false;
    bool syimSTcat = false;
    bool syissupplr = false;
    bool syispbillno = false;
    QString lastseries;
    bool syisntcatat = false;
    bool INSIDELOAD = false;
    bool fromledger = false;
    bool chkrec = false;
    QString ftype = QStringLiteral("SALE");
    QString tc = QStringLiteral("SA");
    QString lastsup;
    QString lastacode;
    QString lastsaleac;
    QDate lastbdate = QDate(1900, 1, 1);

    // Opening: bill type, settings, columns and heads, then the focus to bno.
    void open();
    void billinit();

    // Formulas and totals.
    QString evalformula(const QString& strform);
    virtual void updtNetAmt();
    virtual void updtstaxamt(bool recalcamt = false);
    void updtallamt() { updtstaxamt(false); }
    void UPDTDISCAMT();
    QString GETBILLHDFORMULA(const QString& hcode);
    // Works the amount of a head out from its formula into its value box;
    // false when the formula is blank.
    bool workOutHead(const QString& code);

    // Handlers of the bill-head boxes and the manual cess box.
    void zubhead1_GotFocus(QLineEdit* box);
    void zubhead1_LostFocus(QLineEdit* box);
    void zuManCessAmt_GotFocus();
    // Runs the when or valid callback of the text head whose box this is.
    void runHeadRoutine(QLineEdit* box, bool valid);
    // The figure a box holds as the form reads it: a figure box through its
    // own reading, any other box's text as a number (blank gives 0).
    static double figureIn(const QLineEdit* box);

    // What the grid side hands over: the raw gross total, the total quantity
    // and each line's amount and tax percentage. Runs the totals like the
    // grid's own recomputation.
    struct LineTax {
        double amt = 0;
        double taxp = 0;
    };
    void setGridTotals(double rawGross, double totalQty, const std::vector<LineTax>& lines = {});
    // A saved bill has been loaded (the final amount may then be kept).
    void setNewBill(bool isNew) { m_newBill = isNew; }

    double netAmount() const { return m_netAmount; }
    double grossTotal() const { return m_grossTotal; }
    const common::GridBillColumns& columns() const { return m_columns; }
    const BillHeads& heads() const { return m_heads; }
    BillHeads& heads() { return m_heads; }
    QStringList usedSettings() const { return m_usedSettings; }
    bool flag(const QString& key) const { return m_flags.value(key.toLower()); }
    QColor backColor() const { return m_backColor; }
    // A text picture of the opened form for tests: type, settings, columns, heads.
    QString describe() const;

    // The tags that dedicated boxes of the form carry; heads with one of
    // these codes get no record.
    static QString taxTags();

    // Header and numbering (Bills_header.cpp).
    void incbillno(QString& series);
    void bno_GotFocus();
    // F5: a bill series from the list numbers the bill; F3: a saved bill of
    // the type from the list, loaded without a question when the box is left.
    void bno_KeyDown(int key);
    void bno_Validate(bool& cancel);
    void bno_LostFocus();
    void zuDate1_LostFocus();
    void cno_Validate(bool& cancel);
    void cno_LostFocus();
    // F2: the ledger of the party typed, through the same opener as the
    // sale account.
    void cno_KeyDown(int key);
    bool isNewBill() const { return m_newBill; }
    // The bill-wise adjustment form a save opened (null before).
    frmbilladjust* billAdjustment() const;
    // Offers the purchase bill chooser over the supplier bill number box.
    void choosePurchaseBillNo();
    bool isLocked() const { return m_locked; }

    // Loading a saved bill (Bills_load.cpp).
    void loadprevdata();

    // Grid lines (Bills_grid.cpp): each worked grid row has a line record,
    // kept by row number and handed to the save in row order.
    void mshflexgridLoad();
    itemtr& getItemtr(int row);
    void updateitem(int row);
    // Whether a grid row shows a line of the bill (an item code, or what a
    // record stands for when the grid has no code).
    bool rowHoldsLine(int row) const;
    void deleteitemtr(int row);
    void updatebillcoll();
    void grosstot();
    virtual QString calamtrowwise(int row, int colno = -1);
    double gettotalstaxamt() const;
    double sumamt() const { return sumColumn(QStringLiteral("amt")); }
    double sumqty() const { return sumColumn(QStringLiteral("qty")); }
    double sumqty2() const { return sumColumn(QStringLiteral("qty2")); }
    void add_Click();
    // Writes a line into grid row `row` (adding rows as needed) and updates it.
    void setLine(int row, const QString& icode, double qty, double rate, const QString& batch = QString());
    void deleteLine(int row);
    int lineCount() const;
    // The line records in grid row order.
    ItemLines lines() const;
    void cmdmultok_Click(bool multiply, double factor);
    // The "Modify Bill Amounts" frame (Ctrl+F11): Ok scales by the factor
    // and the operation chosen there; Back hides it.
    void showMultDivFrame();
    void cmdmultok_Click();
    void cmdBAckMult_Click();
    // The "Supplier Details" frame (Alt+F3); Hide keeps what it holds.
    void showSupplierFrame();
    void cmdhide_Click();
    // Grid column of a field (any case), -1 when the bill type has none.
    int gridCol(const QString& field) const;
    QString cellText(int row, const QString& field) const;
    void setCellText(int row, const QString& field, const QString& text);
    double cellValue(int row, const QString& field) const;

    // Cell editor (Bills_editor.cpp).
    void MSHFlexGridEdit(QWidget* edt, int KeyAscii, bool ENABLECOL = false, const QString& ntag = QString());
    // Starts the editor of the grid's current cell as a key on the grid does.
    void startEdit(int KeyAscii);
    // Leaves the visible editor as Enter does: runs the column's check and,
    // when it lets the text through, commits it. False when the editor stays.
    bool leaveEditor();
    // Commits the open editor before a command; false when its check refused it.
    bool commitOpenEditor();
    // Puts the open editor away without writing its cell (Esc).
    void cancelEditor();
    void gridfocus();
    // The cell the open editor was opened on, else the grid's cursor: an
    // edit is committed to and checked against its own cell.
    int editRow() const;
    int editCol() const;
    // The grid's cursor leaves a cell: the open editor is committed to its
    // own cell first; refused, it stays open and the cursor with it.
    void gridLeaveCell();
    void DELENTRY();
    void comboentry(const QString& estring);
    QWidget* visibleEditor() const;
    // Runs a check routine of the form by name (any case). A name the form
    // has no routine for answers true; it is logged once and shown to a
    // manager once, so a wrong column set-up is seen rather than skipped.
    bool callRoutine(const QString& name);
    bool hasRoutine(const QString& name) const;
    QStringList missingRoutines() const { return m_missingRoutines.values(); }

    // Item cell check (Bills_itemcheck.cpp).
    struct ItemCallArgs {
        bool freeitem = false;
        QString sourcefreeitem;
        double qtyitem = -1;
        QString ordno;
        double ordrate = -1;
        QString batch;
        double packets = 0;
    };
    bool chkItemValid() { ItemCallArgs a; return chkItemValid(a); }
    bool chkItemValid(ItemCallArgs& args);
    // The item fields the grid's attribute columns show, added to the
    // fields an item look-up reads; gives those columns in the same order.
    QList<int> addAttributeFields(QVariantList& fields) const;
    // The group an item is picked from ("Choose Group ").
    static QString pickItemGroup(const QString& typed, const QString& tagName = QString());
    void showscheme(int mshrow);
    // Shows a floating frame of the form with its caption, placed and sized
    // in twips.
    void showFloatingFrame(QWidget* frame, const QString& caption, QRect twips);
    // A free line shows yellow.
    void paintFreeLine(int row);
    // "Select Free Items" of the scheme frame: the items chosen from the
    // list become free lines of the current row's item.
    void Command6_Click();

    // Column checks (Bills_checks.cpp).
    bool chkqtyValid();
    bool chkqty2Valid();
    bool chkrateValid();
    bool chkdiscpValid();
    bool chktaxpValid();
    // A per cent typed in the number editor: 0 to 100, else refused with its message.
    bool perCentTaken();
    bool chkcodefld1when();
    bool chkcodefld1valid();
    bool chkexpdt();
    bool chkbarValid();
    QString autobatch();
    // The batches of an item with their balances up to a date, from the bill lines.
    QList<clsbatchwise> itemBatchStock(const QString& icode, const QDate& upTo, bool withPurchaseBill) const;
    QString getPurcbillnoFromBatch(const QString& icode, const QString& purcbillno, const QString& batch);

    // The bill's own account, the sales-tax category, the purchase order
    // link and the purchase bill column (Bills_links.cpp).
    void sac_GotFocus();
    void sac_KeyDown(int key);
    void sac_LostFocus();
    void sac_Validate(bool& cancel);
    bool chksaleacvalid();
    void tsaletaxcatg_Validate(bool& cancel);
    void tstaxperc_Validate(bool& cancel);
    void tstaxamt_Validate(bool& cancel);
    bool chkvalidpurcbillno();
    // One order line still to be billed.
    struct PendOrder {
        QString Icode;
        QString Iname;
        QString ORDERNO;
        double QTY = 0;
        double Rate = 0;
        QString codefld1;
        double packets = 0;
        double freeqty = 0;
    };
    void txtPO_Validate(bool& cancel);
    // One grid line per order line, each checked as a typed item code.
    void updateorder(const QList<PendOrder>& pord);
    // Ctrl+F7: the party's pending order lines, the marked ones as grid lines.
    virtual void openPendingOrders();
    // The lines of an order the PO box turns into grid lines: what is still
    // to be billed on it.
    virtual QList<PendOrder> orderLines(const QString& orderNo);
    // "Y" in normal use, "V" while the account check runs, "" after F2.
    QString sacMarker;
    // Opens the ledger of an account (code, caption); set by the program.
    using LedgerOpener = std::function<void(const QString& code, const QString& caption)>;
    static void setLedgerOpener(LedgerOpener opener);

    // Excise, cess, the excise details and the smaller header fields
    // (Bills_excise.cpp).
    void texdutyamt_GotFocus();
    void teducessamt_GotFocus();
    void texduty_GotFocus();
    void tmcode_Validate(bool& cancel);
    void tpbillno_Validate(bool& cancel);
    void tgdate_GotFocus();

    // The Other Information page (Bills_layout.cpp): where each control was
    // placed, in twips; the entry controls in tab order; the page change.
    QRect twipRect(const QWidget* w) const;
    QList<QWidget*> headTabOrder() const;
    void tab1_Click(int page);
    QWidget* firsthead = nullptr;

    // The group discount frame (Bills_groupdisc.cpp), Ctrl+F12.
    void showigrpframe();
    int retGrid3row(QString& igrp);
    // Floats the percentage box over a Disc(%) cell with the key typed.
    void editGroupDiscount(int keyAscii);
    void MSHFlexGrid3_LeaveCell();
    QWidget* frmIgrp = nullptr;
    ui::FlexGrid* MSHFlexGrid3 = nullptr;
    QLineEdit* zuTextBox4 = nullptr;
    QLabel* lblnetdiscount = nullptr;

    // Switches of the set-up that the checks read.
    QString dprnd;
    QString syisbilltype;
    QString sygmbar;
    bool grpwise = false;
    bool syisrqsno = false;
    bool syisautobat = false;
    bool syisscheme = false;
    bool syschcor = false;
    bool syimmnrate = false;
    bool staxreq = false;
    bool syislall = false;
    bool syiplall = false;
    bool excisepost = false;
    bool cesspost = false;
    bool syisexdtl = false;
    bool syistrman = false;
    // The grid totals take the gross amount to a whole number.
    bool syisrgamt = false;
    bool fromorder = false;
    bool loading = true;
    double unitfactor = 1;
    // Item codes left from a multiple choice, entered one per new row by Add.
    QStringList pendsel;

    // Commands (Bills_save.cpp).
    void Command1_Click();
    void saveprint_Click();
    bool savebill();
    void cancbt_Click();
    // Gives a counter number that was never saved back to its series.
    void CANCELBILLNO();
    void cmddel_Click();
    void renumberBill();
    // ">" and "<": the next and previous saved bill of the form's kind.
    void Command3_Click();
    void Command4_Click();
    // "List": a saved bill chosen from the list opens in a new form.
    void cmdlist_Click();
    // Orders: the laid-out print of the stored order in the report window
    // (Preview, F4), and the label command.
    virtual void previewOrder();
    virtual void Cmdlabels_Click();
    // F4 on an order previews without saving; its hint says so.
    void previewHint();
    QPushButton* Cmdlabels = nullptr;
    // The bill on the form as the writer takes it.
    BillDoc gatherBill();
    // The grid of the bill's lines as a refusal of the save names them: the
    // line's cell by the line's own names, the quantity when the grid has no
    // such column.
    common::LineGrid refusalLines() const;
    // The box holding the cursor takes what it holds before a command reads
    // the form: refused, its message is shown and the cursor stays there.
    bool focusedBoxTakesItsText();

    // A key-help label: any of them opens the comments, as F8 does.
    void Label8_Click(int index);
    // One more key hint on the help line; a click on it opens the comments.
    void addHelpLabel(const QString& text);
    QList<QLabel*> Label8;
    // The narration (F7) and the comments (F8) of the bill.
    QString narration;
    QString comments;
    // Set by the bill-number dialog for tests and callers: the last number
    // that a clash or Alt+F12 asked for.
    QString lastSavedBillNo() const { return m_lastSaved; }

    // Opens a fresh form of a bill type showing a bill; set by the program.
    using Launcher = std::function<void(const QString& tc, const QString& billno)>;
    static void setLauncher(Launcher l);
    virtual void loadnewform(const QString& tc, const QString& billno);
    // Prints a saved bill from the bill tables; set by the program. billType
    // is an order's print format (the sale-bill print's "S", "D" or "W";
    // blank: that print's own setting); empty for other bills.
    using Printer = std::function<void(const QString& billno, const QString& tc, const QString& billType)>;
    static void setPrinter(Printer p);
    // The print format of an order printed after its save: the format picked
    // from the list of syisprnbill ("Printing Bill"; a picked "OS" prints as
    // "D"); empty when the list offers none.
    QString orderPrintFormat();

protected:
    bool formKeyDown(QKeyEvent* event) override;
    // A new bill with a line typed is the clerk's unsaved work: asked before it goes.
    void closeEvent(QCloseEvent* event) override;
    // Whether closing now drops what the clerk typed; a form that edits
    // saved documents says so for a changed one too.
    virtual bool holdsUnsavedEntry();
    // A line of the grid names an item.
    bool hasTypedItem();
    // Shows the expiry column whatever the expiry switch says (a store
    // document of batches); run from addTypeColumns.
    void showExpiryColumn(bool editable)
    {
        m_expiryWidth = 11;
        m_expiryEditable = editable;
    }

    // Where the bill lives: the billing base's own tables here (orders in
    // their own). A store document of the family (the purchase return)
    // keeps its own.
    // The order entry of sale and purchase orders (SO, PE) on this form:
    // its order account, preview and carried values. A form that edits
    // orders kept elsewhere says no.
    virtual bool isOrderEntry() const;
    // Whether Preview (F4) shows the stored document and saves nothing.
    virtual bool previewsStoredOnly() const { return isOrderEntry(); }
    virtual QString savedTable() const;
    virtual QString savedDateColumn() const;
    virtual QString savedLinesTable() const;
    // The print Save and Preview asks for once the bill is saved.
    virtual void printSavedBill(const QString& billno, const QString& tc);
    // Extra condition on the saved bills a list or the navigation offers.
    virtual QString savedCondition() const { return QString(); }
    // Narrows ">" and "<" further (an order form moves within the login store).
    virtual QString navigationCondition() const { return QString(); }
    virtual SaveResult writeDocument(BillDoc& doc);
    virtual bool readDocument(BillDoc& doc);
    virtual bool deleteDocument();
    // Whether the shown document may be deleted, told to the clerk when not:
    // asked before the question that confirms the delete.
    virtual bool mayDelete() { return true; }
    virtual bool renumberDocument(const QString& newNo);
    // A blank number getting the focus: the next number of the series.
    virtual void numberNewBill() { incbillno(lastseries); }
    // The item master the grid reads, its group column, a condition on the
    // items offered, and the caption of the list of all items.
    QString itemTable = QStringLiteral("item");
    QString itemGroupColumn = QStringLiteral("grp");
    QString itemCondition;
    QString itemListCaption = QStringLiteral("Choose Item  ");
    // A code is looked for among all the master's items, in use or not (an
    // item out of use then opens the list of those in use, never the groups).
    bool absentAmongAll = false;
    // The caption of the list a code of an item out of use opens.
    QString foundItemListCaption;
    // The item master's column the line's Group cell takes; empty: the group column.
    QString lineGroupField;
    // Group first: the names the group list and the group's item list keep
    // their settings under, and the columns the item list shows.
    QString groupListTag = QStringLiteral("frmbillitemvalid");
    QString groupItemListTag = QStringLiteral("frmbillitemgrp");
    QString groupItemListOrders = QStringLiteral("NAME`CODE`GRP");
    // The remembered settings of the line account's list, and of the lists
    // of bill series (F5) and saved bills (F3) on the number box.
    QString saleacListTag = QStringLiteral("frmbillsavalid");
    QString seriesListTag = QStringLiteral("frmbillbno");
    QString savedListTag = QStringLiteral("frmbillbnokey");
    // The form keeps orders (the order entry here, or a form over OrderM):
    // its questions and lists speak of orders.
    bool keepsOrders() const;
    // The name under which the item list a typed code opens keeps its
    // settings; empty leaves the bill engine's own.
    virtual QString typedItemListTag() const { return QString(); }
    // The rate of an item newly put on a line; -1 leaves the bill type's rule.
    virtual double newItemRate(const QString& code) { Q_UNUSED(code); return -1; }
    // A form whose lines are priced from its item master by rate rules of its
    // own: the rate of the item settled on a line, every time its code is
    // left. replaced: the code settled is not the one typed (a list chose it).
    // Nothing leaves the bill type's rule.
    virtual std::optional<double> ruledItemRate(const QString& code, bool replaced, bool freeItem)
    {
        Q_UNUSED(code);
        Q_UNUSED(replaced);
        Q_UNUSED(freeItem);
        return std::nullopt;
    }
    // The rate of a line once its batch is named; -1 keeps the line's rate.
    virtual double batchRate(const QString& item, const QString& batch)
    {
        Q_UNUSED(item);
        Q_UNUSED(batch);
        return -1;
    }
    // The grid columns of the bill type, once the set-up read its switches.
    virtual void addTypeColumns(const QString& t);
    // Whether the setting key of a discount column is on.
    virtual bool discountSwitch(const QString& key);
    // Whether an item entered batch-wise opens the batch-wise entry, where
    // the clerk types its batches: purchases and their returns.
    virtual bool entersBatchesByHand() const;
    void addColumn(const QString& cap, const QString& fname, int length, const QString& cvalid, const QString& cwhen,
                   const QString& typ, bool enable, const QString& itemfld, int align, bool focus = true);
    QString setting(const QString& key, const QString& def, bool listed = true);
    bool yesSetting(const QString& key, const QString& def, bool listed = true);
    // A form that works its net amount out itself hands it over here.
    void setNetAmount(double v) { m_netAmount = v; }
    // Whether the bill type's heads (billhduse) are set up on the form.
    virtual bool readsBillHeads() const { return true; }
    // Frames of a member form placed on the Other Information page after
    // the header frames, through placeFrame (height in twips).
    virtual void placeOwnFrames() {}
    void placeFrame(QWidget* frame, const QList<QWidget*>& fields, int heightTwips);
    // Tab goes to fields right after anchor (a frame beside another is
    // walked after it, before the frame below).
    void tabAfter(QWidget* anchor, const QList<QWidget*>& fields);
    // The frames placed from here on start at the top of the page's second column.
    void startHeadColumn();
    // The Other Information page shows what is placed on it without
    // scrolling, as far as the screen has room for it.
    void showWholeHeadPage();
    // The setting that takes the gross amount to a whole number; none for a
    // form whose gross amount is never rounded.
    virtual QString grossRoundSetting() const;
    // After the group discount frame is filled, and after a cell of it is left.
    virtual void groupFrameFilled() {}
    virtual void groupDiscountChanged() {}

private:
    bool m_expiryEditable = false;
    int m_expiryWidth = 0;
    int m_freeWidth = 0;
    int m_freeFlagWidth = 0;
    void readSettings();
    void buildColumns();
    void buildHeads();
    double boxValue(const QLineEdit* box) const;
    QLineEdit* makeBox(const QString& name, QWidget* parent);
    // A two-decimal figure box of the bill heads: no figure below zero.
    QLineEdit* makeFigureBox(const QString& name, QWidget* parent);
    QString roundSetting() const;

    common::GridBillColumns m_columns;
    BillHeads m_heads;
    QStringList m_usedSettings;
    QHash<QString, bool> m_flags;
    QHash<QString, QString> m_texts;
    QColor m_backColor;
    QSet<QString> m_warnedFormulas;
    std::vector<LineTax> m_lines;
    double m_rawGross = 0;
    double m_grossTotal = 0;
    double m_netAmount = 0;
    double m_qtyFactor = 1;
    bool m_newBill = true;
    bool m_locked = false;
    bool m_printAfterSave = false;
    // Save hands the order's party, account and date to the next form.
    bool m_carryOver = false;
    bool m_saving = false;
    QString m_lastSaved;
    QString m_prevCounter;
    QString m_counterSeries;
    QPointer<QWidget> m_tcChooser;
    // The bill-wise adjustment form this bill opened, kept for the next save;
    // m_adjustUsed when the save under way asked it.
    QPointer<frmbilladjust> m_adjust;
    bool m_adjustUsed = false;
    QPointer<QGroupBox> FRMfinalbillamt;
    QMap<int, itemtr> m_records;
    QHash<QString, std::function<bool()>> m_routines;
    QSet<QString> m_missingRoutines;
    QString m_editTag;
    bool m_committing = false;
    // A commit made as the cursor leaves the cell (a click): the cursor and
    // the focus go where the click sent them, not on to the next column.
    bool m_leavingCell = false;
    // Copies the fields the grid shows of a row into a line record.
    void readRow(int row, itemtr& l) const;
    void registerRoutines();
    void buildEditors();
    void placeEditor(QWidget* edt);
    double sumColumn(const QString& field) const;
    // Settings read by the set-up: a value straight from the cache (empty
    // when the key is missing), and a value trimmed for use (never written back).
    QString cacheValue(const QString& key) const;
    void addSaleSide(const QString& t);
    void addPurchaseSide(const QString& t);
    void addTrailingColumns();
    void fillBatchRows(int row, const QList<clsbatchwise>& batches, bool purchase, double rate, const QString& account);
    void showLastRates(const QString& icode);
    QString descriptionFromList();
    void buildHeader(QWidget* top);
    void buildLinks(QWidget* top);
    void buildExcise(QWidget* top);
    void buildFrames(QWidget* top);
    // Whether the page set-up placed a header frame for this bill type.
    bool framePlaced(const QWidget* frame) const;
    void fillTransportFromParty();
    bool checkTransportFields();
    bool checkItemTaxCategories();
    bool checkBillDate();
    void gatherFrames(BillDoc& d) const;
    void showFrames(const BillDoc& d);
    void buildFloatingFrames();
    void openLedger(const QString& code);
    // The party's bill number and date, and the gate entry, shown per bill type.
    void showPartyBill(bool shown);
    void showGateEntry(bool shown);
    void showPartyBalance(double balance);
    QSet<const QWidget*> m_placedFrames;
    void buildTabs();
    void buildGroupDiscount();
    void addpfld(QWidget* w, int height);
    void placeTwips(QWidget* w, double left, double top, int width, int height);
    void clearHeadPage();
    void placeHeadRow(billhd& h, bool headerHead);
    void placeHeaderFrames();
    void fixTabOrder();
    double headleft = 240;
    double nexttop = 400;
    double headtop = 400;
    QHash<const QWidget*, QRect> m_twips;
    QList<QWidget*> m_tabChain;
    QList<QWidget*> m_headWidgets;
    void resetGridColumns();
    bool checkBeforeSave();
    bool askBillAdjustment();
    void placeFinalAmount();
    bool resolveLedgers(BillDoc& doc);
    void closeAndContinue();
    void lockscreen();
    // The header of the bill as it was loaded: what the form has no box for
    // is saved back as it was stored.
    BillDoc m_loaded;
    bool m_lineTax = false;
    bool m_roundSalesTax = false;
    QWidget* m_headArea = nullptr;

public:
    // Controls named as the form's designers name them.
    QLineEdit* bno = nullptr;
    QLineEdit* tpbillno = nullptr;
    QLabel* lblno = nullptr;
    QLabel* lblpbill = nullptr;
    QLabel* labsaleac = nullptr;
    // The party's bill date, and the gate entry number and date under Label12.
    QDateEdit* billdate = nullptr;
    QLabel* lblbilldate = nullptr;
    QLabel* Label12 = nullptr;
    QDateEdit* gentrydate = nullptr;
    QLabel* lblgateno = nullptr;
    QLineEdit* txtgateno = nullptr;
    // The party's balance and the weekday of the bill date.
    QLabel* lblpdbt = nullptr;
    QLabel* Label38 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* tstaxamt = nullptr;
    QLineEdit* tstaxperc = nullptr;
    QLineEdit* texdutyamt = nullptr;
    QLineEdit* teducessamt = nullptr;
    QLineEdit* txttransporter = nullptr;
    QLineEdit* TOTQTY = nullptr;
    QLineEdit* TITEMS = nullptr;
    QLineEdit* tnet = nullptr;
    QLineEdit* tamt = nullptr;
    QLineEdit* zulfinalamt = nullptr;
    QLineEdit* texduty = nullptr;
    QLineEdit* zumanCessRate = nullptr;
    QLineEdit* zuManCessAmt = nullptr;
    QDateEdit* zuDate1 = nullptr;
    QLineEdit* cno = nullptr;
    QLabel* Label2 = nullptr;
    // Orders: the terms, and the delivery date of a purchase order.
    QLineEdit* txtterm = nullptr;
    QLabel* lblterm = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* dtofdeliver = nullptr;
    QLineEdit* cname = nullptr;
    QLineEdit* sac = nullptr;
    QLineEdit* tsaletaxcatg = nullptr;
    QLineEdit* txtpo = nullptr;
    QWidget* stform = nullptr;
    QComboBox* tagform = nullptr;
    QTabWidget* tab1 = nullptr;
    QWidget* frmexduty = nullptr;
    QComboBox* texdutyon = nullptr;
    QLineEdit* texdutyrate = nullptr;
    QLineEdit* teducessrate = nullptr;
    QWidget* frmpdetails = nullptr;
    QLineEdit* tmcode = nullptr;
    QLabel* lblmname = nullptr;
    QLineEdit* texrate = nullptr;
    QLineEdit* taccess = nullptr;
    // The order, transport, challan and payment-mode frames (Bills_frames.cpp).
    QWidget* frameorder = nullptr;
    QLineEdit* torder = nullptr;
    QDateEdit* todate = nullptr;
    QWidget* Frameothedetails = nullptr;
    QLineEdit* tpvtmark = nullptr;
    QLineEdit* ttransport = nullptr;
    QLineEdit* tgirno = nullptr;
    QDateEdit* tgdate = nullptr;
    QLineEdit* twt = nullptr;
    QLineEdit* tvehicle = nullptr;
    QWidget* framechallan = nullptr;
    QLineEdit* tchallan = nullptr;
    QDateEdit* tchdate = nullptr;
    QWidget* fRMmODEOFPAYMENT = nullptr;
    QRadioButton* tcash = nullptr;
    QRadioButton* tcredit = nullptr;
    QWidget* frmmultdiv = nullptr;
    QComboBox* combmultdiv = nullptr;
    QLineEdit* zuBillmult = nullptr;
    QPushButton* cmdmultok = nullptr;
    QPushButton* cmdBAckMult = nullptr;
    QWidget* frmSUPPLIERDETAILS = nullptr;
    QLineEdit* TXTSUPPLNAME = nullptr;
    QLineEdit* TXTADD1 = nullptr;
    QLineEdit* TXTADD2 = nullptr;
    QLineEdit* TXTADD3 = nullptr;
    QLineEdit* TXTDESP = nullptr;
    QLineEdit* TXTDEST = nullptr;
    QPushButton* CMDHIDE = nullptr;
    // The rest of the excise details.
    QLineEdit* tpinvno = nullptr;
    QDateEdit* tmdate = nullptr;
    QLineEdit* tpqty = nullptr;
    QLineEdit* tdutyut = nullptr;
    QLineEdit* trg32d = nullptr;
    QLineEdit* trgentno = nullptr;
    QLineEdit* tdescr = nullptr;
    QLineEdit* tiden = nullptr;
    QLineEdit* ttariff = nullptr;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* saveprint = nullptr;
    QPushButton* cmddel = nullptr;
    QPushButton* cancbt = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdlist = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* cmdsetting = nullptr;
    QPushButton* addButton = nullptr;
    // The floating cell editors: text, description, number.
    QLineEdit* Text1 = nullptr;
    QPlainTextEdit* txDesc = nullptr;
    QLineEdit* zuTextBox1 = nullptr;
    // Last rates of the item for the party, and the scheme frame.
    QWidget* FRMADDINFO = nullptr;
    ui::FlexGrid* MSHFlexGrid2 = nullptr;
    QWidget* framescheme = nullptr;
    QLabel* LBLFQT = nullptr;
    QLabel* lblgtot = nullptr;
    QPushButton* Command6 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The text a grid column shows for a line record field ("" for a field the
// line record does not map).
QString lineFieldText(const itemtr& line, const QString& fname);

} // namespace billing
