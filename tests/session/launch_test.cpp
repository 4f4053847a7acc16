// The store-group guards, the document launchers and the drill-downs.
#include "menu_fixture.h"

#include "session/launchers.h"

#include "platform/ui/FlexGrid.h"

#include <QLocale>

using namespace menutest;

namespace {

// Stands in for a window opened on a typed request: keeps what it was handed.
template <class Request>
class FakeTaker : public FakeScreen, public session::TakesRequest<Request> {
public:
    using FakeScreen::FakeScreen;
    // The request is copied into the window, so a test can still read it after the launcher has
    // returned and its own request object is gone.
    void takeRequest(const Request& r) override { request = r; }
    Request request;
};

// Puts a maker for FakeTaker<Request> into the form registry under the given name. The maker keeps
// the bare pointer and reads it again each time a window is made, so name must live as long as the
// registration; string literals do.
template <class Request>
void registerTaker(const char* name)
{
    ui::formRegistry().add(QString::fromLatin1(name), [name](QWidget* parent) -> QWidget* {
        return new FakeTaker<Request>(QString::fromLatin1(name), parent);
    });
}

// The C locale gives English month names whatever the machine is set to, so 3 May 2024 is
// "03/May/2024" everywhere and can be compared with the texts in the case tables.
QString dayText(const QDate& d)
{
    return QLocale::c().toString(d, QStringLiteral("dd/MMM/yyyy"));
}

class Launchers : public SessionTest {
protected:
    // The base class has to go first, because the steps after it write to the database.
    void SetUp() override
    {
        SessionTest::SetUp();
        for (const char* f : {"frmGRN", "frmpurchasereturn", "frmSapuOr", "frmDeptRI", "frmFactRI", "frmIPdAdd",
                              "frmIPDReturn", "frmStoreRI", "frmiledger", "frmOpeningBalance"})
            registerFake(QString::fromLatin1(f));
        // These two names were given a plain fake just above and are registered again here. The
        // later registration has to be the one in force: the ledger and opening balance tests cast
        // the opened window to FakeTaker to read its request.
        registerTaker<first::ItemLedgerRequest>("frmiledger");
        registerTaker<first::OpeningBalanceRequest>("frmOpeningBalance");
        addStore(QStringLiteral("CS"), QStringLiteral("Central Store"), QStringLiteral("1"));
        // The order form test expects numbers for store CS that begin with this same PO.
        exec(QStringLiteral("update VqStore set PO = 'PO' where code = 'CS'"));
        common::createOrAlterTable({QStringLiteral("billno,billno char(10) null"), QStringLiteral("tc,tc char(2) null"),
                                    QStringLiteral("gcode,gcode varchar(10) null")},
                                   QStringLiteral("OrderM"));
        // DrillDowns puts a row in here to mark a purchase return as approved; the table starts
        // without one.
        common::createOrAlterTable({QStringLiteral("billno,billno char(10) null"), QStringLiteral("tc,tc char(2) null")},
                                   QStringLiteral("VQStore_SBillDoc"));
    }
    // The one window opened since the last closeScreens(); null when none or several.
    FakeScreen* only()
    {
        // The result is also null when the single window is not a FakeScreen, so callers assert it
        // before reading any property.
        const auto wins = newWindows();
        return wins.size() == 1 ? dynamic_cast<FakeScreen*>(wins[0]) : nullptr;
    }
    void setting(const QString& code, const QString& value)
    {
        // A record that exists is changed in place, so a loop can set the same code again and
        // again without leaving two records for it. There is no way to remove a setting here; a
        // test that needs one absent clears gSettings.
        if (auto* rec = gSettings.find(code))
            rec->varval = value;
        else
            gSettings.add({QString(), value, code});
    }
};

TEST_F(Launchers, StoreGroupGuards)
{
    // Blanks around the code and its case don't count: " cs " matches CS. A login group of blanks
    // is "not chosen", yet it equals an empty document group, so that case gives the first message
    // alone. An empty login against CS fails both checks and gives both messages.
    struct Case {
        const char* login;
        const char* doc;
        bool chosen;
        bool same;
    } cases[] = {
        {"CS", "CS", true, true},     {"CS", " cs ", true, true}, {" Cs", "CS", true, true},
        {"CS", "WS", true, false},    {"   ", "", false, true},   {"", "CS", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.login) + "|" + c.doc);
        gStoreGroup = QString::fromLatin1(c.login);
        script().clearRecords();
        EXPECT_EQ(first::checkStoreGroupChosen(true), c.chosen);
        EXPECT_EQ(first::checkSameStoreGroup(QString::fromLatin1(c.doc), true), c.same);
        // The expected messages are built in the order of the two calls above, since the lists are
        // compared in order as well as by content.
        QStringList want;
        if (!c.chosen)
            want << QStringLiteral("Please first choose Store Group while Login...");
        if (!c.same)
            want << QStringLiteral("Store Group mismatch");
        EXPECT_EQ(script().messages(), want);
        // With false as the last argument the same checks must stay silent, even for the cases
        // that have just failed.
        script().clearRecords();
        first::checkStoreGroupChosen(false);
        first::checkSameStoreGroup(QStringLiteral("other"), false);
        EXPECT_TRUE(script().messages().isEmpty());
    }
}

// Without a store group every guarded launcher stops after the message.
TEST_F(Launchers, GuardedLaunchersNeedStoreGroup)
{
    // The group is two blanks rather than empty, and the role is MANAGER: blanks count as no
    // group, and the role gives no way round the guard.
    login(QStringLiteral("boss"), QStringLiteral("MANAGER"), QStringLiteral("  "));
    // Most arguments are left empty on purpose. The guard has to answer before a launcher looks at
    // them, or another message would turn up in the list.
    const QList<std::function<QWidget*()>> launchers = {
        [] { return first::openDeptIssueForm({}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("DI")); },
        [] { return first::openIndentForm(QStringLiteral("II"), false, {}); },
        [] { return first::openDeptIndentForm(QStringLiteral("ID"), {}); },
        [] { return first::openOrderForm({}, false, {}, {}, {}, {}, QDate(1899, 1, 1), {}, QStringLiteral("PE")); },
        [] { return first::openPurchaseForm({}, false, {}, {}, QStringLiteral("PU")); },
        [] { return first::openPurchaseReturnForm({}, false); },
        [] { return first::openJobWorkForm({}, {}, {}, QStringLiteral("FI")); },
        [] { return first::openJobWorkReceipt({}); },
        [] { return first::openIndoorIssueForm({}); },
        [] { return first::openIndoorReturnForm({}); },
        [] { return first::openStoreIssueForm(QStringLiteral("SI"), {}); },
        [] { return first::openStoreReceivedForm(QStringLiteral("RS")); },
        [] { return first::openReorderLevel(); },
        [] { return first::openReorderReport(); },
        [] { return first::openStoreWiseItems(); },
        [] { return first::openItemsToStore(); },
        [] { return first::openOpeningBalance(QStringLiteral("I")); },
    };
    for (int i = 0; i < launchers.size(); ++i) {
        SCOPED_TRACE(i);
        script().clearRecords();
        EXPECT_EQ(launchers[i](), nullptr);
        // Comparing the whole list also proves that the message is shown once and that nothing
        // follows it.
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please first choose Store Group while Login...")});
        EXPECT_TRUE(newWindows().isEmpty());
    }
    // The unguarded ones open all the same.
    EXPECT_TRUE(first::openWorkOrder(QStringLiteral("W1")));
    EXPECT_TRUE(first::openIssueRegister(QStringLiteral("DI")));
}

// Fields in order, the form's flags, and the Tab that loads a given document.
TEST_F(Launchers, PurchaseFormFieldsAndTab)
{
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    // The true and the "A" come back below as the form's fromledger and lastseries. The document
    // number is filled in, which is what earns the form its one Tab.
    first::openPurchaseForm(QStringLiteral("GRN0000007"), true, {}, QStringLiteral("A"), QStringLiteral("PU"));
    FakeScreen* f = only();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), QStringLiteral("frmGRN"));
    EXPECT_EQ(f->property("tc").toString(), QStringLiteral("PU"));
    EXPECT_EQ(f->property("ftype").toString(), QStringLiteral("PURC"));
    EXPECT_TRUE(f->property("fromledger").toBool());
    EXPECT_EQ(f->property("lastseries").toString(), QStringLiteral("A"));
    EXPECT_EQ(f->property("billno").toString(), QStringLiteral("GRN0000007"));
    EXPECT_TRUE(f->property("chkrec").toBool());
    // Read after the launcher has returned, so this is the state the form is left in, not the one
    // during loading.
    EXPECT_FALSE(f->property("INSIDELOAD").toBool());
    EXPECT_EQ(f->tabs, 1);
    // Without this the next launch would leave two new windows, and only() would return null.
    closeScreens();

    // A number of blanks is no number: no Tab.
    first::openPurchaseReturnForm(QStringLiteral("   "), false);
    f = only();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->property("tc").toString(), QStringLiteral("PR"));
    EXPECT_EQ(f->property("ftype").toString(), QStringLiteral("PURCRETU"));
    EXPECT_EQ(f->tabs, 0);
}

TEST_F(Launchers, OrderFormTakesNextNumberOrTheGivenOne)
{
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    exec(QStringLiteral("insert into OrderM (billno, tc, gcode) values ('PO0000004', 'PE', 'CS')"));
    // The number argument is two blanks, which counts as none, so the launcher works out the next
    // one: PO0000004 is the stored order, so the form gets PO0000005. It is a new order with
    // nothing to load, hence no Tab.
    first::openOrderForm({}, false, QStringLiteral("  "), {}, QStringLiteral("S1"), {}, QDate(1899, 1, 1), {},
                         QStringLiteral("PE"));
    FakeScreen* f = only();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->property("bno").toString(), QStringLiteral("PO0000005"));
    EXPECT_EQ(f->property("ftype").toString(), QStringLiteral("SALEORDER"));
    EXPECT_EQ(f->property("lastsup").toString(), QStringLiteral("S1"));
    EXPECT_EQ(f->property("lastbdate").toDate(), QDate(1899, 1, 1));
    EXPECT_EQ(f->tabs, 0);
    closeScreens();

    // A given number is taken as it stands, though it is lower than the stored PO0000004 and has
    // no row in OrderM. The Tab is sent all the same.
    first::openOrderForm({}, true, QStringLiteral("PO0000002"), {}, {}, {}, QDate(1899, 1, 1), {},
                         QStringLiteral("PE"));
    f = only();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->property("bno").toString(), QStringLiteral("PO0000002"));
    EXPECT_EQ(f->tabs, 1);
}

// Which launcher a register or item-ledger row opens, and for whom.
TEST_F(Launchers, DrillDowns)
{
    // A manager may open a row with no store, while a user needs the row's store to match the
    // login group, ignoring blanks and case. The register refuses without a word, the item ledger
    // says "Store mismatch.". Document codes are matched with their case, so "pu" opens nothing,
    // and SI opens from the ledger but not from the register.
    struct Case {
        bool fromRegister;
        const char* role;
        const char* tc;
        const char* store;
        const char* form;   // "" nothing opens
        const char* formTc;
        const char* message;
    } cases[] = {
        {true, "MANAGER", "PU", "", "frmGRN", "PU", ""},
        {true, "USER", "PU", "", "", "", ""},
        {true, "USER", "PU", " cs ", "frmGRN", "PU", ""},
        {true, "USER", "PR", "CS", "frmpurchasereturn", "PR", ""},
        {true, "USER", "FI", "CS", "frmFactRI", "FI", ""},
        {true, "USER", "JR", "CS", "frmFactRI", "JR", ""},
        {true, "USER", "DR", "CS", "frmDeptRI", "DR", ""},
        {true, "USER", "IP", "CS", "frmIPdAdd", "", ""},
        {true, "USER", "SI", "CS", "", "", ""},
        {true, "USER", "pu", "CS", "", "", ""},
        // A return opens in the form that made it: the purchase return form,
        // or, having come through approval, the approved-return window.
        {false, "USER", "PR", "CS", "frmpurchasereturn", "PR", ""},
        {false, "USER", "PR*", "CS", "frmGRN", "PR", ""},
        {true, "USER", "PR*", "CS", "frmGRN", "PR", ""},
        {false, "USER", "PE", "CS", "frmSapuOr", "PE", ""},
        {false, "USER", "SI", "CS", "frmStoreRI", "SI", ""},
        {false, "USER", "RR", "CS", "frmIPDReturn", "", ""},
        {false, "USER", "DI", "WS", "", "", "Store mismatch."},
        {false, "ADMIN", "DI", "WS", "frmDeptRI", "DI", ""},
        {false, "USER", "XX", "CS", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + "|" + c.role + "|" + c.store);
        login(QStringLiteral("u"), QString::fromLatin1(c.role), QStringLiteral("CS"));
        script().clearRecords();
        // "PR*": a return approved from the returns awaiting approval.
        QString tc = QString::fromLatin1(c.tc);
        // A row left by an earlier case would turn a plain PR into an approved one, so the table
        // is emptied each time.
        exec(QStringLiteral("delete from VQStore_SBillDoc"));
        // The star never reaches the launcher. "PR*" becomes "PR" plus a stored row for D1, and
        // that row alone makes the difference between frmGRN and frmpurchasereturn.
        if (tc.endsWith(QLatin1Char('*'))) {
            tc.chop(1);
            exec(QStringLiteral("insert into VQStore_SBillDoc (billno, tc) values ('D1', 'PR')"));
        }
        if (c.fromRegister)
            first::openDocumentFromRegister(tc, QStringLiteral("D1"), QString::fromLatin1(c.store));
        else
            first::openDocumentFromItemLedger(tc, QStringLiteral("D1"), QString::fromLatin1(c.store));
        const auto wins = newWindows();
        if (*c.form) {
            // An ASSERT here ends the whole test, because wins[0] can't be read when no window
            // opened.
            ASSERT_EQ(wins.size(), 1);
            EXPECT_EQ(wins[0]->objectName(), QString::fromLatin1(c.form));
            // An empty formTc, as for IP and RR, means that the form's tc is not checked.
            if (*c.formTc)
                EXPECT_EQ(wins[0]->property("tc").toString(), QString::fromLatin1(c.formTc));
            // The order form takes the number in its number box.
            const char* field = QString::fromLatin1(c.form) == QLatin1String("frmSapuOr") ? "bno" : "billno";
            EXPECT_EQ(wins[0]->property(field).toString(), QStringLiteral("D1"));
        } else {
            EXPECT_TRUE(wins.isEmpty());
        }
        // No messages join to an empty text, which is what most cases expect; a second message
        // would show up after a bar.
        EXPECT_EQ(script().messages().join(u'|'), QString::fromLatin1(c.message));
        closeScreens();
    }
    // A manager without a store group gets the launcher's message.
    login(QStringLiteral("u"), QStringLiteral("MANAGER"), QString());
    script().clearRecords();
    first::openDocumentFromRegister(QStringLiteral("PU"), QStringLiteral("D1"), QStringLiteral("CS"));
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please first choose Store Group while Login...")});
}

TEST_F(Launchers, ItemLedgerDates)
{
    login(QStringLiteral("u"), QStringLiteral("USER"), QStringLiteral("CS"));
    // A store code of blanks is refused before any window is made.
    EXPECT_EQ(first::openItemLedger(QStringLiteral("I1"), QStringLiteral("  "), {}, {}, {}), nullptr);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Store code cannot be blank"));

    // A from date of exactly 1 January 1900, or none, stands for "not given" and becomes the start
    // of the financial year, read day first: 01/04/2024 is 1 April. One day later, 2 January 1900,
    // is kept as a real date. With no year set the result is 30 December 1899, day zero of Visual
    // Basic dates. A missing to date gets that day zero too and never the financial year.
    struct Case {
        QVariant from;
        QVariant to;
        const char* finYear;
        const char* fDate;
        const char* tDate;
    } cases[] = {
        {QDate(2024, 5, 3), QDate(2024, 6, 1), "01/04/2024", "03/May/2024", "01/Jun/2024"},
        {QDate(1900, 1, 1), QDate(2024, 6, 1), "01/04/2024", "01/Apr/2024", "01/Jun/2024"},
        {QDate(1900, 1, 2), QDate(2024, 6, 1), "01/04/2024", "02/Jan/1900", "01/Jun/2024"},
        {QDate(1900, 1, 1), QDate(2024, 6, 1), "", "30/Dec/1899", "01/Jun/2024"},
        {QVariant(), QVariant(), "01/04/2024", "01/Apr/2024", "30/Dec/1899"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fDate);
        setting(QStringLiteral("sylmfnyrst"), QString::fromLatin1(c.finYear));
        first::openItemLedger(QStringLiteral("I1"), QStringLiteral("CS"), QStringLiteral("Gauze"), c.from, c.to);
        // The cast gives null if a plain fake was opened, so the assert covers both a missing
        // window and one that took no request.
        auto* f = dynamic_cast<FakeTaker<first::ItemLedgerRequest>*>(only());
        ASSERT_TRUE(f);
        EXPECT_EQ(dayText(f->request.from), QString::fromLatin1(c.fDate));
        EXPECT_EQ(dayText(f->request.to), QString::fromLatin1(c.tDate));
        EXPECT_EQ(f->request.item, QStringLiteral("I1"));
        EXPECT_EQ(f->request.name, QStringLiteral("Gauze"));
        EXPECT_EQ(f->request.store, QStringLiteral("CS"));
        EXPECT_TRUE(f->request.account.isEmpty());
        closeScreens();
    }
}

TEST_F(Launchers, OpeningBalanceRights)
{
    // Compared letter for letter with what the launcher shows, so the spelling has to stay the
    // same on both sides.
    const QString refusal = QStringLiteral("Don't Have Access Permission, Consult Adminstrator");
    struct Case {
        const char* role;
        const char* kind;
        const char* allowModify;   // "" leaves the setting out (default Y)
        bool opens;
    } cases[] = {
        {"USER", "I", "N", true},  {"USER", "U", "", true},     {"USER", "U", "Y", true},
        {"USER", "U", "N", false}, {"MANAGER", "U", "N", true}, {"admin", "X", "N", true},
        {"USER", "X", "Y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + c.kind + c.allowModify);
        // Case two needs the setting to be absent, and setting() can't take one away. Without the
        // clear it would still find the N of case one.
        gSettings.clear();
        if (*c.allowModify)
            setting(QStringLiteral("syalwopblmd"), QString::fromLatin1(c.allowModify));
        login(QStringLiteral("u"), QString::fromLatin1(c.role), QStringLiteral("CS"));
        script().clearRecords();
        QWidget* w = first::openOpeningBalance(QString::fromLatin1(c.kind));
        EXPECT_EQ(w != nullptr, c.opens);
        if (w) {
            auto* opened = dynamic_cast<FakeTaker<first::OpeningBalanceRequest>*>(w);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->request.kind, QString::fromLatin1(c.kind));
        }
        else
            EXPECT_EQ(script().messages(), QStringList{refusal});
        closeScreens();
    }
}

TEST_F(Launchers, SmallRoutines)
{
    // This call must come before the setting is stored: without it the price with tax is 0.
    // Afterwards " y " counts as yes despite blanks and case, and 100 plus 12.5 percent gives
    // 112.5.
    EXPECT_DOUBLE_EQ(first::getMrpWithTax(100, 12.5), 0);
    setting(QStringLiteral("mdmstsrtmrp"), QStringLiteral(" y "));
    EXPECT_DOUBLE_EQ(first::getMrpWithTax(100, 12.5), 112.5);

    ui::FlexGrid grid;
    grid.setCols(2);
    grid.setRows(3);
    grid.setTextMatrix(0, 0, QStringLiteral("Code"));
    grid.setTextMatrix(1, 0, QStringLiteral("A1"));
    grid.setTextMatrix(2, 0, QStringLiteral("B2"));
    // The search minds upper and lower case and skips the heading in row 0, so "B2" is found in
    // the last row but "b2" and "Code" are not.
    EXPECT_TRUE(first::isValueInGridColumn(QStringLiteral("B2"), grid));
    EXPECT_FALSE(first::isValueInGridColumn(QStringLiteral("b2"), grid));
    EXPECT_FALSE(first::isValueInGridColumn(QStringLiteral("Code"), grid));
}

} // namespace
