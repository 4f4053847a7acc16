/*
 * Loads and saves the settings of one layout code through a single field table, so that reading,
 * conversion and writing follow the same list of columns. loadLayout() copies the matching columns
 * of the row into a map keyed by the table's spelling; saveLayout() looks them up by that spelling
 * and passes each through storedValue(). The printed columns travel separately, as a list whose
 * order is their position. Both functions dereference gDbConnection, so a connection must exist
 * before either is called.
 */
#include "prints/layout/PrintLayout.h"

#include "common/globals.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace layouts {

namespace {

using K = FieldKind;

// The column names also serve as keys of PrintLayout::values, where case counts: a lookup of
// "logotop" misses "LogoTop". Changing a spelling here changes the key that callers must use, even
// if the database treats both alike.
QList<LayoutField> buildFields()
{
    QList<LayoutField> f = {
        // Texts.
        {"picfile", "txtfile", "", K::Text},
        {"roadpas", "txtpermit", "Show Permit No as", K::Text},
        {"note1", "txtn1", "1st copy note", K::Text},
        {"note2", "txtn2", "2nd copy note", K::Text},
        {"note3", "txtn3", "3rd copy note", K::Text},
        {"note4", "txtn4", "4th copy note", K::Text},
        {"note5", "txtn5", "5th  copy note", K::Text},
        {"narration", "txtnarration", "Show Narration as ", K::Text},
        {"showtotalas", "txttotal", "Show Total as", K::Text},
        {"showunitas", "txtunit", "Show Unit as", K::Text},
        {"showgrdateas", "txtgrdate", "Show GIR Date as", K::Text},
        {"groupas", "txtgroup", "Show Group As", K::Text},
        {"disamtas", "txtdisamt", "Show Dis Amt As", K::Text},
        {"batchas", "txtbatch", "Show Batch No As", K::Text},
        {"qty2as", "txtqty2", "Show Qty2 As", K::Text},
        {"qtypackas", "txtqpack", "Show Qty/pack As", K::Text},
        {"taxpas", "txttaxp", "Show Tax% As", K::Text},
        {"expiryas", "txtexpiry", "Show Expiry Date As", K::Text},
        {"showgrtoas", "txtgrto", "Show GIR To as", K::Text},
        {"PVTMARK", "txtpvtmark", "Show Private Mark as", K::Text},
        {"addpas", "txtaddp", "Show Add% As", K::Text},
        {"invoiceAs", "Txtinvoice", "Show Invoice As :", K::Text},
        {"showcodeas", "txtcode", "Show Item Code As", K::Text},
        {"showdescas", "txtdesc", "Show ItemDescription As", K::Text},
        {"showrateas", "txtrate", "Show Rate As", K::Text},
        {"wtas", "wtas", "Show Wt. as", K::Text},
        {"lrpas", "lrpas", "Show GIR No. as", K::Text},
        {"tpas", "tpas", "Show Transport as", K::Text},
        {"SHOWQTYAS", "txtqty", "Show Qty as", K::Text},
        {"lastindentdate", "txtlastindentdate", "Show Last Indent", K::Text},
        // Flags.
        {"picode", "Chkicode", "Print Item Code", K::Flag},
        {"pgroup", "Chkgroup", "Print Group", K::Flag},
        {"pdis", "Chkdis", "Print Discount Per", K::Flag},
        {"psno", "Chksno", "Print Sno", K::Flag},
        {"punit", "Chkunit", "Print Unit", K::Flag},
        {"showbalance", "chkbalance", "Show Balance Qty", K::Flag},
        {"showlastIdate", "chkLastIdate", "Last Indent Date", K::Flag},
        {"vline", "Chkvlines", "Required vertical lines", K::Flag},
        {"pdesc", "Chkpdesc", "Print Description", K::Flag},
        {"showmrp", "Chkmrp", "Show Unit Mrp", K::Flag},
        {"wrap", "chkwrap", "Wrap Details", K::Flag},
        {"squeezedesc", "chksqueeze", "Squeeze Description", K::Flag},
        {"AMTWORDS", "Chkamtword", "Show amount in words", K::Flag},
        {"showprvbal", "chkpartybal", "Show Previous Balance of party", K::Flag},
        {"showqtytot", "chkqtytot", "Show Qty Total", K::Flag},
        {"showqty2tot", "chkqty2tot", "Show Second Qty Total", K::Flag},
        {"showtotamt", "Chktotamt", "Show total when amount is not shown", K::Flag},
        {"showdisamt", "Chkdisamt", "Print Discount Amt", K::Flag},
        {"showqty2", "Chkqty22", "Print Qty2", K::Flag},
        {"showaddp", "Chkaddp", "Print Add%", K::Flag},
        {"additional", "chkadditional", "Print Additional field item", K::Flag},
        {"shownulldis", "Chknulldis", "Don't print discount if all the entries are null", K::Flag},
        {"showtaxp", "Chktaxp", "Print Tax %", K::Flag},
        {"manlen", "chkman", "Manually adjust the column widths", K::Flag},
        {"showqpack", "Chkqpack", "Print Packets * Qty /pack", K::Flag},
        {"chkLogo", "chkLogo", "Print Logo", K::Flag},
        {"breakenters", "Chkenters", "Break on Enters", K::Flag},
        {"paddr", "Chkaddress", "Show Party Address.", K::Flag},
        {"showtotal", "Chkshowtotal", "Show Total at Bottom of the Page", K::Flag},
        {"decqty", "Chkdecqty", "Print Decimal places in Quantity", K::Flag},
        {"showtransdet", "chktransdetl", "Show Transporter Details", K::Flag},
        {"externalset", "chkuseexternal", "Use external file Printbill.rpt", K::Flag},
        {"hideborder", "chkHideBorder", "Hide Border", K::Flag},
        {"shadeeff", "chkreqshade", "Require Shading Effects", K::Flag},
        {"pqty2", "chkQty2", "Show Second Qty", K::Flag},
        {"showReceived", "chkReceived", "Show Received Qty Column in Report", K::Flag},
        {"showextraqty", "ChkExtraQuan", "Show Extra Length in Quantity", K::Flag},
        {"hidert", "chkrate", "Hide Rate", K::Flag},
        {"hideamt", "chkamt", "Hide Amount", K::Flag},
        {"SHOWDESQTY", "Chkdesqty", "Show Despatch qty", K::Flag},
        {"showsize", "Chksize", "Print Size", K::Flag},
        {"chkPreakpage", "chkPreakpage", "Dont Break Page in Between", K::Flag},
        {"showremarks", "Chkremarks", "Show Remarks", K::Flag},
        {"horizontallines", "Chkhorizontal", "Required Horizontal lines", K::Flag},
        {"extraspace", "Chkextraspace", "Extra space required after each item", K::Flag},
        {"batchno", "Chkbatchno", "Print Batch No", K::Flag},
        {"MRP", "CHKmaxRetalPrice", "MRP", K::Flag},
        {"narr", "ChkNarration", "Print Narration", K::Flag},
        {"repstretch", "Chkstretch", "Extend width to fit the width of the page", K::Flag},
        {"expirydt", "ChkExpirydt", "Print Expiry Date", K::Flag},
        {"hidepageno", "chkHidePageno", "Hide Page No", K::Flag},
        {"printbillcomm", "chkPrintComm", "Print Comments with Bill", K::Flag},
        // Numbers.
        {"bottommargin", "zubottom", "Bottom  Margin ", K::Number},
        {"logoleft", "zulogoleft", "Logo Left(inch)", K::Number},
        {"LogoTop", "zuLogoTop", "Logo Top (Inch)", K::Number},
        {"logoHt", "zulogoHt", "Logo Height (inch)", K::Number},
        {"logoWd", "zulogoWidth", "Logo Width (inch)", K::Number},
        {"lmargin", "zuTxtlmargin", "Left Margin :", K::Number},
        {"tmargin", "zuTxttmargin", "Top Margin :(in inches)", K::Number},
        {"maxpagewidth", "maxpagewid", "Page Width( 50- 128 char)", K::Number},
        {"plength", "zuTxtlen", "Actual page length :", K::NumText},
        {"items", "zuTxtitems", "No. of items to be printed in a page :", K::NumText},
        {"minlines", "zuminitems", "Minimum No. of items to be printed in a page ", K::NumText},
        {"HeadHT", "zuTxtHeadheight", "Header height :", K::NumText},
        {"FootHT", "zuTxtfootheight", "Footer Height :", K::NumText},
        {"repFootHT", "zuTxtRepFootHT", "Report Footer Height :", K::NumText},
        // Rich texts.
        {"CRYHEAD", "RTBHeader", "", K::Rich},
        {"CRYFOOT", "RTBFooter", "", K::Rich},
        {"CRYREPFOOT", "RTBRepfoot", "", K::Rich},
        // Choices.
        {"code", "", "", K::Choice},
        {"isWinPrint", "", "", K::Choice},
        {"printstyle", "", "", K::Choice},
        {"reptype", "", "", K::Choice},
        {"transtp", "", "", K::Choice},
        {"showgroupfmt", "", "", K::Choice},
        {"showratefmt", "", "", K::Choice},
        {"showamtaftrtax", "", "", K::Choice},
        {"showamtbeforedis", "", "", K::Choice},
    };
    static const char* const heads[] = {"Txthead1", "Txthead2", "Txthead3", "Txthead4",  "Txthead5",  "Txthead6",
                                        "Txthead7", "Txthead8", "txthead9", "txthead10", "Txthead11", "txthead12"};
    static const char* const foots[] = {"Txtfoot1", "Txtfoot2", "Txtfoot3", "Txtfoot4",  "Txtfoot5",  "Txtfoot6",
                                        "Txtfoot7", "Txtfoot8", "txtfoot9", "txtfoot10", "txtfoot11", "txtfoot12"};
    // LayoutField keeps bare char pointers, so the built names must outlive this function; the
    // static list holds their bytes. It is filled in the order head1, foot1, head2, foot2, which
    // puts each foot right after its head.
    static QList<QByteArray> names;
    for (int i = 1; i <= 12; ++i)
        names << QByteArray("head") + QByteArray::number(i) << QByteArray("foot") + QByteArray::number(i);
    // Index 30 is the first place after the thirty texts above, ahead of the flags. Each round
    // inserts a pair behind the one before: i = 0 puts head1 at 30 and foot1 at 31, i = 11 puts
    // head12 at 52 and foot12 at 53, and the flags then start at 54. If a text is added above,
    // both offsets must grow by one to keep the pairs behind the texts.
    for (int i = 0; i < 12; ++i) {
        f.insert(30 + 2 * i, LayoutField{names[2 * i].constData(), heads[i], "", K::Text});
        f.insert(31 + 2 * i, LayoutField{names[2 * i + 1].constData(), foots[i], "", K::Text});
    }
    return f;
}

const QSet<QString>& charFlags()
{
    // Held in capitals because isCharFlag() capitalises its argument before the lookup; an entry
    // with a small letter would never match.
    static const QSet<QString> s = {"PSNO", "PICODE", "PDESC", "PGROUP", "PUNIT", "PDIS", "BATCHNO",
                                    "EXPIRYDT", "ADDITIONAL", "SHOWTOTAL", "VLINE", "PADDR", "NARR"};
    return s;
}

}  // namespace

const QList<LayoutField>& layoutFields()
{
    static const QList<LayoutField> fields = buildFields();
    return fields;
}

bool isCharFlag(const QString& column)
{
    return charFlags().contains(column.toUpper());
}

PrintLayout loadLayout(const QString& code)
{
    PrintLayout l;
    l.code = code;
    db::Connection& c = *gDbConnection;
    db::Recordset rs;
    rs.open(QStringLiteral("select * from storepageset where code = ?"), c, db::CursorType::Static,
            db::LockType::ReadOnly, {code});
    if (!rs.eof()) {
        l.found = true;
        for (const LayoutField& f : layoutFields()) {
            const QString name = QString::fromLatin1(f.column);
            // A column the result lacks gets no entry, and value() then returns an invalid
            // QVariant for it.
            if (rs.hasField(name))
                l.values.insert(name, rs.value(name));
        }
    }
    // Read whether or not a storepageset row was found, so a code can come back with found false
    // and still have printed columns.
    db::Recordset cols;
    cols.open(QStringLiteral("select code, cwidth, ln from billpos where tc = ? order by pos"), c,
              db::CursorType::Static, db::LockType::ReadOnly, {code});
    // Trimming also drops a space left at the end by the cut to 15 characters, so "DESPATCHED QTY
    // " comes back as "DESPATCHED QTY".
    for (; !cols.eof(); cols.moveNext())
        l.columns << PrintedColumn{common::toText(cols.value(QStringLiteral("code"))).trimmed(),
                                   common::toDouble(cols.value(QStringLiteral("cwidth"))),
                                   common::toDouble(cols.value(QStringLiteral("ln")))};
    return l;
}

namespace {

// The value the row takes for one edited column.
QVariant storedValue(const LayoutField& f, const QVariant& v)
{
    const QString name = QString::fromLatin1(f.column);
    switch (f.kind) {
    case K::Text:
    case K::Rich:
        return common::toText(v, QString(""));
    case K::Flag: {
        // Only a value that reads as exactly 1 counts as ticked: 0, 2 and -1 all become 0. The
        // char columns then take the text and the others the integer, so psno gets "1" where
        // manlen gets 1.
        const int on = common::toDouble(v) == 1 ? 1 : 0;
        return isCharFlag(name) ? QVariant(QString::number(on)) : QVariant(on);
    }
    case K::Number:
    case K::NumText:
        return common::toDouble(v);
    case K::Choice:
        // These two choices hold text. The comparison is case-sensitive, so their table entries
        // must keep small letters, or the values would fall through to the whole-number conversion
        // below.
        if (name == QLatin1String("code") || name == QLatin1String("reptype"))
            return common::toText(v, QString(""));
        return int(common::toDouble(v));
    }
    return v;
}

}  // namespace

void saveLayout(const PrintLayout& layout)
{
    db::Connection& c = *gDbConnection;
    // Opened before the count, so that the count, the deletes and the writes stand in one
    // transaction; an error on the way leaves before commit() is reached.
    db::Transaction tx(c);
    const int rows = c.scalar(QStringLiteral("select count(*) from storepageset where code = ?"), {layout.code}).toInt();

    common::UpdateColumns cols;
    QSet<QString> edited;
    // Every field of the table is written, even one absent from layout.values, which arrives as an
    // invalid QVariant. To change a few settings, start from loadLayout(), or the row's other
    // fields are overwritten.
    for (const LayoutField& f : layoutFields()) {
        const QString name = QString::fromLatin1(f.column);
        // layout.code wins over a code held in values, so a layout loaded under one code can be
        // saved under another by changing that member alone.
        const QVariant v = name == QLatin1String("code") ? QVariant(layout.code) : layout.values.value(name);
        common::addUpdateColumn(cols, name, storedValue(f, v));
        edited.insert(name.toUpper());
    }
    if (rows > 1) {
        // Rows written twice before the key: the first keeps the columns this
        // save does not write, and becomes the only one.
        db::Recordset first;
        first.open(QStringLiteral("select * from storepageset where code = ?"), c, db::CursorType::Static,
                   db::LockType::ReadOnly, {layout.code});
        for (int i = 0; i < first.fieldCount(); ++i) {
            const QString name = first.fieldInfo(i).name;
            // Edited columns are skipped because they are in the list already and would appear
            // twice; comparing in capitals covers a database that spells a name differently. Null
            // columns are left out of the insert.
            if (!edited.contains(name.toUpper()) && !first.value(i).isNull())
                common::addUpdateColumn(cols, name, first.value(i));
        }
        // Must follow the read above, because the kept values are gone once the rows are deleted.
        // The variable rows still holds the old count, so a code with three rows fails the test
        // for exactly one and goes to the insert, just like a code with none.
        c.execute(QStringLiteral("delete from storepageset where code = ?"), {layout.code});
    }
    // The condition goes in as text rather than as a bound value, so quotes in the code are
    // doubled: A'B gives code = 'A''B'. QString(layout.code) makes a copy because replace()
    // changes its string in place and layout is const.
    if (rows == 1)
        common::updateTable(QStringLiteral("storepageset"), QStringLiteral("U"), cols,
                            QStringLiteral("code = '") + QString(layout.code).replace(QLatin1Char('\''), QLatin1String("''"))
                                + QLatin1Char('\''),
                            &c);
    else
        common::updateTable(QStringLiteral("storepageset"), QStringLiteral("I"), cols, QString(), &c);

    // Clearing first keeps a shorter list from leaving old rows behind: five old columns and three
    // new ones end as positions 0, 1 and 2. An empty list leaves the code with no printed columns.
    c.execute(QStringLiteral("delete from billpos where tc = ?"), {layout.code});
    for (int pos = 0; pos < layout.columns.size(); ++pos) {
        const PrintedColumn& p = layout.columns[pos];
        c.execute(QStringLiteral("insert into billpos (code, pos, cwidth, tc, ln) values (?, ?, ?, ?, ?)"),
                  {p.key.left(15), pos, p.cwidth, layout.code, p.ln});
    }
    tx.commit();
}

}  // namespace layouts
