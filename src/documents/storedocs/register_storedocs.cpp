#include "documents/storedocs/register_storedocs.h"

#include "documents/storedocs/frmStoreDoc.h"
#include "platform/ui/Registry.h"

namespace storedocs {

void registerStoreDocs()
{
    // One window serves every kind; the opener's tc picks the kind.
    ui::formRegistry().add(QStringLiteral("frmDeptRI"), [](QWidget* parent) -> QWidget* { return new frmStoreDoc(parent); });
}

} // namespace storedocs
