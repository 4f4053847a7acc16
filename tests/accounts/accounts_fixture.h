#pragma once
// Fixture of the ledger routines: the posting tables (accounts, CLIENT,
// billtr, item, ...) plus account groups and the bills of the billing base,
// and a helper that writes voucher lines as they stand in accounts.
#include "../posting/posting_fixture.h"

#include "accounts/ledgerparams.h"
#include "platform/db/Recordset.h"
#include "reports/LongReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace accountstest {

class AccountsTest : public postingtest::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The reports run aside; on a busy machine a small one can outlast
        // the usual wait, and its progress (which a test answers like any
        // window) would take it for cancelled.
        reports::setLongReportDelay(600000);
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("bill"))
                common::createOrAlterTable(t.columns, t.name);
        common::createOrAlterTable(first::schema::columns_pgroup_1(), QStringLiteral("pgroup"));
        common::createOrAlterTable({QStringLiteral("opbal,opbal float null"),
                                    QStringLiteral("opbaldc,opbaldc char(1) null"),
                                    QStringLiteral("tmpbal,tmpbal float null"),
                                    QStringLiteral("billadjst,billadjst char(1) null")},
                                   QStringLiteral("CLIENT"));
        common::createOrAlterTable({QStringLiteral("tmpbal,tmpbal float null"),
                                    QStringLiteral("tmpbal2,tmpbal2 float null"),
                                    QStringLiteral("tmpbal3,tmpbal3 float null")},
                                   QStringLiteral("item"));
    }

    void TearDown() override
    {
        reports::setLongReportDelay(-1);
        PostingTest::TearDown();
    }

    // One voucher line as it stands in accounts.
    void post(const QString& acode, const QString& drcr, double amt, const QDateTime& when, const QString& vcode,
              const QString& tc = QStringLiteral("JV"), const QString& narr = QString(),
              const QString& billno = QStringLiteral("B1"))
    {
        conn().execute(QStringLiteral("insert into accounts (acode, drcr, amt, vdate, vcode, tc, narr, narr2, active, "
                                      "billno, grp, sgrp) values (?,?,?,?,?,?,?,?,'Y',?,'GR','SG')"),
                       {acode, drcr, amt, when, vcode, tc, narr, narr + QStringLiteral("-2"), billno});
    }
    static QDateTime at(int y, int m, int d, int h = 10, int min = 0, int s = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min, s));
    }
    QByteArray readHome(const QString& name)
    {
        QFile f(home.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A text print against its golden file: CR LF read as a line break,
    // other bytes outside printable ASCII shown as <xNN>.
    static void expectGolden(const QString& name, const QByteArray& bytes)
    {
        QString text;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes.at(i));
            if (b == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
                text += '\n';
                ++i;
            } else if (b == '\n' || (b >= 0x20 && b < 0x7f)) {
                text += QLatin1Char(char(b));
            } else {
                text += QStringLiteral("<x%1>").arg(int(b), 2, 16, QLatin1Char('0'));
            }
        }
        const QString path = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR "/golden")).filePath(name);
        if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
            return;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), text.toStdString());
    }

    // Rows of a recordset as "col=value|..." texts of the named columns.
    static QStringList rowsOf(db::Recordset& rs, const QStringList& cols)
    {
        QStringList out;
        if (rs.recordCount() == 0)
            return out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& c : cols) {
                const QVariant v = rs.value(c);
                bool isNum = false;
                const double d = v.toDouble(&isNum);
                // Decimal columns may come back as text ("20.000"): shown as numbers.
                const bool decimalText = v.typeId() == QMetaType::QString && v.toString().contains(QLatin1Char('.'));
                cells << (v.isNull() ? QStringLiteral("<null>")
                                     : (isNum && (v.typeId() != QMetaType::QString || decimalText)) ? QString::number(d)
                                                                                                   : v.toString().trimmed());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// The account ledger as the trial balance opens it: every line, the
// caption "Ledger Account of " and the code.
inline cmnform::LedgerParams ledgerParams(const QString& acode, const QDate& from, const QDate& to)
{
    cmnform::LedgerParams p;
    p.account = acode;
    p.from = from;
    p.to = to;
    p.caption = QStringLiteral("Ledger Account of ") + acode;
    return p;
}

} // namespace accountstest
