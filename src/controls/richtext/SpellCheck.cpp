/*
 * Splits a text into words, looks each one up in the SPELLCHECK table and asks the user about
 * those not found. spellCheck drives the run: wordsOf supplies positions, isKnownWord decides,
 * spellingSuggestions enriches the question and addKnownWord stores a word on Yes. The table is
 * the only state kept between runs, and a null connection means the program's global one.
 */
#include "controls/richtext/SpellCheck.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

namespace controls {

namespace {

constexpr int kWordLength = 20;

db::Connection* connectionOr(db::Connection* conn)
{
    return conn ? conn : gDbConnection.get();
}

// Only unaccented letters count, so an apostrophe, a digit or an accented letter ends a word:
// "don't" yields "don" and "t".
bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Edit distance without regard to case, kept in two rows: prev holds the costs for the first i - 1
// letters of a, cur those for i. "cat" against "cart" gives 1, the one inserted letter.
int distance(const QString& a, const QString& b)
{
    std::vector<int> prev(size_t(b.size()) + 1), cur(size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j)
        prev[size_t(j)] = j;
    for (int i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1].toLower() == b[j - 1].toLower() ? 0 : 1;
            cur[size_t(j)] = std::min({prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1, prev[size_t(j - 1)] + cost});
        }
        // The finished row becomes prev, which is why the result is read from prev after the loop;
        // with an empty a it is still the starting row, the length of b.
        std::swap(prev, cur);
    }
    return prev[size_t(b.size())];
}

}  // namespace

bool isKnownWord(const QString& word, db::Connection* conn)
{
    db::Recordset rs = connectionOr(conn)->openRecordset(QStringLiteral("select code from SPELLCHECK where code = ?"),
                                                         db::CursorType::Static, db::LockType::ReadOnly, {word});
    return !rs.eof();
}

// Does not look for an existing row; spellCheck calls it only after isKnownWord has said no.
bool addKnownWord(const QString& word, db::Connection* conn)
{
    if (word.size() > kWordLength) {
        ui::dialogs().msgBox(QStringLiteral("The word %1 is longer than %2 letters and cannot be added to the dictionary.")
                                 .arg(word)
                                 .arg(kWordLength),
                             ui::MsgButtons::OK, ui::MsgIcon::Information);
        return false;
    }
    connectionOr(conn)->execute(QStringLiteral("insert into SPELLCHECK (code) values (?)"), {word});
    return true;
}

QStringList spellingSuggestions(const QString& word, int max, db::Connection* conn)
{
    if (word.isEmpty() || max <= 0)
        return {};
    // Only words of the same first letter are read: the list may be long.
    db::Recordset rs = connectionOr(conn)->openRecordset(
        QStringLiteral("select distinct code from SPELLCHECK where upper(code) like ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {word.left(1).toUpper() + QLatin1Char('%')});
    struct Near {
        int d;
        QString w;
    };
    std::vector<Near> near;
    QStringList seen;
    for (; !rs.eof(); rs.moveNext()) {
        const QString w = rs.value(0).toString().trimmed();
        // The query's distinct may still return "Cat" and "cat" as two rows; the first one read is
        // kept.
        if (w.isEmpty() || seen.contains(w, Qt::CaseInsensitive))
            continue;
        seen << w;
        const int d = distance(word, w);
        // Distance 0 is the word itself, perhaps in other case, and is no suggestion.
        if (d > 0 && d <= 2)
            near.push_back({d, w});
    }
    // Sorting comes before the cut to max, so the words dropped are the farthest ones; equal
    // distances go alphabetically.
    std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        return a.d != b.d ? a.d < b.d : QString::compare(a.w, b.w, Qt::CaseInsensitive) < 0;
    });
    QStringList out;
    for (const Near& n : near) {
        if (out.size() >= max)
            break;
        out << n.w;
    }
    return out;
}

QList<TextWord> wordsOf(const QString& text)
{
    QList<TextWord> out;
    TextWord cur;
    // Runs one step past the end so that a word touching the end of the text is stored too. "ab c"
    // gives "ab" at 0 and "c" at 3.
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && isLetter(text[i])) {
            if (cur.word.isEmpty())
                cur.start = i;
            cur.word += text[i];
            continue;
        }
        if (!cur.word.isEmpty())
            out << cur;
        cur = TextWord();
    }
    return out;
}

int spellCheck(QTextEdit* box, db::Connection* conn)
{
    if (!box)
        return 0;
    QTextDocument* doc = box->document();
    // Positions of the plain text are positions of the document: a
    // paragraph break is one character in both.
    const QString text = doc->toPlainText();
    int lookups = 0;
    try {
        // The word list is taken once, and its positions stay valid because the loop changes
        // formats and never the text. Each occurrence is looked up again, so a word added at its
        // first occurrence is found at the next.
        for (const TextWord& w : wordsOf(text)) {
            ++lookups;
            if (isKnownWord(w.word, conn))
                continue;
            QTextCursor sel(doc);
            sel.setPosition(w.start);
            sel.setPosition(w.start + int(w.word.size()), QTextCursor::KeepAnchor);
            box->setTextCursor(sel);
            box->setFocus();
            // The word's own formats, character by character, go back afterwards.
            std::vector<QTextCharFormat> saved;
            // charFormat() describes the character before the cursor, so the cursor has to stand
            // at p + 1 to read character p.
            for (int p = w.start; p < w.start + w.word.size(); ++p) {
                QTextCursor one(doc);
                one.setPosition(p);
                one.setPosition(p + 1, QTextCursor::KeepAnchor);
                saved.push_back(one.charFormat());
            }
            QTextCharFormat red;
            red.setForeground(QColor(255, 0, 0));
            sel.mergeCharFormat(red);
            QString question = QStringLiteral("Word ") + w.word.toUpper() +
                               QStringLiteral(" is not in the dictionary, do you want to add it now.");
            const QStringList near = spellingSuggestions(w.word, 5, conn);
            if (!near.isEmpty())
                question += QStringLiteral("\r\nClose words in the dictionary: ") + near.join(QStringLiteral(", "));
            if (ui::dialogs().msgBox(question, ui::MsgButtons::YesNo) == ui::MsgResult::Yes)
                addKnownWord(w.word, conn);
            for (int p = w.start, i = 0; p < w.start + w.word.size(); ++p, ++i) {
                QTextCursor one(doc);
                one.setPosition(p);
                one.setPosition(p + 1, QTextCursor::KeepAnchor);
                // Replaces the whole format instead of merging, because a merge could not take the
                // red away from a character that had no colour of its own.
                one.setCharFormat(saved[size_t(i)]);
            }
        }
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("The spell check stopped: ") + e.description(), ui::MsgButtons::OK,
                             ui::MsgIcon::Exclamation);
        return -1;
    }
    ui::dialogs().msgBox(QStringLiteral("SPELL CHECK COMPLETE    "));
    return lookups;
}

}  // namespace controls
