// The collation VQTEXT as a loadable extension: a plain sqlite3 connection
// (and the sqlite3 shell through scripts/dbshell) that loads it compares the
// text of a database made by the program exactly as the program does.
#include "TestEnv.h"

#include "common/globals.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextCompare.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/first.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vqtext.h>

namespace {

// A program database on SQLite, made by the real bootstrap, with item groups
// whose names differ in case, trailing blanks and letters beyond ASCII.
class CollationExtension : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        const db::ConnectParams p = db::ConnectParams::fromAttributes(
            QStringLiteral("SQLITE"), QStringLiteral("DBQ=") + home.file(QStringLiteral("vqstore.db")));
        path = p.database;
        auto conn = std::make_shared<db::Connection>();
        conn->open(p);
        gDbConnection = conn;
        gDbType = QStringLiteral("SQLITE");
        gErrorLogFile = home.file(QStringLiteral("Error.txt"));
        ASSERT_TRUE(first::bootstrapDatabase());
        const char* names[][2] = {{"G1", "Tablets"},  {"G2", "TABLETS  "}, {"G3", "tablet"},  {"G4", "Ärzte"},
                                  {"G5", "ärzte "},   {"G6", "Zinc"},      {"G7", "zinc_x"},  {"G8", "Ωmega"},
                                  {"G9", "ωMEGA"},    {"GA", "ß"},         {"GB", "Straße"},  {"GC", "a b"},
                                  {"GD", "A B   "},   {"GE", " "},         {"GF", "  "},      {"GG", "İstanbul"}};
        for (const auto& n : names)
            conn->execute(QStringLiteral("insert into igroup (code, name) values (?, ?)"),
                          {QString::fromUtf8(n[0]), QString::fromUtf8(n[1])});
        conn->close();
        common::resetGlobals();
    }
    void TearDown() override { common::resetGlobals(); }

    // The program's answer: rows of the query as "a|b" lines.
    QStringList viaProgram(const QString& sql) const
    {
        db::Connection c;
        c.open(db::ConnectParams::fromAttributes(QStringLiteral("SQLITE"), QStringLiteral("DBQ=") + path));
        db::Recordset rs = c.openRecordset(sql);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    // A plain sqlite3 connection; with `load` the extension is loaded first.
    // Returns the rows, or "error: ..." when the statement fails.
    QStringList viaPlainSqlite(const QString& sql, bool load) const
    {
        sqlite3* h = nullptr;
        QStringList out;
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(h);
            return {QStringLiteral("error: cannot open")};
        }
        if (load) {
            sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
            char* err = nullptr;
            if (sqlite3_load_extension(h, VQTEXT_EXTENSION, nullptr, &err) != SQLITE_OK) {
                out << QStringLiteral("error: ") + QString::fromUtf8(err ? err : "load");
                sqlite3_free(err);
                sqlite3_close(h);
                return out;
            }
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
        } else {
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList row;
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                out << row.join(QLatin1Char('|'));
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
        return out;
    }

    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    QString path;
};

const QString kQueries[] = {
    QStringLiteral("select code from igroup where name = 'tablets' order by code"),
    QStringLiteral("select code from igroup where name = 'ÄRZTE' order by code"),
    QStringLiteral("select code from igroup where name = 'OMEGA' or name = 'ΩMEGA  ' order by code"),
    QStringLiteral("select code from igroup where name = '' order by code"),
    QStringLiteral("select code from igroup where name > 'tablet' and name < 'zinc_' order by code"),
    QStringLiteral("select name, count(*) from igroup where code like 'G%' group by name order by name, 2"),
    QStringLiteral("select code, name from igroup where code like 'G%' order by name, code"),
    // The start's balance check: a purchase line (its marks as a script may
    // spell them) and its kept row agree; another key's kept closing does not.
    QStringLiteral("select vq_key_check(s, g, p, i, b, n, f0, f1, f2, f3, f4, f5, f6, f7, d) from (select 0 as s, 'S1' as g, "
                   "'G' as p, 'I1' as i, '' as b, 1 as n, 5.0 as f0, 50.0 as f1, 0 as f2, 0 as f3, 'N' as f4, 'r' as f5, "
                   "'pu ' as f6, null as f7, '2026-01-01' as d union all select 1, 'S1', 'G', 'I1', '', 1, 5, 50, 0, 0, 5, 0, "
                   "0, 50, '2026-01-01' union all select 0, 'S2', 'G', 'I2', '', 1, 5, 50, 0, 0, null, 'R', 'PU', null, "
                   "'2026-01-01' union all select 1, 'S2', 'G', 'I2', '', 1, 6, 50, 0, 0, 5, 0, 0, 50, '2026-01-01')"),
};

} // namespace

TEST_F(CollationExtension, PlainSqliteWithTheExtensionAnswersAsTheProgram)
{
    for (const QString& sql : kQueries) {
        SCOPED_TRACE(sql.toStdString());
        const QStringList program = viaProgram(sql);
        ASSERT_FALSE(program.isEmpty());
        EXPECT_EQ(viaPlainSqlite(sql, true), program);
    }
    // The rule the queries rely on, as the program answers.
    EXPECT_EQ(viaProgram(kQueries[0]), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    EXPECT_EQ(viaProgram(kQueries[1]), (QStringList{QStringLiteral("G4"), QStringLiteral("G5")}));
    EXPECT_EQ(viaProgram(kQueries[2]), (QStringList{QStringLiteral("G8"), QStringLiteral("G9")}));
    EXPECT_EQ(viaProgram(kQueries[3]), (QStringList{QStringLiteral("GE"), QStringLiteral("GF")}));
    EXPECT_EQ(viaProgram(kQueries[7]), (QStringList{QStringLiteral("2:S21:G2:I20:")}));

    // Without it a plain connection cannot even prepare such a query.
    const QStringList bare = viaPlainSqlite(kQueries[0], false);
    ASSERT_EQ(bare.size(), 1);
    EXPECT_TRUE(bare.at(0).contains(QStringLiteral("no such collation sequence: VQTEXT"))) << bare.at(0).toStdString();
}

TEST_F(CollationExtension, DbShellOpensTheDatabaseWithTheCollation)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    const QString sql = kQueries[6];
    const auto run = [&](const QStringList& args, const QProcessEnvironment& env) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VQ_DBSHELL), args);
        p.write((sql + QStringLiteral(";\n")).toUtf8());
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQTEXT_EXTENSION"), QStringLiteral(VQTEXT_EXTENSION));
    // The database given as an argument.
    EXPECT_EQ(run({path}, env), viaProgram(sql));

    // The database named by the connection file of the program folder.
    QFile conn(home.file(QStringLiteral("VQCONN.txt")));
    ASSERT_TRUE(conn.open(QIODevice::WriteOnly));
    conn.write("DBQ=vqstore.db;||SQLITE||\r\n");
    conn.close();
    env.insert(QStringLiteral("VQSTORE_HOME"), home.path());
    EXPECT_EQ(run({}, env), viaProgram(sql));
}

// The shared C routine keeps the comparison the program had: Qt's
// case-insensitive compare of texts without their trailing blanks.
TEST(TextRule, AgreesWithQtsCaseInsensitiveCompare)
{
    const QStringList texts{QString(),         QStringLiteral(" "),      QStringLiteral("a"),    QStringLiteral("A  "),
                            QStringLiteral("ab"), QStringLiteral("a b"), QStringLiteral("_x"),   QStringLiteral("Äpfel"),
                            QStringLiteral("äPFEL "), QStringLiteral("z"), QStringLiteral("ǅ"),    QStringLiteral("ǆ"),
                            QStringLiteral("Ω"),  QStringLiteral("ω"),   QStringLiteral("K"),   QStringLiteral("k"),
                            QStringLiteral("ſ"),  QStringLiteral("s"),   QStringLiteral("ẞ"),   QStringLiteral("ß"),
                            QStringLiteral("𐐀"), QStringLiteral("𐐨"), QStringLiteral("Ա"),   QStringLiteral("ﬀ")};
    const auto chop = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString& a : texts)
        for (const QString& b : texts) {
            SCOPED_TRACE((a + QStringLiteral(" / ") + b).toStdString());
            const int expected = sign(chop(a).compare(chop(b), Qt::CaseInsensitive));
            EXPECT_EQ(sign(db::compareText(a, b)), expected);
            const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
            EXPECT_EQ(sign(vqtext_compare_utf8(int(ua.size()), ua.constData(), int(ub.size()), ub.constData())), expected);
        }
    // Every code point folds as Qt folds it.
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp)
        if (vqtext_fold(cp) != QChar::toCaseFolded(cp))
            FAIL() << "code point " << std::hex << unsigned(cp);
}
