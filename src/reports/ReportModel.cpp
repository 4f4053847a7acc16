/*
 * Builds the column list of a report and the zeroed totals that go with it. addPrintColumn turns a
 * caption, a varname and options into a shared prnclass at the end of the list. buildRunningTotals
 * then walks the finished list and gives each totalled varname one labelTot. Totals must therefore
 * be built after the last column is added.
 */
#include "reports/ReportModel.h"

#include "common/text.h"
#include "platform/vb/VbError.h"

#include <cmath>

namespace reports {

// A nonzero amttype wins over showdecimal. With amttype 3 the style is 4 whatever showdecimal
// says; with amttype 0 it is 2 or 1.
int prnclass::numberStyle() const
{
    return amttype != 0 ? common::amountStyle(amttype) : common::decimalStyle(showdecimal);
}

// The reference points into the hash, so a later add can make it invalid; fetch it again after
// adding.
labelTot& LabelCollection::item(const QString& varname)
{
    auto it = m_items.find(varname.toUpper());
    if (it == m_items.end())
        throw vb::Error(vb::err::ItemNotFound, QStringLiteral("Item cannot be found in the collection: ") + varname);
    return it.value();
}

void LabelCollection::add(const QString& varname)
{
    const QString key = varname.toUpper();
    if (!m_items.contains(key))
        m_items.insert(key, labelTot{});
}

// Two totalled columns whose varname differs only in case share one entry, so count() can be lower
// than the number of totalled columns.
LabelCollection buildRunningTotals(const ColumnList& columns)
{
    LabelCollection labels;
    for (const ColumnPtr& c : columns)
        if (c->isTotalled())
            labels.add(c->varname);
    return labels;
}

}  // namespace reports

namespace common {

void addPrintColumn(reports::ColumnList& coll, const QString& caption, const QString& varname,
                    const QVariant& length, const reports::PrintColumnOptions& o)
{
    // A length of 0.5 therefore becomes 0 and adds no column unless forced, while 1.5 and 2.5 both
    // become 2.
    const int len = int(std::nearbyint(toDouble(length)));   // halves to even
    if (len == 0 && !o.force)
        return;
    auto c = std::make_shared<reports::prnclass>();
    c->alignment = o.alignment;
    c->extendbeyondlimit = o.extendbeyondlimit != 0 ? o.extendbeyondlimit : len;
    c->showdrcr = o.showdrcr;
    c->showzero = o.showzero;
    c->newpage = o.newpage;
    c->DECIMALPLACES = o.DECIMALPLACES;
    c->showunit = o.showunit;
    c->showdecimal = o.showdecimal;
    c->caption = caption;
    c->varname = varname;
    c->Length = len;
    c->grpfl = o.grpfl;
    c->addhead = o.addhead;
    c->showtime = o.showtime;
    c->repfontname = o.repfontname;
    c->REPFONTSIZE = o.REPFONTSIZE;
    // Both flags come from the one option, so a column made here is totalled in both or in
    // neither.
    c->gtotal = o.total ? QStringLiteral("Y") : QStringLiteral("N");
    c->subtotal = c->gtotal;
    c->sumonly = o.sumonly;
    c->masttabname = o.masttabname;
    c->mastfldname = o.mastfldname;
    c->masteretcoll = o.masteretcoll;
    c->IsAdustable = o.IsAdustable;
    c->amttype = o.amttype;
    coll.push_back(std::move(c));
}

bool isSnoField(const QString& name)
{
    return name.trimmed().toUpper() == QLatin1String("(SNO)");
}

int decimalStyle(bool showdecimal)
{
    return showdecimal ? 2 : 1;
}

// Type 1 maps to style 1 and type 3 to style 4. Each other value falls to style 2, which is also
// what decimalStyle gives with decimals shown.
int amountStyle(long amttype)
{
    if (amttype == 1)
        return 1;
    if (amttype == 3)
        return 4;
    return 2;
}

QString getReportValue(const QString&, QString&)
{
    return QString();
}

}  // namespace common
