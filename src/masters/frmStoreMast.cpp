/*
 * Maintains the stores of VqStore, each with a code, a name, two yes/no marks and seventeen
 * document-number prefixes. The table in storePrefixes() ties a prefix's position to its column,
 * box and messages, and layout, loading and checking all run over it. Loading a store fills the
 * boxes and the remembered list m_prefixes; leaving a box updates that list and checks the entry;
 * OK checks the list once more and then writes the boxes in one transaction. m_addMode separates
 * insert from update and must be set before EnableDisableCon(true), which derives the form's mode
 * from it.
 */
#include "masters/frmStoreMast.h"
#include "masters/usage.h"

#include "common/refusal.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/secrets.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "session/first_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace masters {

// The order of the entries matters: index i is position i + 1, and the constructor's layout and
// the loops over m_boxes and m_prefixes count on it. The list is a function-local static, built on
// the first call, so the returned reference stays valid afterwards. A box name need not resemble
// its column: RD sits in txtIR and RS in txtRfronStore.
const std::array<StorePrefix, 17>& storePrefixes()
{
    static const std::array<StorePrefix, 17> list{{
        {"PO", "txtPO", "Purchase &Order", "Please enter data in (Purchase Order)",
         " same as (Purchase order) Please enter unique counter value", "Name(", ")already exist in code "},
        {"GRN", "txtGRN", "&Good Receipt Note", "Please enter data in (Good receipt Notes)",
         " same as (Good receipt notes) Please enter unique Counter value", "Name(", ")already exist in code "},
        {"DI", "txtDI", "&Issue to Depart", "Please enter data in (Issue to Depart)",
         " same as (Issue to depart) Please enter unique Counter value", "Name(", ")already exist in code "},
        {"DR", "txtDR", "&Receive from Depart", "Please enter data in (Receive from Depart)",
         " same as (Receive from depart) Please enter unique Counter value", "Name(", ") already exist in code "},
        {"IIP", "txtIIP", "&Issue to Indoor Patient", "Please enter data in (Issue to indoor Patient)",
         " same as (Issue to indoor patient) Please enter unique Counter value", "Name(", ")already exist in code "},
        {"JI", "txtJI", "I&ssue to Job Work", "Please enter data in (Issue to job Work)",
         " same as (Issue to job work) Please enter unique Counter value", "Name(", ")  already exist in code "},
        {"JR", "txtJR", "R&eceive from Job Work", "Please enter data (Received from job Work)",
         " same as (Received from job work) Please enter unique Counter value", "Name(", ")already exist in code "},
        {"PR", "txtPR", "Purchase &Return", "Please enter data in (Purchase Return)",
         " same as (Purchase return) Please enter unique Counter value", "Name(", ")already exist in code "},
        {"SI", "txtSI", "Iss&ue to Store", "Please enter data in (Issue to Store) ",
         " same as (Issue to store) Please enter unique Counter value", "Name(", ")already exist in code "},
        {"II", "txtII", "Indent to/from Store", "Please enter data in (Indent to/from Store)",
         " same as (Indent to/from store) Please enter unique Counter value", "Name(", ")already exist in code "},
        {"RD", "txtIR", "Indent to/from Department", "Please enter data in (Indent to/from Department)",
         " same as (Indent to/from department) Please enter unique Counter value", "Name (", ") already exist in code "},
        {"IIR", "txtIIR", "Return From Indoor Patient", "Please enter data in(Return from indoor Patient)",
         " same as (Return from indoor patient) Please enter unique Counter value", "Name (",
         ") already exist in code "},
        {"RS", "txtRfronStore", "Received from store", "Please enter data in (Received from store)",
         " same as (Received from store) Please enter unique Counter value", "Name (", ") already exist in code "},
        {"DGRN", "txtDocumentGrn", "Document GRN", "Please enter data in (Document GRN)",
         " same as (Document GRN) Please enter unique Counter value", "Name (", ") already exist in code "},
        {"CS", "txtcashsale", "Cash Sale ", "Please enter data in (Cash Sale )",
         " same as (Cash Sale ) Please enter unique Counter value", "Name (", ") already exist in code "},
        {"CR", "txtCashReturn", "Cash Sale Return", "Please enter data in (Cash Sale Return )",
         " same as (Cash Sale Return ) Please enter unique Counter value", "Name (", ") already exist in code "},
        {"REV", "txtReturnEmptyVoile", "Return empty voile", "Please enter data in (Return empty voile)",
         " same as (Return empty voile ) Please enter unique Counter value", "Name (", ") already exist in code "},
    }};
    return list;
}

// Case and outer blanks make no difference: " gr1" and "GR1 " both become "GR1". Two empty
// prefixes also count as equal, which is why leavePrefix and okCheck turn blanks away before they
// compare.
bool samePrefix(const QString& a, const QString& b)
{
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

QString storeUsage(const QString& code)
{
    return firstTableHolding(code, storeReferences());
}

} // namespace masters

using masters::storePrefixes;

namespace {

QString s(const char* t)
{
    return QString::fromLatin1(t);
}

void info(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Information);
}

void plain(const QString& text)
{
    ui::dialogs().msgBox(text);
}

QString storedText(const db::Recordset& rs, const QString& column)
{
    return common::toText(rs.value(column), QString());
}

// The caption of a prefix box. The captions carry access-key marks, but a
// label without a buddy would show them as a literal "&", and as keys they
// would clash with the form's buttons: they are shown as plain text.
QLabel* prefixLabel(int index, QWidget* parent)
{
    QString text = s(storePrefixes()[index].label);
    QString plain;
    // "Iss&ue to Store" becomes "Issue to Store": the mark is stepped over and the character after
    // it is appended. A "&" in the last place has nothing behind it and is kept.
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;   // "&&" stands for one "&"
        plain += text.at(i);
    }
    auto* label = new QLabel(plain, parent);
    // Left to itself, QLabel guesses from the text whether it is rich text; the fixed format rules
    // that out.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("lbl") + s(storePrefixes()[index].box));
    return label;
}

} // namespace

frmStoreMast::frmStoreMast(QWidget* parent)
    : masters::CodeMaster(QStringLiteral("VqStore"), parent)
{
    setObjectName(QStringLiteral("frmStoreMast"));
    setWindowTitle(QStringLiteral("Store Master"));

    auto* head = new QGridLayout();
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cboIsMain = new QComboBox(this);
    cboIsMain->setObjectName(QStringLiteral("cboIsMain"));
    cboIsMain->addItems({QStringLiteral("NO"), QStringLiteral("YES")});
    head->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    head->addWidget(txtCode, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    head->addWidget(txtName, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("IsMain"), this), 2, 0);
    head->addWidget(cboIsMain, 2, 1);

    auto* prefixFrame = new QGroupBox(QStringLiteral("Starting Nos for Transactions"), this);
    auto* grid = new QGridLayout(prefixFrame);
    for (int i = 0; i < 17; ++i) {
        auto* box = new QLineEdit(prefixFrame);
        box->setObjectName(s(storePrefixes()[i].box));
        m_boxes[i] = box;
    }
    ChKShowCashSale = new QCheckBox(QStringLiteral("Show Cash Sale"), prefixFrame);
    ChKShowCashSale->setObjectName(QStringLiteral("ChKShowCashSale"));
    // Left column: received from store, then positions 1 to 12; right column
    // document GRN, return empty voile, the cash-sale tick and its two prefixes.
    const int left[] = {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int r = 0;
    // The array holds positions counted from 1 while prefixLabel and m_boxes take an index from 0,
    // hence p - 1: the leading 13 is index 12, the RS prefix. The row moves on only with the box,
    // so label and box share it.
    for (int p : left) {
        grid->addWidget(prefixLabel(p - 1, prefixFrame), r, 0);
        grid->addWidget(m_boxes[p - 1], r++, 1);
    }
    // From here on the numbers are indexes, not positions: 13 is DGRN, 16 REV, 14 CS and 15 CR.
    // Together with the thirteen on the left they place each of the seventeen boxes once.
    grid->addWidget(prefixLabel(13, prefixFrame), 0, 2);
    grid->addWidget(m_boxes[13], 0, 3);
    grid->addWidget(prefixLabel(16, prefixFrame), 1, 2);
    grid->addWidget(m_boxes[16], 1, 3);
    grid->addWidget(ChKShowCashSale, 2, 2, 1, 2);
    grid->addWidget(prefixLabel(14, prefixFrame), 3, 2);
    grid->addWidget(m_boxes[14], 3, 3);
    grid->addWidget(prefixLabel(15, prefixFrame), 4, 2);
    grid->addWidget(m_boxes[15], 4, 3);

    buildButtons({"cmdAdd", "cmdEdit", "cmdBack", "cmdNext", "cmdList", "cmdDelete", "cmdExit"});

    auto* box = new QVBoxLayout(this);
    box->addLayout(head);
    box->addWidget(prefixFrame);
    box->addWidget(m_browseFrame);
    box->addWidget(m_confirmFrame);

    // Tab order as the fields are listed.
    QList<QWidget*> order{txtCode, txtName, cboIsMain};
    for (int p : left)
        order << m_boxes[p - 1];
    order << m_boxes[13] << m_boxes[16] << ChKShowCashSale << m_boxes[14] << m_boxes[15];
    // setTabOrder links one pair at a time, so the chain is made of neighbours: 21 widgets take 20
    // calls.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    runtime().addDataControl(txtCode, true);
    runtime().addDataControl(txtName);
    runtime().addDataControl(cboIsMain);
    runtime().addDataControl(ChKShowCashSale);
    for (QLineEdit* b : m_boxes)
        runtime().addDataControl(b);

    connect(cmdAdd, &QPushButton::clicked, this, &frmStoreMast::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmStoreMast::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmStoreMast::cmdDelete_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmStoreMast::cmdOK_Click);

    // Only a new store has its code tested here. In edit mode the code on screen is that of an
    // existing row, so the same test would refuse it.
    onValidate(txtCode, [this](bool& cancel) {
        if (mode() != ui::FormMode::Add)
            return;
        QString code = txtCode->text();
        if (!common::isValueAbsent(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("VqStore"))) {
            info(QStringLiteral("Store already exists"));
            cancel = true;
        }
    });
    // The index is captured by value because the handler runs long after the loop has ended;
    // leavePrefix expects a position, so it gets i + 1.
    for (int i = 0; i < 17; ++i)
        onValidate(m_boxes[i], [this, i](bool& cancel) { leavePrefix(i + 1, cancel); });

    // LoadData and leavePrefix assign to entries by index, so the list must hold all seventeen
    // before the first store is shown or a box is left.
    for (int i = 0; i < 17; ++i)
        m_prefixes << QString();

    // Opening: IsMain "NO", box lengths from the columns, browse mode, the first store.
    cboIsMain->setCurrentIndex(0);
    // A database error while opening is reported and goes no further, so the form is still
    // constructed, though without a store shown.
    try {
        db::Recordset rs;
        // The condition is never true, so no row is fetched; the recordset serves only for its
        // column definitions.
        common::openRecordset(rs, QStringLiteral("select * from VqStore where 1=2"));
        // A column that is not found counts as size 0, and a size of 0 or less gives way to the
        // fallback: a prefix column defined with 5 characters yields 5, one without a usable size
        // yields 3.
        auto size = [&rs](const QString& col, int fallback) {
            const int i = rs.fieldIndex(col);
            const int n = i < 0 ? 0 : rs.fieldInfo(i).definedSize;
            return n > 0 ? n : fallback;
        };
        txtCode->setMaxLength(size(QStringLiteral("code"), 10));
        txtName->setMaxLength(size(QStringLiteral("name"), 20));
        for (int i = 0; i < 17; ++i) {
            m_boxes[i]->setMaxLength(size(s(storePrefixes()[i].column), 3));
            // A longer number is cut at the limit as it is typed: the box says so.
            m_boxes[i]->setPlaceholderText(QStringLiteral("%1 characters").arg(m_boxes[i]->maxLength()));
        }
        showConfirm(false);
        showFirst();
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
}

// True does not say which kind of editing is meant; m_addMode does. A caller that sets the flag
// after this call would get the mode of the previous operation.
void frmStoreMast::EnableDisableCon(bool ch)
{
    if (!ch)
        setMode(ui::FormMode::Browse);
    else
        setMode(m_addMode ? ui::FormMode::Add : ui::FormMode::Edit);
}

// Shows the stored row and ends any add mode. When no row has this code, the boxes and the
// remembered prefixes stay as they were.
void frmStoreMast::LoadData(const QString& strcode)
{
    m_addMode = false;
    db::Recordset rs = common::connectionOr(nullptr).openRecordset(
        QStringLiteral("select * from VqStore where code = ?"), db::CursorType::Static, db::LockType::ReadOnly,
        {strcode});
    if (rs.eof())
        return;
    txtCode->setText(storedText(rs, QStringLiteral("code")));
    txtName->setText(storedText(rs, QStringLiteral("name")));
    // The combo's index is the stored value: 0 is "NO" and 1 is "YES". Any number other than 1
    // shows as "NO".
    cboIsMain->setCurrentIndex(common::toDouble(rs.value(QStringLiteral("IsMain"))) == 1 ? 1 : 0);
    for (int i = 0; i < 17; ++i) {
        const QString v = storedText(rs, s(storePrefixes()[i].column));
        m_boxes[i]->setText(v);
        // The remembered copy is trimmed and upper-cased while the box shows the stored text
        // unchanged. The comparisons go through samePrefix, so the two forms count as equal.
        m_prefixes[i] = v.trimmed().toUpper();
    }
    ChKShowCashSale->setChecked(common::toDouble(rs.value(QStringLiteral("ShowCashSale"))) == 1);
}

// The cash-sale tick is not touched here; cmdAdd_Click sets it itself after calling this.
void frmStoreMast::ClearCon()
{
    txtCode->clear();
    txtName->clear();
    for (QLineEdit* b : m_boxes)
        b->clear();
    cboIsMain->setCurrentIndex(0);
}

void frmStoreMast::cmdAdd_Click()
{
    showConfirm(true);
    // Set before EnableDisableCon, which would otherwise choose edit mode.
    m_addMode = true;
    EnableDisableCon(true);
    // Taken before ClearCon empties the box, since afterwards the code of the store that was on
    // screen would be gone.
    m_remembered = txtCode->text();
    ClearCon();
    ChKShowCashSale->setChecked(true);   // a new store sells at the counter unless told not to
    setFocusTo(txtCode);
}

void frmStoreMast::cmdEdit_Click()
{
    // Reads the row again, so editing starts from what the table holds now and not from what was
    // shown earlier.
    LoadData(txtCode->text());
    m_addMode = false;
    showConfirm(true);
    EnableDisableCon(true);
    m_remembered = txtCode->text();
    setFocusTo(txtName);
}

// Runs when a prefix box is left; position counts from 1. Nothing is checked in browse mode, and
// setting cancel refuses the entry.
void frmStoreMast::leavePrefix(int position, bool& cancel)
{
    if (mode() == ui::FormMode::Browse)
        return;
    QLineEdit* box = m_boxes[position - 1];
    // The entry is remembered before it is checked, even when it is blank or a duplicate, so
    // okCheck meets the same text again if the user gets as far as OK.
    m_prefixes[position - 1] = box->text();
    if (box->text().trimmed().isEmpty()) {
        plain(s(storePrefixes()[position - 1].blankMessage));
        cancel = true;
        return;
    }
    // The boxes on screen are compared first, which needs no query. The table is read only if they
    // show no clash, so at most one message appears.
    if (validateS(box->text(), position) || validateDS(box->text()))
        cancel = true;
}

// Compares the entry with the sixteen other boxes of this store and returns true on a clash, after
// telling the user. Position num is skipped because it is the entry's own box and would match
// itself.
bool frmStoreMast::validateS(const QString& Tstring, int num)
{
    for (int k = 1; k <= 17; ++k) {
        if (k == num)
            continue;
        if (masters::samePrefix(m_boxes[k - 1]->text(), Tstring)) {
            // The ending comes from the box that already holds the value, so the message names
            // that one. If GRN holds "GR1" and "gr1" is typed for PO, the user reads: Counter
            // value GR1 same as (Good receipt notes) and so on.
            plain(QStringLiteral("Counter value ") + m_boxes[k - 1]->text() + s(storePrefixes()[k - 1].sameEnding));
            return true;
        }
    }
    return false;
}

// Looks for the entry in all seventeen prefix columns of the other stores, not just in its own
// column: "AB1" used for PO in one store cannot be used for GRN in another. Returns true on a
// clash, after telling the user; database errors go to the caller.
bool frmStoreMast::validateDS(const QString& Tstring)
{
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select * from VqStore"));
    // The store being edited is recognised by its code, trimmed and upper-cased on both sides.
    // Without skipping its row, each unchanged prefix would clash with its own stored copy.
    const QString own = txtCode->text().trimmed().toUpper();
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = storedText(rs, QStringLiteral("code"));
        if (code.trimmed().toUpper() == own)
            continue;
        for (const auto& p : storePrefixes()) {
            if (masters::samePrefix(storedText(rs, s(p.column)), Tstring)) {
                plain(s(p.otherOpening) + Tstring + s(p.otherClosing) + code);
                return true;
            }
        }
    }
    return false;
}

// Checks one starting number against a single column, tccode, of the other stores. A blank number
// passes; "AB" is refused for having fewer than three characters, blanks around it not counted.
void frmStoreMast::IsValidated(const QString& code, const QString& tccode, bool& cancel)
{
    if (code.trimmed().isEmpty())
        return;
    if (code.trimmed().size() < 3) {
        info(QStringLiteral("Starting No must be of three characters."));
        cancel = true;
        return;
    }
    // A column name cannot be bound as a parameter and is joined into the statement as text, so it
    // is checked as an identifier first. The two values are bound.
    common::checkIdentifier(tccode);
    const QVariant n = common::connectionOr(nullptr).scalar(
        QStringLiteral("select count(*) from VqStore where ") + tccode + QStringLiteral(" = ? and code <> ?"),
        {code, txtCode->text()});
    if (n.toInt() > 0) {
        info(code + QStringLiteral(" already exist."));
        cancel = true;
    }
}

// Goes through the remembered entries in order of position and stops at the first that is blank or
// clashes, so the user gets one message at a time. It covers boxes the user never entered, which
// leavePrefix has not seen.
bool frmStoreMast::okCheck()
{
    for (int n = 1; n <= 17; ++n) {
        const QString entry = m_prefixes[n - 1];
        if (entry.trimmed().isEmpty()) {
            // The label's access-key mark is taken out for the message: "Purchase &Order" is shown
            // as "Purchase Order".
            plain(QStringLiteral("Please enter the starting number of ")
                  + s(storePrefixes()[n - 1].label).remove(QLatin1Char('&')).trimmed());
            setFocusTo(m_boxes[n - 1]);
            return false;
        }
        if (validateS(entry, n) || validateDS(entry))
            return false;
    }
    return true;
}

// Writes what the boxes hold, as an insert in add mode and otherwise as an update. False means the
// user has been told why and the row was not written. cmdOK_Click calls it only after okCheck has
// passed.
bool frmStoreMast::saveData()
{
    if (txtCode->text().trimmed().isEmpty()) {
        info(QStringLiteral("Code cannot be left blank"));
        setFocusTo(txtCode);
        return false;
    }
    if (txtName->text().trimmed().isEmpty()) {
        info(QStringLiteral("Name cannot be left blank"));
        setFocusTo(txtName);
        return false;
    }
    // Finds a box by its column name, so the order of the list below need not follow the
    // positions. qstrcmp compares the characters, since equal literals need not share an address.
    auto box = [this](const char* column) {
        for (int i = 0; i < 17; ++i)
            if (qstrcmp(storePrefixes()[i].column, column) == 0)
                return m_boxes[i]->text();
        return QString();
    };
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("code"), txtCode->text());
    common::addUpdateColumn(cols, QStringLiteral("name"), txtName->text());
    common::addUpdateColumn(cols, QStringLiteral("IsMain"), cboIsMain->currentIndex());
    // These sixteen and REV further down make up the seventeen. A prefix added to storePrefixes()
    // is saved only if its column is named here as well.
    for (const char* c : {"PO", "PR", "GRN", "DGRN", "IIP", "IIR", "DI", "DR", "JI", "JR", "SI", "II", "RD", "RS", "CS", "CR"})
        common::addUpdateColumn(cols, s(c), box(c));
    common::addUpdateColumn(cols, QStringLiteral("ShowCashSale"), ChKShowCashSale->isChecked() ? 1 : 0);
    common::addUpdateColumn(cols, QStringLiteral("REV"), box("REV"));

    db::Connection& conn = common::connectionOr(nullptr);
    try {
        // Covers both the repeated code check and the write. Leaving the block by an exception
        // before commit undoes whatever was done in it.
        db::Transaction tx(conn);
        if (m_addMode) {
            // The code is tested again although its box was checked on leaving: another user may
            // have added the same store in the meantime.
            QString code = txtCode->text();
            // Told once the transaction has rolled back.
            if (!common::isValueAbsent(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("VqStore")))
                throw common::Refusal(QStringLiteral("Store already exist."));
            common::updateTable(QStringLiteral("VqStore"), QStringLiteral("I"), cols);
        } else {
            // The condition is handed over as text and not as a bound value, so the code is
            // escaped before it is put between quotes.
            common::updateTable(QStringLiteral("VqStore"), QStringLiteral("U"), cols,
                                QStringLiteral("code = '") + common::sqlEscape(txtCode->text()) + QLatin1Char('\''));
        }
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
        return false;
    }
}

void frmStoreMast::cmdOK_Click()
{
    bool ok = false;
    try {
        // saveData runs only when okCheck passes. The catch is needed for okCheck, whose reading
        // of the table raises its errors to here; the form then stays in its add or edit mode.
        ok = okCheck() && saveData();
    } catch (const vb::Error& e) {
        plain(common::scrubSecrets(e.description()));
    }
    if (ok) {
        // Kept in a local because m_addMode is reset two lines on, while the choice of the
        // session's store still depends on it.
        const bool added = m_addMode;
        showConfirm(false);
        m_addMode = false;
        EnableDisableCon(false);
        // The first store of a session that has none becomes its store.
        if (added && gStoreGroup.trimmed().isEmpty()) {
            session::chooseStore(txtCode->text());
            info(QStringLiteral("Store ") + txtCode->text().trimmed().toUpper()
                 + QStringLiteral(" is chosen for this session."));
        }
    }
    common::safeSetFocus(cmdAdd);
}

bool frmStoreMast::isvaliddelete()
{
    // A store still referred to keeps its row, so no document, stock line,
    // link, level or user permission is left pointing at nothing.
    const QString table = masters::storeUsage(txtCode->text());
    if (table.isEmpty())
        return true;
    plain(QStringLiteral("This store is referred in ") + table + QStringLiteral(" so cannot be deleted"));
    return false;
}

void frmStoreMast::cmdDelete_Click()
{
    // The check comes first and the delete statement second. A blank code is stopped before the
    // other tables are searched for it.
    deleteShown([this](const QString& code) { return !code.trimmed().isEmpty() && isvaliddelete(); },
                [](db::Connection& conn, const QString& code) {
                    conn.execute(QStringLiteral("delete from VqStore where code = ?"), {code});
                });
}

