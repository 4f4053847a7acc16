/*
 * Builds a dialog that turns a group and three sizes into an item code, a metric name and a price,
 * then stores the item with its price for one area. The caller sets acode and runs load(), which
 * fills m_area, the area used for all later pricing. Process composes code and name and then calls
 * rates(), which leaves its result in the zurate box. Ok saves what the boxes hold at that moment,
 * so Process has to run first for code, name and price to match the sizes.
 */
#include "billing/FRMNEWITEM.h"
#include "billing/headfigurebox.h"

#include "common/codelookup.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Rounding.h"
#include "posting/partyrate.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace billing {

namespace {

QString plain(double v)
{
    return common::toText(QVariant(v));
}

} // namespace

FRMNEWITEM::FRMNEWITEM(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("FRMNEWITEM"));
    setWindowTitle(QStringLiteral("Define new item"));
    auto* g = new QGridLayout(this);
    int row = 0;
    // The helpers share g and row by reference, and each call takes the next grid row, so the
    // order of the calls is the order on screen.
    auto box = [&](const char* name, const char* caption) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        g->addWidget(b, row, 1);
        ++row;
        return b;
    };
    txtparty = box("txtparty", "Party");
    txtarea = box("txtarea", "Area");
    txtgrp = box("txtgrp", "Group");
    // The sizes, in hundredths of an inch, are whole figures: they make the item's code.
    auto size = [&](const char* name, const char* caption) {
        auto* b = new controls::zuTextBox(this);
        b->setNumeric(true, 0, false);
        b->setObjectName(QString::fromLatin1(name));
        g->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        g->addWidget(b, row, 1);
        ++row;
        return b;
    };
    txtlen = size("txtlen", "Length");
    txtbth = size("txtbth", "Breadth");
    txtth = size("txtth", "Thickness");
    txtsqft = box("txtsqft", "Sq. Ft.");
    txtsqftrt = box("txtsqftrt", "Sq. Ft. Rates");
    txtcode = box("txtcode", "Code");
    txtname = box("txtname", "Name");
    zurate = new HeadFigureBox(this);
    zurate->setObjectName(QStringLiteral("zurate"));
    g->addWidget(new QLabel(QStringLiteral("Rate"), this), row, 0);
    g->addWidget(zurate, row, 1);
    ++row;
    txtparty->setReadOnly(true);
    for (const char* name : {"lblprocess", "lbl1", "lbl2"}) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        g->addWidget(l, row++, 0, 1, 2);
    }
    // The lookups rely on the object names given in the loop just above; a renamed label would
    // leave its pointer null.
    lblprocess = findChild<QLabel*>(QStringLiteral("lblprocess"));
    lbl1 = findChild<QLabel*>(QStringLiteral("lbl1"));
    lbl2 = findChild<QLabel*>(QStringLiteral("lbl2"));
    // Unlike the box helpers this leaves row alone, so the three buttons sit side by side in
    // columns 0 to 2.
    auto button = [&](const char* name, const char* caption, int col) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a Qt dialog an auto-default button can be pressed by Enter in a text box; switching
        // it off keeps Enter from running Process or Ok.
        b->setAutoDefault(false);
        g->addWidget(b, row, col);
        return b;
    };
    cmdprocess = button("cmdprocess", "Process", 0);
    cmdok = button("cmdok", "Ok", 1);
    cmdexit = button("cmdexit", "Exit", 2);
    connect(cmdprocess, &QPushButton::clicked, this, [this] { cmdprocess_Click(); });
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdexit, &QPushButton::clicked, this, [this] { cmdexit_Click(); });
    onValidate(txtgrp, [this](bool& cancel) { txtgrp_Validate(cancel); });
}

void FRMNEWITEM::load()
{
    // An empty m_area is allowed, but then rates() searches without an area condition, which is
    // also what happens if load() is not called.
    m_area = common::toText(gDbConnection->scalar(QStringLiteral("select area from client where code = ?"), {acode}));
    txtparty->setText(acode);
    txtarea->setText(m_area);
}

// The cancel flag is left untouched, so this handler never asks to hold the user in the box; the
// lookup's result replaces the typed text.
void FRMNEWITEM::txtgrp_Validate(bool&)
{
    common::LookupArgs args;
    args.value = txtgrp->text();
    args.codeColumn = QStringLiteral("code");
    args.table = QStringLiteral("igroup");
    args.listQuery = QStringLiteral("select * from igroup");
    args.order = QStringLiteral("code");
    args.caption = QStringLiteral("Search form");
    txtgrp->setText(common::lookupCode(args));
}

void FRMNEWITEM::cmdprocess_Click()
{
    const double len = txtlen->value();
    const double bth = txtbth->value();
    const double th = txtth->value();
    // Sizes are hundredths of an inch, so 7200 gives 7200 * 25.4 / 100 = 1828.8, shown as 1829 mm.
    const auto mm = [](double hundredths) { return vb::round(hundredths * 25.4 / 100); };
    const QString grp = txtgrp->text();
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select prefix, postfix from igroup where code = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {grp});
    // A group without a row leaves code and name as they were; the rates are still worked out.
    if (!rs.eof()) {
        const QString prefix = common::toText(rs.value(0)).trimmed();
        const QString postfix = common::toText(rs.value(1)).trimmed();
        // The sizes go between the first three characters of the group and the next three: group
        // ABCDEF with 7200, 3600 and 400 gives ABC72003600400DEF. A group of three characters or
        // fewer adds nothing at the end.
        txtcode->setText(grp.left(3) + txtlen->text().trimmed() + txtbth->text().trimmed() + txtth->text().trimmed()
                         + grp.mid(3, 3));
        txtname->setText(prefix + (prefix.isEmpty() ? QString() : QStringLiteral(" ")) + postfix + QLatin1Char('(')
                         + plain(mm(len)) + QLatin1Char('x') + plain(mm(bth)) + QLatin1Char('x') + plain(mm(th))
                         + QStringLiteral("mm)"));
    }
    rates();
}

// Prices the item by area in square feet, then compares that with the items at least as large in
// both directions and keeps the lower figure.
void FRMNEWITEM::rates()
{
    const double len = txtlen->value();
    const double bth = txtbth->value();
    const double th = txtth->value();
    // 1200 hundredths of an inch make a foot, so 7200 by 3600 is 6 * 3 = 18 sq. ft.
    const double sqft = (len / 1200) * (bth / 1200);
    const QString grp = txtgrp->text().trimmed();
    // Returns the price for the whole item, or 0 when no row matches. Ordering by upto makes the
    // first row the narrowest band that covers the length: with bands 7200 and 7800, a length of
    // 7500 takes the 7800 row.
    auto search = [&](const QString& area, bool testArea) {
        QString sql = QStringLiteral("select rate from itemrates where grp = ? and thick = ? and upto >= ?");
        QVariantList binds{grp, th, len};
        if (testArea) {
            // The area condition must stay last, because the binds are matched to the question
            // marks by position.
            sql += QStringLiteral(" and area = ?");
            binds << area.trimmed();
        }
        db::Recordset r = gDbConnection->openRecordset(sql + QStringLiteral(" order by upto"), db::CursorType::Static,
                                                       db::LockType::ReadOnly, binds);
        if (r.eof())
            return 0.0;
        const double rate = common::toDouble(r.value(0));
        txtsqftrt->setText(plain(rate));
        return rate > 0 ? rate * sqft : rate;
    };
    double amount = search(m_area, !m_area.isEmpty());
    // Zero means no usable rate for the party's area, so the rows stored under ALL are tried.
    if (amount == 0)
        amount = search(QStringLiteral("ALL"), true);
    amount = vb::round(amount);

    // Larger items of the group and thickness: the smallest by length and
    // the smallest by breadth.
    struct Candidate {
        QString code;
        // a is the dimension being minimised and b breaks ties, so byBreadth holds breadth in a
        // and length in b. 30000 is the starting bound to beat, and an empty code means nothing
        // was found.
        double a = 30000, b = 30000;
    } byLength, byBreadth;
    db::Recordset items = gDbConnection->openRecordset(
        QStringLiteral("select code, fld1, fld2, rate from item where grp = ? and fld3 = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {grp, th});
    for (; !items.eof(); items.moveNext()) {
        const double l = std::round(common::toDouble(items.value(1)));
        const double b = std::round(common::toDouble(items.value(2)));
        // An item of exactly the wanted size still qualifies. Items without a positive rate are
        // passed over, which includes those cmdok_Click adds, for as long as their rate stays 0.
        if (l < len || b < bth || common::toDouble(items.value(3)) <= 0)
            continue;
        const QString code = common::toText(items.value(0));
        if (l < byLength.a || (l == byLength.a && b < byLength.b))
            byLength = {code, l, b};
        if (b < byBreadth.a || (b == byBreadth.a && l < byBreadth.b))
            byBreadth = {code, b, l};
    }
    auto rateOf = [&](const QString& code) {
        double discount = 0;
        return common::getItemRate(code, QString(), true, discount, QString(), false, m_area, QString());
    };
    bool found = false;
    double compared = 0;
    QString comparedCode;
    // For 7200 by 3600, items of 7200 by 4200 and 7500 by 3600 become the length and breadth
    // candidates. Both may also be the same item. The cheaper one is kept, and on a tie the length
    // candidate stays.
    for (const Candidate* c : {&byLength, &byBreadth}) {
        if (c->code.isEmpty())
            continue;
        const double r = rateOf(c->code);
        if (!found || r < compared) {
            compared = r;
            comparedCode = c->code;
        }
        found = true;
    }
    QString message;
    if (found) {
        lblprocess->setText(QStringLiteral("Rates compared to ") + comparedCode + QStringLiteral(" whose rates are ")
                            + plain(compared) + QStringLiteral(" MRP"));
    }
    // At 18 sq. ft. and a rate of 55 the amount is 990; a larger item at 950 wins and 950 goes
    // into zurate, while lbl1 still reports 990. Equal figures keep the square-foot amount.
    if (found && amount > compared) {
        zurate->setText(plain(compared));
        message = QStringLiteral("Rates of next higher item are less so they are picked which are ");
    } else {
        zurate->setText(plain(amount));
        message = QStringLiteral("Square ft. rates are less so they are picked which are ");
    }
    txtsqft->setText(plain(sqft));
    lbl1->setText(QStringLiteral("Final sq. ft. rates are ") + plain(amount) + QStringLiteral(" MRP"));
    lbl2->setText(message + zurate->text());
}

void FRMNEWITEM::cmdok_Click()
{
    // The item and its area rate are written together or not at all.
    db::Transaction tx(*gDbConnection);
    const QString code = txtcode->text();
    // An existing code keeps its stored name, sizes and rate; only its area price is replaced
    // below.
    if (gDbConnection->scalar(QStringLiteral("select code from item where code = ?"), {code}).isNull())
        gDbConnection->execute(
            QStringLiteral("insert into item (code, name, fld1, fld2, fld3, grp, rate) values (?, ?, ?, ?, ?, ?, 0)"),
            {code, txtname->text(), txtlen->value(), txtbth->value(),
             txtth->value(), txtgrp->text()});
    // Deleting before inserting leaves one row for this area and code, however often the item is
    // saved.
    gDbConnection->execute(QStringLiteral("delete from areaitemrate where area = ? and icode = ?"),
                           {txtarea->text(), code});
    gDbConnection->execute(QStringLiteral("insert into areaitemrate (icode, area, rate) values (?, ?, ?)"),
                           {code, txtarea->text(), zurate->value()});
    // The dialog reports acceptance only after the commit, so a caller that sees it accepted can
    // read the new rows.
    tx.commit();
    accept();
}

void FRMNEWITEM::cmdexit_Click()
{
    reject();
}

} // namespace billing
