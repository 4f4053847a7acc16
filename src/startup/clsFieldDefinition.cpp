/*
 * Builds a column's SQL text once from the arguments and appends it to whichever lists the caller
 * passes. The shared start comes first, then the short history form, then the full form with its
 * constraints. The fields only record the last call; the texts are built from the parameters.
 */
#include "startup/clsFieldDefinition.h"

#include "common/text.h"

std::unique_ptr<clsFieldDefinition> gFieldDef;

void clsFieldDefinition::getFieldDefinition(const QString& fieldname, const QString& fieldtype, qint16 fieldLen,
                                            bool isnullable, const QString& refertablename,
                                            const QString& refertablefield, const QString& defaultclause,
                                            bool isprimarykey, const QString& insertatend, QStringList* collMainTable,
                                            QStringList* collDocTable, QStringList* collHistTable)
{
    m_FieldName = fieldname;
    m_FieldType = fieldtype;
    m_FieldLen = fieldLen;
    m_isNullable = isnullable;
    m_referTablename = refertablename;
    m_referTableField = refertablefield;
    m_defaultClause = defaultclause;
    m_isPrimaryKey = isprimarykey;
    m_insertAtEnd = insertatend;   // kept with the definition; the texts do not depend on it

    // The name before the first comma labels the entry, the rest is the SQL: "code", "varchar", 10
    // gives "code,code varchar (10) ". A length of 0 or less leaves the brackets out.
    QString head = fieldname + QLatin1Char(',') + fieldname + QLatin1Char(' ') + fieldtype;
    if (fieldLen > 0)
        head += QStringLiteral(" (") + QString::number(fieldLen) + QStringLiteral(") ");
    QString defaultPart;
    if (common::textLength(defaultclause.trimmed()) > 0)
        defaultPart = QStringLiteral(" default ") + defaultclause;

    // Appended before the constraints are added, so isnullable, the reference and the key cannot
    // reach the history text.
    if (collHistTable)
        collHistTable->append(head + QStringLiteral(" null ") + defaultPart);

    if (!collMainTable && !collDocTable)
        return;
    QString full = head + (isnullable ? QStringLiteral(" null ") : QStringLiteral(" not null ")) + defaultPart;
    if (common::textLength(refertablename.trimmed()) > 0)
        full += QStringLiteral(" references ") + refertablename + QLatin1Char('(') + refertablefield
                + QStringLiteral(") ");
    if (isprimarykey)
        full += QStringLiteral(" primary key ");
    // Both lists get the same finished string.
    if (collDocTable)
        collDocTable->append(full);
    if (collMainTable)
        collMainTable->append(full);
}
