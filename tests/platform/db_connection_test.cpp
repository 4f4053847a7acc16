/*
 * Runs the database layer on the engine chosen for the test run, PostgreSQL or SQLite, and expects
 * the same results from both unless a branch on onPostgres says otherwise. Connection text becomes
 * parameters, parameters open a connection, and statements, recordsets, nested transactions and
 * catalog questions go through it. Tests on the fixture share conn, its database testDb and the
 * codes helper, and those that call makeItems count from its four rows, A1 to D4. A second
 * connection is opened where a test must see committed work alone, or change or lock a table
 * behind conn's back.
 */
#include "db_fixture.h"

#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>

#include <atomic>
#include <chrono>
#include <thread>

using db::ConnectParams;
using db::Engine;

TEST(DbConnectParams, ReadsAttributesOfEachKind)
{
    vqtest::TempHome home;
    // A relative file name is taken from the program's folder, not from the current directory, and
    // the closing semicolon adds no setting.
    const ConnectParams rel = ConnectParams::fromAttributes(QStringLiteral("sqlite"), QStringLiteral("DBQ=store.db;"));
    EXPECT_EQ(rel.engine, Engine::Sqlite);
    EXPECT_EQ(rel.database, QDir(sys::programFolder()).filePath(QStringLiteral("store.db")));

    // The kind is matched in any case, database names the file just as DBQ does, and an absolute
    // path stays as it is.
    const ConnectParams abs = ConnectParams::fromAttributes(QStringLiteral("SQLITE"), QStringLiteral("database=/tmp/x.db"));
    EXPECT_EQ(abs.database, QStringLiteral("/tmp/x.db"));

    // What the program appends after the file's text wins.
    const ConnectParams pg = ConnectParams::fromAttributes(
        QStringLiteral("PGSQL"),
        QStringLiteral("Server=db.local;PORT=5433;dbname=store;UID=old;Schema=shop_1;uid=VQ;pwd=s;ecret"));
    EXPECT_EQ(pg.engine, Engine::Postgres);
    EXPECT_EQ(pg.host, QStringLiteral("db.local"));
    EXPECT_EQ(pg.port, 5433);
    EXPECT_EQ(pg.database, QStringLiteral("store"));
    // UID and uid are the same key, so the later VQ replaces old.
    EXPECT_EQ(pg.user, QStringLiteral("VQ"));
    // A semicolon ends a value even inside a password: "s;ecret" gives "s", and the leftover
    // "ecret", having no equals sign, is ignored.
    EXPECT_EQ(pg.password, QStringLiteral("s"));
    // The schema travels as a libpq start-up option, with public kept behind it on the search
    // path.
    EXPECT_EQ(pg.options, QStringLiteral("options='-c search_path=shop_1,public'"));

    const ConnectParams pg2 = ConnectParams::fromAttributes(QStringLiteral("PGSQL"),
                                                             QStringLiteral("host=h;database=a;user=u;password=p;server=h2"));
    // host and server are two names for one setting, so the later h2 wins over h.
    EXPECT_EQ(pg2.host, QStringLiteral("h2"));
    EXPECT_EQ(pg2.user, QStringLiteral("u"));
    EXPECT_EQ(pg2.password, QStringLiteral("p"));

    // These kinds all go through ODBC, and their text is handed on unchanged, braces and
    // credentials included, rather than being split into fields.
    for (const char* kind : {"ACCESS", "SQL", "ORACLE"}) {
        const QString attrs = QStringLiteral("Driver={SQL Server};Server=s;Database=d;uid=VQ;pwd=x");
        const ConnectParams o = ConnectParams::fromAttributes(QString::fromLatin1(kind), attrs);
        EXPECT_EQ(o.engine, Engine::Odbc);
        EXPECT_EQ(o.odbcConnectionString, attrs);
    }
}

TEST(DbConnectParams, RefusesASchemaThatIsNoIdentifier)
{
    // The schema name is placed inside the quoted options text, where a blank or a quote would end
    // the setting and start another. A leading digit or a hyphen is refused too, as an unquoted
    // identifier allows neither.
    for (const char* bad : {"a b", "x' -c log_statement=all", "1abc", "s-t"})
        EXPECT_VB_ERROR(ConnectParams::fromAttributes(QStringLiteral("PGSQL"),
                                                      QStringLiteral("server=h;schema=") + QString::fromLatin1(bad)),
                        vb::err::DbFailure);
}

TEST(DbConnection, OpenFailureCarriesTheDriversDescription)
{
    vqtest::TempHome home;
    db::ConnectParams p;
    if (vqtest::onPostgres()) {
        // Host and login stay those of a working test database, so the missing database name is
        // what makes the open fail.
        p = vqtest::TestDatabase().params();
        p.database = QStringLiteral("no_such_database_vq");
    } else {
        p.engine = Engine::Sqlite;
        // SQLite creates a missing file but not missing folders, so this path cannot be opened.
        p.database = home.file(QStringLiteral("missing/folder/x.db"));
    }
    db::Connection c;
    try {
        c.open(p);
        FAIL() << "open should fail";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::DbFailure);
        EXPECT_FALSE(e.description().isEmpty());
        if (vqtest::onPostgres())
            EXPECT_TRUE(e.description().contains(QStringLiteral("no_such_database_vq"))) << e.description().toStdString();
    }
    // A failed open must leave the object closed, not half connected.
    EXPECT_FALSE(c.isOpen());
}

TEST_F(DbFixture, ExecuteReturnsRowsAffectedAndScalarReads)
{
    makeItems();
    // Three of the four rows have a rate below 5, and each of them gains one.
    EXPECT_EQ(conn->execute(QStringLiteral("UPDATE items SET qty = qty + 1 WHERE rate < ?"), {5.0}), 3);
    // A statement that matches no row reports 0 and is no error.
    EXPECT_EQ(conn->execute(QStringLiteral("UPDATE items SET qty = 0 WHERE code = ?"), {QStringLiteral("none")}), 0);
    // The first four numbers are the starting quantities and the 3 is one for each row updated
    // above, 27 in all.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT sum(qty) FROM items")).toInt(), 5 + 12 + 0 + 7 + 3);
    // No row gives an invalid QVariant, which a caller can tell apart from a value that was read.
    EXPECT_FALSE(conn->scalar(QStringLiteral("SELECT name FROM items WHERE code = ?"), {QStringLiteral("zz")}).isValid());
    EXPECT_VB_ERROR(conn->execute(QStringLiteral("UPDATE no_table SET x = 1")), vb::err::DbFailure);
    // A QDate bound as a value has to equal the stored date; two rows carry this one.
    EXPECT_EQ(conn->execute(QStringLiteral("DELETE FROM items WHERE dt = ?"), {QDate(2024, 1, 10)}), 2);
}

TEST_F(DbFixture, BoundTextNeverChangesTheStatement)
{
    makeItems();
    // Holds a quote, a statement separator and a comment mark, each of which would change the SQL
    // if the text were pasted into it.
    const QString nasty = QStringLiteral("O'Brien'; drop table items; --");
    EXPECT_EQ(conn->execute(QStringLiteral("INSERT INTO items (code, memo) VALUES (?, ?)"), {QStringLiteral("Q'1"), nasty}), 1);
    // Stored as Q'1 and found as q'1: codes compare without regard to case, also when the value is
    // bound.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT memo FROM items WHERE code = ?"), {QStringLiteral("q'1")}).toString(), nasty);
    EXPECT_EQ(conn->execute(QStringLiteral("UPDATE items SET name = ? WHERE memo = ?"), {QStringLiteral("'; --"), nasty}), 1);
    // Four rows from makeItems and the one inserted; the table is still there.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM items")).toInt(), 5);

    // Written through a recordset as well.
    db::Recordset rs = conn->openRecordset(QStringLiteral("SELECT * FROM items WHERE code = 'A1'"), db::CursorType::Static,
                                           db::LockType::Optimistic);
    rs.setValue(QStringLiteral("name"), QStringLiteral("x'; drop table x; --"));
    rs.update();
    // The same recordset first edits its row and then adds one. The first update() has to come
    // before addNew(), so that the edit is written as a change of A1.
    rs.addNew();
    rs.setValue(QStringLiteral("code"), QStringLiteral("'; --"));
    rs.setValue(QStringLiteral("memo"), nasty);
    rs.update();
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT name FROM items WHERE code = 'A1'")).toString(), QStringLiteral("x'; drop table x; --"));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT memo FROM items WHERE code = ?"), {QStringLiteral("'; --")}).toString(), nasty);
    // The edit of A1 adds no row and addNew adds one, so five become six.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM items")).toInt(), 6);
}

// On PostgreSQL a statement with bound values is prepared once and then
// only bound and run; each use sees its own values, a failed use leaves the
// statement usable, and a table changed since (or changed back by a
// rollback) is read with its columns of now.
TEST_F(DbFixture, BoundStatementsAreReusedSoundly)
{
    makeItems();
    if (vqtest::onPostgres())
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements "
                                              "WHERE strpos(statement, 'items (code, name, qty') > 0"))
                      .toInt(),
                  1);
    const QString above = QStringLiteral("SELECT code FROM items WHERE qty > ? ORDER BY code");
    // The same text runs with 5, then 0, then null. Quantities of 12 and 7 pass the first limit,
    // and the 5 of A1 joins them at the second.
    EXPECT_EQ(codes(above, {5}), (QStringList{QStringLiteral("B2"), QStringLiteral("D4")}));
    EXPECT_EQ(codes(above, {0}), (QStringList{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("D4")}));
    // A comparison with null is never true in SQL, so no row counts, and the values of the earlier
    // runs must not linger.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM items WHERE qty > ?"), {QVariant()}).toInt(), 0);

    const QString add = QStringLiteral("INSERT INTO items (code, qty) VALUES (?, ?)");
    // A1 is already there, so the key refuses the row while the statement runs. The same text must
    // then still work for E5.
    EXPECT_VB_ERROR(conn->execute(add, {QStringLiteral("A1"), 1}), vb::err::DbFailure);
    EXPECT_EQ(conn->execute(add, {QStringLiteral("E5"), 1}), 1);
    {
        db::Transaction tx(*conn);
        // The same failure inside a transaction: F6 can follow it because the failed statement is
        // undone by itself.
        EXPECT_VB_ERROR(conn->execute(add, {QStringLiteral("B2"), 1}), vb::err::DbFailure);
        EXPECT_EQ(conn->execute(add, {QStringLiteral("F6"), 2}), 1);
        tx.commit();
    }
    // E5 brought 1 and F6 brought 2; the refused A1 and B2 rows add nothing.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT sum(qty) FROM items WHERE code IN (?, ?)"),
                           {QStringLiteral("E5"), QStringLiteral("F6")})
                  .toInt(),
              3);

    // SELECT * matters here: its result changes shape with the table, and PostgreSQL refuses to
    // run a prepared statement whose result type has changed.
    const QString one = QStringLiteral("SELECT * FROM items WHERE code = ?");
    const auto width = [&] {
        db::Recordset rs = conn->openRecordset(one, db::CursorType::Static, db::LockType::ReadOnly, {QStringLiteral("A1")});
        return rs.fieldCount();
    };
    EXPECT_EQ(width(), 6);
    conn->execute(QStringLiteral("ALTER TABLE items ADD COLUMN extra int"));
    EXPECT_EQ(width(), 7);
    {
        db::Transaction tx(*conn);
        conn->execute(QStringLiteral("ALTER TABLE items ADD COLUMN more int"));
        // Counts the column added in this still open transaction: six at first, one from before
        // and this one.
        EXPECT_EQ(width(), 8);
    }
    // The transaction was left without a commit, so its column is gone. A statement prepared while
    // there were eight columns must not be used as it stands.
    EXPECT_EQ(width(), 7);
}

// A table another desk changes under a statement kept prepared here is read
// with its columns of now, alone and inside a transaction, which stays usable.
TEST_F(DbFixture, AKeptStatementFollowsATableAnotherDeskChanged)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "statements are kept prepared on PostgreSQL only";
    makeItems();
    const QString one = QStringLiteral("SELECT * FROM items WHERE code = ?");
    const auto width = [&] {
        db::Recordset rs = conn->openRecordset(one, db::CursorType::Static, db::LockType::ReadOnly, {QStringLiteral("A1")});
        return rs.fieldCount();
    };
    EXPECT_EQ(width(), 6);
    const auto other = testDb.connect();
    // Changed through the other connection, so conn runs no statement of its own that could tell
    // it to drop what it keeps.
    other->execute(QStringLiteral("ALTER TABLE items ADD COLUMN extra int"));
    EXPECT_EQ(width(), 7);
    other->execute(QStringLiteral("ALTER TABLE items ADD COLUMN more int"));
    {
        db::Transaction tx(*conn);
        // Inside a transaction a refused statement would normally make PostgreSQL reject all that
        // follows. The width must come out right and the update after it must still run.
        EXPECT_EQ(width(), 8);
        EXPECT_EQ(conn->execute(QStringLiteral("UPDATE items SET qty = ? WHERE code = ?"), {9, QStringLiteral("A1")}), 1);
        tx.commit();
    }
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT qty FROM items WHERE code = ?"), {QStringLiteral("A1")}).toInt(), 9);
    other->close();
}

// A setting that changes no table (a report's memory, a planner switch)
// leaves the kept statements and the catalog copy as they are; one that
// changes what a table name means, and any change of a table, drops them.
TEST_F(DbFixture, SettingsKeepKeptStatementsUnlessTheyMoveTables)
{
    makeItems();
    const bool pg = vqtest::onPostgres();
    const QString above = QStringLiteral("SELECT code FROM items WHERE qty > ?");
    // Counts the prepared statements on conn's own session that hold the text of above. The
    // counting query binds nothing and so stays out of its own count, although it contains that
    // text.
    const auto kept = [&] {
        return conn->scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE strpos(statement, "
                                           "'FROM items WHERE qty >') > 0"))
            .toInt();
    };
    // Asks for the columns conn knows, which on PostgreSQL come from a copy that can lag behind
    // another connection's change. That makes the copy's age visible in the tests below.
    const auto width = [&] { return conn->knownColumns(QStringLiteral("items")).size(); };
    // Fills both things under test: this run leaves the statement prepared, and the next line
    // loads the catalog copy with six columns.
    EXPECT_EQ(codes(above, {5}).size(), 2);
    EXPECT_EQ(width(), 6);
    const auto other = testDb.connect();
    other->execute(QStringLiteral("ALTER TABLE items ADD COLUMN extra int"));
    const QStringList neutral = pg ? QStringList{QStringLiteral("SET work_mem = '64MB'"), QStringLiteral("SET jit = off"),
                                                 QStringLiteral("RESET work_mem"),
                                                 QStringLiteral("SET LOCAL statement_timeout = 0")}
                                   : QStringList{QStringLiteral("PRAGMA cache_size = -65536"),
                                                 QStringLiteral("pragma temp_store = memory")};
    for (const QString& sql : neutral) {
        SCOPED_TRACE(sql.toStdString());
        conn->execute(sql);
        if (pg)
            EXPECT_EQ(kept(), 1);
        // A server's copy stays as read before the other desk's change; on
        // SQLite the file's count of schema changes shows that change at once.
        EXPECT_EQ(width(), pg ? 6 : 7);
    }
    // Sets the search path to the value it already has. The tables therefore stay reachable, and
    // what is tested is that the kind of setting drops the kept state, even when its value does
    // not change.
    const QString moving = pg ? QStringLiteral("SET search_path = ") + conn->scalar(QStringLiteral("SELECT "
                                                                                                  "current_setting('search_path')"))
                                                                         .toString()
                              : QStringLiteral("PRAGMA writable_schema = 0");
    conn->execute(moving);
    if (pg)
        EXPECT_EQ(kept(), 0);
    // The copy was dropped with the statements, so the other connection's seventh column now shows
    // on PostgreSQL too.
    EXPECT_EQ(width(), 7);
    EXPECT_EQ(codes(above, {5}).size(), 2);
    if (pg) {
        // Running the query again prepares it again, which gives the CREATE TABLE below something
        // to drop.
        EXPECT_EQ(kept(), 1);
        conn->execute(QStringLiteral("CREATE TABLE other_items (x int)"));
        EXPECT_EQ(kept(), 0);
    }
    other->close();
}

TEST_F(DbFixture, RolledBackTransactionLeavesNoRow)
{
    makeItems();
    // Opened to count from outside, where uncommitted rows of conn do not show.
    auto other = testDb.connect();
    const auto count = [&](db::Connection& c) { return c.scalar(QStringLiteral("SELECT count(*) FROM items")).toInt(); };

    conn->beginTrans();
    conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T1')"));
    EXPECT_EQ(conn->transactionLevel(), 1);
    conn->rollbackTrans();
    EXPECT_EQ(count(*conn), 4);

    // Inner level is a savepoint: undoing it keeps the outer work.
    {
        db::Transaction outer(*conn);
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T2')"));
        {
            db::Transaction inner(*conn);
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T3')"));
            EXPECT_EQ(conn->transactionLevel(), 2);
        }   // not committed: rolled back
        EXPECT_EQ(conn->transactionLevel(), 1);
        // Four rows and T2; T3 went with the inner level.
        EXPECT_EQ(count(*conn), 5);
        // A failing statement does not spoil the transaction on any engine.
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T2')")), vb::err::DbFailure);
        EXPECT_VB_ERROR(conn->scalar(QStringLiteral("SELECT x FROM nowhere")), vb::err::DbFailure);
        EXPECT_VB_ERROR(conn->openRecordset(QStringLiteral("SELECT x FROM nowhere")), vb::err::DbFailure);
        {
            db::Transaction inner(*conn);
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T4')"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(conn->transactionLevel(), 0);
    // Four rows, T2 and T4, seen from the other connection once the outer level has committed.
    EXPECT_EQ(count(*other), 6);
    EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items WHERE code LIKE 't%' ORDER BY code")),
              (QStringList{QStringLiteral("T2"), QStringLiteral("T4")}));

    // The whole thing undone from the outside.
    {
        db::Transaction outer(*conn);
        db::Transaction inner(*conn);
        conn->execute(QStringLiteral("DELETE FROM items"));
        // Committing an inner level merely folds its work into the outer one. The outer level ends
        // without a commit, so the delete is undone all the same.
        inner.commit();
    }
    EXPECT_EQ(count(*other), 6);
    // With no transaction open, a commit is an error and not a silent success.
    EXPECT_VB_ERROR(conn->commitTrans(), vb::err::DbFailure);
}

// A change far past what SQLite keeps of its undo copy in memory by default,
// made under an inner level: it runs, rolling the level back undoes every row
// and keeps the outer work, and the level committed keeps every row.
TEST_F(DbFixture, LargeChangeUnderAnInnerLevelRunsAndUndoesWhole)
{
    // The SQLite run needs far more rows, as its undo copy in memory is what the change must
    // outgrow.
    const int rows = vqtest::onPostgres() ? 20000 : 200000;
    conn->execute(QStringLiteral("CREATE TABLE big (id int NOT NULL PRIMARY KEY, b %1)").arg(text(80)));
    // The recursive query counts from 1 up to and including rows, so ids have no gaps, and the
    // server makes the rows without a call for each.
    conn->execute(QStringLiteral("INSERT INTO big (id, b) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < %1) SELECT i, 'line ' || i || ' of the large table, padded to a few dozen "
                                 "bytes' FROM n")
                      .arg(rows));
    auto other = testDb.connect();
    // No line ends in x as first written, so the rows that do are exactly those an update has
    // reached.
    const auto changed = [&](db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT count(*) FROM big WHERE b LIKE '%x'")).toInt();
    };
    {
        db::Transaction outer(*conn);
        conn->execute(QStringLiteral("UPDATE big SET b = 'outer' WHERE id = 1"));
        {
            db::Transaction inner(*conn);
            EXPECT_EQ(conn->execute(QStringLiteral("UPDATE big SET b = b || 'x'")), rows);
            EXPECT_EQ(changed(*conn), rows);
        }   // not committed: rolled back
        EXPECT_EQ(changed(*conn), 0);
        // The inner update had turned this row into "outerx". Undoing the level must bring back
        // the outer level's text and not the one first inserted.
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT b FROM big WHERE id = 1")).toString(), QStringLiteral("outer"));
        {
            db::Transaction inner(*conn);
            // Leaves out row 1, so "outer" stays as it is and the expected count is one less than
            // rows.
            EXPECT_EQ(conn->execute(QStringLiteral("UPDATE big SET b = b || 'x' WHERE id > 1")), rows - 1);
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(changed(*other), rows - 1);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT b FROM big WHERE id = 1")).toString(), QStringLiteral("outer"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT b FROM big WHERE id = 2")).toString(),
              QStringLiteral("line 2 of the large table, padded to a few dozen bytesx"));
}

// A failed statement undoes only itself, wherever it falls among inner
// levels that were committed or rolled back before it.
TEST_F(DbFixture, FailedStatementUndoesOnlyItselfAroundInnerLevels)
{
    makeItems();
    auto other = testDb.connect();
    // Fails on the key, as A1 is there from makeItems. It is called inside an inner level, after
    // one rolled back, after one committed, and as the sole work of one.
    const auto failOnce = [&] {
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('A1')")), vb::err::DbFailure);
    };
    {
        db::Transaction outer(*conn);
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T1')"));
        {
            db::Transaction inner(*conn);
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T2')"));
            // The failure takes neither T2 nor the inner level with it: T3 can still be added, and
            // both go only when the level is rolled back.
            failOnce();
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T3')"));
        }   // rolled back: T2 and T3 go
        failOnce();
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T4')"));
        {
            db::Transaction inner(*conn);
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T5')"));
            inner.commit();
        }
        failOnce();
        {
            // The level holds nothing but a failed statement. Its savepoint must outlast that
            // failure, or the commit would have nothing to release.
            db::Transaction inner(*conn);
            failOnce();
            inner.commit();
        }
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T6')"));
        outer.commit();
    }
    EXPECT_EQ(conn->transactionLevel(), 0);
    EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items WHERE code LIKE 't%' ORDER BY code")),
              (QStringList{QStringLiteral("T1"), QStringLiteral("T4"), QStringLiteral("T5"), QStringLiteral("T6")}));
    // Four rows from makeItems and T1, T4, T5 and T6.
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT count(*) FROM items")).toInt(), 8);
}

// Without statement fences a failure spoils the transaction on PostgreSQL
// until an inner level around it is rolled back; the fences come back when
// the scope ends.
TEST_F(DbFixture, StatementFenceOffLeavesRecoveryToInnerLevels)
{
    makeItems();
    {
        db::Transaction outer(*conn);
        {
            // Scoped inside the outer transaction, so the fences are back on before that
            // transaction ends and the lines after this block can test them.
            db::StatementFenceOff off(*conn);
            EXPECT_FALSE(conn->fencesStatements());
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T1')"));
            {
                db::Transaction inner(*conn);
                conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T2')"));
                // Nothing undoes this failure by itself now. On PostgreSQL the transaction stays
                // refused until the inner level goes back to its savepoint, which takes T2 along.
                EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('A1')")),
                                vb::err::DbFailure);
            }   // rolled back: the outer level goes on
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T3')"));
        }
        EXPECT_TRUE(conn->fencesStatements());
        // The same failure with the fences on again: no inner level is needed for T4 to follow.
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('A1')")), vb::err::DbFailure);
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T4')"));
        outer.commit();
    }
    EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items WHERE code LIKE 't%' ORDER BY code")),
              (QStringList{QStringLiteral("T1"), QStringLiteral("T3"), QStringLiteral("T4")}));

    // A failure with no inner level to undo it fails the whole save on
    // PostgreSQL; rolled back, nothing of it stays.
    if (vqtest::onPostgres()) {
        db::Transaction outer(*conn);
        db::StatementFenceOff off(*conn);
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T5')"));
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('A1')")), vb::err::DbFailure);
        // T6 is a new code and would be accepted on its own; it is refused because the failure
        // before it has spoiled the transaction.
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T6')")), vb::err::DbFailure);
    }
    EXPECT_EQ(conn->transactionLevel(), 0);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM items WHERE code IN ('T5', 'T6')")).toInt(), 0);
}

// Work whose failure is passed over keeps a transaction without statement
// fences usable: it undoes only itself, and what it kept stays.
TEST_F(DbFixture, FailureFenceUndoesOnlyItsOwnWork)
{
    makeItems();
    {
        // With no transaction open the fence must not start one, or later work would wait for a
        // commit nobody makes.
        db::FailureFence idle(*conn);   // outside a transaction: nothing to hold
        EXPECT_EQ(conn->transactionLevel(), 0);
    }
    {
        db::Transaction outer(*conn);
        // Without this the statement fences would undo the failed insert themselves, and the test
        // would not show what FailureFence does.
        db::StatementFenceOff off(*conn);
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T1')"));
        try {
            // Declared inside the try, so the exception destroys it before the handler runs. As
            // commit() was not reached, it undoes T2 along with the failed insert, and the outer
            // level is usable again.
            db::FailureFence fence(*conn);
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T2')"));
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('A1')"));
            fence.commit();
        } catch (const vb::Error&) {
        }
        {
            db::FailureFence fence(*conn);
            conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T3')"));
            // Without this call T3 would be undone at the end of the block, even though nothing
            // failed.
            fence.commit();
        }
        conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('T4')"));
        outer.commit();
    }
    EXPECT_EQ(conn->transactionLevel(), 0);
    EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items WHERE code LIKE 't%' ORDER BY code")),
              (QStringList{QStringLiteral("T1"), QStringLiteral("T3"), QStringLiteral("T4")}));
}

TEST_F(DbFixture, CatalogReportsTablesColumnsAndKeys)
{
    makeItems();
    // The key has two columns, which lets the test check the order in which primaryKey reports
    // them.
    conn->execute(QStringLiteral("CREATE TABLE lines (billno %1 NOT NULL, sno int NOT NULL, qty float, PRIMARY KEY (billno, sno))")
                      .arg(text(12)));
    EXPECT_TRUE(conn->tableNames().contains(QStringLiteral("items")));
    EXPECT_TRUE(conn->tableNames().contains(QStringLiteral("lines")));
    EXPECT_TRUE(conn->tableExists(QStringLiteral("ITEMS")));
    EXPECT_TRUE(conn->tableExists(QStringLiteral("Lines")));
    // A name must match in full: items does not answer for item.
    EXPECT_FALSE(conn->tableExists(QStringLiteral("item")));
    // The quotes are part of the name looked for and must not alter the catalog query.
    EXPECT_FALSE(conn->tableExists(QStringLiteral("items' OR '1'='1")));

    const auto cols = conn->columns(QStringLiteral("Items"));
    ASSERT_EQ(cols.size(), 6);
    EXPECT_EQ(cols[1].name.toLower(), QStringLiteral("name"));
    EXPECT_EQ(cols[1].type, db::FieldType::VarChar);
    EXPECT_EQ(cols[1].definedSize, 20);
    // The size appears twice, as a number and within the type name, and the two must agree.
    EXPECT_EQ(cols[1].typeName, QStringLiteral("varchar(20)"));
    EXPECT_EQ(cols[2].type, db::FieldType::Integer);
    EXPECT_EQ(cols[3].type, db::FieldType::Numeric);
    EXPECT_EQ(cols[3].scale, 2);
    EXPECT_TRUE(db::isDateType(cols[4].type));
    EXPECT_EQ(cols[5].type, db::FieldType::LongVarChar);
    // A text without a length limit reports 0, so a caller must not take the size as a maximum
    // here.
    EXPECT_EQ(cols[5].definedSize, 0);
    EXPECT_FALSE(cols[0].nullable);

    EXPECT_EQ(conn->primaryKey(QStringLiteral("ITEMS")), QStringList{QStringLiteral("code")});
    EXPECT_EQ(conn->primaryKey(QStringLiteral("lines")), (QStringList{QStringLiteral("billno"), QStringLiteral("sno")}));
    // An unknown table gives an empty list, the same as a table without a key, and no error.
    EXPECT_TRUE(conn->primaryKey(QStringLiteral("nothing")).isEmpty());
}

// A company's connection puts its schema first and public after it, where
// the text type lives and where a site keeps its store. The store's tables
// there are no company's: the catalog answers from the company's own schema
// (and its temporary tables), and a schema that is missing or closed to the
// login is refused rather than leaving public current.
TEST_F(DbFixture, ACompanysCatalogIsItsOwnSchemaNotPublic)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a schema on the search path is the server's";
    // Process number and clock together keep the names apart from those of other runs, since the
    // table in public is visible to all who use this database.
    const QString tag = QString::number(QCoreApplication::applicationPid()) + QStringLiteral("_") +
                        QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const QString company = QStringLiteral("co_") + tag, store = QStringLiteral("storeonly_") + tag;
    conn->execute(QStringLiteral("CREATE SCHEMA %1").arg(company));
    // One column here against two in the company's table of the same name below, so the column
    // count tells which of them was read.
    conn->execute(QStringLiteral("CREATE TABLE public.%1 (code int)").arg(store));
    conn->execute(QStringLiteral("CREATE INDEX %1_ix ON public.%1 (code)").arg(store));
    // Drops both objects however the test ends. It is declared before c, so c is destroyed first.
    // Errors are swallowed because an exception leaving a destructor would end the program.
    struct Cleanup {
        db::Connection& c;
        QString company, store;
        ~Cleanup()
        {
            try {
                c.execute(QStringLiteral("DROP TABLE IF EXISTS public.%1").arg(store));
                c.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(company));
            } catch (const vb::Error&) {
            }
        }
    } cleanup{*conn, company, store};
    // Opens a connection whose search path starts with the given schema. User and password are set
    // on the parameters and not written into the text, where a semicolon in them would cut the
    // value short.
    const auto open = [&](const QString& schema) {
        db::ConnectParams p = db::ConnectParams::fromAttributes(
            QStringLiteral("PGSQL"), QStringLiteral("server=%1;port=%2;Database=%3;schema=%4")
                                         .arg(testDb.params().host)
                                         .arg(testDb.params().port)
                                         .arg(testDb.params().database, schema));
        p.user = testDb.params().user;
        p.password = testDb.params().password;
        auto c = std::make_unique<db::Connection>();
        c->open(p);
        return c;
    };
    auto c = open(company);
    // Plain SQL would find this table through public on the search path, but the catalog must not
    // report it, nor its columns, its index or its name.
    EXPECT_FALSE(c->tableExists(store));
    EXPECT_TRUE(c->columns(store).isEmpty());
    EXPECT_FALSE(c->indexExists(store + QStringLiteral("_ix")));
    EXPECT_FALSE(c->tableNames().contains(store));
    // Its own table, and its temporary ones, it finds.
    c->execute(QStringLiteral("CREATE TABLE %1 (code int, name text)").arg(store));
    c->execute(QStringLiteral("CREATE INDEX %1_ix ON %1 (code)").arg(store));
    c->execute(QStringLiteral("CREATE TEMP TABLE work_%1 (n int)").arg(tag));
    EXPECT_TRUE(c->tableExists(store.toUpper()));
    EXPECT_EQ(c->columns(store).size(), 2);
    EXPECT_TRUE(c->indexExists(store + QStringLiteral("_IX")));
    // PostgreSQL keeps temporary tables in a schema of their own, so looking in the company's
    // schema alone would miss this one.
    EXPECT_TRUE(c->tableExists(QStringLiteral("work_") + tag));
    EXPECT_FALSE(conn->indexExists(QStringLiteral("nothing_ix")));

    try {
        // PostgreSQL accepts a search path naming a schema that does not exist and simply skips
        // it, so the refusal has to come from open itself.
        open(QStringLiteral("missing_") + tag);
        ADD_FAILURE() << "opened on public in place of a missing schema";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("is not on the database server"))) << e.description().toStdString();
    }
}

TEST_F(DbFixture, CommandTimeoutStopsAWaitingStatement)
{
    makeItems();
    // Set well below the five seconds of the sleep, so the statement is stopped long before it
    // could end by itself.
    conn->setCommandTimeout(1);
    if (vqtest::onPostgres()) {
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("SELECT pg_sleep(5)")), vb::err::DbFailure);
    } else {
        // Another connection holds the write lock; we give up after the timeout.
        auto other = testDb.connect();
        other->beginTrans();
        // The update takes SQLite's single write lock and holds it until the rollback, as
        // beginTrans keeps it from being committed at once.
        other->execute(QStringLiteral("UPDATE items SET qty = 1"));
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("UPDATE items SET qty = 2")), vb::err::DbFailure);
        // Frees the lock, without which the last update of the test would time out as well.
        other->rollbackTrans();
    }
    conn->setCommandTimeout(30);
    // All four rows change, so the connection is still usable after a statement was stopped on it.
    EXPECT_EQ(conn->execute(QStringLiteral("UPDATE items SET qty = 2")), 4);
}

TEST_F(DbFixture, DatesBindAsComparableValues)
{
    makeItems();
    // A QDateTime and a QDate serve as the two ends of one range, the first included and the
    // second not, so all of January and nothing of February matches.
    EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items WHERE dt >= ? AND dt < ? ORDER BY dt, code"),
                    {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDate(2024, 2, 1)}),
              (QStringList{QStringLiteral("A1"), QStringLiteral("D4")}));
    // A1 and D4 share a date: they stand in the same order here as in the ascending list above,
    // with the code deciding between them.
    EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items ORDER BY dt DESC, code")),
              (QStringList{QStringLiteral("B2"), QStringLiteral("A1"), QStringLiteral("D4"), QStringLiteral("C3")}));
}
