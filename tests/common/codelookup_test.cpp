/*
 * Exercises the code lookup against a small party table, with the pick list replaced by a hook. A
 * test fills the lookup arguments, scripts the answer of the list, calls lookupCode and then
 * checks the returned code, the arguments it changed and the requests the hook recorded. A code
 * found in the table comes back without a request; one that is not found opens the list, unless
 * the table is empty, when the add routine is called instead. The answer has to be set before the
 * call, since the hook runs inside it.
 */
#include "dataaccess_fixture.h"
#include "common/codelookup.h"
#include "platform/ui/Registry.h"

#include <QLineEdit>

namespace {

class CodeLookupTest : public datest::DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        makeTable(QStringLiteral("party"), {QStringLiteral("code,code varchar(10) null"), QStringLiteral("name,name varchar(40) null"),
                                            QStringLiteral("grp,grp varchar(10) null"), QStringLiteral("balance,balance float null")});
        conn().execute(QStringLiteral("insert into party values ('P01', 'Alpha Traders', 'G1', 150.5)"));
        conn().execute(QStringLiteral("insert into party values ('P02', 'Beta Stores', 'G2', null)"));
        // The pick list of these tests: it records the request and answers as scripted.
        common::setPickListHook([this](const common::PickRequest& r) {
            requests.push_back(r);
            // In multi-select the choices go back through the results collection of the request
            // and the returned PickResult stays empty; a single choice travels in the PickResult.
            if (r.multiSelect) {
                for (const QString& c : multiAnswer)
                    r.results->add(c, c);
                return common::PickResult{};
            }
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture does; left in place,
        // a later lookup would write into a destroyed object.
        common::setPickListHook({});
        ui::callbackRegistry().remove(QStringLiteral("addParty"));
        DataAccessTest::TearDown();
    }
    common::LookupArgs party(const QString& typed)
    {
        common::LookupArgs a;
        a.value = typed;
        a.codeColumn = QStringLiteral("code");
        a.table = QStringLiteral("party");
        a.listQuery = QStringLiteral("select code, name, grp, balance from party");
        a.order = QStringLiteral("code");
        a.orders = QStringLiteral("code`name");
        return a;
    }
    void chooseRow(const QString& code, const QString& name)
    {
        answer.cancelled = false;
        answer.fieldNames = QStringList{"code", "name", "grp", "balance"};
        answer.row = QVariantList{code, name, QStringLiteral("G9"), QVariant()};
    }

    std::vector<common::PickRequest> requests;
    common::PickResult answer;
    QStringList multiAnswer;
};

TEST_F(CodeLookupTest, ExistingCodeWithFieldValues)
{
    // Names are matched without regard to case or outer blanks, and an unknown one gives an empty
    // piece. The values are joined, each after a backtick, and appended as one more element, hence
    // five entries from four names; the final backtick is the empty place of nosuch.
    QVariantList fields{QStringLiteral("name"), QStringLiteral(" GRP "), QStringLiteral("balance"), QStringLiteral("nosuch")};
    auto a = party(QStringLiteral("p01"));
    a.wantFields = true;
    a.fields = &fields;
    EXPECT_EQ(common::lookupCode(a), "P01");
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields.last().toString(), "`Alpha Traders`G1`150.5`");
    EXPECT_TRUE(requests.empty());

    // One listed name always gives the column "name", unconverted.
    QVariantList one{QStringLiteral("grp")};
    auto b = party(QStringLiteral("P02"));
    b.wantFields = true;
    b.fields = &one;
    common::lookupCode(b);
    EXPECT_EQ(one.last().toString(), "Beta Stores");
}

TEST_F(CodeLookupTest, CodeWithQuoteAndBackslashIsFoundAsTyped)
{
    // Bound as a parameter so that the quote and the backslash are stored unchanged. The code is
    // four characters long: C, quote, 2 and backslash.
    conn().execute(QStringLiteral("insert into party values (?, 'Gamma Works', 'G1', 0)"), {QStringLiteral("C'2\\")});
    QVariantList fields{QStringLiteral("name")};
    auto a = party(QStringLiteral("c'2\\"));
    a.wantFields = true;
    a.fields = &fields;
    EXPECT_EQ(common::lookupCode(a), QStringLiteral("C'2\\"));
    EXPECT_EQ(fields.last().toString(), "Gamma Works");
    EXPECT_TRUE(requests.empty());
}

TEST_F(CodeLookupTest, MissingCodeHandsTheListItsOrderAndReturnsTheChoice)
{
    chooseRow(QStringLiteral("P02"), QStringLiteral("Beta Stores"));
    QVariantList fields{QStringLiteral("name"), QStringLiteral("balance")};
    auto a = party(QStringLiteral("it's"));
    // The part before the bars is the sort expression for the list, the part after them the order
    // column; only the latter is written back to a.order.
    a.order = QStringLiteral("name||code");
    a.wantFields = true;
    a.fields = &fields;
    a.extraCondition = QStringLiteral("grp = 'G1'");
    EXPECT_EQ(common::lookupCode(a), "P02");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].orderExpr, "name");
    EXPECT_EQ(requests[0].currentOrder, "code");
    EXPECT_EQ(requests[0].prevValue, "it's");   // the list starts at the text as typed
    EXPECT_EQ(a.order, "code");
    EXPECT_EQ(a.direction, " ASC ");
    EXPECT_EQ(a.conn, gDbConnection.get());
    EXPECT_EQ(fields.last().toString(), "`Beta Stores`");

    // The extra condition decides what exists: P02 is not in G1.
    auto b = party(QStringLiteral("P02"));
    b.extraCondition = QStringLiteral("grp = 'G1'");
    // A default answer counts as cancelled, which gives an empty code and sets escaped.
    answer = {};
    EXPECT_EQ(common::lookupCode(b), "");
    EXPECT_TRUE(b.escaped);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(CodeLookupTest, EmptyListCallsTheAddRoutineAndReturnsNothing)
{
    conn().execute(QStringLiteral("delete from party"));
    QVariantList seen;
    // Registered as addParty but asked for as AddParty, so the name has to be found without regard
    // to case.
    ui::callbackRegistry().add(QStringLiteral("addParty"), [&](const QVariantList& args) {
        seen = args;
        return QVariant();
    });
    QLineEdit field;
    auto a = party(QStringLiteral("X1"));
    a.addRoutine = QStringLiteral("AddParty");
    a.returnControl = &field;
    EXPECT_EQ(common::lookupCode(a), "");
    ASSERT_EQ(seen.size(), 3);
    EXPECT_FALSE(seen[0].isValid());
    EXPECT_EQ(seen[2].value<QObject*>(), &field);
    EXPECT_TRUE(requests.empty());

    auto b = party(QStringLiteral("X1"));   // no routine: nothing at all
    EXPECT_EQ(common::lookupCode(b), "");
    EXPECT_FALSE(b.escaped);
}

TEST_F(CodeLookupTest, AddFromTheListLooksTheNewCodeUpAgain)
{
    QLineEdit field;
    // Plays the part of an add form that leaves its new code in the control: after an answer
    // marked added, lookupCode takes p01 from there in place of NEW and finds P01 without a second
    // request.
    field.setText(QStringLiteral("p01"));
    answer.cancelled = false;
    answer.added = true;
    auto a = party(QStringLiteral("NEW"));
    a.returnControl = &field;
    EXPECT_EQ(common::lookupCode(a), "P01");
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(CodeLookupTest, MultiSelectReturnsFirstAndKeepsTheRest)
{
    multiAnswer = QStringList{"p02", "P01"};
    auto a = party(QString());
    a.multiSelect = true;
    a.multiCodeColumn = QStringLiteral("code");
    a.preselected = QStringList{"P01"};
    EXPECT_EQ(common::lookupCode(a), "P02");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].multiSelect);
    EXPECT_EQ(requests[0].preselected, QStringList{"P01"});
    // The first call hands out P02 and takes it from the collection, so one pick is left. The
    // second call on the same arguments returns that one without opening the list.
    ASSERT_EQ(a.results->count(), 1);
    EXPECT_EQ(common::lookupCode(a), "P01");
    EXPECT_EQ(requests.size(), 1u);

    multiAnswer.clear();
    auto b = party(QString());
    b.multiSelect = true;
    EXPECT_EQ(common::lookupCode(b), "");
}

TEST_F(CodeLookupTest, NumericCodeThatIsNoNumberOpensTheList)
{
    makeTable(QStringLiteral("unitm"), {QStringLiteral("id,id integer null"), QStringLiteral("name,name varchar(20) null")});
    conn().execute(QStringLiteral("insert into unitm values (7, 'Box')"));
    auto a = party(QStringLiteral("7"));
    a.type = QStringLiteral("n");
    a.codeColumn = QStringLiteral("id");
    a.table = QStringLiteral("unitm");
    a.listQuery = QStringLiteral("select id, name from unitm");
    a.order = QStringLiteral("id");
    EXPECT_EQ(common::lookupCode(a), "7");
    EXPECT_EQ(a.type, "N");
    // The whole text must be a number to be looked up. As bare SQL, 7 or 1=1 would match every
    // row; here it counts as not found and opens the list, whose default answer is cancelled.
    a.value = QStringLiteral("7 or 1=1");
    EXPECT_EQ(common::lookupCode(a), "");
    EXPECT_EQ(requests.size(), 1u);
}

} // namespace
