#pragma once
// The label print dialog: either the settings of a label print (first row,
// first column, copies) or the label of one patient, drawn from the
// hospital's PatientLabel rows of the patient number and previewed or
// printed on a named printer.
#include "labels/labelprint.h"
#include "labels/layout.h"
#include "platform/ui/VqForm.h"

class QLabel;
class QPushButton;
namespace controls { class zuTextBox; }

namespace labels {

class frmlabelprintDialog : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmlabelprintDialog(QWidget* parent = nullptr);

    QString labelname;
    bool cancelPrint = false;
    bool IsForLabelPrint = false;
    QString patno;
    bool forPreview = false;
    QString strprinter;

    controls::zuTextBox* tstrow;
    controls::zuTextBox* tstcol;
    controls::zuTextBox* tstcopy;
    QPushButton* cmdOK;
    QPushButton* cmdCancelPrint;
    QPushButton* CmdPrint;
    QPushButton* cmdclose;

    void printlabel();
    // The layout of a patient label over the PatientLabel columns.
    static LabelLayout patientLayout(const db::Recordset& rows);
    const PrintOutcome& lastOutcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* e) override;

private:
    bool m_loaded = false;
    PrintOutcome m_outcome;
};

} // namespace labels
