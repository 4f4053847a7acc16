#pragma once
// SQL text read as the engine reads it: comments and string literals are no
// part of it, a quoted name is the name it quotes. One reading serves every
// layer that must tell what a statement names and where.
#include <QList>
#include <QString>

namespace db::sqltext {

enum class Dialect { Postgres, Sqlite };

struct Token {
    QString text;        // a name in lower case; "'" for a literal, "0" for a number; a symbol as written
    bool name = false;   // a word or a quoted name
    bool quoted = false;
    qsizetype begin = 0; // where it stands in the text: [begin, end)
    qsizetype end = 0;

    bool is(const char* word) const { return name && !quoted && text == QLatin1String(word); }
    bool isSymbol(const char* s) const { return !name && text == QLatin1String(s); }
};

QList<Token> tokens(const QString& sql, Dialect dialect);

} // namespace db::sqltext
