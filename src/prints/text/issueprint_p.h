#pragma once
// Department, job-work, store and patient issue prints: the store document
// text print engine with the headings, columns and closing of these kinds.
#include "prints/text/storedocprint_p.h"

namespace textprint::detail {

enum class IssueKind {
    Department,   // department and job-work documents
    Store         // store, patient, job-work and client issues
};

struct IssueEngine : Engine {
    IssueKind issueKind;
    bool store() const { return issueKind == IssueKind::Store; }

    // Layout captions and switches of these prints.
    QString showqtyas, groupas, disamtas, batchas, qty2as, taxpas, expiryas, addpas;
    QString gatePassFlag;
    int codeLength = 0;

    // Header values.
    QString taxHeadText, inputTaxText, inputTaxLine;
    QString partyName;
    QString payableAt;
    // Heading lines of the kind.
    QString indentLine, wardLine, issueLine, creatorLine, titleLine;

    // Running values of the line loop.
    double grandTotal = 0;
    double secondTotal = 0;

    IssueEngine(IssueKind k, const DocProfile& p, PrintCall& c) : Engine(p, c), issueKind(k) {}

    bool runIssue();
    QString chooseIssueLayout() const;
    bool windowsPrintCheck();
    bool readIssueLayout();
    void readIssueHeader();
    void composeHeading();
    bool issueColumns();
    bool issuePageFrame();
    void issueLines();
    void issueClosing();

    QString quantityText(const QVariant& v) const;
    QString rule() const;
    int labelWidth() const;
};

// The laid-out print that takes a document of the store and patient issue
// print when its layout asks for a Windows print, and the layout code that
// print reads.
struct LaidRoute {
    QString routine;
    QString layoutCode;
};
LaidRoute laidRouteFor(const QString& tc);

// A label printed whole even when it is longer than its field.
QString wholeLabel(const QString& text, int width);
// The name of a document type by its transaction code, for messages.
QString documentTypeName(const QString& tc);

}  // namespace textprint::detail
