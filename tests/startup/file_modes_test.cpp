// The files a first start makes in a new program folder are readable by
// their owner only, whatever the process's umask would let others read.
#include "StartupFixture.h"

#include "common/errorlog.h"
#include "common/querylog.h"
#include "startup/ConnectionFile.h"
#include "startup/first.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <sys/stat.h>

TEST_F(StartupTest, NewDatabaseFolderIsItsOwnersAlone)
{
    const mode_t before = ::umask(022);
    vqtest::TestDatabase db;
    if (vqtest::onPostgres())
        writeConnFile(connLineFor(db));
    else
        writeConnFile("DBQ=vqstore.db;||SQLITE||\r\n");
    ASSERT_TRUE(first::Main()) << script().messages().join(QLatin1Char('\n')).toStdString();
    common::logQuery(QStringLiteral("select 1"), QString());
    common::writeErrorLog(nullptr, 1, QStringLiteral("probe"), true);

    QStringList files{QStringLiteral("Error.txt"), QStringLiteral("query.txt")};
    if (!vqtest::onPostgres())
        files << QStringLiteral("vqstore.db") << QStringLiteral("vqstore.db-wal") << QStringLiteral("vqstore.db-shm");
    for (const QString& name : files) {
        const QFileInfo fi(home->file(name));
        ASSERT_TRUE(fi.exists()) << name.toStdString();
        EXPECT_EQ(fi.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                       | QFileDevice::WriteUser),
                  QFileDevice::Permissions())
            << name.toStdString();
    }
    if (QMainWindow* w = first::mainWindow())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ::umask(before);
}

// The connection file, new or rewritten over one readable by all, is its
// owner's alone under an open umask.
TEST_F(StartupTest, ConnectionFileIsItsOwnersAlone)
{
    const vqtest::ScopedUmask readableByAll(022);
    const QString path = home->file(QStringLiteral("VQCONN.txt"));
    first::writeConnectionFile(path, QStringLiteral("DBQ=vqstore.db;||SQLITE||"));
    EXPECT_TRUE(vqtest::ownersAlone(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    first::writeConnectionFile(path, QStringLiteral("DBQ=other.db;||SQLITE||"));
    EXPECT_TRUE(vqtest::ownersAlone(path));
}
