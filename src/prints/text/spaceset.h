#pragma once
// One column of a fixed-width document print: its width, the separator after
// it, the value to print and how the value is aligned and emphasised.
#include <QString>

namespace textprint {

class spaceset {
public:
    qint16 Length = 0;
    QString FILLER;
    qint16 height = 0;
    bool visible = false;
    QString currval;
    bool BOLD = false;
    QString CURRTYPE = QStringLiteral("C");
    bool REQDEC = false;
    QString KeyStr;
    bool showzero = true;
    bool UNDERLINE = false;
    qint16 DECIMALPLACES = -1;
    qint32 leftpos = 0;
    qint32 WIDTHCELL = 0;
    QString SecondLine;

    // The cell text followed by the separator. The cell is printed data: it is
    // marked so that a line printed through the template evaluator copies it
    // as it is.
    QString RETSTRING(bool showinstringform = false, bool FORCaptionPurpose = false);
    QString RETSTRINGSecondLine(bool showinstringform = false);
    // The running total (RUNTOT) as this column's cell of a brought-forward
    // row: the column's width and its separator, like every other row.
    QString runningTotalCell() const;

private:
    QString render(QString& value, bool showinstringform, bool caption, bool secondLine);
};

}  // namespace textprint
