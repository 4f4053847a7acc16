#include "platform/ui/VqForm.h"

namespace ui {

VqForm::VqForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_runtime(this)
{
    m_runtime.setKeyPreview([this](QKeyEvent* e) { return formKeyDown(e); });
}

VqForm::~VqForm()
{
    // The derived form is gone already: no handler may run from here on.
    m_runtime.detach();
}

bool VqForm::formKeyDown(QKeyEvent*)
{
    return false;
}

} // namespace ui
