#pragma once
// Shared set-up of the report tests: a program folder, a database on the
// engine under test as the main connection, settings in the cache, the
// printer codes, scripted dialogs, a fixed clock and raw jobs into a file.
#include "TestEnv.h"

#include "common/globals.h"
#include "common/settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/ReportServices.h"
#include "reports/RptSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace rtest {

// How long a report of a test waits before its progress shows.
constexpr int kTestsLongReportDelayMs = 600000;

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setSetting(const QString& code, const QString& value);
    QByteArray readFile(const QString& name) const;   // a file of the program folder
    QString rawJobPath() const { return home.file(QStringLiteral("jobs.prn")); }

    // The print check over the outputs left in the program folder at the end
    // (off where a test prints data holding the column rule "|").
    bool checkOutputsAtEnd = true;
    vqtest::TempHome home;
    std::unique_ptr<vqtest::TestDatabase> database;
    std::unique_ptr<ui::ScriptedDialogsScope> dialogs;
    int rawJobs = 0;
};

// The bytes of a text print with its control codes written out: ESC as
// <ESC>, form feed <FF>, SI <SI>, SO <SO>, DC2 <DC2>, DC4 <DC4>, other
// control bytes <xNN>; CR LF ends a line.
QString visible(const QByteArray& bytes);
// Compares with tests/reports/golden/<name>; VQ_UPDATE_GOLDEN=1 rewrites it.
// It also runs the print check (PrintCheck.h) over the output.
void expectGolden(const QString& name, const QByteArray& bytes);
// The print check of an output: a text print (control codes taken out), or
// an HTML or RTF file by its name.
QStringList printFaults(const QString& name, const QByteArray& bytes);

}  // namespace rtest
