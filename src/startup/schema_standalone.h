#pragma once
// Tables of the hospital's other systems that this program reads but never
// owns. A store running alone has none of them: each missing one is created
// with the columns this program uses; an existing one is never touched.
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace first {

struct StandaloneTable {
    QString name;
    QStringList columns;   // "name,definition" texts for the current gDbType
};

// The standalone tables with their columns, for the current gDbType.
// Column texts of a table whose every column is nullable: a standalone table
// only has to carry what this program reads and writes; the owning systems'
// keys are theirs to declare.
QStringList nullable(std::initializer_list<std::pair<const char*, QString>> cols);

QList<StandaloneTable> standaloneTables();

// Creates every standalone table that is missing; leaves existing ones alone.
void buildStandaloneTables();

} // namespace first
