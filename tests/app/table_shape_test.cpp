// A store's tables have the shape its start gave them: the windows read and
// write them and change none. A table or column that a window added at its
// first opening locked the whole ledger on a server while the server
// rewrote it, with every desk waiting.
#include "app_fixture.h"

#include "Keyboard.h"

#include "platform/db/Connection.h"
#include "reports/registers/ISSUEREG.h"
#include "reports/registers/salreg.h"
#include "reports/salereg/SREG.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Every base table with its columns and their types, in one text.
QStringList shape(db::Connection& c)
{
    QStringList out;
    for (const QString& t : c.tableNames())
        for (const db::ColumnInfo& col : c.columns(t))
            out << QStringLiteral("%1.%2 %3").arg(t.toLower(), col.name.toLower(), col.typeName);
    out.sort();
    return out;
}

class TableShape : public AppTest {};

TEST_F(TableShape, TheRegisterWindowsChangeNoTable)
{
    // What the windows once added is there from the start.
    const QHash<QString, QStringList> wanted = {
        {QStringLiteral("storebilltr"), {QStringLiteral("active")}},
        {QStringLiteral("item"), {QStringLiteral("opbal"), QStringLiteral("opsrate")}},
        {QStringLiteral("salerggrid"), {QStringLiteral("tc"), QStringLiteral("opt"), QStringLiteral("colno")}},
        {QStringLiteral("sreggrid"), {QStringLiteral("tc"), QStringLiteral("colname"), QStringLiteral("printans")}},
        {QStringLiteral("testfrm"), {QStringLiteral("repstyl"), QStringLiteral("vchk")}},
        {QStringLiteral("spellcheck"), {QStringLiteral("code")}},
        {QStringLiteral("mailsend"), {QStringLiteral("password")}},
        {QStringLiteral("comm_long_query"), {QStringLiteral("timetaken_sec")}},
        {QStringLiteral("qynqueryanalyse"), {QStringLiteral("qynquerytimer")}},
    };
    const QStringList before = shape(conn());
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        for (const QString& col : it.value()) {
            const QString prefix = it.key() + QLatin1Char('.') + col + QLatin1Char(' ');
            EXPECT_TRUE(std::any_of(before.cbegin(), before.cend(), [&](const QString& s) { return s.startsWith(prefix); }))
                << prefix.toStdString();
        }

    // Each register opened and run by its keys.
    gStoreGroup = QStringLiteral("CS");
    const auto run = [](registers::RegisterWindow* f) {
        vqtest::Keyboard::activate(f);
        f->Command1->setFocus();
        vqtest::Keyboard::press(Qt::Key_Space);
        f->close();
    };
    for (const char* tc : {"PU", "SA"}) {
        auto* f = new salreg;
        f->setKind(QLatin1String(tc));
        run(f);
    }
    auto* issues = new ISSUEREG;
    issues->setKind(QStringLiteral("DI"));
    run(issues);
    auto* book = new SREG;
    book->setRequest({QStringLiteral("PU"), QStringLiteral("MRN Register")});
    vqtest::Keyboard::activate(book);
    vqtest::Keyboard::press(Qt::Key_F6);
    book->close();
    closeAllWindows();

    EXPECT_EQ(shape(conn()), before);
}

// Outside the start, no code changes a store table's shape; each file that
// may is named with the reason.
TEST(TableShapeSources, OnlyTheStartAltersAStoreTable)
{
    const QHash<QString, const char*> allowed = {
        {"common/tablebuilder.cpp", "the table builder itself"},
        {"common/tablebuilder.h", "the table builder itself"},
        {"common/dialect.cpp", "statement texts of the dialect, sent by the start's key step"},
        {"common/querylog.cpp", "the support tables for a database the start did not make"},
        {"posting/yearvouchers.cpp", "a financial year's own tables, made when the year first opens, under its lock"},
        {"posting/siterefusal.cpp", "a statement named to the site's owner in a message, never run"},
        {"posting/stockbalance.cpp", "the ledger's triggers, made by the start: the count of its writes set to fire in every session"},
        {"admin/company/companyregister.cpp", "the company register's own file beside the program, not a store"},
        {"admin/mail/mailsettings.cpp", "an older store's narrow mail password column, widened by the save that needs it"},
        {"session/login_record.cpp", "the login record completes a hospital's own login table"},
    };
    static const QRegularExpression shapeChange(
        QStringLiteral(R"(createOrAlterTable\s*\(|\balter\s+table\b|\badd\s+column\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*)"));
    const QString root = QStringLiteral(VQ_SOURCE_DIR "/src/");
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(root.size());
        if (rel.startsWith(QLatin1String("startup/")) || allowed.contains(rel))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll()).remove(comment);
        if (shapeChange.match(text).hasMatch())
            found << rel;
    }
    EXPECT_TRUE(found.isEmpty()) << "change a table's shape outside the start: " << found.join(QStringLiteral(", ")).toStdString();
}

} // namespace
