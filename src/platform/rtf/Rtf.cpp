/*
 * Turns a QTextDocument into RTF text and reads RTF back into one. write walks the paragraphs and
 * their fragments, collecting fonts and colours as it meets them, so the header with both tables
 * is built last and put in front of the body. read goes the other way round: readTables gathers
 * the tables first, then Reader walks the whole text once, keeping the current format in a State
 * that is saved at an opening brace and restored at the closing one. The plain-text functions pass
 * through a temporary document and these two.
 */
#include "platform/rtf/Rtf.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextFragment>
#include <QVector>
#include <cmath>

namespace rtf {

QString escape(const QString& text)
{
    QString out;
    QStringEncoder enc("windows-1252");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // A CR LF pair counts as one break, so the LF is stepped over.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // The space ends the control word and is not text; without it a following letter would
            // be read as part of the word.
            out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\n') || c == QChar::LineSeparator) {
            out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\tab ");
        } else if (c.unicode() < 128) {
            out += c;
        } else {
            const QByteArray b = enc.encode(QString(c));
            // A real question mark took the ASCII branch above, so a '?' here can only be the
            // encoder's substitute for a character it lacks.
            if (!enc.hasError() && b.size() == 1 && b[0] != '?') {
                // For example é is byte E9 in windows-1252 and becomes \'e9.
                out += QStringLiteral("\\'%1").arg(uchar(b[0]), 2, 16, QLatin1Char('0'));
            } else {
                // Clears the error, or half a surrogate pair, so that it does not spoil the next
                // character.
                enc.resetState();
                out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
            }
        }
    }
    return out;
}

namespace {

// Leaves the outermost group open; write adds its closing brace after the body.
QString header(const QStringList& fonts, const QList<QColor>& colors)
{
    QString s = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        s += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escape(fonts[i]));
    s += QLatin1Char('}');
    // The empty first entry is colour 0, the default, so colors[0] is addressed as \cf1.
    s += QStringLiteral("{\\colortbl ;");
    for (const QColor& c : colors)
        s += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    s += QStringLiteral("}\r\n\\viewkind4\\uc1");
    return s;
}

}  // namespace

QString write(const QTextDocument& doc)
{
    // The default family takes index 0, the font that \deff0 in the header points to.
    QStringList fonts{doc.defaultFont().family()};
    QList<QColor> colors;
    QString body;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Clears the alignment and bullet of the paragraph before, so each paragraph states only
        // its own.
        body += QStringLiteral("\\pard");
        const Qt::Alignment a = b.blockFormat().alignment();
        if (a & Qt::AlignHCenter)
            body += QStringLiteral("\\qc");
        else if (a & Qt::AlignRight)
            body += QStringLiteral("\\qr");
        else if (a & Qt::AlignJustify)
            body += QStringLiteral("\\qj");
        // A bulleted paragraph: the bullet as the readers of Word draw it,
        // hanging 500 twips.
        if (b.textList())
            body += QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent500{\\pntxtb\\'b7}}\\fi-500\\li500");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat cf = f.charFormat();
            QString fam = cf.fontFamilies().toStringList().value(0);
            if (fam.isEmpty())
                fam = doc.defaultFont().family();
            if (!fonts.contains(fam))
                fonts << fam;
            int colorIndex = 0;
            if (cf.foreground().style() != Qt::NoBrush) {
                const QColor c = cf.foreground().color();
                if (!colors.contains(c))
                    colors << c;
                // 0 means no colour of its own, and then no \cf is written.
                colorIndex = int(colors.indexOf(c)) + 1;
            }
            double pt = cf.fontPointSize();
            // No point size on the fragment: the document's default is used, or 10 when that has
            // none either, as with a font sized in pixels.
            if (pt <= 0)
                pt = doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : 10;
            // \fs counts half points, so 10.5 points is written as \fs21. Each fragment gets its
            // own group, so bold, colour and the rest end at its brace and need no words to switch
            // them off.
            body += QStringLiteral("{\\f%1\\fs%2").arg(fonts.indexOf(fam)).arg(qRound(pt * 2));
            if (cf.fontWeight() >= QFont::Bold)
                body += QStringLiteral("\\b");
            if (cf.fontItalic())
                body += QStringLiteral("\\i");
            if (cf.fontUnderline())
                body += QStringLiteral("\\ul");
            if (colorIndex)
                body += QStringLiteral("\\cf%1").arg(colorIndex);
            // The space closes the last control word, whichever of the optional ones that was.
            body += QLatin1Char(' ') + escape(f.text()) + QLatin1Char('}');
        }
        body += QStringLiteral("\\par\r\n");
    }
    // Built only now, since the loop above was still adding fonts and colours.
    return header(fonts, colors) + QStringLiteral("\r\n") + body + QStringLiteral("}\r\n");
}

QString fromPlainText(const QString& text)
{
    // setPlainText makes each line a block, so line ends come out as \par and not as \line.
    QTextDocument d;
    d.setPlainText(text);
    return write(d);
}

namespace {

// The format in force at one point of the text. Whatever a group changes, skip included, is undone
// when its closing brace brings the saved copy back.
struct State {
    bool bold = false, italic = false, underline = false;
    int font = 0;
    // In points; 0 leaves the document's own size.
    double size = 0;
    int color = 0;
    int ucSkip = 1;
    bool skip = false;          // inside a destination we do not read
    Qt::Alignment align = Qt::AlignLeft;
};

// Holds references to the source text and the document, so both must outlive it. fontNames and
// colors have to be filled before run, because text looks the numbers up there.
class Reader {
public:
    Reader(const QString& s, QTextDocument& d) : src(s), doc(d), cur(&d) {}

    // Returns false at a closing brace without an opening one, or when groups are still open at
    // the end. The text read up to then stays in the document.
    bool run()
    {
        doc.clear();
        cur = QTextCursor(&doc);
        firstBlock = true;
        int depth = 0;
        State st;
        QVector<State> stack;
        qsizetype i = 0;
        int pendingSkip = 0;
        while (i < src.size()) {
            const QChar c = src[i];
            if (c == QLatin1Char('{')) {
                stack.push_back(st);
                ++depth;
                ++i;
                // The outer state is already on the stack, so skip holds for this group only.
                if (src.mid(i, 2) == QLatin1String("\\*"))
                    st.skip = true;
                continue;
            }
            if (c == QLatin1Char('}')) {
                if (stack.isEmpty())
                    return false;
                st = stack.takeLast();
                --depth;
                ++i;
                continue;
            }
            // Line ends in the source are mere layout; breaks in the text come from \par and
            // \line.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                ++i;
                continue;
            }
            if (c != QLatin1Char('\\')) {
                if (pendingSkip > 0) {
                    --pendingSkip;
                } else if (!st.skip) {
                    text(QString(c), st);
                }
                ++i;
                continue;
            }
            // A control symbol or word.
            ++i;
            if (i >= src.size())
                break;
            const QChar n = src[i];
            if (n == QLatin1Char('\\') || n == QLatin1Char('{') || n == QLatin1Char('}')) {
                if (!st.skip)
                    text(QString(n), st);
                ++i;
                continue;
            }
            if (n == QLatin1Char('\'')) {
                const uchar byte = uchar(src.mid(i + 1, 2).toInt(nullptr, 16));
                // Passes the quote and the two hex digits.
                i += 3;
                // A hex escape counts as a single fallback character.
                if (pendingSkip > 0) {
                    --pendingSkip;
                    continue;
                }
                if (!st.skip) {
                    QStringDecoder dec("windows-1252");
                    text(dec.decode(QByteArray(1, char(byte))), st);
                }
                continue;
            }
            if (n == QLatin1Char('*')) {
                st.skip = true;
                ++i;
                continue;
            }
            // Of the remaining symbols only \~ gives text, a no-break space; the others are
            // dropped.
            if (!n.isLetter()) {
                if (n == QLatin1Char('~') && !st.skip)
                    text(QString(QChar(0xA0)), st);
                ++i;
                continue;
            }
            // Splits a control word into letters and an optional signed number: \fs21 gives "fs"
            // and 21, \b0 gives "b" and 0, \par has no number.
            qsizetype j = i;
            while (j < src.size() && src[j].isLetter())
                ++j;
            const QString word = src.mid(i, j - i);
            qsizetype k = j;
            if (k < src.size() && (src[k] == QLatin1Char('-') || src[k].isDigit())) {
                ++k;
                while (k < src.size() && src[k].isDigit())
                    ++k;
            }
            const bool hasParam = k > j;
            const int param = hasParam ? src.mid(j, k - j).toInt() : 1;
            i = k;
            // Only one space belongs to the word; a second one is text.
            if (i < src.size() && src[i] == QLatin1Char(' '))
                ++i;
            control(word, hasParam, param, st, pendingSkip);
        }
        return depth == 0;
    }

private:
    // Words not listed here are ignored. Those that insert text check skip themselves; those that
    // only change st need not, as the end of the group undoes them.
    void control(const QString& w, bool hasParam, int p, State& st, int& pendingSkip)
    {
        if (w == QLatin1String("fonttbl")) {
            st.skip = true;
            inFontTable = true;
        } else if (w == QLatin1String("colortbl")) {
            st.skip = true;   // read beforehand by readTables
        } else if (w == QLatin1String("stylesheet") || w == QLatin1String("info") || w == QLatin1String("pict") ||
                   w == QLatin1String("header") || w == QLatin1String("footer")) {
            st.skip = true;
        } else if (w == QLatin1String("par")) {
            if (!st.skip)
                newParagraph(st);
        } else if (w == QLatin1String("pntext")) {
            st.skip = true;   // the bullet drawn for older readers
        } else if (w == QLatin1String("pnlvlblt")) {
            // Does not look at skip: the writer places this word inside a {\*\pn group, where skip
            // is already set.
            bullet();
        } else if (w == QLatin1String("pard")) {
            st.align = Qt::AlignLeft;
            applyAlign(st);
            // insertBlock carries the block format on, list included, so a paragraph after a
            // bullet would stay one. A paragraph that is a bullet itself joins again at its
            // \pnlvlblt.
            if (QTextList* list = cur.block().textList()) {
                list->remove(cur.block());
                QTextBlockFormat bf = cur.blockFormat();
                // Leaving the list can leave its indent on the block.
                bf.setIndent(0);
                cur.setBlockFormat(bf);
            }
        } else if (w == QLatin1String("line")) {
            if (!st.skip)
                text(QString(QChar::LineSeparator), st);
        } else if (w == QLatin1String("tab")) {
            if (!st.skip)
                text(QStringLiteral("\t"), st);
        } else if (w == QLatin1String("qc") || w == QLatin1String("qr") || w == QLatin1String("ql") || w == QLatin1String("qj")) {
            st.align = w == QLatin1String("qc") ? Qt::AlignHCenter : w == QLatin1String("qr") ? Qt::AlignRight
                     : w == QLatin1String("qj") ? Qt::AlignJustify : Qt::AlignLeft;
            applyAlign(st);
        } else if (w == QLatin1String("b")) {
            st.bold = !hasParam || p != 0;
        } else if (w == QLatin1String("i")) {
            st.italic = !hasParam || p != 0;
        } else if (w == QLatin1String("ul")) {
            st.underline = !hasParam || p != 0;
        } else if (w == QLatin1String("ulnone")) {
            st.underline = false;
        } else if (w == QLatin1String("plain")) {
            st.bold = st.italic = st.underline = false;
            st.size = 0;
            st.color = 0;
        } else if (w == QLatin1String("fs")) {
            // Half points: 21 becomes 10.5.
            st.size = p / 2.0;
        } else if (w == QLatin1String("f")) {
            st.font = p;
        } else if (w == QLatin1String("cf")) {
            st.color = p;
        } else if (w == QLatin1String("uc")) {
            st.ucSkip = p;
        } else if (w == QLatin1String("u")) {
            // Undoes the signed form: -1279 + 65536 = 64257, which is U+FB01.
            if (!st.skip)
                text(QString(QChar(ushort(p < 0 ? p + 65536 : p))), st);
            pendingSkip = st.ucSkip;
        }
    }

    // Makes the current paragraph a bullet, in the list of the paragraph
    // before it when that is one.
    void bullet()
    {
        if (cur.block().textList())
            return;
        const QTextBlock prev = cur.block().previous();
        if (prev.isValid() && prev.textList() && prev.textList()->format().style() == QTextListFormat::ListDisc) {
            // Keeps neighbouring bullets in one list instead of starting a list for each
            // paragraph.
            prev.textList()->add(cur.block());
            return;
        }
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // Gives the hanging look, as \fi and \li are not acted on.
        lf.setIndent(1);
        cur.createList(lf);
    }

    void applyAlign(const State& st)
    {
        // Alignment belongs to the block, so it takes effect at once on the whole current
        // paragraph, even after text has been inserted.
        QTextBlockFormat bf = cur.blockFormat();
        bf.setAlignment(st.align);
        cur.setBlockFormat(bf);
    }

    void newParagraph(const State& st)
    {
        cur.insertBlock();
        // The new block copies the format of the old one, but a closing brace may have restored
        // another alignment since: after {\qc A}\par the next paragraph must be left-aligned
        // again.
        applyAlign(st);
    }

    void text(const QString& t, const State& st)
    {
        // Built from nothing but the state, so no format leaks in from the text before. A font or
        // colour number outside its table leaves the default.
        QTextCharFormat f;
        f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st.italic);
        f.setFontUnderline(st.underline);
        if (st.size > 0)
            f.setFontPointSize(st.size);
        if (st.font >= 0 && st.font < fontNames.size())
            f.setFontFamilies({fontNames[st.font]});
        if (st.color > 0 && st.color <= colors.size())
            f.setForeground(colors[st.color - 1]);
        cur.insertText(t, f);
    }

public:
    const QString& src;
    QTextDocument& doc;
    QTextCursor cur;
    bool firstBlock = true;
    bool inFontTable = false;
    // Indexed by the number in \f, while colors is shifted by one: \cf1 is colors[0].
    QStringList fontNames;
    QList<QColor> colors;
};

// Fonts and colours are read in a first pass by pattern: the subset we
// write keeps each table on one line of simple groups.
void readTables(const QString& s, QStringList& fonts, QList<QColor>& colors)
{
    const qsizetype ft = s.indexOf(QLatin1String("{\\fonttbl"));
    if (ft >= 0) {
        // Starts behind the nine characters of "{\fonttbl"; depth 1 is that brace, so the loop
        // ends where the table closes.
        qsizetype i = ft + 9;
        int depth = 1;
        QString cur;
        int index = -1;
        while (i < s.size() && depth > 0) {
            const QChar c = s[i];
            if (c == QLatin1Char('{')) {
                ++depth;
                cur.clear();
                index = -1;
            } else if (c == QLatin1Char('}')) {
                --depth;
            } else if (c == QLatin1Char('\\')) {
                qsizetype j = i + 1;
                while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('-')))
                    ++j;
                const QString w = s.mid(i + 1, j - i - 1);
                // In {\f2\fnil\fcharset0 Arial;} only \f2 has a digit right after the f, so index
                // becomes 2 and the other two words are passed over. The semicolon then stores
                // "Arial" at 2.
                if (w.startsWith(QLatin1Char('f')) && w.size() > 1 && w[1].isDigit())
                    index = w.mid(1).toInt();
                i = j;
                if (i < s.size() && s[i] == QLatin1Char(' '))
                    ++i;
                continue;
            } else if (c == QLatin1Char(';')) {
                if (index >= 0) {
                    // Empty names fill the gaps, so that fonts may be numbered with holes or out
                    // of order.
                    while (fonts.size() <= index)
                        fonts << QString();
                    fonts[index] = cur.trimmed();
                }
                cur.clear();
            } else {
                cur += c;
            }
            ++i;
        }
    }
    const qsizetype ct = s.indexOf(QLatin1String("{\\colortbl"));
    if (ct >= 0) {
        const qsizetype end = s.indexOf(QLatin1Char('}'), ct);
        const QString body = s.mid(ct + 10, end - ct - 10);
        const QStringList entries = body.split(QLatin1Char(';'));
        // Starts at 1 to pass the default colour. " ;\red255\green0\blue0;" splits into three
        // entries: the blank default, red, and an empty rest after the last semicolon, which ends
        // the loop.
        for (int e = 1; e < entries.size() - 1 + 1 && e < entries.size(); ++e) {
            const QString en = entries[e];
            if (en.trimmed().isEmpty() && e == entries.size() - 1)
                break;
            auto num = [&](const QString& key) {
                const qsizetype p = en.indexOf(key);
                // A missing component counts as 0, so an empty entry in the middle becomes black
                // and the later colours keep their numbers.
                if (p < 0)
                    return 0;
                qsizetype j = p + key.size();
                qsizetype k = j;
                while (k < en.size() && en[k].isDigit())
                    ++k;
                return en.mid(j, k - j).toInt();
            };
            colors << QColor(num(QStringLiteral("\\red")), num(QStringLiteral("\\green")), num(QStringLiteral("\\blue")));
        }
    }
}

}  // namespace

bool read(const QString& rtfText, QTextDocument& doc)
{
    // Text that does not begin as RTF is taken as plain text and counts as success.
    if (!rtfText.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        doc.setPlainText(rtfText);
        return true;
    }
    Reader r(rtfText, doc);
    readTables(rtfText, r.fontNames, r.colors);
    const bool ok = r.run();
    // A closing \par leaves an empty last paragraph: the writer puts one after every paragraph.
    QTextBlock last = doc.lastBlock();
    // Takes away one paragraph only, so empty ones at the end of the original survive: "a" and an
    // empty line are written with two \par, read as three blocks and cut back to two. The count
    // test leaves a document of a single empty paragraph alone.
    if (last.isValid() && last.text().isEmpty() && doc.blockCount() > 1) {
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
    return ok;
}

QString toPlainText(const QString& rtfText)
{
    QTextDocument d;
    // The result is not checked: with unbalanced braces the text read so far is returned.
    read(rtfText, d);
    return d.toPlainText();
}

}  // namespace rtf
