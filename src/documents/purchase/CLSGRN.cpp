/*
 * Checks a purchase document header and writes it with its item lines to the database. saveData
 * runs isValidData and the store checks first, then does all its writing inside one function
 * handed to posting::runSave. There it locks the stocks, inserts or updates the StoreBill row, and
 * passes the lines to postItemVoucher. The item collection must be set before saving. A refusal
 * inside that function returns false, while a database failure arrives as vb::Error and becomes a
 * message and false.
 */
#include "documents/purchase/CLSGRN.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "posting/saverun.h"
#include "posting/sqlwriter.h"
#include "posting/stockledger.h"
#include "session/launchers.h"

#include <memory>

bool CLSGRN::isValidData(bool NewEntry) const
{
    // The tests form one chain, so the user sees the first failure alone, in this order. A missing
    // number is refused here for an existing bill; for a new one saveData makes that test itself.
    QString message;
    if (!NewEntry && billno.trimmed().isEmpty())
        message = QStringLiteral("Please enter the Sno.");
    else if (clientcode.trimmed().isEmpty())
        message = QStringLiteral("Client Code is empty");
    else if (saleac.trimmed().isEmpty())
        message = QStringLiteral("Purchase A/C is empty ");
    else if (clientname.trimmed().isEmpty())
        message = QStringLiteral("Client name is empty  ");
    else if (staxamt > 0 && tsaletaxcatg.trimmed().isEmpty())
        message = QStringLiteral(" sal tax category is empty ");
    else if (tc.trimmed().isEmpty())
        message = QStringLiteral("TC is Blank ");
    if (message.isEmpty())
        return true;
    ui::dialogs().msgBox(message);
    return false;
}

bool CLSGRN::saveData(bool NewEntry, bool startnewtrasaction, db::Connection* conn)
{
    if (!isValidData(NewEntry))
        return false;
    // Store checks come before the connection is touched. An existing bill must also belong to the
    // chosen store group, which a new bill has no need to prove.
    if (!first::checkStoreGroupChosen(true))
        return false;
    if (!NewEntry && !first::checkSameStoreGroup(gcode, true))
        return false;
    db::Connection& c = common::connectionOr(conn);
    try {
        return posting::runSave(c, [&]() -> bool {
        std::unique_ptr<db::Transaction> tx;
        if (NewEntry) {
            if (billno.trimmed().isEmpty()) {
                ui::dialogs().msgBox(QStringLiteral(" Billno is empty"));
                return false;
            }
            // The count looks at billno alone, without tc, so a number already used under another
            // document code is refused too.
            if (common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"), {billno}))
                > 0) {
                ui::dialogs().msgBox(QStringLiteral("New Sno generated ") + billno
                                     + QStringLiteral(" already exist in the Table. "));
                return false;
            }
        }
        if (startnewtrasaction)
            tx = std::make_unique<db::Transaction>(c);
        // The stock locks of the lines and of what the bill holds first, then
        // its rows (posting/saverun.h).
        {
            // An unset collection gives an empty list here and raises its error further down, at
            // the posting of the lines.
            QStringList items;
            if (itemcollectiontr)
                for (const itemtr& l : *itemcollectiontr)
                    items << l.Icode;
            // An existing bill is named as held, so the items it was saved with are locked even
            // when the edited lines no longer contain them.
            QList<posting::HeldDocument> held;
            if (!NewEntry)
                held << posting::HeldDocument{billno.trimmed(), tc};
            posting::lockSaveStocks(c, gcode, items, held);
        }
        // Insert and update share this one row, so a column added here reaches both.
        posting::Row r;
        r.add(QStringLiteral("billno"), billno);
        r.add(QStringLiteral("billcomm"), billcomm);
        r.add(QStringLiteral("gcode"), gcode);
        r.add(QStringLiteral("billdesc"), billdesc);
        r.add(QStringLiteral("name"), clientname);
        r.add(QStringLiteral("acode"), clientcode);
        r.add(QStringLiteral("StoreDate"), c.toBindValue(StoreDate));
        r.add(QStringLiteral("gtot"), gtot);
        r.add(QStringLiteral("amt"), amt);
        r.add(QStringLiteral("saleac"), saleac);
        r.add(QStringLiteral("bfrmtype"), bfrmtype);
        r.add(QStringLiteral("gateno"), gateno);
        r.add(QStringLiteral("gentrydt"), c.toBindValue(gentrydt));
        r.add(QStringLiteral("pbillno"), pbillno);
        r.add(QStringLiteral("bdate"), c.toBindValue(billdate));
        r.add(QStringLiteral("ORDERNO"), ORDERNO);
        r.add(QStringLiteral("tc"), tc);
        r.add(QStringLiteral("RI"), ri);
        r.add(QStringLiteral("exduty"), exduty);
        r.add(QStringLiteral("exdutyRT"), exdutyRT);
        r.add(QStringLiteral("exdutyut"), exdutyut);
        r.add(QStringLiteral("ramt"), ramt);
        r.add(QStringLiteral("packgood"), packgood);
        r.add(QStringLiteral("cartage"), cartage);
        r.add(QStringLiteral("mischarge"), mischarge);
        r.add(QStringLiteral("sessionid"), SessionID);
        r.add(QStringLiteral("educess"), educessamt);
        r.add(QStringLiteral("educessRT"), educessrate);
        r.add(QStringLiteral("taxhead"), tsaletaxcatg);
        r.add(QStringLiteral("Form"), tagform);
        r.add(QStringLiteral("staxp"), staxp);
        r.add(QStringLiteral("staxamt"), staxamt);
        r.addClipped(QStringLiteral("username"), UserName);
        if (NewEntry) {
            posting::RowInserter(c, QStringLiteral("StoreBill")).insert(r);
        } else {
            // Each column becomes "name = ?" and its value joins binds in the same order. The two
            // values of the where clause must be appended last, to match the final placeholders.
            QStringList sets;
            QVariantList binds;
            for (int i = 0; i < r.columns().size(); ++i) {
                sets << posting::columnSql(r.columns()[i]) + QStringLiteral(" = ?");
                binds << r.values()[i];
            }
            binds << billno << tc;
            c.execute(QStringLiteral("update storebill set ") + sets.join(QStringLiteral(", "))
                          + QStringLiteral(" where billno = ? and tc = ?"),
                      binds);
        }
        // Thrown after the header is written, so the uncommitted transaction is what keeps a
        // header without lines out of the table.
        if (!itemcollectiontr)
            throw vb::Error(91, QStringLiteral("Object variable not set"), QStringLiteral("CLSGRN.saveData"));
        // Lines of a new bill take the header's number here; an edited bill's lines keep the
        // number the caller gave them.
        if (NewEntry)
            for (itemtr& l : *itemcollectiontr)
                l.billno = billno;
        // A copy is handed over, so the posting call cannot change the record's own tc.
        QString lineTc = tc;
        vqCOMMON::postItemVoucher(*itemcollectiontr, lineTc, &c);
        // Without a transaction of its own, tx is null and the commit is left to the caller.
        if (tx)
            tx->commit();
        return true;
        });
    } catch (const vb::Error& e) {
        // A lost save shows its own description alone; other errors get a prefix and the error
        // number.
        common::logCaughtError(e, 1, QStringLiteral("inside save StoreBill"), false);
        ui::dialogs().msgBox(posting::isSaveLost(e) ? e.description()
                                                    : QStringLiteral("Error inside saving bill ") + e.description()
                                                          + QStringLiteral(" ") + QString::number(e.number()));
        return false;
    }
}
