/*
 * Fills two registries, so that other code can open the label windows and start the order label
 * print by name alone. Each form entry is a factory that builds a new window for the parent it is
 * given.
 */
#include "labels/register_labels.h"

#include "labels/designer.h"
#include "labels/patientlabel.h"
#include "labels/printform.h"
#include "labels/tagforms.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"

#include <QComboBox>

namespace labels {

namespace {
template <class Form>
void addForm(const char* name)
{
    ui::formRegistry().add(QString::fromLatin1(name), [](QWidget* parent) -> QWidget* { return new Form(parent); });
}
} // namespace

void registerLabels()
{
    addForm<newlab>("newlab");
    addForm<newlprn>("newlprn");
    addForm<frmlabelprintDialog>("frmlabelprintDialog");
    addForm<frmLabelPrintinDraftMode>("frmLabelPrintinDraftMode");
    addForm<frmGenrateTag>("frmGenrateTag");
    addForm<frmTagDetail>("frmTagDetail");
    addForm<frmPrintTag>("frmPrintTag");
    addForm<frmLabelSttings>("frmLabelSttings");
    addForm<frmSelectPrinter>("frmSelectPrinter");
    // The order's label rows (the session's lblcoirfoam) printed through the
    // label print form, each row as many times as its number of labels.
    ui::callbackRegistry().add(QStringLiteral("labels.printOrderLabels"), [](const QVariantList&) -> QVariant {
        // The form lives on the stack and showModal returns when it closes, so lastOutcome() must
        // be read before the routine ends. The caller gets whether the last run printed.
        newlprn form;
        form.quantityColumn = QStringLiteral("barqty");
        form.ttabname->setCurrentText(QStringLiteral("lblcoirfoam"));
        form.tfield->setCurrentText(QStringLiteral("code"));
        ui::dialogs().showModal(&form);
        return form.lastOutcome().printed;
    });
}

} // namespace labels
