/*
 * A dialog with two uses, chosen by IsForLabelPrint. Without it, the dialog collects start row,
 * start column and copies for its caller and ends by OK or Cancel. With it, showing the dialog
 * runs printlabel at once, which reads the patient's row, builds a fixed layout from its columns
 * and passes both to printLayout. IsForLabelPrint and the inputs for the chosen use, such as
 * labelname or patno, must be set before the dialog is first shown, because showEvent acts on them
 * once.
 */
#include "labels/patientlabel.h"

#include "common/globals.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace labels {

namespace {
controls::zuTextBox* copyBox(QWidget* parent, const char* name)
{
    auto* b = new controls::zuTextBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setNumeric(true, 0);
    b->setText(QStringLiteral("1"));
    return b;
}
} // namespace

frmlabelprintDialog::frmlabelprintDialog(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmlabelprintDialog"));
    setWindowTitle(QStringLiteral("Label Printing Dialog"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Label Printing Settings"), this), 0, 0, 1, 2);
    tstrow = copyBox(this, "tstrow");
    tstcol = copyBox(this, "tstcol");
    tstcopy = copyBox(this, "tstcopy");
    int r = 1;
    // The boxes fill grid rows 1 to 3. r is raised after the box is placed, so a caption and its
    // box share a row, and r ends at 4 for the buttons below.
    for (auto [caption, box] : {std::pair{QStringLiteral("Starting &Row"), tstrow},
                                std::pair{QStringLiteral("Starting Col&umn"), tstcol},
                                std::pair{QStringLiteral("No. of Co&pies"), tstcopy}}) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(box);
        g->addWidget(l, r, 0);
        g->addWidget(box, r++, 1);
    }
    cmdOK = new QPushButton(QStringLiteral("F2:  Print &Labels"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancelPrint = new QPushButton(QStringLiteral("Esc:  &Cancel Printing"), this);
    cmdCancelPrint->setObjectName(QStringLiteral("cmdCancelPrint"));
    CmdPrint = new QPushButton(QStringLiteral("Print"), this);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    cmdclose = new QPushButton(QStringLiteral("X"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    // Both button pairs exist from the start; showEvent swaps them when the dialog prints patient
    // labels itself.
    CmdPrint->hide();
    cmdclose->hide();
    g->addWidget(cmdOK, r, 0);
    g->addWidget(cmdCancelPrint, r, 1);
    g->addWidget(CmdPrint, r + 1, 0);
    g->addWidget(cmdclose, r + 1, 1);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancelPrint, &QPushButton::clicked, this, [this] {
        // Set before the dialog ends, so a caller can tell this button from a rejection by
        // cmdclose, which leaves the flag alone.
        cancelPrint = true;
        reject();
    });
    connect(cmdclose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdPrint, &QPushButton::clicked, this, [this] {
        // printlabel reads the forPreview member, so it is cleared for this one call to force a
        // real print and then put back.
        const bool preview = forPreview;
        forPreview = false;
        printlabel();
        forPreview = preview;
    });
}

void frmlabelprintDialog::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // A dialog can be shown more than once. Without this guard a second show would overwrite the
    // copies typed in, or print the patient label again.
    if (m_loaded)
        return;
    m_loaded = true;
    if (!IsForLabelPrint) {
        if (labelname.trimmed().isEmpty())
            return;
        try {
            std::optional<LabelLayout> l = loadLayout(labelname);
            // A layout that is not found and a load that fails both put 0 in the box, without a
            // message.
            tstcopy->setText(QString::number(l ? l->sheet.numlabel : 0));
        } catch (const vb::Error&) {
            tstcopy->setText(QStringLiteral("0"));
        }
        return;
    }
    cmdOK->hide();
    cmdCancelPrint->hide();
    CmdPrint->show();
    cmdclose->show();
    // Comes after the buttons are swapped, so they are right if the dialog stays open. With
    // forPreview false this prints straight away, and a completed print accepts the dialog while
    // it is still being shown.
    printlabel();
}

// Builds the layout in memory from the names of the columns and does not move the recordset. Each
// tag is a column name, which is how elementValue later finds the text.
LabelLayout frmlabelprintDialog::patientLayout(const db::Recordset& rows)
{
    LabelLayout l;
    l.sheet.code = QStringLiteral("PATIENTLABEL");
    l.sheet.name = QStringLiteral("Patient label");
    l.sheet.width = 3;
    l.sheet.height = 1.5;
    l.sheet.topmargin = 0.25;
    l.sheet.leftMargin = 0.25;
    l.sheet.horzlnum = 1;
    l.sheet.vertlnum = 1;
    // The patient's details one under another, then the number as a barcode.
    double top = 0.05;
    int n = 0;
    // At most the first five columns are used, in the order the table has them; a table with fewer
    // gives fewer lines.
    for (int i = 0; i < rows.fieldCount() && n < 5; ++i, ++n) {
        LabelElement e;
        e.code = QStringLiteral("PL%1").arg(i);
        e.type = QStringLiteral("L");
        e.tag = rows.fieldInfo(i).name;
        e.left = 0.1;
        e.top = top;
        e.fontname = QStringLiteral("DejaVu Sans");
        e.fontsize = 9;
        e.nochar = 40;
        top += 0.18;
        l.elements << e;
    }
    LabelElement bar;
    bar.code = QStringLiteral("PLBAR");
    bar.type = QStringLiteral("I");
    bar.tag = QStringLiteral("PATNO");
    bar.left = 0.1;
    // Keeps the barcode below the last text line, yet never higher than 0.95 inch. Five lines
    // leave top at 0.95, so the bar starts at 1.00; three lines leave it at 0.59, and 0.95
    // applies.
    bar.top = std::max(top + 0.05, 0.95);
    // Set by hand because this layout does not pass through saveLayout, which would otherwise
    // derive the flag from type I; printsBarcode tests the flag and not the type.
    bar.isbarcode = 1;
    l.elements << bar;
    return l;
}

void frmlabelprintDialog::printlabel()
{
    // Reset first, so that an early return does not leave the outcome of a previous print behind.
    m_outcome = {};
    db::Recordset rows;
    try {
        // Asked before the query runs, so a database without the table gives this plain message
        // and not a database error.
        if (!gDbConnection->tableExists(QStringLiteral("PatientLabel"))) {
            ui::dialogs().msgBox(QStringLiteral("The hospital's patient label table PatientLabel is not in this database"));
            return;
        }
        openLabelData(QStringLiteral("select * from PatientLabel where patno = ?"), rows, nullptr, {patno.trimmed()});
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    if (rows.eof()) {
        ui::dialogs().msgBox(QStringLiteral("No patient label for patient number ") + patno.trimmed());
        return;
    }
    PrintRequest r;
    r.forPreview = forPreview;
    r.printerName = strprinter;
    // Rounded to a whole number and raised to at least 1, so a box holding 0 still prints one
    // label. strow and stcol keep their default of 1, the one position on a sheet of a single
    // label.
    r.labelqty = std::max(1, int(std::nearbyint(tstcopy->keptValue())));
    m_outcome = printLayout(patientLayout(rows), rows, r);
    // A completed print closes the dialog, while a failed one keeps it open with the reason. A
    // preview does neither, since its outcome is never marked as printed.
    if (!forPreview && m_outcome.printed)
        accept();
    else if (!forPreview)
        ui::dialogs().msgBox(m_outcome.message);
}

bool frmlabelprintDialog::formKeyDown(QKeyEvent* e)
{
    if (!IsForLabelPrint && e->key() == Qt::Key_F2) {
        // Clicking the button, not calling accept or reject here, keeps keyboard and mouse on one
        // path; Escape thus also sets cancelPrint.
        cmdOK->click();
        return true;
    }
    if (!IsForLabelPrint && e->key() == Qt::Key_Escape) {
        cmdCancelPrint->click();
        return true;
    }
    // Without this the key would go on to VqForm's own handling.
    if (IsForLabelPrint && e->key() == Qt::Key_Escape)
        return true;   // the patient label closes by X
    return ui::VqForm::formKeyDown(e);
}

} // namespace labels
