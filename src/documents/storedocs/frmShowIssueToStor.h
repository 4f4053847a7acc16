#pragma once
// The lines of one posted issue to store, shown before a receipt takes them:
// OK (F5, or a double click) hands every listed line back; Cancel (Esc, the
// close box) hands back none.
#include "documents/storedocs/storedoc.h"
#include "platform/ui/VqForm.h"

namespace ui { class FlexGrid; }

namespace storedocs {

// One line handed to the receiving form; its indent number is the issue's
// own number.
using clsIssueToStoreGrid = DocLine;

class frmShowIssueToStor : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmShowIssueToStor(QWidget* parent = nullptr);

    QString IssueCode;
    QString tc = QStringLiteral("SI");
    QString ri = QStringLiteral("I");
    QList<clsIssueToStoreGrid>* IssueToStorcoll = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    ui::FlexGrid* grid() const { return fg2; }

protected:
    bool formKeyDown(QKeyEvent* event) override;

private:
    void loadfg();
    void LoadData();

    ui::FlexGrid* fg2;
    QList<DocLine> m_lines;
};

// Opens the picker on the issue; the lines taken, none when cancelled or
// when the number is blank.
QList<clsIssueToStoreGrid> pickIssueLines(const QString& issueNo, QWidget* parent);

} // namespace storedocs
