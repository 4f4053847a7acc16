#pragma once
// The two pages of a store document window and the keys that bring each
// forward: a refusal from either must land the next key in the named cell.
#include <Qt>

namespace vqtest {

struct DocumentPage {
    const char* page;
    Qt::Key key;
    int index;   // of the page in the window's tab1
};

inline constexpr DocumentPage kDocumentPages[] = {{"Items", Qt::Key_F9, 0}, {"Other Information", Qt::Key_F12, 1}};

} // namespace vqtest
