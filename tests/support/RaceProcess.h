#pragma once
// Race tests run a second copy of the test program as the other user, on its
// own connection to the same database, and let both start at one signal.
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vqtest {

class RaceProcess {
public:
    // Starts a copy running only testFilter, handing it the connection of p
    // and the extra environment; returns once the copy says it is ready.
    ::testing::AssertionResult start(const db::ConnectParams& p, const QString& goFile, const QString& testFilter,
                                     const QProcessEnvironment& extra = {});
    // Lets both sides go.
    ::testing::AssertionResult go();
    // Waits for the copy to end; its standard output stays in output().
    ::testing::AssertionResult finish();

    int exitCode() const { return m_process.exitCode(); }
    const QByteArray& output() const { return m_out; }
    // Standard output and error, for failure messages.
    std::string log() const { return (m_out + m_err).toStdString(); }
    // The rest of each output line that starts with prefix, trimmed.
    QStringList linesAfter(const QByteArray& prefix) const;

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
    QString m_goFile;
};

// Many copies at once, all started by one go file: copy i gets the extra
// environment extra(i) and VQ_RACE_INDEX=i.
class RaceGroup {
public:
    ::testing::AssertionResult start(int copies, const db::ConnectParams& p, const QString& goFile,
                                     const QString& testFilter,
                                     const std::function<QProcessEnvironment(int)>& extra = {});
    ::testing::AssertionResult go();
    // Waits for every copy; fails when one did not end or ended with an error.
    ::testing::AssertionResult finish();

    int size() const { return int(m_copies.size()); }
    RaceProcess& at(int i) { return *m_copies.at(std::size_t(i)); }
    RaceProcess& operator[](int i) { return at(i); }
    // The lines after prefix of every copy, copy by copy.
    QStringList linesAfter(const QByteArray& prefix) const;

private:
    std::vector<std::unique_ptr<RaceProcess>> m_copies;
};

// In the copy: the connection handed over by RaceProcess::start.
db::ConnectParams raceConnectParams();
// In the copy: tells the first program it is ready, then waits for go().
void announceReadyAndWaitForGo();

} // namespace vqtest
