// A link is its thread's own: a use from another thread fails in words that
// name the misuse, never as a lost or closed link.
#include "db_fixture.h"

#include <functional>
#include <mutex>
#include <thread>

namespace {

// A statement, a read, a catalog question or a transaction from another
// thread fails in its own words and tells the handler; the link's own
// thread goes on with it as it was, and a link the other thread opens
// serves that thread.
TEST_F(DbFixture, ALinkUsedFromAnotherThreadFailsInWordsOfItsOwn)
{
    makeItems();
    std::mutex m;
    QStringList told;
    const auto previous = db::Connection::setThreadMisuseHandler([&](const QString& what) {
        const std::lock_guard lock(m);
        told << what;
    });
    const std::pair<const char*, std::function<void()>> uses[] = {
        {"statement", [&] { conn->execute(QStringLiteral("UPDATE items SET qty = 9")); }},
        {"read", [&] { conn->openRecordset(QStringLiteral("SELECT code FROM items")); }},
        {"catalog", [&] { conn->tableExists(QStringLiteral("items")); }},
        {"transaction", [&] { conn->beginTrans(); }},
    };
    for (const auto& [what, use] : uses) {
        SCOPED_TRACE(what);
        bool ran = false, misuse = false, lost = false;
        QString error;
        std::thread other([&, &use = use] {
            try {
                use();
                ran = true;
            } catch (const vb::Error& e) {
                error = e.description();
                misuse = db::Connection::threadMisuseError(e);
                lost = db::Connection::linkLostError(e);
            }
        });
        other.join();
        EXPECT_FALSE(ran);
        EXPECT_TRUE(misuse) << error.toStdString();
        EXPECT_FALSE(lost);
        EXPECT_TRUE(error.contains(QStringLiteral("a link serves only the thread that opened it"))) << error.toStdString();
    }
    db::Connection::setThreadMisuseHandler(previous);
    EXPECT_EQ(told.size(), 4);

    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT sum(qty) FROM items")).toInt(), 24);
    EXPECT_EQ(conn->transactionLevel(), 0);
    int counted = 0;
    std::thread own([&] {
        db::Connection link;
        link.open(conn->params());
        counted = link.scalar(QStringLiteral("SELECT count(*) FROM items")).toInt();
    });
    own.join();
    EXPECT_EQ(counted, 4);
}

} // namespace
