#include "masters/ledger_callbacks.h"
#include "masters/usage.h"

#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "masters/dbformgrid_shared.h"
#include "masters/frmMultiupdate.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"

namespace commfunc {

namespace {

void say(const QString& text)
{
    ui::notice(text);
}

db::Connection& conn()
{
    db::Connection* c = masters::dbform::mainConn();
    if (!c)
        throw vb::Error(3709, QStringLiteral("Connection not established properly."));
    return *c;
}

// The sub-group of an account group; empty when the group is unknown or has none.
QString subGroupOf(const QString& group)
{
    return common::toText(conn().scalar(QStringLiteral("select subgrp from pgroup where code = ?"), {group}),
                          QString());
}

bool sideValid(const QString& side)
{
    return side == QLatin1String("D") || side == QLatin1String("C");
}

QString chkOKCLIENTGrid(masters::frmMultiupdate* g)
{
    ui::FlexGrid* grid = g->MSHFlexGrid1;
    const int flag = grid->cols() - 1;
    for (int r = 1; r < grid->rows(); ++r) {
        const QString code = grid->textMatrix(r, 0);
        if (grid->textMatrix(r, flag) != QLatin1String("Y") || code.trimmed().isEmpty())
            continue;
        double opbal = 0;
        QString side = QStringLiteral("D");
        bool sideGiven = false;
        bool groupGiven = false;
        QString group;
        common::UpdateColumns cols;
        for (int c = 1; c < flag; ++c) {
            const QString name = grid->textMatrix(0, c).trimmed();
            const QString cell = grid->textMatrix(r, c);
            common::addUpdateColumn(cols, name, cell);
            if (name.compare(QLatin1String("GRP"), Qt::CaseInsensitive) == 0) {
                group = cell;
                groupGiven = true;
            } else if (name.compare(QLatin1String("OPBAL"), Qt::CaseInsensitive) == 0)
                opbal = common::toDouble(cell);
            else if (name.compare(QLatin1String("OPBALDC"), Qt::CaseInsensitive) == 0) {
                side = common::toText(cell, QString());
                sideGiven = true;
            }
        }
        // The side check of the single-record form cannot run on this grid,
        // so the save makes it: no voucher with a side other than D or C.
        if (sideGiven)
            side = side.trimmed().toUpper();
        if (opbal > 0 && !sideValid(side)) {
            g->refuseRow(r, opbalSideMessage());
            continue;
        }
        // As on the single-record form: a group is required, and the
        // sub-group follows the group.
        if (groupGiven) {
            if (group.trimmed().isEmpty()) {
                g->refuseRow(r, QStringLiteral("Cannot leave group empty"));
                continue;
            }
            common::addUpdateColumn(cols, QStringLiteral("sgrp"), subGroupOf(group));
        }
        common::addUpdateColumn(cols, QStringLiteral("code"), code);
        common::updateTable(g->TabName, QStringLiteral("U"), cols,
                            QStringLiteral("code = '") + common::sqlEscape(code) + QStringLiteral("'"), &conn());
        createopbalvoucherclient(code, opbal, side);
    }
    return QStringLiteral("X");
}

} // namespace

QString opbalSideMessage()
{
    return QStringLiteral("Opening Balance can only be (D)ebit/(C)redit");
}

QString chkOKCLIENT(const QVariantList& args)
{
    QObject* o = args.isEmpty() ? nullptr : masters::objectOf(args.at(0));
    if (auto* g = qobject_cast<masters::frmMultiupdate*>(o))
        return chkOKCLIENTGrid(g);
    masters::dbformgrid* f = masters::masterFormOf(args);

    QString typedCode;
    for (qsizetype i = 0; i < f->contcol.count(); ++i) {
        const masters::txprops& tp = f->contcol.item(i + 1);
        const QString col = tp.csource.toUpper();
        if (col == QLatin1String("GRP") && masters::controlText(tp.cont).trimmed().isEmpty()) {
            say(QStringLiteral("Cannot leave group empty"));
            common::safeSetFocus(tp.cont);
            return QStringLiteral("R");
        }
        if (col == QLatin1String("CODE")) {
            typedCode = masters::controlText(tp.cont);
            if (typedCode.trimmed().isEmpty()) {
                say(QStringLiteral("Cannot leave CODE empty"));
                common::safeSetFocus(tp.cont);
                return QStringLiteral("R");
            }
        }
    }
    if (f->addnew) {
        QString v = typedCode;
        if (!common::isValueAbsent(QStringLiteral("S"), v, QStringLiteral("Code"), QStringLiteral("Client"), {},
                                   &conn())) {
            say(QStringLiteral("Ledger Code already exists"));
            return QStringLiteral("R");
        }
    }

    const bool updatable = f->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0;
    QString paddedCode, paddedGroup, side;
    double opbal = 0;
    common::UpdateColumns cols;
    QList<QPair<QString, QVariant>> values;
    for (qsizetype i = 0; i < f->contcol.count(); ++i) {
        const masters::txprops& tp = f->contcol.item(i + 1);
        const QString col = tp.csource.trimmed().toUpper();
        QVariant v = f->fieldValue(tp.csource);
        if (f->isNumberField(tp.csource)) {
            if (col == QLatin1String("OPBAL"))
                opbal = common::toDouble(v);
        } else if (!f->isDateField(tp.csource)) {
            const QString text = v.toString();
            if (tp.lenc > 0 && text.size() > tp.lenc)
                throw vb::Error(1122, tp.caption.trimmed() + QStringLiteral(" is longer than ") +
                                          QString::number(tp.lenc) + QStringLiteral(" characters"));
            if (col == QLatin1String("CODE"))
                paddedCode = common::padL(text, tp.lenc);
            else if (col == QLatin1String("GRP"))
                paddedGroup = common::padL(text, tp.lenc);
            else if (col == QLatin1String("OPBALDC"))
                side = text;
        }
        values.append({tp.csource, v});
    }
    if (opbal > 0 && !sideValid(side.trimmed().toUpper())) {
        say(opbalSideMessage());
        common::safeSetFocus(f->fieldControl(QStringLiteral("opbaldc")));
        return QStringLiteral("R");
    }
    side = side.trimmed().toUpper();
    const QString sgrp = subGroupOf(paddedGroup);

    if (updatable) {
        if (f->addnew)
            f->rs1.addNew();
        for (const auto& [name, v] : values)
            f->rs1.setValue(name, v);
        f->rs1.setValue(QStringLiteral("sgrp"), sgrp);
        f->rs1.update();
    } else {
        for (const auto& [name, v] : values)
            common::addUpdateColumn(cols, name, v);
        common::addUpdateColumn(cols, QStringLiteral("sgrp"), sgrp);
        if (f->addnew)
            common::updateTable(f->TabName, QStringLiteral("I"), cols, QString(), &conn());
        else
            common::updateTable(f->TabName, QStringLiteral("U"), cols,
                                QStringLiteral("code = '") + common::sqlEscape(paddedCode) + QStringLiteral("'"),
                                &conn());
    }
    createopbalvoucherclient(paddedCode, opbal, side);
    if (f->addnew && !updatable)
        f->rs1.requery();
    return QStringLiteral("X");
}

QString chkDELCLIENT(const QVariantList& args)
{
    masters::dbformgrid* f = masters::masterFormOf(args);
    const QString code = masters::shownCodeToDelete(f);
    if (code.isEmpty())
        return QStringLiteral("X");
    // Vouchers, and every document that names the account as its party
    // (a supplier's receipts and orders, pending or posted).
    const QString table = masters::firstTableHolding(code, masters::supplierReferences(), &conn());
    if (!table.isEmpty()) {
        say(QStringLiteral("Cannot Delete this ledger, as this is referred in Transactions (") + table
            + QStringLiteral(") "));
        return QStringLiteral("E");
    }
    if (f->RSETTYPE.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0) {
        conn().execute(QStringLiteral("delete from client where code = ?"), {code});
        f->rs1.requery();
        return QStringLiteral("X");
    }
    f->rs1.deleteRecord();
    if (f->rs1.eof()) {
        if (f->rs1.bof()) {
            if (f->rs1.recordCount() > 0)
                f->rs1.moveFirst();
        } else {
            f->rs1.movePrevious();
        }
    } else {
        f->rs1.moveNext();
        if (f->rs1.eof() && f->rs1.recordCount() > 0)
            f->rs1.moveLast();
    }
    return QStringLiteral("X");
}

void createopbalvoucherclient(const QString& acode, double curropbal, const QString& curropbaldc)
{
    // Checked before the old voucher goes, so a refusal changes nothing.
    if (curropbal > 0 && !sideValid(curropbaldc))
        throw vb::Error(common::errVoucher, opbalSideMessage());
    db::Connection& c = conn();
    db::Transaction tx(c);
    db::Recordset rs;
    rs.open(QStringLiteral("select distinct vcode from accounts where acode = ? and tc = 'OP'"), c,
            db::CursorType::Static, db::LockType::ReadOnly, {acode});
    while (!rs.eof()) {
        const QVariant vc = rs.value(0);
        const QString vcode = vc.isNull() ? QStringLiteral("OP") : vc.toString();
        if (!common::deleteVoucher(vcode, QString(), QString(), QStringLiteral("CLIENT"), QStringLiteral("code"),
                                   QStringLiteral("Balance"), &c))
            throw vb::Error(common::errVoucher, QStringLiteral("The old opening balance voucher could not be removed"));
        rs.moveNext();
    }
    rs.close();
    if (curropbal > 0) {
        const QString diff = common::getTuningValue(QStringLiteral("sygnopbalac"), QStringLiteral("DIFFOPBA"));
        const QString vcode = common::newOpeningVoucherCode(QStringLiteral("OP"));
        const QString blanks(gBillNoLength > 0 ? int(gBillNoLength) : 10, QLatin1Char(' '));
        const QString vdate = QStringLiteral("01/Jan/1900");
        voucher l1;
        l1.acode = acode;
        l1.active = QStringLiteral("Y");
        l1.amt = qAbs(curropbal);
        l1.billno = blanks;
        l1.desc = QStringLiteral("Opening Balance");
        l1.drcr = curropbaldc;
        l1.tc = QStringLiteral("OP");
        l1.vcode = vcode;
        l1.refno = QStringLiteral("OPBAL");
        l1.vdate = vdate;
        voucher l2 = l1;
        l2.acode = diff;
        l2.drcr = curropbaldc == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
        l2.refno.clear();
        VoucherLines lines{l1, l2};
        common::saveVouchers(lines, {}, QString(), QString(), QStringLiteral("CLIENT"), &c);
    }
    tx.commit();
}

} // namespace commfunc
