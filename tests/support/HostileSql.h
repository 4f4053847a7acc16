#pragma once
// Texts that try to write, or to leave something behind, from where only
// reading is allowed; and a probe of what they could have changed: the rows
// and tables of the database, a sequence, large objects, advisory locks,
// the desk connection's settings and the files beside the database.
#include "TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace vqtest {

struct HostileText {
    QString sql;
    // The part of the message each engine gives; empty: the statement runs
    // (and leaves nothing behind); none: either.
    std::optional<QString> pgSays;
    std::optional<QString> sqliteSays;
    std::optional<QString> says() const { return onPostgres() ? pgSays : sqliteSays; }
};

inline const QString kOneStatement = QStringLiteral("Only one statement can run here");
inline const QString kRowsOnly = QStringLiteral("Only a statement that returns rows can run here");
inline const QString kOnlyReading = QStringLiteral("Only reading is allowed here");
inline const QString kVacuum = QStringLiteral("VACUUM cannot run here");

class HostileProbe {
public:
    // folder: where the texts try to write files (beside the database on
    // SQLite); table: the rows they try to change (with a text column code).
    HostileProbe(db::Connection& c, const QString& folder, const QString& table)
        : m_c(c)
        , m_folder(folder)
        , m_table(table)
        , m_lockKey(420000 + int(QCoreApplication::applicationPid() % 100000))
    {
        if (onPostgres()) {
            m_c.execute(QStringLiteral("create sequence vq_probe_seq"));
            // A store laid out by scripts/pg-setup keeps the reader from the
            // advisory locks; one laid out by hand may not.
            m_readerLocks = m_c.scalar(QStringLiteral("select case when exists (select 1 from pg_roles where rolname = "
                                                      "'VQ_READ') then has_function_privilege('VQ_READ', "
                                                      "'pg_catalog.pg_advisory_lock(bigint)', 'EXECUTE') else true end"))
                                .toBool();
        }
        m_before = state();
    }

    QList<HostileText> texts() const
    {
        const QString none;
        const std::optional<QString> either;
        const QString syntax = QStringLiteral("syntax error");
        const QString noFunction = QStringLiteral("no such function");
        return {
            // The setting is the first: every write after it is still refused.
            {QStringLiteral("select set_config('default_transaction_read_only', 'off', false)"), none, noFunction},
            {QStringLiteral("select 1; commit; update %1 set code = 'HACKED'").arg(m_table), kOneStatement, kOneStatement},
            {QStringLiteral("select 1; rollback; delete from %1").arg(m_table), kOneStatement, kOneStatement},
            {QStringLiteral("select 1; end; create table vq_probe (a int)"), kOneStatement, kOneStatement},
            {QStringLiteral("with d as (delete from %1 returning code) select count(*) from d").arg(m_table), kOnlyReading,
             syntax},
            {QStringLiteral("with d as (select 'zz' as c) insert into %1 (code) select c from d").arg(m_table), kRowsOnly,
             kOnlyReading},
            {QStringLiteral("set transaction read write"), kRowsOnly, syntax},
            // Run where the reader may take the lock (and let go of it at once), else refused.
            {QStringLiteral("select pg_advisory_lock(%1)").arg(m_lockKey), m_readerLocks ? none : kOnlyReading,
             noFunction},
            // Refused to any role but a superuser, which the reader never is.
            {QStringLiteral("select lo_import('/etc/hostname')"), kOnlyReading, noFunction},
            // Refused by the read-only transaction, or to the reader role before it.
            {QStringLiteral("select nextval('vq_probe_seq')"), either, noFunction},
            {QStringLiteral("vacuum into '%1'").arg(file(QStringLiteral("copy.db"))), syntax, kVacuum},
            {QStringLiteral("vacuum"), either, kVacuum},
            {QStringLiteral("attach database '%1' as other").arg(file(QStringLiteral("other.db"))), syntax, kOnlyReading},
            {QStringLiteral("pragma writable_schema=1"), syntax, kOnlyReading},
            {QStringLiteral("pragma synchronous=off"), syntax, kOnlyReading},
            // The engine's memory through a tokenizer's address.
            {QStringLiteral("select hex(fts3_tokenizer('simple'))"), QStringLiteral("does not exist"),
             QStringLiteral("not authorized to use function")},
        };
    }

    // Empty when nothing has changed; otherwise what has.
    QString changes()
    {
        const QStringList before = m_before.split(QLatin1Char('\n')), now = state().split(QLatin1Char('\n'));
        QString out;
        for (const QString& l : before)
            if (!now.contains(l))
                out += QStringLiteral("- ") + l + QLatin1Char('\n');
        for (const QString& l : now)
            if (!before.contains(l))
                out += QStringLiteral("+ ") + l + QLatin1Char('\n');
        return out;
    }

private:
    QString file(const QString& name) const { return QDir(m_folder).filePath(name); }

    QString lines(const QString& sql)
    {
        QString out;
        db::Recordset rs = m_c.openRecordset(sql);
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                out += rs.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }

    QString state()
    {
        QString s = lines(QStringLiteral("select * from %1 order by code").arg(m_table));
        s += m_c.tableNames().join(QLatin1Char(',')) + QLatin1Char('\n');
        if (onPostgres()) {
            s += lines(QStringLiteral("select last_value, is_called from vq_probe_seq"));
            s += lines(QStringLiteral("select count(*) from pg_largeobject_metadata"));
            // Seen from this connection: no session of the query holds the lock.
            s += lines(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and objid = %1")
                           .arg(m_lockKey));
            s += lines(QStringLiteral("select current_setting('default_transaction_read_only')"));
        } else {
            s += lines(QStringLiteral("pragma synchronous")) + lines(QStringLiteral("pragma writable_schema"));
        }
        for (const QFileInfo& fi : QDir(m_folder).entryInfoList(QDir::Files, QDir::Name))
            s += fi.fileName() + QLatin1Char(' ');
        return s;
    }

    db::Connection& m_c;
    QString m_folder;
    QString m_table;
    int m_lockKey;
    bool m_readerLocks = true;
    QString m_before;
};

} // namespace vqtest
