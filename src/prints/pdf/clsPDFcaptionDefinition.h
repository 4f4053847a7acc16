#pragma once
// One cell of a PDF report row, or the two ends of a rule. A row is the
// cells in left-to-right order.
#include <QString>
#include <vector>

namespace pdf {

struct clsPDFcaptionDefinition {
    QString m_fontname = QStringLiteral("Arial");   // the text is drawn (and measured) in Arial
    int m_fontsize = 9;
    bool m_isbold = false;
    int m_align = 0;           // 0 left, 1 right, 2 centred; other values draw as left
    QString m_text;
    double m_width = 0;        // cm
    bool m_wrap = false;       // cut into pieces of m_lengthinchar characters, line breaks kept
    int m_lengthinchar = 0;
    double m_left = 0;         // cm right of the left margin
    float m_lineleft = 0;      // rule: x of its left end, cm right of the left margin
    float m_lineWidth = 0;     // rule: x of its right end (an end position, not a length)
};

using PdfRow = std::vector<clsPDFcaptionDefinition>;
using PdfHeaderBlock = std::vector<PdfRow>;

}  // namespace pdf
