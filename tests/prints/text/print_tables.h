/*
 * Sets up the database tables that the text print tests need: it walks the schema's steps, keeps
 * those whose table is on a fixed list, and passes each one's columns to
 * common::createOrAlterTable.
 */
#pragma once
// The tables the text prints read, built from the schema's own steps.
#include "common/tablebuilder.h"
#include "startup/schema_build.h"

#include <QSet>

namespace textprinttest {

inline void buildPrintTables()
{
    static const QSet<QString> wanted = {"STOREPAGESET", "BILLPOS",     "ORDERM",     "ORDERTR",  "DOCORDER",
                                         "DOCORDERTR",   "STOREBILL",   "STOREBILLTR", "STOREBILLHD", "BILLHDMA",
                                         "BILLHDUSE",    "STAX",        "CLIENT",     "MEDIMAST", "IGROUP",
                                         "STORESYSTUN"};
    // Names are compared in capitals, as the list holds them.
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
}

}  // namespace textprinttest
