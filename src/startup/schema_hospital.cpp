#include "startup/schema_hospital.h"

#include "startup/schema_text.h"

#include <initializer_list>
#include <utility>

namespace first {

using namespace schema::listtext;

QList<StandaloneTable> hospitalTables()
{
    const Kind k;
    const QString dt = k.dateType();
    const QString code = QStringLiteral("varchar(10)");
    const QString name = QStringLiteral("varchar(100)");
    const QString flag = QStringLiteral("char(1)");
    const QString num = QStringLiteral("float");
    const QString integer = QStringLiteral("integer");

    QList<StandaloneTable> t;
    // The balance of an admission, kept by the patient bill routines.
    t << StandaloneTable{QStringLiteral("vq_patno_balance"),
                         nullable({{"patno", code}, {"paid", num}, {"refund", num}, {"creditnote", num},
                                       {"debitnote", num}, {"deduction", num}, {"balance", num}})};
    // What the admission carries besides the bill row: the employee grade.
    t << StandaloneTable{QStringLiteral("Bills_Additional"),
                         nullable({{"code", code}, {"CollEmpGrade", code}})};
    // Service rates: dated rates, panels and their rates and discounts.
    t << StandaloneTable{QStringLiteral("srtwise"),
                         nullable({{"icode", code}, {"rcode", code}, {"effdate", dt}, {"Rate", num}})};
    t << StandaloneTable{QStringLiteral("panel"),
                         nullable({{"code", code}, {"name", name}, {"hasapplyratefor", integer},
                                       {"applyratefor", code}, {"applyrateforIPD", code}, {"applyrateforOPD", code},
                                       {"applyratefordept", integer}, {"taxfree", integer},
                                       {"isfollowhospital", integer}, {"servicewisedisc", integer},
                                       {"Applyseldeptdiscount", integer}, {"GenDiscountPer", num},
                                       {"IPDDiscountPer", num}, {"OPDDiscountPer", num}})};
    t << StandaloneTable{QStringLiteral("vq_applicableListDate"),
                         nullable({{"panel", code}, {"fromdate", dt}, {"todate", dt}, {"effpanel", code}})};
    t << StandaloneTable{QStringLiteral("panelservrate"),
                         nullable({{"panel", code}, {"icode", code}, {"RType", code}, {"Rate", num}})};
    // The panel's own code for a service, shown beside it in the service lists.
    t.last().columns << nullable({{"pcode", code}});
    // The departments a panel's patients may get services of, and the
    // multi-service packages with their member lines.
    t << StandaloneTable{QStringLiteral("vq_paneltrfordept"), nullable({{"panelcode", code}, {"deptcode", code}})};
    t << StandaloneTable{QStringLiteral("vq_multiservice"), nullable({{"code", code}, {"grp", code}})};
    t << StandaloneTable{QStringLiteral("vq_multiservicebilltr"),
                         nullable({{"code", code}, {"servicecode", code}, {"servicename", name}, {"rate", num},
                                   {"type", code}})};
    t << StandaloneTable{QStringLiteral("conssplmast"),
                         nullable({{"code", code}, {"opdrate", num}, {"opdemer", num}, {"opdnight", num},
                                       {"ipdrate", num}, {"ipdemer", num}})};
    t << StandaloneTable{QStringLiteral("vq_paneleffpaneldept"), nullable({{"panelcode", code}, {"dept", code}})};
    t << StandaloneTable{QStringLiteral("TimeRates"),
                         nullable({{"dcode", code}, {"OPDIPD", flag}, {"ftime", dt}, {"ttime", dt}, {"perc", num},
                                       {"AddFixAmount", num}})};
    t << StandaloneTable{QStringLiteral("VQ_EMER_RATES"),
                         nullable({{"panel", code}, {"icode", code}, {"patclass", code}, {"Rate", num}})};
    t << StandaloneTable{QStringLiteral("paneltrGradewise"),
                         nullable({{"pcode", code}, {"icode", code}, {"patgrade", code}, {"perc", num},
                                       {"ipdperc", num}, {"opdperc", num}})};
    t << StandaloneTable{QStringLiteral("vq_serv_wise_disc"),
                         nullable({{"icode", code}, {"pnlcode", code}, {"clscode", code}, {"gper", num}})};
    t << StandaloneTable{QStringLiteral("paneltr"),
                         nullable({{"pcode", code}, {"icode", code}, {"perc", num}, {"ipdperc", num},
                                       {"opdperc", num}, {"discamt", num}})};
    t << StandaloneTable{QStringLiteral("panelddiscGradeWise"),
                         nullable({{"dcode", code}, {"pcode", code}, {"patgrade", code}, {"disc", num},
                                       {"ipddisc", num}, {"opddisc", num}})};
    t << StandaloneTable{QStringLiteral("vq_dept_wise_disc"),
                         nullable({{"dcode", code}, {"clscode", code}, {"pnlcode", code}, {"patgrade", code},
                                       {"gper", num}})};
    t << StandaloneTable{QStringLiteral("panelddisc"),
                         nullable({{"dcode", code}, {"pcode", code}, {"disc", num}, {"ipddisc", num},
                                       {"opddisc", num}})};
    t << StandaloneTable{QStringLiteral("VQ_panelEffdiscount"),
                         nullable({{"panelcode", code}, {"Deptcode", code}, {"GEnDiscp", num}, {"IPDDiscp", num},
                                       {"opdDiscp", num}})};
    // Party rates by area and category, and the party's discount policy.
    t << StandaloneTable{QStringLiteral("AREAITEMRATE"),
                         nullable({{"area", code}, {"icode", code}, {"rate", num}})};
    t << StandaloneTable{QStringLiteral("AREAIGRPDSC"), nullable({{"area", code}, {"igrp", code}, {"disc", num}})};
    t << StandaloneTable{QStringLiteral("catitemrate"),
                         nullable({{"ccode", code}, {"icode", code}, {"rate", num}})};
    t << StandaloneTable{QStringLiteral("catgroup"),
                         nullable({{"ccode", code}, {"gcode", code}, {"disc", num}, {"salepurc", flag}})};
    t << StandaloneTable{QStringLiteral("PolicyTR"),
                         nullable({{"acode", code}, {"igrp", code}, {"pcode", code}, {"disc", num}})};
    // Masters of the accounts base that lookups and prints read: party areas
    // and categories, godowns, bill descriptions, voucher types, the rate
    // list by size, the gate pass texts and the scheme rows of a sale.
    t << StandaloneTable{QStringLiteral("area"), nullable({{"code", code}, {"name", name}})};
    t << StandaloneTable{QStringLiteral("CATEGORY"), nullable({{"code", code}, {"name", name}})};
    t << StandaloneTable{QStringLiteral("GodownMast"), nullable({{"code", code}, {"name", name}})};
    t << StandaloneTable{QStringLiteral("descmast"), nullable({{"code", code}, {"name", name}})};
    t << StandaloneTable{QStringLiteral("vchrtype"), nullable({{"code", code}, {"tc", QStringLiteral("char(2)")}})};
    t << StandaloneTable{QStringLiteral("itemrates"),
                         nullable({{"grp", code}, {"thick", num}, {"upto", num}, {"area", code}, {"rate", num}})};
    {
        QStringList gate;
        for (const char* part : {"hd", "ft"})
            for (int i = 1; i <= 10; ++i)
                gate << colText(QString::fromLatin1(part) + QString::number(i), QStringLiteral("varchar(100) null"));
        t << StandaloneTable{QStringLiteral("gatepass"), gate};
    }
    t << StandaloneTable{QStringLiteral("BILLSCHEME"),
                         nullable({{"BILLNO", code}, {"TC", QStringLiteral("char(2)")}, {"icode", code},
                                       {"qty", num}})};
    t << StandaloneTable{QStringLiteral("StoreBILLSCHEME"),
                         nullable({{"BILLNO", code}, {"TC", QStringLiteral("char(2)")}, {"icode", code},
                                       {"qty", num}})};
    return t;
}

} // namespace first
