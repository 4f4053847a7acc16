/*
 * Fills the session's tmpbillprn table with the printable heads of one bill, and separately sends
 * bills to the document print, singly or by copy caption. createBillPrintTable has to run in the
 * session before fillBillPrintTable, which assumes the table exists; the two print functions pass
 * a request on and do not touch the table.
 */
#include "accounts/billprinttable.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "posting/billheads.h"
#include "reports/DocPrintOpeners.h"

namespace cmnform {

void createBillPrintTable()
{
    common::createSessionTable({QStringLiteral("hcode,hcode char(10) null"), QStringLiteral("name,name varchar(50) null"),
                                QStringLiteral("Cr,Cr char(1) null"), QStringLiteral("amtval,amtval decimal(20,3) null"),
                                QStringLiteral("amtp,amtp decimal(20,3) null"), QStringLiteral("pos,pos integer null")},
                               QStringLiteral("tmpbillprn"));
}

void fillBillPrintTable(const QString& billno, const QString& tc)
{
    db::Connection& c = *gDbConnection;
    const std::vector<posting::BillHead> heads = posting::printableBillHeads(billno, tc);
    // The heads are already read when the transaction starts, so it spans just the delete and the
    // inserts, and old and new rows change over in one commit.
    db::Transaction tx(c);
    c.execute(QStringLiteral("delete from tmpbillprn"));
    for (const posting::BillHead& h : heads)
        c.execute(QStringLiteral("insert into tmpbillprn (hcode, name, Cr, amtp, amtval, pos) values (?,?,?,?,?,?)"),
                  {h.hcode, h.name, h.cr, h.amtp, h.amtval, h.pos});
    tx.commit();
}

void printBillCrystal(const QString& billno, const QString& tc, bool preview, const QString& copyCaption,
                      bool additionalFormat)
{
    reports::DocPrintRequest r;
    r.docNo = billno;
    r.tc = tc;
    r.preview = preview;
    r.copyCaption = copyCaption;
    r.format = additionalFormat ? 1 : 0;
    reports::openDocPrint(QStringLiteral("cmnform.printBillCrystal"), r);
}

void printBillCopies(const QString& billno, const QString& tc, const QStringList& captions)
{
    // Captions "Original", " " and "Duplicate" give two prints, since the blank one is skipped.
    // Copies go straight to print, not to preview, and in format 0.
    for (const QString& caption : captions)
        if (!caption.trimmed().isEmpty())
            printBillCrystal(billno, tc, false, caption, false);
}

} // namespace cmnform
