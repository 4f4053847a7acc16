#pragma once
// The RTF output of a list report: rtfprint writes the pieces, printrtf
// makes the pass. Report texts are escaped; the file is written under a
// temporary name and renamed into place.
#include "reports/PrintReport.h"
#include "reports/ReportModel.h"

#include <QString>

namespace reports {

class rtfprint {
public:
    QString filen;
    // Asks for the file (the export dialog, proposing Report.rtf in the
    // program folder); false when the user chose Exit: nothing is written.
    bool startrtf();
    void parastart(int align = -1);
    void endpara();
    void Tablestart();
    void Tableend();
    void printline(const QString& line);
    void Tablerowstart();
    void Tablerowend();
    void Tablecolprint(const QString& line, double perc = -1);
    bool endrtf();   // false (the user told which file and why) when it cannot be written
    const QString& text() const { return m_out; }

private:
    void line(const QString& text);
    QString m_out;
};

class printrtf {
public:
    db::Recordset* Rs = nullptr;
    ColumnList Coll;
    LabelCollection labelcoll;
    ReportDefinition def;
    // Writes the report; the file name chosen, or empty when nothing was written.
    QString showreport(rtfprint* prc = nullptr);
};

}  // namespace reports
