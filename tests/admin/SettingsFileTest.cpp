// The settings file: exported from the tuning grid, imported into another
// database by the import form, all or nothing, with hostile texts intact.
#include "AdminToolsFixture.h"

#include "admin/settingsxml/frmImportSettings.h"
#include "admin/settingsxml/settingsxml.h"
#include "admin/tuning/systune.h"
#include "platform/ui/FlexGrid.h"
#include "session/menus.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Each piece breaks a different careless step: the quotes and the trailing SQL break a statement
// glued together from text, "]]>" ends a CDATA section early, "]]]]>" does so after two more
// brackets, a bare CR LF is turned into LF by an XML parser, and the euro sign is lost in Latin-1.
const QString kHostile = QStringLiteral("a'b\"c & <d> ]]> e\r\nf ]]]]> \u00fc \u20ac '; drop table client; --");

class SettingsFileTest : public AdminToolsTest {
protected:
    // One string per row with the fields joined by bars, in code order, so that lists from two
    // databases can be compared position by position. A null is written as <null> to keep it apart
    // from an empty text, which would otherwise look the same.
    QStringList tuningRows(db::Connection& c)
    {
        QStringList out;
        db::Recordset rs = c.openRecordset(QStringLiteral("select code, descr, value, type, pos, remarks from storesystun "
                                                          "order by code"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i)
                f << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
    // The import form on path: loaded, then the replacing import answered Yes.
    void importByForm(const QString& path)
    {
        frmImportSettings f;
        Keys::activate(&f);
        Keys::fill(f.txtPath, path);
        Keys::pressButton(f.cmdLoad);
        // The answer is queued before the click, because the question comes up while the button's
        // handler is still running.
        script().answerMsg(ui::MsgResult::Yes);
        Keys::pressButton(f.cmdImportData);
    }
    void writeHome(const QString& name, const QByteArray& bytes)
    {
        QFile out(home.file(name));
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // without the file.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

// The full round trip: two awkward values go in, the grid exports them, a second database is made
// to differ, and the import has to bring it back to the first one's rows.
TEST_F(SettingsFileTest, TuningRowsGoToANewDatabaseUnchanged)
{
    // The text is bound as a parameter, so its quotes reach the column as data and the starting
    // value is exactly kHostile.
    conn().execute(QStringLiteral("update storesystun set value = ? where code = 'syhead1'"), {kHostile});
    conn().execute(QStringLiteral("update storesystun set remarks = null where code = 'sytop'"));
    // The handler has to be registered before the menu command, since it drives the dialog while
    // that command is still running.
    script().onModal(QStringLiteral("systune"), [&](QDialog* d) {
        Keys::activate(d);
        Keys::pressButton(static_cast<systune*>(d)->Command1);
        Keys::esc();
        return d->result();
    });
    session::runMenuCommand(QStringLiteral("MNUGEN"));
    const QString path = home.file(QStringLiteral("storeSystun.xml"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(script().messages().contains(QStringLiteral("Data exported to ") + path));
    // The rows are read while the connection is still the first database's; after the switch below
    // the same call reads the second one.
    const QStringList before = tuningRows(conn());

    vqtest::TestDatabase other;
    gDbConnection = other.connect();
    ASSERT_TRUE(first::bootstrapDatabase());
    conn().execute(QStringLiteral("update storesystun set value = 'changed' where code = 'sytop'"));
    // Without a proven difference here, the comparison after the import would also pass if the
    // import did nothing.
    ASSERT_NE(tuningRows(conn()), before);
    importByForm(path);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Imported Table storeSystun"));
    const QStringList after = tuningRows(conn());
    // Comparing row by row makes a failure print the one row that differs. The shorter length
    // bounds the loop, and the size check after it catches missing or extra rows.
    for (int i = 0; i < qMin(after.size(), before.size()); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
    EXPECT_EQ(after.size(), before.size());
    // Percent-encoding turns CR, LF and the non-ASCII bytes into visible text, so a failure shows
    // which byte changed.
    EXPECT_EQ(conn().scalar(QStringLiteral("select value from storesystun where code = 'syhead1'")).toString().toUtf8().toPercentEncoding().toStdString(), kHostile.toUtf8().toPercentEncoding().toStdString());
}

// A failure in the second of three tables leaves all three as they were.
TEST_F(SettingsFileTest, AnImportIsAllOrNothing)
{
    // K1 is in the table but not in the file. A replacing import that emptied client and then
    // failed without undoing it would lose this row.
    conn().execute(QStringLiteral("insert into client (code, name) values ('K1', 'Kept')"));
    if (vqtest::onPostgres()) {
        // PostgreSQL triggers have to call a function, while the other branch can hold the
        // statement in the trigger itself. Both raise the same text, which the test looks for
        // later.
        conn().execute(QStringLiteral("create function vq_test_refuse() returns trigger language plpgsql as $$ begin "
                                      "if new.code = 'BAD' then raise exception 'refused by the test'; end if; "
                                      "return new; end $$"));
        conn().execute(QStringLiteral("create trigger vq_test_refuse before insert on client for each row execute "
                                      "function vq_test_refuse()"));
    } else {
        conn().execute(QStringLiteral("create trigger vq_test_refuse before insert on client when new.code = 'BAD' "
                                      "begin select raise(abort, 'refused by the test'); end"));
    }
    const QStringList tuning = tuningRows(conn());
    const int series = conn().scalar(QStringLiteral("select count(*) from billseries")).toInt();
    // The order of the tables matters: storesystun can be imported whole, client takes N1 and then
    // fails on BAD, and billseries stands after the failure. So there is finished, half-done and
    // untouched work at the moment of the error.
    writeHome(QStringLiteral("three.xml"),
              "<Tables>\r\n"
              "<Table Name='storesystun'><Row id='1'><Fld Name='code' Type='200'><![CDATA[only]]></Fld>"
              "<Fld Name='value' Type='200'><![CDATA[row]]></Fld></Row></Table>\r\n"
              "<Table Name='CLIENT'><Row id='1'><Fld Name='code' Type='200'><![CDATA[N1]]></Fld></Row>"
              "<Row id='2'><Fld Name='code' Type='200'><![CDATA[BAD]]></Fld></Row></Table>\r\n"
              "<Table Name='billseries'><Row id='1'><Fld Name='code' Type='200'><![CDATA[Z9]]></Fld></Row></Table>\r\n"
              "</Tables>\r\n");
    importByForm(home.file(QStringLiteral("three.xml")));
    EXPECT_TRUE(script().lastMessage().text.contains(QStringLiteral("refused by the test")));
    // The first table must not be announced as imported either, because its rows are taken back
    // with the rest.
    EXPECT_FALSE(script().messages().contains(QStringLiteral("Imported Table storesystun")));
    EXPECT_EQ(tuningRows(conn()), tuning);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from client where code = 'K1'")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from client where code = 'N1'")).toInt(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from billseries")).toInt(), series);
}

TEST_F(SettingsFileTest, ABrokenFileOrAStrangeTableChangesNothing)
{
    const QStringList tuning = tuningRows(conn());
    writeHome(QStringLiteral("broken.xml"), "<Tables><Table Name='storesystun'><Row id='1'>");
    // One form serves all three loads, so each bad file also meets whatever the load before it
    // left behind.
    frmImportSettings f;
    Keys::activate(&f);
    Keys::fill(f.txtPath, home.file(QStringLiteral("broken.xml")));
    Keys::pressButton(f.cmdLoad);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("XML not in correct format"));
    // Row 1, column 1 is where the first table's name would stand; it stays empty when the file
    // cannot be parsed.
    EXPECT_EQ(f.fgtables->textMatrix(1, 1), QString());
    Keys::fill(f.txtPath, home.file(QStringLiteral("none.xml")));
    Keys::pressButton(f.cmdLoad);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Please select the correct file"));

    // This file is well-formed, so it loads and its table is marked for import. Only the import
    // compares the name with the database, and the name must be refused there without its second
    // half being run.
    writeHome(QStringLiteral("odd.xml"), "<Tables><Table Name='storesystun; drop table client'><Row id='1'>"
                                         "<Fld Name='code' Type='200'><![CDATA[x]]></Fld></Row></Table></Tables>");
    Keys::fill(f.txtPath, home.file(QStringLiteral("odd.xml")));
    Keys::pressButton(f.cmdLoad);
    EXPECT_EQ(f.fgtables->textMatrix(1, 0), QStringLiteral("*"));
    // The load messages are dropped here, so the count below covers the import alone.
    script().clearRecords();
    Keys::pressButton(f.cmdImportData);
    // Refused before the overwrite question, which is never asked.
    ASSERT_EQ(script().messages().size(), 1) << script().messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(script().lastMessage().text.contains(QStringLiteral("does not exist in this database")));
    EXPECT_TRUE(conn().tableExists(QStringLiteral("client")));
    EXPECT_EQ(tuningRows(conn()), tuning);
}

TEST_F(SettingsFileTest, ANumberFieldHoldingTextIsRefusedBeforeAnyQuestion)
{
    const QStringList tuning = tuningRows(conn());
    // Three ways to fail: plain text, a figure beyond the range of a double, and a proper number
    // beyond a 32-bit integer, whose largest value is 2147483647. The first case also checks that
    // the message names the table, the row within the file and the field.
    const struct {
        const char* pos;
        const char* says;
    } cases[] = {{"abc", "Table storesystun, row 2: the field pos holds 'abc', which is not a number"},
                 {"1e400", "which is not a number"},
                 {"99999999999", "which is too large for it"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        // Row 1 is valid and would set pos to 7, so an import that wrote rows while checking them
        // would be caught by the comparison at the end of the loop.
        writeHome(QStringLiteral("bad.xml"),
                  "<Tables><Table Name='storesystun'>"
                  "<Row id='1'><Fld Name='code' Type='200'><![CDATA[sytop]]></Fld>"
                  "<Fld Name='pos' Type='3'><![CDATA[7]]></Fld></Row>"
                  "<Row id='2'><Fld Name='code' Type='200'><![CDATA[syhead1]]></Fld>"
                  "<Fld Name='pos' Type='3'><![CDATA[" + QByteArray(c.pos) + "]]></Fld></Row>"
                  "</Table></Tables>");
        frmImportSettings f;
        Keys::activate(&f);
        Keys::fill(f.txtPath, home.file(QStringLiteral("bad.xml")));
        Keys::pressButton(f.cmdLoad);
        script().clearRecords();
        // No answer is queued, as no question is expected; the single message counted next has to
        // be the refusal.
        Keys::pressButton(f.cmdImportData);
        ASSERT_EQ(script().messages().size(), 1) << script().messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("Nothing was imported.")));
        EXPECT_TRUE(script().lastMessage().text.contains(QString::fromLatin1(c.says)))
            << script().lastMessage().text.toStdString();
        EXPECT_EQ(tuningRows(conn()), tuning);
    }
}

TEST_F(SettingsFileTest, MarksToggleOnlyNamedRowsAndF12ShowsTheAddingImport)
{
    writeHome(QStringLiteral("two.xml"), "<Tables><Table Name='client'></Table><Table Name='stax'></Table></Tables>");
    frmImportSettings f;
    Keys::activate(&f);
    EXPECT_TRUE(f.CMDiMPORTvq->isHidden());
    Keys::press(Qt::Key_F12);
    EXPECT_FALSE(f.CMDiMPORTvq->isHidden());
    Keys::fill(f.txtPath, home.file(QStringLiteral("two.xml")));
    Keys::pressButton(f.cmdLoad);
    EXPECT_EQ(f.fgtables->textMatrix(2, 1), QStringLiteral("stax"));
    Keys::pressButton(f.cmdDeSelectAll);
    // The two mark cells are joined, so one comparison proves both empty.
    EXPECT_EQ(f.fgtables->textMatrix(1, 0) + f.fgtables->textMatrix(2, 0), QString());
    Keys::focusOn(f.fgtables->view());
    // With the cursor on the second table, Enter may mark that row alone; the two checks after it
    // look at both rows.
    f.fgtables->setRowCol(2, 1);
    Keys::enter();
    EXPECT_EQ(f.fgtables->textMatrix(2, 0), QStringLiteral("*"));
    EXPECT_EQ(f.fgtables->textMatrix(1, 0), QString());
    // An empty table is listed and imports nothing, yet is reported.
    script().answerMsg(ui::MsgResult::Yes);
    Keys::pressButton(f.CMDiMPORTvq);
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Imported Table stax"));
}

} // namespace
