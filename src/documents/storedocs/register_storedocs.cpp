#include "documents/storedocs/register_storedocs.h"

#include "documents/storedocs/frmRateSetting.h"
#include "documents/storedocs/frmStoreDoc.h"
#include "documents/storedocs/frmissue.h"
#include "platform/ui/Registry.h"

namespace storedocs {

void registerStoreDocs()
{
    // One window serves every kind; the opener's tc picks the kind.
    for (const char* name : {"frmDeptRI", "frmstorereceived"})
        ui::formRegistry().add(QString::fromLatin1(name),
                               [](QWidget* parent) -> QWidget* { return new frmStoreDoc(parent); });
    ui::formRegistry().add(QStringLiteral("frmissue"), [](QWidget* parent) -> QWidget* { return new frmissue(parent); });
    ui::formRegistry().add(QStringLiteral("frmRateSetting"),
                           [](QWidget* parent) -> QWidget* { return new frmRateSetting(parent); });
}

} // namespace storedocs
