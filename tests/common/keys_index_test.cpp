// Index and key upkeep: the texts of ACCESS, SQL and ORACLE as text, the
// engine under test by running them.
#include "dataaccess_fixture.h"

#include "common/dialect.h"
#include "common/indexkeys.h"
#include "platform/ui/Registry.h"
#include "QtPrinters.h"

#include <QLabel>
#include <QStringList>

using namespace common;
using datest::DataAccessTest;

namespace {

// Blank slot between two filled ones, so the treatment of gaps shows in the text: ACCESS stops at
// the gap and gives T([GCODE]), while SQL and ORACLE step over it and give both GCode and ICode.
const QStringList kOneAndThree{"GCode", " ", "ICode", "", "", ""};

// The progress window of the tests: remembers what its label said.
QStringList gProgressTexts;
// An entry reaches gProgressTexts only when a window is destroyed, so the number of entries tells
// how many windows were opened and also closed again. A window left open would be missing from the
// list.
class TestMsgForm : public QWidget {
public:
    TestMsgForm()
    {
        setObjectName("msgform");
        label = new QLabel(this);
        label->setObjectName("Label1");
    }
    // The label is still alive here: child widgets are deleted by the QWidget base destructor,
    // which runs after this body.
    ~TestMsgForm() override { gProgressTexts << label->text(); }
    QLabel* label;
};

} // namespace

TEST(IndexTexts, StatementsOfTheOriginalKinds)
{
    // The blank after the table name is trimmed, otherwise it would end up inside the index name.
    EXPECT_EQ(defaultIndexName("StoreBillTr ", "GCode", "ICode"), QStringLiteral("StoreBillTr_GCode_ICode"));
    // Blank arguments leave no doubled underscore. With both A and np given, np takes the place
    // right after the table and A does not appear.
    EXPECT_EQ(defaultIndexName("T", "A", "", "C", "", "np", "E"), QStringLiteral("T_np_C_E"));

    // Access: bracketed, upper-cased; the list ends at the first blank.
    EXPECT_EQ(dialect("ACCESS").createIndexSql("T_GCode", "T", kOneAndThree, ""),
              QStringLiteral("CREATE INDEX T_GCode on T([GCODE])"));
    // Six columns go in and four come out: each name is trimmed, upper-cased and bracketed, and e
    // and f are dropped. The included column x leaves no trace in the Access text.
    EXPECT_EQ(dialect("ACCESS").createIndexSql("T_a", "T", {" a ", "b", "c", "d", "e", "f"}, "x"),
              QStringLiteral("CREATE INDEX T_a on T([A], [B], [C], [D])"));
    // The texts are compared exactly, so the two blanks after INDEX count too.
    EXPECT_EQ(dialect("ACCESS").dropIndexSql("T_a", "T"), QStringLiteral("DROP INDEX  T_a on T"));
    // SQL Server: as given, a blank column skipped, included columns.
    EXPECT_EQ(dialect("SQL").createIndexSql("T_GCode_ICode", "T", kOneAndThree, ""),
              QStringLiteral("CREATE INDEX T_GCode_ICode on T(GCode,ICode) "));
    // Only the first and last slots are filled, which gives (a,f). The included columns follow in
    // their own clause; without them, as in the statement before, the text ends in a single blank.
    EXPECT_EQ(dialect("SQL").createIndexSql("T_a", "T", {"a", "", "", "", "", "f"}, "qty,rate"),
              QStringLiteral("CREATE INDEX T_a on T(a,f)  include (qty,rate)"));
    EXPECT_EQ(dialect("SQL").rebuildIndexSql("T_a", "T"), QStringLiteral("Alter INDEX  T_a on T REBUILD "));
    // The lookup goes by the index name alone; the table passed in does not show in the query.
    EXPECT_EQ(dialect("SQL").indexExistsSql("T", "T_a"),
              QStringLiteral("Select count(1) from sysindexes where name ='T_a'"));
    // For SQL the drop text is empty rather than an error, so a caller has to check for an empty
    // statement before running it.
    EXPECT_EQ(dialect("SQL").dropIndexSql("T_a", "T"), QString());
    // Oracle: quoted upper-case columns; rebuilt in place.
    EXPECT_EQ(dialect("ORACLE").createIndexSql("IX1", "T", kOneAndThree, "qty"),
              QStringLiteral("CREATE INDEX IX1 on T(\"GCODE\",\"ICODE\") "));
    EXPECT_EQ(dialect("ORACLE").rebuildIndexSql("IX1", "T"), QStringLiteral(" ALTER INDEX IX1 REBUILD "));
    // Oracle keeps unquoted names in upper case in its catalog, so ix1 has to be looked up as IX1.
    EXPECT_EQ(dialect("ORACLE").indexExistsSql("T", "ix1"),
              QStringLiteral("SELECT index_name, index_type FROM user_indexes WHERE INDEX_NAME='IX1'"));

    // The constraint name is built from the table and column, and the text is the same for all
    // three kinds.
    for (const char* kind : {"ACCESS", "SQL", "ORACLE"})
        EXPECT_EQ(dialect(kind).addPrimaryKeySql("StoreBill", {"Billno"}),
                  QStringLiteral("alter table StoreBill add constraint pk_StoreBill_Billno  primary key (Billno)"));
    // Only the first column goes into the constraint name, however many the key has: a, b, c gives
    // pk_T_a.
    EXPECT_EQ(dialect("SQL").addPrimaryKeySql("T", {"a", "b", "c"}),
              QStringLiteral("alter table T add constraint pk_T_a  primary key (a,b,c)"));
    // What counts as "the table has its key already".
    EXPECT_TRUE(dialect("ACCESS").isKeyExistsError(-2147467259L, ""));
    // The same number is refused for ACCESS and accepted for SQL, so the check cannot be shared
    // between the kinds.
    EXPECT_FALSE(dialect("ACCESS").isKeyExistsError(-2147217900L, ""));
    EXPECT_TRUE(dialect("SQL").isKeyExistsError(-2147217900L, ""));
    // Both Oracle calls pass the number 1; only the code in the error text tells them apart.
    EXPECT_TRUE(dialect("ORACLE").isKeyExistsError(1, "ORA-02260: table can have only one primary key"));
    EXPECT_FALSE(dialect("ORACLE").isKeyExistsError(1, "ORA-00942"));
}

TEST(IndexTexts, ExchangeTables)
{
    EXPECT_EQ(erpTableName(8), QStringLiteral("ERP_Store_Billtr"));
    EXPECT_EQ(erpTableName(0), QStringLiteral("ERP_LEDGERS"));
    EXPECT_EQ(erpTableName(15), QStringLiteral("ERP_store_itemmaster"));
    EXPECT_EQ(erpTableName(17), QStringLiteral("ERP_costcentermast"));
    // 3 lies inside the range of known numbers and still has no table, so an empty name can come
    // back for more than numbers off either end.
    for (int n : {3, 18, -1})
        EXPECT_EQ(erpTableName(n), QString()) << n;
}

class IndexTest : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // Each column is given as its name, a comma and then its full definition.
        makeTable("StoreBillTr", {"GCode,GCode varchar(10) null", "ICode,ICode varchar(20) null",
                                  "qty,qty float null"});
        // The factory ignores the parent it is offered, so the window has no owner in Qt's sense
        // and whoever opens it has to delete it.
        ui::formRegistry().add("msgform", [](QWidget*) -> QWidget* { return new TestMsgForm; });
        // The list is global and would otherwise carry entries over from the test before.
        gProgressTexts.clear();
    }
    void TearDown() override
    {
        // The entry goes before the base fixture is torn down, in the reverse order of SetUp, and
        // does not reach into later tests.
        ui::formRegistry().remove("msgform");
        DataAccessTest::TearDown();
    }
};

TEST_F(IndexTest, CreatesThenRenewsAnIndex)
{
    EXPECT_FALSE(indexExists("StoreBillTr", "StoreBillTr_GCode_ICode"));
    createIndex("StoreBillTr", "GCode", "ICode");
    EXPECT_TRUE(indexExists("StoreBillTr", "StoreBillTr_GCode_ICode"));
    // The lookup ignores case.
    EXPECT_TRUE(indexExists("StoreBillTr", "storebilltr_gcode_icode"));
    createIndex("StoreBillTr", "GCode", "ICode");   // exists: rebuilt, no error
    createIndex("StoreBillTr", "ICode", "", "", "", "", false, nullptr, "IgnoredHere", false, "qty");
    EXPECT_TRUE(indexExists("StoreBillTr", "StoreBillTr_ICode"));
    EXPECT_FALSE(indexExists("StoreBillTr", "IgnoredHere"));   // the Oracle name counts on Oracle only
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
    // The rebuild announces itself with the same words as the first creation, and the third text
    // shows the name built from the columns, not IgnoredHere.
    EXPECT_EQ(gProgressTexts,
              QStringList({"Creating Index on StoreBillTr With Name StoreBillTr_GCode_ICode",
                           "Creating Index on StoreBillTr With Name StoreBillTr_GCode_ICode",
                           "Creating Index on StoreBillTr With Name StoreBillTr_ICode"}));
}

TEST_F(IndexTest, FailuresAreToldAndLoggedNeverRaised)
{
    loadSettings({{QString(), "Y", "syenablelog"}});   // the log is written while logging is on
    createIndex("NoSuchTable", "a");
    // This has to be an ASSERT: last() on an empty list is not allowed, so the test must stop here
    // if no message came.
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_TRUE(dialogs->messages().last().contains("Error has ocurred in execution query"));
    EXPECT_FALSE(errorLog().isEmpty());

    // The records are emptied so that the checks below count only messages from the calls that
    // follow.
    dialogs->clearRecords();
    createIndex("NoSuchTable", "a", "", "", "", "", false, nullptr, "", true);   // silent
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // Names go into the statement as they are, so they must be names.
    createIndex("StoreBillTr", "GCode); drop table StoreBillTr; --");
    EXPECT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(conn().tableExists("StoreBillTr"));
    // Three calls, three entries: the silent call and the one with the refused name show the
    // window too.
    EXPECT_EQ(gProgressTexts.size(), 3);   // the window goes away also after a failure
}

TEST_F(IndexTest, CatalogAndUnknownKindChecks)
{
    createIndex("StoreBillTr", "GCode");
    // Blanks around the names and their case do not matter here.
    EXPECT_TRUE(accessIndexExists(" storebilltr ", " STOREBILLTR_GCODE "));
    EXPECT_FALSE(accessIndexExists("StoreBillTr", "StoreBillTr_None"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // A missing index is a quiet false, while a missing table is also reported, hence the empty
    // list checked just before.
    EXPECT_FALSE(accessIndexExists("NoSuchTable", "x"));
    EXPECT_EQ(dialogs->messages(), QStringList{"Table Not found"});

    // The index made above still exists, so the false below comes from the unknown kind and not
    // from a missing index. The kind is switched only after createIndex has run.
    gDbType = "MYSQL";
    dialogs->clearRecords();
    EXPECT_FALSE(indexExists("StoreBillTr", "StoreBillTr_GCode"));
    EXPECT_EQ(dialogs->messages(), QStringList{"Not Defined to check indexes on MYSQL"});
    EXPECT_FALSE(addPrimaryKey("StoreBillTr", "GCode"));
    EXPECT_FALSE(oracleIndexExists("StoreBillTr_GCode"));
}

TEST_F(IndexTest, PrimaryKeyTwiceIsSuccess)
{
    makeTable("StoreBill", {"Billno,Billno varchar(20) not null", "tc,tc char(2) null"});
    // The row is there before the key, so the key is built over existing data and the second A1
    // has something to collide with.
    conn().execute("insert into StoreBill (Billno,tc) values ('A1','PU')");
    EXPECT_TRUE(addPrimaryKey("StoreBill", "Billno"));
    EXPECT_TRUE(addPrimaryKey("StoreBill", "Billno"));   // the key is there already
    // True means that the table has a primary key, not that the key is on the column asked for.
    EXPECT_TRUE(addPrimaryKey("StoreBill", "tc"));       // another key asked for: still the one key
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
    // The key holds: a second A1 is refused.
    EXPECT_THROW(conn().execute("insert into StoreBill (Billno,tc) values ('A1','SI')"), vb::Error);

    // A table made with its key.
    makeTable("tcmas", {"code,code char(2) not null primary key", "name,name varchar(50) null"});
    // This key was made by the create statement and not by addPrimaryKey, and it still counts as
    // present.
    EXPECT_TRUE(addPrimaryKey("tcmas", "code"));

    // Any other failure: the message and false.
    makeTable("dup", {"k,k varchar(5) not null"});
    // Two equal rows make the key impossible, which is an error other than "key exists already".
    conn().execute("insert into dup (k) values ('x')");
    conn().execute("insert into dup (k) values ('x')");
    EXPECT_FALSE(addPrimaryKey("dup", "k"));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().startsWith("Error in setting Primary Key for dup\r\n"));
    EXPECT_FALSE(addPrimaryKey("dup", "k) ; drop table dup; --"));
    EXPECT_TRUE(conn().tableExists("dup"));
}
