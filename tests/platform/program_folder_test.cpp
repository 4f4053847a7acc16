// Where the program keeps its data, and the one move of a store out of an old
// build tree.
#include "platform/sys/ProgramFolder.h"

#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void putFolderFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray folderFileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ProgramFolderTest, DefaultsToTheUsersDataFolderAndTheVariableOverrides)
{
    QTemporaryDir data;
    const QByteArray oldHome = qgetenv("VQSTORE_HOME");
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    qunsetenv("VQSTORE_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    EXPECT_EQ(sys::programFolder().toStdString(), (data.path() + QStringLiteral("/vqstore")).toStdString());
    qputenv("VQSTORE_HOME", data.path().toLocal8Bit());
    EXPECT_EQ(sys::programFolder().toStdString(), data.path().toStdString());
    qputenv("VQSTORE_HOME", oldHome);
    if (oldXdg.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldXdg);
}

TEST(ProgramFolderTest, MovesAnOldStoreOnceAndPointsTheConnectionFileAtIt)
{
    QTemporaryDir build;
    const QString old = build.path() + QStringLiteral("/home");
    QDir().mkpath(old + QStringLiteral("/outputs"));
    const QByteArray conn = "Data Source=" + old.toLocal8Bit() + "/vqstore.db;||SQLITE||\r\n";
    putFolderFile(old + QStringLiteral("/VQCONN.txt"), conn);
    putFolderFile(old + QStringLiteral("/vqstore.db"), "database");
    putFolderFile(old + QStringLiteral("/vqdbpass.txt"), "secret\n");
    putFolderFile(old + QStringLiteral("/outputs/Report.pdf"), "pdf");
    QFile::setPermissions(old + QStringLiteral("/vqdbpass.txt"), QFile::ReadOwner | QFile::WriteOwner);

    vqtest::TempHome home;
    const QString said = sys::adoptOldProgramFolder(old);
    EXPECT_TRUE(said.contains(old)) << said.toStdString();
    EXPECT_TRUE(said.contains(home.path())) << said.toStdString();
    EXPECT_EQ(folderFileText(home.file(QStringLiteral("vqstore.db"))), "database");
    EXPECT_EQ(folderFileText(home.file(QStringLiteral("outputs/Report.pdf"))), "pdf");
    EXPECT_EQ(QFile::permissions(home.file(QStringLiteral("vqdbpass.txt"))) & 0x0077, 0);
    EXPECT_EQ(folderFileText(home.file(QStringLiteral("VQCONN.txt"))).toStdString(),
              ("Data Source=" + home.path().toLocal8Bit() + "/vqstore.db;||SQLITE||\r\n").toStdString());

    // Once: the program folder now holds a store, so a store that reappears
    // in the old folder stays where it is.
    putFolderFile(old + QStringLiteral("/vqstore.db"), "another");
    EXPECT_TRUE(sys::adoptOldProgramFolder(old).isEmpty());
    EXPECT_EQ(folderFileText(old + QStringLiteral("/vqstore.db")), "another");
    EXPECT_EQ(folderFileText(home.file(QStringLiteral("vqstore.db"))), "database");
}

// A store an older version left readable by all (0755 folder, 0644 database,
// WAL and SHM), moved under an open umask: the new folder and all it holds
// are the owner's alone; an existing store is tightened likewise at start.
TEST(ProgramFolderTest, AMovedOrExistingStoreIsItsOwnersAloneUnderAnOpenUmask)
{
    const vqtest::ScopedUmask readableByAll(022);
    QTemporaryDir build;
    const QString old = build.path() + QStringLiteral("/home");
    QDir().mkpath(old + QStringLiteral("/backups/vqstore-1"));
    QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* name : {"vqstore.db", "vqstore.db-wal", "vqstore.db-shm", "VQCONN.txt", "backups/vqstore-1/vqstore.db"})
        putFolderFile(old + QLatin1Char('/') + QLatin1String(name), "x");
    ASSERT_FALSE(vqtest::sharedEntries(old).isEmpty());

    vqtest::TempHome home;
    const QString store = home.file(QStringLiteral("store"));
    qputenv("VQSTORE_HOME", store.toLocal8Bit());
    EXPECT_FALSE(sys::adoptOldProgramFolder(old).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(store + QStringLiteral("/vqstore.db-wal")));
    EXPECT_EQ(vqtest::sharedEntries(store), QStringList());

    // An existing store, made before the program kept it private.
    const QString kept = home.file(QStringLiteral("kept"));
    QDir().mkpath(kept + QStringLiteral("/backups"));
    for (const char* name : {"vqstore.db", "vqstore.db-wal", "VQCONN.txt", "report.txt"})
        putFolderFile(kept + QLatin1Char('/') + QLatin1String(name), "x");
    putFolderFile(kept + QStringLiteral("/backups/vqstore.db"), "x");
    QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // What else the user keeps in the folder is theirs to share.
    QDir().mkpath(kept + QStringLiteral("/photos"));
    putFolderFile(kept + QStringLiteral("/notes.odt"), "x");
    sys::tightenFolder(kept);
    EXPECT_EQ(vqtest::sharedEntries(kept), (QStringList{QStringLiteral("notes.odt 644"), QStringLiteral("photos 755")}));
}

TEST(ProgramFolderTest, NothingMovesWithoutAnOldStore)
{
    QTemporaryDir build;
    vqtest::TempHome home;
    EXPECT_TRUE(sys::adoptOldProgramFolder(build.path() + QStringLiteral("/home")).isEmpty());
    putFolderFile(build.path() + QStringLiteral("/notes.txt"), "not a store");
    EXPECT_TRUE(sys::adoptOldProgramFolder(build.path()).isEmpty());
    EXPECT_TRUE(QDir(home.path()).isEmpty());
}

} // namespace
