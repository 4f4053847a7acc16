#pragma once
// The store as the store picker hands it back, and the picker: a typed store
// code is taken without a list; otherwise the store list opens (several
// choices with multiSel). One record per store found goes into coll.
#include <QList>
#include <QString>
#include <optional>

namespace masters {

class clsVqStore {
public:
    QString code;
    QString Name;

    using List = QList<clsVqStore>;

    // Returns the last store added to coll; nothing when no store was found
    // or chosen (coll is then left as it was). wherecl narrows the list
    // (an SQL condition written by the caller).
    std::optional<clsVqStore> GetVqStore(QString& vqscode, bool multiSel = false, List* coll = nullptr,
                                         const QString& wherecl = {});
};

} // namespace masters
