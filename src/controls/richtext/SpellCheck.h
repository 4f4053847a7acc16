#pragma once
// The shared spelling list (table spellcheck, one word a row, as typed) and
// the spell check of a rich-text box: every run of the letters A-Z/a-z is a
// word; a word not in the list is marked red, the user is asked whether to
// add it (with close words of the list offered), and its colour is put back.
#include <QString>
#include <QStringList>

class QTextEdit;
namespace db { class Connection; }

namespace controls {

// Whether some row of the list holds the word (the database's text comparison).
bool isKnownWord(const QString& word, db::Connection* conn = nullptr);
// Adds a word; false (after telling the user) when it is longer than the
// list's 20 letters.
bool addKnownWord(const QString& word, db::Connection* conn = nullptr);
// Up to max words of the list close to word (same first letter, at most two
// letters changed, added or left out), closest first.
QStringList spellingSuggestions(const QString& word, int max = 5, db::Connection* conn = nullptr);
// The words of a text in order: runs of A-Z and a-z, with their start.
struct TextWord {
    int start = 0;
    QString word;
};
QList<TextWord> wordsOf(const QString& text);
// Checks the box's text against the list. Returns the number of lookups
// made; -1 when the database refused one (the user is told, the run stops).
int spellCheck(QTextEdit* box, db::Connection* conn = nullptr);

}  // namespace controls
