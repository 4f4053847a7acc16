// The checks of the quantity, rate and discount cells, the batch and expiry
// cells, and the barcode cell of the bill grid.
#include "billing/Bills.h"
#include "platform/ui/FigureBox.h"

#include "common/codelookup.h"
#include "common/counters.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/VbError.h"

#include <QLineEdit>

#include <cmath>
#include <memory>

namespace billing {

namespace {

// Cells are set as text, so a computed figure passes through here before it goes into the grid.
QString plain(double v)
{
    return common::toText(QVariant(v));
}

// The zero defaults take part in the checks. An item that is not found has unitwt 0, which
// switches off the conversion between qty and qty2, and minrate 0, which no rate above zero can
// fall below.
struct ItemFacts {
    double unitwt = 0;
    double balance = 0;
    double reorder = 0;
    double minrate = 0;
};

// Reads one item by code. The code is bound as a parameter, while the table name is joined into
// the text because SQL cannot bind a table name; the callers pass itemTable. An unknown code
// returns the zero defaults of ItemFacts, and no error is raised here.
ItemFacts itemFacts(const QString& code, const QString& table)
{
    ItemFacts f;
    // A field the item master does not carry counts as 0.
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from ") + table + QStringLiteral(" where code = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {code});
    auto num = [&](const char* name) {
        return rs.hasField(QString::fromLatin1(name)) ? common::toDouble(rs.value(QString::fromLatin1(name))) : 0.0;
    };
    if (!rs.eof()) {
        f.unitwt = num("unitwt");
        f.balance = num("balance");
        f.reorder = num("reorder");
        f.minrate = num("minrate");
    }
    return f;
}

// The figure in the grid's number editor: its check runs after the editor
// has refused any text that is no figure, so this is the figure typed.
double editorFigure(const QLineEdit* editor)
{
    return ui::typedFigure(editor->text()).value_or(0.0);
}

} // namespace

// Checks stock first and writes cells afterwards, so a refused quantity leaves the line untouched.
// On a sale, syimwarn "W" lets the user confirm a quantity above the balance and "E" refuses it;
// with any other value the stock test is skipped. Once accepted, the quantity is carried into qty2
// and into the free lines of a scheme.
bool Bills::chkqtyValid()
{
    const int row = editRow();
    // The new quantity is still in the editor at this point, so it is taken from there and not
    // from the qty cell.
    const double q = editorFigure(zuTextBox1);
    const bool sale = tc.trimmed().toUpper() == QLatin1String("SA");
    const bool hasItem = gridCol(QStringLiteral("icode")) >= 0;
    const ItemFacts item = hasItem ? itemFacts(cellText(row, QStringLiteral("icode")).trimmed(), itemTable) : ItemFacts{};
    const QString warn = m_texts.value(QStringLiteral("syimwarn"));
    // Remembers that the stock question was already put, so that one entry does not bring up the
    // reorder message as well.
    bool asked = false;
    if (sale && hasItem) {
        if (warn == QLatin1String("W") && q > item.balance) {
            asked = true;
            if (ui::dialogs().msgBox(QStringLiteral("The sale quanity is greater than stock,  Do you want to continue"),
                                     ui::MsgButtons::YesNo)
                != ui::MsgResult::Yes) {
                zuTextBox1->setFocus(Qt::OtherFocusReason);
                return false;
            }
        } else if (warn == QLatin1String("E") && q > item.balance) {
            ui::dialogs().msgBox(QStringLiteral("The sale quanity is greater than stock"));
            zuTextBox1->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // This message only informs; the entry still goes through. With a balance of 50, a reorder
        // level of 10 and 45 sold, 5 would remain, which is below 10, so it is shown.
        if (!asked && flag(QStringLiteral("syimreord")) && item.balance - q < item.reorder)
            ui::dialogs().msgBox(QStringLiteral("The sale quanity is greater than reorder level"));
    }
    if (gridCol(QStringLiteral("qty2")) >= 0) {
        double q2 = cellValue(row, QStringLiteral("qty2"));
        if (item.unitwt > 0) {
            // An empty or zero qty2 is filled without asking; a figure already there is replaced
            // only on Yes. For example, q 10 with unitwt 250 and unitfactor 1000 gives 2.5.
            // chkqty2Valid does the reverse calculation.
            if (q2 == 0
                || ui::dialogs().msgBox(QStringLiteral("do you want to change main qty"), ui::MsgButtons::YesNo,
                                        ui::MsgIcon::None, QString(), 2)
                       == ui::MsgResult::Yes)
                q2 = vb::round(q * item.unitwt / unitfactor, 3);
        }
        setCellText(row, QStringLiteral("qty2"), plain(q2));
        updateitem(row);
    }
    // Free lines follow the quantity of the item they come with: a line whose FREEWITH cell holds
    // this item's code gets its qty recalculated from the scheme named on the current line.
    if (sale && syschcor && gridCol(QStringLiteral("FREEWITH")) >= 0 && gridCol(QStringLiteral("scheme")) >= 0
        && hasItem) {
        const QString code = cellText(row, QStringLiteral("icode")).trimmed();
        db::Recordset it = gDbConnection->openRecordset(QStringLiteral("select fld2, grp from item where code = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly, {code});
        const double width = it.eof() ? 0 : common::toDouble(it.value(0));
        const QString group = it.eof() ? QString() : common::toText(it.value(1));
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from schemedef where scode = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly,
                                                        {cellText(row, QStringLiteral("scheme"))});
        auto field = [&](const char* name) {
            return rs.hasField(QString::fromLatin1(name)) ? rs.value(QString::fromLatin1(name)) : QVariant();
        };
        // A scheme row applies when its group equals the item's group, the item's fld2 lies
        // between fwidth and twidth with both ends included, and freeitem is not "N". If several
        // rows apply, each writes the same lines again and the last one read stands.
        for (; !rs.eof(); rs.moveNext()) {
            if (common::toText(field("grp")).trimmed().compare(group.trimmed(), Qt::CaseInsensitive) != 0
                || common::toDouble(field("fwidth")) > width || common::toDouble(field("twidth")) < width
                || common::toText(field("freeitem")).trimmed().toUpper() == QLatin1String("N"))
                continue;
            const QString second = common::toText(field("ITEMCODE1")).trimmed();
            for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
                if (cellText(r, QStringLiteral("FREEWITH")).trimmed().compare(code, Qt::CaseInsensitive) != 0)
                    continue;
                // One scheme row can give two free items. The line that holds ITEMCODE1 uses the
                // ratio in qty1, and other free lines use the ratio in qty.
                const bool isSecond = !second.isEmpty()
                                      && cellText(r, QStringLiteral("icode")).trimmed().compare(second, Qt::CaseInsensitive) == 0;
                const double per = common::toDouble(field(isSecond ? "qty1" : "qty"));
                // Fractions are cut off, not rounded, so a part of a free unit is not given: 25
                // sold at 0.1 free per unit is 2.5 and becomes 2.
                setCellText(r, QStringLiteral("qty"), QString::number(std::trunc(q * per)));
                updateitem(r);
            }
        }
        grosstot();
    }
    return true;
}

// Mirror of chkqtyValid: the second quantity was typed and the main one is derived from it. It
// does not refuse an entry; a No answer just keeps the figure already in the cell.
bool Bills::chkqty2Valid()
{
    const int row = editRow();
    const double q2 = editorFigure(zuTextBox1);
    const ItemFacts item = gridCol(QStringLiteral("icode")) >= 0
                               ? itemFacts(cellText(row, QStringLiteral("icode")).trimmed(), itemTable)
                               : ItemFacts{};
    double q = cellValue(row, QStringLiteral("qty"));
    if (item.unitwt > 0) {
        // With q2 2.5, unitfactor 1000 and unitwt 250 the candidate is 10. A qty of 0 takes it
        // silently, an equal qty needs no question, and a different one is replaced only on Yes.
        const double candidate = vb::round(q2 * unitfactor / item.unitwt);
        if (q == 0)
            q = candidate;
        else if (candidate != q
                 && ui::dialogs().msgBox(QStringLiteral("do you want to change other qty"), ui::MsgButtons::YesNo,
                                         ui::MsgIcon::None, QString(), 2)
                        == ui::MsgResult::Yes)
            q = candidate;
    }
    setCellText(row, QStringLiteral("qty"), plain(q));
    if (syisrqpack) {
        // A q2 of zero or less gives 0 per pack and avoids a division by zero. Otherwise qty 100
        // in 4 packs gives 25.
        const double perPack = q2 > 0 ? q / q2 : 0;
        const double cell = cellValue(row, QStringLiteral("qtyperpack"));
        if (cell == 0 || cell == perPack
            || ui::dialogs().msgBox(QStringLiteral("do you want to change qty per pack"), ui::MsgButtons::YesNo,
                                    ui::MsgIcon::None, QString(), 2)
                   == ui::MsgResult::Yes)
            setCellText(row, QStringLiteral("qtyperpack"), plain(perPack));
    }
    updateitem(row);
    return true;
}

// Tests the rate after the line's discount, not the bare rate. A rate of 100 with 10 per cent off
// counts as 90 and is refused if the item's minrate is 95. Outside sales, or with syimmnrate off,
// the rate passes without an item lookup.
bool Bills::chkrateValid()
{
    if (tc.trimmed().toUpper() != QLatin1String("SA") || !syimmnrate || gridCol(QStringLiteral("icode")) < 0)
        return true;
    const int row = editRow();
    const double r = editorFigure(zuTextBox1);
    const double minrate = itemFacts(cellText(row, QStringLiteral("icode")).trimmed(), itemTable).minrate;
    const double d = cellValue(row, QStringLiteral("discp"));
    if (r * (100 - d) / 100 < minrate) {
        ui::dialogs().msgBox(QStringLiteral("Rate cannot be less than minimum rate"));
        return false;
    }
    return true;
}

// Shared range check of the per cent cells. It returns true when the text may stand, and otherwise
// shows the reason and returns false.
bool Bills::perCentTaken()
{
    // A per cent shown and left as it was is the line's own: nothing typed.
    const QString typed = zuTextBox1->text().trimmed();
    // The comparison is with the text in the grid, so a stored value can be passed over even if
    // figureRefusal would reject it when typed.
    if (typed == MSHFlexGrid1->textMatrix(editRow(), editCol()).trimmed())
        return true;
    if (const QString m = ui::figureRefusal(typed, ui::kPerCent); !m.isEmpty()) {
        ui::dialogs().msgBox(m);
        // The refused text stays selected, so the next key typed replaces it.
        zuTextBox1->selectAll();
        return false;
    }
    return true;
}

bool Bills::chktaxpValid()
{
    return perCentTaken();
}

// Counterpart of chkrateValid: here the discount comes from the editor and the rate from its cell.
// The range check runs first, so the minimum-rate test does not work with a refused per cent. At
// rate 200, 30 per cent off leaves 140, which is refused against a minrate of 150.
bool Bills::chkdiscpValid()
{
    if (!perCentTaken())
        return false;
    if (tc.trimmed().toUpper() != QLatin1String("SA") || !syimmnrate)
        return true;
    const int row = editRow();
    const double d = editorFigure(zuTextBox1);
    const double minrate = gridCol(QStringLiteral("icode")) >= 0
                               ? itemFacts(cellText(row, QStringLiteral("icode")).trimmed(), itemTable).minrate
                               : 0;
    if (gridCol(QStringLiteral("rate")) < 0)
        return true;
    if (cellValue(row, QStringLiteral("rate")) * (100 - d) / 100 < minrate) {
        ui::dialogs().msgBox(QStringLiteral("Rate after discount cannot be less than minimum rate"));
        return false;
    }
    return true;
}

// Offers the next number of the "BCH" counter as the batch on a purchase line. It does so only
// while the cell is empty, so returning to a line does not replace a batch it already has.
bool Bills::chkcodefld1when()
{
    if (tc.trimmed().toUpper() == QLatin1String("PU") && syisautobat
        && cellText(editRow(), QStringLiteral("codefld1")).trimmed().isEmpty()) {
        QString current;
        Text1->setText(common::nextCounterValue(QStringLiteral("BCH"), current));
    }
    return true;
}

// A batch fixes two other cells of its line: the rate, when batchRate knows one, and the purchase
// bill it came from, when syispbillno is on and both columns exist.
bool Bills::chkcodefld1valid()
{
    if (gridCol(QStringLiteral("icode")) >= 0 && gridCol(QStringLiteral("rate")) >= 0) {
        const int row = editRow();
        const double r = batchRate(cellText(row, QStringLiteral("icode")).trimmed(), Text1->text().trimmed());
        // A negative answer leaves the rate as it stands, while 0 counts as a real rate and is
        // written.
        if (r >= 0)
            setCellText(row, QStringLiteral("rate"), plain(r));
    }
    if (!syispbillno || gridCol(QStringLiteral("icode")) < 0 || gridCol(QStringLiteral("purcbillno")) < 0)
        return true;
    const int row = editRow();
    setCellText(row, QStringLiteral("purcbillno"),
                getPurcbillnoFromBatch(cellText(row, QStringLiteral("icode")).trimmed(),
                                       cellText(row, QStringLiteral("purcbillno")).trimmed(), Text1->text()));
    updateitem(row);
    return true;
}

// Goes from the most certain answer to the least: a purchase is its own bill; a number already on
// the line is kept if a saved purchase line confirms it; a single match is taken silently; several
// matches are listed; and with no answer the user picks from the purchase bills.
QString Bills::getPurcbillnoFromBatch(const QString& icode, const QString& purcbillno, const QString& batch)
{
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("PU"))
        return bno->text();
    if (t == QLatin1String("CS") || t == QLatin1String("CG") || t == QLatin1String("OS"))
        return QString();
    // Batch, bill and item must agree on one saved purchase line. This spares the user the same
    // choice each time the cell is checked again.
    if (!purcbillno.trimmed().isEmpty()
        && common::toDouble(gDbConnection->scalar(
               QStringLiteral("select count(*) from ") + savedLinesTable()
                   + QStringLiteral(" where codefld1 = ? and billno = ? and tc = 'PU' and icode = ?"),
               {batch, purcbillno, icode}))
               > 0)
        return purcbillno;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select billno, acode from ") + savedLinesTable()
            + QStringLiteral(" where codefld1 = ? and tc = 'PU' and icode = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {batch, icode});
    QString answer;
    if (rs.recordCount() == 1) {
        answer = common::toText(rs.value(0));
    } else if (rs.recordCount() > 1) {
        ui::dialogs().msgBox(QStringLiteral("More than one purchase Bill satisfy the criteria, Please select one"));
        common::LookupArgs a;
        a.value = QStringLiteral("xxx");
        a.codeColumn = QStringLiteral("billno");
        a.table = savedTable();
        // The list query travels as finished text without parameters, so the batch and the item
        // code are escaped before they are joined in.
        a.listQuery = QStringLiteral("select billno, acode from ") + savedLinesTable() + QStringLiteral(" where codefld1 = '")
                      + common::sqlEscape(batch) + QStringLiteral("' and tc = 'PU' and icode = '")
                      + common::sqlEscape(icode) + QStringLiteral("'");
        a.order = QStringLiteral("Billno");
        a.orders = QStringLiteral("Billno`Acode");
        a.caption = QStringLiteral("Search form");
        answer = common::lookupCode(a);
    }
    // Reached when nothing matched and also when the list above gave back an empty answer. This
    // second list is not limited to the batch or the item, and its answer is returned as it is.
    if (answer.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry no purchase Billno exist for this batchno. Please specify one now "));
        common::LookupArgs a;
        a.value = QStringLiteral("xxxx");
        a.codeColumn = QStringLiteral("Billno");
        a.table = savedTable();
        a.listQuery = QStringLiteral("select billno,acode,") + savedDateColumn() + QStringLiteral(",pbillno from ")
                      + savedTable() + QStringLiteral(" where  tc='PU' ");
        a.order = QStringLiteral("billno");
        a.orders = QStringLiteral("billno`acode`pbillno`") + savedDateColumn();
        a.caption = QStringLiteral("Search form");
        answer = common::lookupCode(a);
    }
    return answer;
}

// An empty date is allowed. A readable one is rewritten in a single form with the month in
// letters, so day and month cannot be mistaken for each other.
bool Bills::chkexpdt()
{
    const QString text = Text1->text().trimmed();
    if (text.isEmpty())
        return true;
    QDateTime d;
    try {
        d = common::toDate(text, QDateTime());
    } catch (const vb::Error&) {
        // Text that makes toDate throw ends up as an invalid date, so both kinds of failure lead
        // to the one message below.
        d = QDateTime();
    }
    if (!d.isValid()) {
        ui::dialogs().msgBox(QStringLiteral("Not a valid date!!"));
        return false;
    }
    Text1->setText(vb::format(d, QStringLiteral("dd/MMM/yyyy")));
    return true;
}

// Continues from the highest batch in billtr, starting at B00001 when there is none. MAX compares
// these codes as text, so the padding zeros matter: B00010 ranks above B00009, whereas B10 would
// rank below B9.
QString Bills::autobatch()
{
    const QString max =
        common::toText(gDbConnection->scalar(QStringLiteral("SELECT MAX(codefld1) FROM billtr"))).trimmed();
    const QString next = max.isEmpty() ? QStringLiteral("B00001") : common::incrementCode(max);
    Text1->setText(next);
    return next;
}

// Finds the item for a scanned or typed barcode and fills the line from it. The number of items
// holding the barcode picks the route: one is looked up directly, several are listed, and none
// opens the item list, narrowed to a group when grpwise is on.
bool Bills::chkbarValid()
{
    const int row = editRow();
    // The order here fixes the piece numbers read below: name is piece 2, rate 3, grp 4 and code
    // 5, with the attribute fields following from 6.
    QVariantList fields{QStringLiteral("name"), QStringLiteral("rate"), QStringLiteral("grp"), QStringLiteral("code")};
    const QList<int> attributeCols = addAttributeFields(fields);
    // Taken after the attribute fields are added and before a lookup runs. The lookup appends its
    // result to this same list, so a longer list is the sign that an item was chosen.
    const qsizetype listLength = fields.size();
    common::LookupArgs a;
    a.codeColumn = QStringLiteral("BARCODE");
    a.table = QStringLiteral("ITEM");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("NAME`CODE");
    a.wantFields = true;
    a.fields = &fields;
    a.addRoutine = QStringLiteral("addItem");
    a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
    a.returnControl = Text1;
    const QString typed = Text1->text();
    // A barcode that several items carry is not taken blindly: the user
    // picks among those items.
    const int holders = gDbConnection->scalar(QStringLiteral("select count(*) from item where barcode = ?"), {typed}).toInt();
    if (holders == 1) {
        a.value = typed;
        a.listQuery = QStringLiteral("select * from item");
        a.caption = QStringLiteral("Choose Items from  ");
        Text1->setText(common::lookupCode(a));
    } else if (holders > 1) {
        a.value = QString();
        // These items share one barcode, so the list is keyed by CODE. The lookup's answer is
        // therefore not put in the editor; the typed barcode stays if an item was picked, and the
        // editor is cleared if not.
        a.codeColumn = QStringLiteral("CODE");
        a.listQuery = QStringLiteral("select barcode, code, name, grp, rate from item where barcode = '")
                      + common::sqlEscape(typed) + QStringLiteral("'");
        a.caption = QStringLiteral("Choose Items from  ");
        common::lookupCode(a);
        Text1->setText(fields.size() > listLength ? typed : QString());
    } else if (!grpwise) {
        a.value = QString();
        a.codeColumn = QStringLiteral("BarCODE");
        a.listQuery = QStringLiteral("select barcode, code, name, grp, rate from item");
        a.caption = QStringLiteral("Choose Item  ");
        Text1->setText(common::lookupCode(a));
    } else {
        const QString group = pickItemGroup(QString());
        a.value = QString();
        a.listQuery = QStringLiteral("select barcode, code, name, grp, rate from item where grp = '")
                      + common::sqlEscape(group) + QStringLiteral("'");
        a.caption = QStringLiteral("Choose Items from group ") + group;
        Text1->setText(common::lookupCode(a));
    }
    const bool read = fields.size() > listLength;
    const QString chosen = read ? fields.last().toString() : QString();
    // Without a choice every piece is empty, which clears the item, description and attributes of
    // the line and sets its rate to 0.
    auto piece = [&](int n) { return read ? common::getToken(n, chosen, QStringLiteral("`")) : QString(); };
    setCellText(row, QStringLiteral("icode"), piece(5));
    setCellText(row, QStringLiteral("desc"), piece(2));
    setCellText(row, QStringLiteral("rate"), read ? plain(common::toDouble(piece(3))) : QStringLiteral("0"));
    const double r = cellValue(row, QStringLiteral("rate"));
    double q = cellValue(row, QStringLiteral("qty"));
    // A scan stands for one piece unless the line already has a quantity.
    if (q == 0) {
        q = 1;
        setCellText(row, QStringLiteral("qty"), QStringLiteral("1"));
    }
    for (int k = 0; k < attributeCols.size(); ++k)
        MSHFlexGrid1->setTextMatrix(row, attributeCols[k], piece(6 + k));
    setCellText(row, QStringLiteral("discp"), plain(common::toDouble(m_texts.value(QStringLiteral("sydisc")))));
    setCellText(row, QStringLiteral("disc"), QStringLiteral("0"));
    setCellText(row, QStringLiteral("amt"), plain(r * q));
    grosstot();
    return true;
}

} // namespace billing
