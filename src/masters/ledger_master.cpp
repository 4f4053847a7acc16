#include "masters/ledger_master.h"

#include "common/codelookup.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "masters/callbacks.h"
#include "masters/dbformgrid.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace masters {

namespace {

// Yes when the value, trimmed and upper-cased, is "Y".
bool trimmedYes(const QString& key)
{
    return common::toText(common::getTuningValue(key, QString()), QString()).toUpper().trimmed() ==
           QLatin1String("Y");
}

// The excise setting counts only when it is in the cache and its value is
// exactly "Y" in either case (blanks around do not pass).
bool exciseYes()
{
    if (!common::isTuningKey(QStringLiteral("sylmexcise")))
        return false;
    const common::syprop* row = gSettings.find(QStringLiteral("sylmexcise"));
    return row && row->varval.toUpper() == QLatin1String("Y");
}

FieldEntry at(FieldEntry f, int lft)
{
    f.sameLine = true;
    f.lft = lft;
    return f;
}

} // namespace

MasterDefinition clientMasterDefinition()
{
    MasterDefinition d;
    FldCollection& c = d.fields;
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    const auto add = [&c](const FieldEntry& f) { addField(c, f); };

    add({.caption = s("Code"), .column = s("CODE"), .key = true, .tip = s("ENTER PARTY CODE"),
         .validate = s("chkunique")});
    add({.caption = s("Name"), .column = s("NAME")});
    add(at({.caption = s("Prefix"), .column = s("Pre"), .combo = true, .comboQuery = s("select code from premas")},
           6000));
    add({.caption = s("Group"), .column = s("grp"), .tip = s("ENTER GRP"), .validate = s("chkGrpCLIENT")});
    add({.caption = s("Address"), .column = s("addr1"), .tip = s("ENTER ADDRESS")});
    add(at({.caption = QString(), .column = s("addr2"), .tip = s("ENTER ADDRESS")}, 5000));
    add({.caption = QString(), .column = s("addr3"), .tip = s("ENTER ADDRESS")});
    add({.caption = QString(), .column = s("addr4"), .tip = s("ENTER ADDRESS")});
    add({.caption = s("Pin "), .column = s("pin"), .tip = s("ENTER PIN")});
    add(at({.caption = s("Area Name "), .column = s("area"), .tip = s("ENTER AREA NAME"),
            .validate = s("chkAreaCode")},
           5700));
    add({.caption = s("Phone No. "), .column = s("phone1"), .tip = s("ENTER PHONE")});
    add(at({.caption = QString(), .column = s("phone3"), .tip = s("ENTER PHONE")}, 4500));
    add({.caption = s("Mobile "), .column = s("phone2"), .tip = s("ENTER MOBILE")});
    add({.caption = s("Fax "), .column = s("Fax"), .tip = s("ENTER Fax number")});
    add(at({.caption = s("email"), .column = s("email"), .tip = s("ENTER email")}, 5000));

    if (trimmedYes(s("sylmaskcatg")))
        add({.caption = s("Category "), .column = s("Category"), .tip = s("ENTER Category"),
             .validate = s("chkCLIENTCATEGORY")});
    if (trimmedYes(s("sylmcst"))) {
        add({.caption = s("CSTNO "), .column = s("CSTNO"), .tip = s("ENTER CSTNO")});
        add(at({.caption = s("CST Date   "), .column = s("CSTDATE"), .tip = s("ENTER CSTDATE")}, 5700));
        add({.caption = s("Tin No."), .column = s("tinno"), .tip = s("Enter tin No.")});
        add(at({.caption = s("LST No."), .column = s("lstno")}, 5000));
    }
    add({.caption = s("Previous Balance"), .column = s("prvbal")});
    add(at({.caption = s("Op. Bal."), .column = s("OPBAL"), .tip = s("ENTER OPENING BALANCE")}, 3800));
    add(at({.caption = s("Op.Bal.D/C "), .column = s("opbaldc"), .tip = s("ENTER OPENING BALANCE Debit/Credit"),
            .validate = s("chkopbaldcclient")},
           6800));
    if (exciseYes()) {
        add({.caption = s("C.Excise No."), .column = s("cexcise"), .tip = s("ENTER Excise Number")});
        add(at({.caption = s("ECC No."), .column = s("eccNo"), .tip = s("ENTER Excise Number")}, 5100));
        add({.caption = s("Range"), .column = s("Range"), .tip = s("ENTER Range")});
        add(at({.caption = s("Division"), .column = s("DIV"), .tip = s("ENTER Division")}, 4700));
        add(at({.caption = s(" Coll."), .column = s("COLLE"), .tip = s("ENTER Coll")}, 8700));
        add({.caption = s("Range Address"), .column = s("RADDRESS"), .tip = s("ENTER Range Address")});
        add({.caption = s("GIRNO"), .column = s("GIRNO"), .tip = s("ENTER Girno")});
    }
    if (common::isYes(common::getTuningValue(s("SYUTTPNO"), QString())))
        add({.caption = s("UPTTNO "), .column = s("UPTTNO"), .tip = s("ENTER UTTPNO")});
    if (trimmedYes(s("sylmadjst")))
        add({.caption = s("Req Billwise Adjustment"), .column = s("BILLADJST"),
             .tip = s("ENTER (Y) if you want to adjust this account bill wise")});
    if (trimmedYes(s("sylmaskconb")))
        add(at({.caption = s("Ask Consignment"), .column = s("ASKCONS"),
                .tip = s("ENTER (Y) if you want to ask consignment number against this entry")},
               4000));
    if (trimmedYes(s("sylmcrvch")))
        add(at({.caption = s("Req Sale/Purch Voucher"), .column = s("REQSALEV"),
                .tip = s("ENTER (N) if you don't want to create Sale/Purchase Account vochers ")},
               7000));
    if (trimmedYes(s("sylmtrans"))) {
        add({.caption = s("Transport"), .column = s("transport")});
        add(at({.caption = s("PvtMark"), .column = s("PvtMark")}, 6000));
    }
    if (trimmedYes(s("sydruglic")))
        add({.caption = s("Drug License No"), .column = s("druglicno")});
    if (trimmedYes(s("sycrlimit"))) {
        add({.caption = s("Credit Limit"), .column = s("crlimit")});
        add(at({.caption = s("Credit Days"), .column = s("crdays")}, 4500));
    }
    add({.caption = s("Sales Man"), .column = s("sman"), .tip = s("Enter Sales Man")});

    common::addColumnCaption(d.columns, s("*"), QString());
    d.deforder = s("Name");
    d.Orders = s("CODE`NAME");
    d.TabName = s("client");
    d.showmultientryscreen = true;
    d.RSETTYPE = s("S");
    d.formCAPTION = s("Client Master");
    d.Tag = s("CLIENT");
    return d;
}

} // namespace masters

namespace commfunc {

bool chkopbaldcclient(const QVariantList& args)
{
    masters::dbformgrid* f = masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    if (!masters::controlEnabled(c))
        return true;
    const QString up = masters::controlText(c).toUpper();
    masters::setControlText(c, up);
    if (up == QLatin1String("C") || up == QLatin1String("D"))
        return true;
    // No balance, no side: the save asks for one only when there is a balance.
    if (up.trimmed().isEmpty() && f && f->fieldControl(QStringLiteral("OPBAL"))
        && std::abs(common::toDouble(f->fieldValue(QStringLiteral("OPBAL")))) < 0.005)
        return true;
    ui::dialogs().msgBox(QStringLiteral("Opening Balance can only be (D)ebit/(C)redit"), ui::MsgButtons::OK,
                         ui::MsgIcon::None);
    return false;
}

QString chkEDITCLIENT(const QVariantList& args)
{
    // The list is a snapshot read at opening; the edit shows the row as read.
    masters::masterFormOf(args);
    return QStringLiteral("C");
}

void chkwhencodeCLIENT(const QVariantList& args)
{
    masters::masterFormOf(args);
    QWidget* c = masters::controlOf(args);
    if (!masters::controlEnabled(c) || !masters::controlText(c).trimmed().isEmpty())
        return;
    masters::setControlText(
        c, common::lookupTextCode(QString(), {QStringLiteral("PREMAS"), QStringLiteral("CODE"),
                                              QStringLiteral("select * from PREMAS "), QStringLiteral("CODE"),
                                              QStringLiteral("CODE"), QStringLiteral("Choose Prefix...")}));
}

} // namespace commfunc

namespace common {

masters::dbformgrid* showClientMaster(bool newEntry, QWidget* returnControl)
{
    return masters::openMaster(masters::clientMasterDefinition(), newEntry, returnControl);
}

} // namespace common
