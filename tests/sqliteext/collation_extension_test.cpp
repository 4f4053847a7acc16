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

// The key check reads a line's marks as the collation compares them. Each
// case is a line with one mark spelt oddly and a second line of the same
// key, spelt plainly, that takes its figures out again: the key agrees with
// a kept row of naughts exactly when the two spellings are one mark. The
// other marks are set so that each plain spelling makes other figures (RS
// and FR make the same ones). Both the program and the extension answer.
TEST_F(CollationExtension, TheKeyCheckReadsALinesMarksAsTheCollationComparesThem)
{
    struct MarkCase {
        int column; // 0 cancel, 1 RI, 2 tc
        const char* odd; // as SQL
        const char* mark; // the plain spelling it is, or one that is no mark
    };
    const MarkCase cases[] = {
        {0, "'Y'", "Y"},
        {0, "'y'", "Y"},
        {0, "'y '", "Y"},
        {0, "'y   '", "Y"},
        {0, "' y'", "N"},
        {0, "'YY'", "N"},
        {0, "'Yes'", "N"},
        {0, "null", "N"},
        {0, "''", "N"},
        {0, "'ÿ'", "N"},
        {0, "cast(x'5900' as text)", "N"},
        {1, "'i'", "I"},
        {1, "'i '", "I"},
        {1, "'r   '", "R"},
        {1, "'s'", "S"},
        {1, "'ſ'", "S"}, // folds to s
        {1, "'ſ  '", "S"},
        {1, "'Ｓ'", "X"},
        {1, "'İ'", "X"},
        {1, "'RI'", "X"},
        {1, "null", "X"},
        {1, "''", "X"},
        {1, "' '", "X"},
        {1, "'R\t'", "X"},
        {1, "cast(x'52ff' as text)", "X"},
        {2, "'pu'", "PU"},
        {2, "'Pu  '", "PU"},
        {2, "'oI'", "OI"},
        {2, "'fr'", "RS"},
        {2, "'rs '", "RS"},
        {2, "'P'", "XX"},
        {2, "'P '", "XX"},
        {2, "'PUR'", "XX"},
        {2, "' PU'", "XX"},
        {2, "'purchase'", "XX"},
        {2, "null", "XX"},
        {2, "'ΟΙ'", "XX"},
        {2, "'ºI'", "XX"},
        {2, "cast(x'505500' as text)", "XX"},
    };
    const char* const plain[][4] = {{"Y", "N"}, {"I", "R", "S", "X"}, {"OI", "RS", "PU", "XX"}};
    const auto line = [](int column, const QString& mark, int sign) {
        QString marks[3] = {QStringLiteral("'N'"), QStringLiteral("'R'"), column == 0 ? QStringLiteral("'PU'")
                                                                                       : QStringLiteral("'RS'")};
        marks[column] = mark;
        return QStringLiteral("select 0, 'S1', '', 'I1', '', 1, %1, %2, 5, 10, %3, %4, %5, null, '2026-01-01'")
            .arg(2 * sign)
            .arg(3 * sign)
            .arg(marks[0], marks[1], marks[2]);
    };
    for (const MarkCase& k : cases)
        for (const char* other : plain[k.column]) {
            if (!other)
                continue;
            const QString sql =
                QStringLiteral("select vq_key_check(s, g, p, i, b, n, f0, f1, f2, f3, f4, f5, f6, f7, d) from (select 0 as s, "
                               "'' as g, '' as p, '' as i, '' as b, 0 as n, 0 as f0, 0 as f1, 0 as f2, 0 as f3, 0 as f4, "
                               "0 as f5, 0 as f6, 0 as f7, null as d where 0 union all %1 union all %2 union all select 1, "
                               "'S1', '', 'I1', '', 2, 0, 0, 0, 0, 0, 0, 0, 0, '2026-01-01')")
                    .arg(line(k.column, QString::fromUtf8(k.odd), 1),
                         line(k.column, QStringLiteral("'%1'").arg(QLatin1String(other)), -1));
            SCOPED_TRACE((QString::fromUtf8(k.odd) + QStringLiteral(" beside ") + QLatin1String(other)).toStdString());
            const QString expected = qstrcmp(k.mark, other) == 0 ? QString() : QStringLiteral("2:S10:2:I10:");
            EXPECT_EQ(viaProgram(sql), QStringList{expected});
            EXPECT_EQ(viaPlainSqlite(sql, true), QStringList{expected});
        }
}

// Keys and dates of any length: a key is its texts byte for byte, however
// long, and the latest of long dates is the last in byte order.
TEST_F(CollationExtension, TheKeyCheckHoldsLongKeysAndDatesWhole)
{
    const QString store = QStringLiteral("a store whose name runs on and on");
    const QString item = QStringLiteral("an item code longer than any short form");
    const auto row = [](int side, const QString& g, const QString& i, int n, int qty, const QString& date) {
        return QStringLiteral("select %1, '%2', 'G', '%3', 'B', %4, %5, 0, 0, 0, %6, %7, %8, %9, %10")
            .arg(side)
            .arg(g, i)
            .arg(n)
            .arg(qty)
            .arg(side ? QString::number(qty) : QStringLiteral("'N'"), side ? QStringLiteral("0") : QStringLiteral("'R'"),
                 side ? QStringLiteral("0") : QStringLiteral("'PU'"), side ? QStringLiteral("0") : QStringLiteral("null"),
                 date);
    };
    const QString early = QStringLiteral("'2026-01-01 10:00:00.000000000001 and a note'");
    const QString late = QStringLiteral("'2026-01-01 10:00:00.000000000002 and a note'");
    struct {
        const char* name;
        QStringList rows;
        QStringList differing;
    } const cases[] = {
        {"two long keys a byte apart, each with its own kept row",
         {row(0, store, item, 1, 2, early), row(0, store, item + QLatin1Char('X'), 1, 3, early),
          row(1, store, item + QLatin1Char('X'), 1, 3, early), row(1, store, item, 1, 2, late)},
         {}},
        {"the longer key's kept row given the shorter's figures",
         {row(0, store, item, 1, 2, early), row(0, store, item + QLatin1Char('X'), 1, 3, early),
          row(1, store, item + QLatin1Char('X'), 1, 2, early), row(1, store, item, 1, 2, late)},
         {item + QLatin1Char('X')}},
        {"a kept long date earlier than the lines' latest", {row(0, store, item, 1, 2, early), row(0, store, item, 1, 2, late),
                                                             row(0, store, item, 1, 2, early), row(1, store, item, 3, 6, early)},
         {item}},
        {"a kept long date as late as the lines' latest", {row(0, store, item, 1, 2, late), row(0, store, item, 1, 2, early),
                                                           row(1, store, item, 2, 4, late)},
         {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString sql = QStringLiteral("select vq_key_check(s, g, p, i, b, n, f0, f1, f2, f3, f4, f5, f6, f7, d) from (select "
                                           "0 as s, '' as g, '' as p, '' as i, '' as b, 0 as n, 0 as f0, 0 as f1, 0 as f2, "
                                           "0 as f3, 0 as f4, 0 as f5, 0 as f6, 0 as f7, null as d where 0 union all %1)")
                                .arg(k.rows.join(QStringLiteral(" union all ")));
        QString expected;
        for (const QString& i : k.differing)
            expected += QStringLiteral("%1:%2%3:G%4:%5%6:B")
                            .arg(store.size())
                            .arg(store)
                            .arg(1)
                            .arg(i.size())
                            .arg(i)
                            .arg(1);
        EXPECT_EQ(viaProgram(sql), QStringList{expected});
        EXPECT_EQ(viaPlainSqlite(sql, true), QStringList{expected});
    }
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
