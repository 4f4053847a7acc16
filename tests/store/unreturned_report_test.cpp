// Tags from receipt to report on the engine under test: created at approval,
// chosen on an issue, returned by the patient and as a used unit, and listed
// by the unreturned-medicine report (compared with a golden text).
#include "store_fixture.h"

#include "common/text.h"
#include "store/tags/itemtags.h"
#include "store/tags/unreturned.h"
#include "store/tags/usedreturn.h"

#include <QFile>

using namespace storetest;

namespace {

// The print as the report writer lays it out: the two headings, then one
// line of captions and one line per record, each column cut or padded to its
// width, numbers to the right.
QString printText(const first::UnreturnedPrint& p)
{
    QStringList out{p.heading1, p.heading2};
    auto cell = [](const QString& text, int width, bool right) {
        const QString t = text.left(width);
        return right ? t.rightJustified(width) : t.leftJustified(width);
    };
    QStringList head;
    for (const auto& c : p.columns)
        head << cell(c.caption, c.width, !c.showDecimal);
    out << head.join(' ');
    for (const auto& r : p.rows) {
        QStringList line;
        for (const auto& c : p.columns) {
            const QString f = c.field.toLower();
            const QString v = f == "itemname"      ? r.itemName
                              : f == "batchno"     ? r.batchNo
                              : f == "ipdno"       ? r.ipdNo
                              : f == "patientname" ? r.patientName
                              : f == "createdby"   ? r.createdBy
                                                   : QString::number(r.balance);
            line << cell(v.trimmed(), c.width, !c.showDecimal);
        }
        out << line.join(' ');
    }
    return out.join('\n') + '\n';
}

QString golden(const QString& name)
{
    QFile f(QStringLiteral(VQ_TEST_SOURCE_DIR) + QStringLiteral("/golden/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing golden ") + name + QStringLiteral(">");
    return QString::fromUtf8(f.readAll());
}

class TagRoundTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        conn().execute("insert into patient (code, name) values ('P1', 'RAM KUMAR'), ('P2', 'SITA DEVI')");
        conn().execute("insert into bills (patno, pcode) values ('IPD001', 'P1'), ('IPD002', 'P2')");
        storeBill("IP0000", "IP", "IPD000", "NURSE0");
        storeBill("IP0001", "IP", "IPD001", "NURSE1");
        storeBill("IP0002", "IP", "IPD002", "NURSE2");
        storeBill("RR0001", "RR", "IPD001", "NURSE3");
    }
    // Adds a tag on a new row of the line's choice, as the issue and return
    // forms do: the rows already there and the other lines are "elsewhere".
    bool choose(TagItems& coll, const QString& tag, const QString& tc, const QString& docNo)
    {
        QStringList elsewhere;
        for (const clsTagItem& t : coll)
            elsewhere << t.TagNo;
        const first::TagCheck c = first::checkTagChoice(tag, "T1", "B1", tc, docNo, tc, elsewhere);
        if (!c.accepted())
            return false;
        QStringList codes;
        for (const clsTagItem& t : coll)
            if (first::tagKey(t.Icode) == "T1")
                codes << t.TagNo;
        codes << c.code;
        first::replaceLineTags(coll, "T1", "B1", tc, codes);
        return true;
    }
};

} // namespace

TEST_F(TagRoundTest, TagsFromReceiptToUnreturnedReport)
{
    ASSERT_EQ(first::createReceiptTags("GRN1", "PU", {{"T1", "B1", 6, QDate(2024, 3, 1)}}), 6);   // TG..02 .. 07

    // Issued before the period, returned inside it.
    TagItems early;
    ASSERT_TRUE(choose(early, "tg00000005", "IP", "IP0000"));
    first::saveTagMovements(early, "IP", "IP0000", "", QDate(2024, 3, 20));

    TagItems issue;
    for (const char* t : {"TG00000002", " tg00000003", "TG00000004"})
        ASSERT_TRUE(choose(issue, t, "IP", "IP0001")) << t;
    EXPECT_FALSE(choose(issue, "TG00000003", "IP", "IP0001"));   // chosen twice
    EXPECT_FALSE(choose(issue, "TG00000005", "IP", "IP0001"));   // already out
    ASSERT_EQ(issue.size(), 3);
    first::saveTagMovements(issue, "IP", "IP0001", "ward 4", QDate(2024, 4, 5));

    TagItems late;
    ASSERT_TRUE(choose(late, "TG00000006", "IP", "IP0002"));
    first::saveTagMovements(late, "IP", "IP0002", "", QDate(2024, 4, 30));

    TagItems back;
    EXPECT_FALSE(choose(back, "TG00000007", "RR", "RR0001"));   // never issued
    ASSERT_TRUE(choose(back, "TG00000003", "RR", "RR0001"));
    ASSERT_TRUE(choose(back, "TG00000005", "RR", "RR0001"));
    first::saveTagMovements(back, "RR", "RR0001", "", QDate(2024, 4, 8));

    // Used units: one on the period's last day, one after it.
    for (const auto& [tag, day] : {std::pair{"TG00000004", QDate(2024, 4, 30)}, std::pair{"TG00000006", QDate(2024, 5, 1)}}) {
        first::UsedReturnDoc d;
        d.date = day;
        d.user = gUserName;
        const first::TagCheck c = first::checkUsedReturnTag(tag);
        ASSERT_TRUE(c.accepted()) << tag;
        d.lines << first::UsedReturnLine{c.code, c.icode, QString(), c.batchNo};
        ASSERT_TRUE(first::saveUsedReturn(d)) << tag;
    }
    EXPECT_EQ(balance("TG00000002"), 0);
    EXPECT_EQ(balance("TG00000003"), 1);

    const QDate from(2024, 4, 1), to(2024, 4, 30);
    const auto all = first::unreturnedReport(from, to, first::UnreturnedFilter::All);
    EXPECT_EQ(printText(first::unreturnedPrint(all, from, to, first::UnreturnedFilter::All)).toStdString(),
              golden("unreturned_all.txt").toStdString());
    QStringList unreturned, excess;
    for (const auto& r : first::unreturnedReport(from, to, first::UnreturnedFilter::Unreturned))
        unreturned << r.tagCode.trimmed();
    for (const auto& r : first::unreturnedReport(from, to, first::UnreturnedFilter::Excessive))
        excess << r.tagCode.trimmed();
    EXPECT_EQ(unreturned, QStringList({"TG00000002", "TG00000006"}));
    EXPECT_EQ(excess, QStringList({"TG00000005"}));

    // Printing: the registered output gets the print; widths of 0 drop columns.
    first::UnreturnedWidths narrow;
    narrow.patientName = 0;
    narrow.createdBy = 0;
    QString printed;
    first::setUnreturnedPrinter([&](int mode, const first::UnreturnedPrint& p) { printed = QString::number(mode) + "\n" + printText(p); });
    EXPECT_TRUE(first::printUnreturned(1, all, from, to, first::UnreturnedFilter::All, narrow));
    EXPECT_EQ(printed.toStdString(), golden("unreturned_narrow.txt").toStdString());
    script().clearRecords();
    EXPECT_FALSE(first::printUnreturned(1, {}, from, to, first::UnreturnedFilter::All));
    EXPECT_EQ(shownTexts(), QStringList({"Data not found"}));
    first::setUnreturnedPrinter({});
}
