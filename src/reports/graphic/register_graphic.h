#pragma once
#include "session/windownames.h"

namespace graphic {

// The styles form of the graphic report by every name it goes by.
const QList<session::WindowName>& graphicWindows();

} // namespace graphic
