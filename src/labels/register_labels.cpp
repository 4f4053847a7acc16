#include "labels/register_labels.h"

#include "labels/designer.h"
#include "labels/tagforms.h"
#include "platform/ui/Registry.h"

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
    addForm<frmGenrateTag>("frmGenrateTag");
    addForm<frmTagDetail>("frmTagDetail");
    addForm<frmLabelSttings>("frmLabelSttings");
    addForm<frmSelectPrinter>("frmSelectPrinter");
}

} // namespace labels
