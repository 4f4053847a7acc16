/*
 * Describes a set of tables in memory and runs no SQL itself. One function fixes a handful of
 * column types, then appends an entry per table, pairing its name with the column texts built from
 * name and type pairs. Some tables get further columns by a second append to the entry last added,
 * so the order of the statements matters there. Tables of equal shape are made in a loop over
 * their names, and one list of numbered columns is generated by counting.
 */
#include "startup/schema_hospital.h"

#include "startup/schema_text.h"

#include <initializer_list>
#include <utility>

namespace first {

using namespace schema::listtext;

// Builds a fresh list on each call and keeps nothing between calls. The lists name no key and let
// columns be null, so they do not refuse two rows for the same panel, service and date; code that
// writes or reads these tables has to deal with duplicates itself.
QList<StandaloneTable> hospitalTables()
{
    // Made inside the function and not as a static, so the date type is asked for anew on each
    // call and follows the engine in use at that moment.
    const Kind k;
    // The one type here that is asked of Kind; the others below are fixed texts. All date columns
    // of these tables share it.
    const QString dt = k.dateType();
    // Codes are varchar(10) here, while icode and acode of StoreBillTr are char(10). Engines
    // differ in how they compare padded with unpadded text, so a join between the two should be
    // tried on each engine.
    const QString code = QStringLiteral("varchar(10)");
    const QString name = QStringLiteral("varchar(100)");
    // Marks come in two forms: some columns use this one-character text, such as isFix, and others
    // use integer, such as isNameEdit and taxfree. Check which one a column has before comparing
    // it with 1 or '1'.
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
    // Class rates by visit (night, emergency) for consultants; rates of a
    // consultant's speciality type by room type and visit; a department's
    // share of the rate in a room type; consultants' rates by visit type.
    t.last().columns << nullable({{"vistyp", flag}});
    // The append just above reaches srtwise through t.last(), giving it vistyp as its fifth
    // column. A table added between those two statements would take the column in its place, so
    // new entries go after the append, as this one does.
    t << StandaloneTable{QStringLiteral("consspltr"),
                         nullable({{"splcode", code}, {"RTYPE", code}, {"vtype", flag}, {"Rate", num}})};
    // Holds a percentage and no rate: a row gives PERC for a department and room type, without a
    // date or a panel.
    t << StandaloneTable{QStringLiteral("DPTRTYPEPERC"),
                         nullable({{"DCODE", code}, {"rtype", code}, {"PERC", num}})};
    // The column visittype is varchar(20) and not the usual ten-character code, so its values need
    // not fit a code column elsewhere. It also differs from the one-character vistyp and vtype
    // above.
    t << StandaloneTable{QStringLiteral("visittypeconsultantrate"),
                         nullable({{"visittype", QStringLiteral("varchar(20)")}, {"patientclass", code},
                                   {"panelcode", code}, {"Rate", num}})};
    // The general columns come in this entry and four more codes follow by t.last(), so the table
    // has 18 columns in all. The append has to stay directly behind this statement.
    t << StandaloneTable{QStringLiteral("panel"),
                         nullable({{"code", code}, {"name", name}, {"hasapplyratefor", integer},
                                       {"applyratefor", code}, {"applyrateforIPD", code}, {"applyrateforOPD", code},
                                       {"applyratefordept", integer}, {"taxfree", integer},
                                       {"isfollowhospital", integer}, {"servicewisedisc", integer},
                                       {"Applyseldeptdiscount", integer}, {"GenDiscountPer", num},
                                       {"IPDDiscountPer", num}, {"OPDDiscountPer", num}})};
    // The panel's fall-back rate lists and the currency its rates are stated in.
    t.last().columns << nullable({{"alterratelist1", code}, {"alterratelist2", code}, {"alterratelist3", code},
                                  {"currencycode", code}});
    // A row has both a start and an end date, unlike the rate tables with a single effective date.
    // The list does not keep the periods of one panel from overlapping.
    t << StandaloneTable{QStringLiteral("vq_applicableListDate"),
                         nullable({{"panel", code}, {"fromdate", dt}, {"todate", dt}, {"effpanel", code}})};
    // With EffDate in the row, a new rate can be a further row and need not overwrite the old one,
    // so a reader has to choose by date. The pcode appended below is the panel's code for the
    // service; the panel itself is in the column panel.
    t << StandaloneTable{QStringLiteral("panelservrate"),
                         nullable({{"panel", code}, {"icode", code}, {"RType", code}, {"Rate", num}, {"EffDate", dt}})};
    // The panel's own code for a service, shown beside it in the service lists.
    t.last().columns << nullable({{"pcode", code}});
    // The departments a panel's patients may get services of, and the
    // multi-service packages with their member lines.
    t << StandaloneTable{QStringLiteral("vq_paneltrfordept"), nullable({{"panelcode", code}, {"deptcode", code}})};
    // Its member lines are in the next table, which has both code and servicecode. The tie is by
    // value only, so deleting a row here leaves its lines behind.
    t << StandaloneTable{QStringLiteral("vq_multiservice"), nullable({{"code", code}, {"grp", code}})};
    t << StandaloneTable{QStringLiteral("vq_multiservicebilltr"),
                         nullable({{"code", code}, {"servicecode", code}, {"servicename", name}, {"rate", num},
                                   {"type", code}})};
    // The same columns as panelservrate without pcode but with Grade. A column added to one of the
    // rate tables does not reach the others, as each has its own list.
    t << StandaloneTable{QStringLiteral("PANELSERVRATE_GRADEWISE"),
                         nullable({{"panel", code}, {"icode", code}, {"Grade", code}, {"RType", code}, {"Rate", num},
                                   {"EffDate", dt}})};
    // Adds ConsCode to the columns of the grade table, in another order, so rows should be copied
    // between the two by column name.
    t << StandaloneTable{QStringLiteral("PANELSERVRATE_consWISE"),
                         nullable({{"ConsCode", code}, {"icode", code}, {"Grade", code}, {"panel", code},
                                   {"RType", code}, {"Rate", num}, {"EffDate", dt}})};
    // One row carries six charges side by side, where the tables above hold a single Rate per row.
    // A further kind of charge therefore needs a new column here.
    t << StandaloneTable{QStringLiteral("Panelwise_Consultant_Rate"),
                         nullable({{"panel", code}, {"conscode", code}, {"patclass", code}, {"OPD_Charge", num},
                                   {"IPD_Charge", num}, {"Night_Charge", num}, {"Emergency_Charge", num},
                                   {"OPD_Revisit_Charge", num}, {"HalfVisit_Charge", num}})};
    // Only a start date is held, so the end of a rate's term has to be read from the next later
    // row of the same currname.
    t << StandaloneTable{QStringLiteral("vq_currencytr"),
                         nullable({{"currname", code}, {"FROMDATE", dt}, {"excrate", num}})};
    // Rates by duration, area, department emergency and panel percentage.
    for (const char* slab : {"vq_slabratelist", "vq_Panelslabratelist"})
        t << StandaloneTable{QString::fromLatin1(slab),
                             nullable({{"icode", code}, {"panel", code}, {"fromhr", num}, {"tohr", num},
                                       {"units", num}, {"rateperhr", num}, {"minorrateperhr", num},
                                       {"subminorrateperhr", num}, {"DayMaxRate", num}, {"isFix", flag}})};
    // The two slab tables above come from one loop and so share ten columns. This one has neither
    // hours nor a date: a second rate for the same service, area and panel cannot be told from the
    // first by its columns.
    t << StandaloneTable{QStringLiteral("VQ_AREA_RATES"),
                         nullable({{"icode", code}, {"areacode", code}, {"PANEL", code}, {"Rate", num}})};
    t << StandaloneTable{QStringLiteral("VQ_EMERGENCYRATE"), nullable({{"dcode", code}, {"emergencyper", num}})};
    t << StandaloneTable{QStringLiteral("VQ_PanelServicePER"),
                         nullable({{"Panel", code}, {"Icode", code}, {"sper", num}})};
    // Packages and what they hold, and the free services of a patient class.
    t << StandaloneTable{QStringLiteral("PACKmast"),
                         nullable({{"CODE", code}, {"name", name}, {"isForAllservices", integer},
                                   {"allowservdate", integer}})};
    t << StandaloneTable{QStringLiteral("Package_GradeWiseMast"),
                         nullable({{"packcode", code}, {"grade", code}, {"panel", code}})};
    // Both tables get the same ten columns, so a change here reaches PACKTR and Gradewise_Packtr
    // alike, and grade is present in both. The names are read with fromLatin1 because
    // QStringLiteral takes only a literal, not a pointer held in a variable.
    for (const char* contents : {"PACKTR", "Gradewise_Packtr"})
        t << StandaloneTable{QString::fromLatin1(contents),
                             nullable({{"PACKCODE", code}, {"grade", code}, {"panel", code}, {"dcode", code},
                                       {"TYP", flag}, {"NOTINCLUDED", integer}, {"freeqty", num},
                                       {"isNameEdit", integer}, {"servname", name}, {"spltyp", code}})};
    t << StandaloneTable{QStringLiteral("Vq_PatClassInclusion"),
                         nullable({{"icode", code}, {"servname", name}, {"patclass", code}, {"Panel", code},
                                   {"formula", integer}, {"Qty", num}})};

    t << StandaloneTable{QStringLiteral("conssplmast"),
                         nullable({{"code", code}, {"opdrate", num}, {"opdemer", num}, {"opdnight", num},
                                       {"ipdrate", num}, {"ipdemer", num}})};
    t << StandaloneTable{QStringLiteral("vq_paneleffpaneldept"), nullable({{"panelcode", code}, {"dept", code}})};
    // The columns ftime and ttime use the engine's date type like the other dates here, not a
    // text, so they are to be bound and read as dates.
    t << StandaloneTable{QStringLiteral("TimeRates"),
                         nullable({{"dcode", code}, {"OPDIPD", flag}, {"ftime", dt}, {"ttime", dt}, {"perc", num},
                                       {"AddFixAmount", num}})};
    t << StandaloneTable{QStringLiteral("VQ_EMER_RATES"),
                         nullable({{"panel", code}, {"icode", code}, {"patclass", code}, {"Rate", num}})};
    t << StandaloneTable{QStringLiteral("paneltrGradewise"),
                         nullable({{"pcode", code}, {"icode", code}, {"patgrade", code}, {"perc", num},
                                       {"ipdperc", num}, {"opdperc", num}})};
    // The panel column goes by several names in this function: panel, panelcode and here pnlcode.
    // A query carried over from another table needs its column names checked.
    t << StandaloneTable{QStringLiteral("vq_serv_wise_disc"),
                         nullable({{"icode", code}, {"pnlcode", code}, {"clscode", code}, {"gper", num}})};
    // Differs from paneltrGradewise by having discamt, an amount beside the percentages, and no
    // patgrade.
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
    // The tc type is written out as char(2), the width of code in tcmas and of TC in StoreBill; if
    // that width changes, it has to change here and in the two scheme tables below.
    t << StandaloneTable{QStringLiteral("vchrtype"), nullable({{"code", code}, {"tc", QStringLiteral("char(2)")}})};
    t << StandaloneTable{QStringLiteral("itemrates"),
                         nullable({{"grp", code}, {"thick", num}, {"upto", num}, {"area", code}, {"rate", num}})};
    {
        // Collects twenty columns, hd1 to hd10 and then ft1 to ft10. The number is joined without
        // padding, so i = 1 gives hd1 and not hd01. These go through colText, which is handed the
        // full definition, so null is part of the text, unlike the bare types given to nullable.
        QStringList gate;
        for (const char* part : {"hd", "ft"})
            for (int i = 1; i <= 10; ++i)
                gate << colText(QString::fromLatin1(part) + QString::number(i), QStringLiteral("varchar(100) null"));
        // Must come after both loops have run, since the entry is made from what gate holds at
        // this point. The enclosing braces keep gate from being picked up by a later table.
        t << StandaloneTable{QStringLiteral("gatepass"), gate};
    }
    t << StandaloneTable{QStringLiteral("BILLSCHEME"),
                         nullable({{"BILLNO", code}, {"TC", QStringLiteral("char(2)")}, {"icode", code},
                                       {"qty", num}})};
    // The same four columns as BILLSCHEME but written out separately, so a column needed by both
    // has to be added in both places.
    t << StandaloneTable{QStringLiteral("StoreBILLSCHEME"),
                         nullable({{"BILLNO", code}, {"TC", QStringLiteral("char(2)")}, {"icode", code},
                                       {"qty", num}})};
    // What the patient label prints of a patient.
    t << StandaloneTable{QStringLiteral("PatientLabel"),
                         nullable({{"patno", code}, {"name", name}, {"age", code}, {"sex", flag}, {"ward", code}})};
    return t;
}

} // namespace first
