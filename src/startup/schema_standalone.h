#pragma once
// Tables of the hospital's other systems that this program reads but never
// owns. A store running alone has none of them: each missing one is created
// with the columns this program uses; an existing one is never touched.
#include <QList>
#include <QString>
#include <QStringList>

namespace first {

struct StandaloneTable {
    QString name;
    QStringList columns;   // "name,definition" texts for the current gDbType
};

// The standalone tables with their columns, for the current gDbType.
QList<StandaloneTable> standaloneTables();

// Creates every standalone table that is missing; leaves existing ones alone.
void buildStandaloneTables();

} // namespace first
