#pragma once
// Column-text builder of the order tables: one call appends the same column
// definition to the approved table's list and its pending twin's list (and a
// history form of it to a history list), so the twins cannot drift apart.
#include <QString>
#include <QStringList>
#include <memory>

class clsFieldDefinition {
public:
    QString m_FieldName;
    QString m_FieldType;
    qint16 m_FieldLen = 0;
    bool m_isNullable = true;
    QString m_referTablename;
    QString m_referTableField;
    QString m_defaultClause;
    bool m_isPrimaryKey = false;
    QString m_insertAtEnd;

    // Appends one "name,definition" text to each collection given (nullptr =
    // absent): the full text to collMainTable and collDocTable, the history
    // text (always nullable, no reference, no key) to collHistTable.
    void getFieldDefinition(const QString& fieldname, const QString& fieldtype, qint16 fieldLen, bool isnullable,
                            const QString& refertablename, const QString& refertablefield,
                            const QString& defaultclause, bool isprimarykey, const QString& insertatend,
                            QStringList* collMainTable, QStringList* collDocTable, QStringList* collHistTable);
};

// The schema builder's instance, made anew before each pass over the order
// tables; kept allocated afterwards.
extern std::unique_ptr<clsFieldDefinition> gFieldDef;
