#pragma once
// A control's own check on leaving it, run by the form runtime before the
// form's Validate: a non-empty answer is shown to the user and keeps the
// focus in the control, so what was typed is neither lost nor changed.
#include <QString>
#include <functional>

class QWidget;

namespace ui {

void setOwnCheck(QWidget* control, std::function<QString()> check);
// The message of control's own check; empty when it has none or it passes.
QString ownCheckMessage(const QWidget* control);

} // namespace ui
