// The RTF reader and writer: escaping, and formatting round trips.
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

TEST(RtfTest, EscapesBracesBackslashAndHighCharacters)
{
    EXPECT_EQ(rtf::escape("a{b}c\\d").toStdString(), "a\\{b\\}c\\\\d");
    // The euro sign is byte 80 in Windows-1252, so it becomes a two-digit hex escape and the 5
    // after it stays an ordinary character.
    EXPECT_EQ(rtf::escape(QString::fromUtf8("caf\u00e9 \u20ac5")).toStdString(), "caf\\'e9 \\'805");
    // A character outside that code page is written by its decimal code, 0x0915 = 2325, with a
    // question mark as the fallback for readers that do not know the escape.
    EXPECT_EQ(rtf::escape(QString::fromUtf8("\u0915")).toStdString(), "\\u2325?");
    // A CR LF pair must give a single line break, not two.
    EXPECT_EQ(rtf::escape("a\r\nb").toStdString(), "a\\line b");
    // Whatever escape makes, the reader gives back.
    const QString nasty = QString::fromUtf8("{\\rtf1 x} \\par caf\u00e9 \u20ac \u0915");
    // The sample itself looks like RTF: left unescaped, its braces and \par would be read as a
    // group and a paragraph break.
    EXPECT_EQ(rtf::toPlainText(rtf::fromPlainText(nasty)).toStdString(), nasty.toStdString());
}

TEST(RtfTest, RoundTripsBoldItalicUnderlineSizeColourAndParagraphs)
{
    QTextDocument src;
    QTextCursor c(&src);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    c.insertText("Bold", bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setForeground(QColor(200, 0, 0));
    // The format passed here replaces the bold one, so neither the weight nor the 14 points may
    // carry over into this run.
    c.insertText(" red italic", italic);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    QTextCharFormat under;
    under.setFontUnderline(true);
    c.insertText("second", under);

    const QString text = rtf::write(src);
    QTextDocument back;
    ASSERT_TRUE(rtf::read(text, back));
    ASSERT_EQ(back.blockCount(), 2) << text.toStdString();
    EXPECT_EQ(back.toPlainText().toStdString(), "Bold red italic\nsecond");
    // A cursor's charFormat() is that of the character before it, hence pos + 1. "Bold red italic"
    // fills 0 to 14 and the paragraph break is 15, so 17 is the "e" of "second".
    auto formatAt = [&](int pos) {
        QTextCursor k(&back);
        k.setPosition(pos + 1);
        return k.charFormat();
    };
    EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(0).fontPointSize(), 14);
    EXPECT_FALSE(formatAt(0).fontItalic());
    EXPECT_TRUE(formatAt(6).fontItalic());
    EXPECT_EQ(formatAt(6).foreground().color(), QColor(200, 0, 0));
    EXPECT_NE(formatAt(6).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(17).fontUnderline());
    EXPECT_TRUE(back.lastBlock().blockFormat().alignment() & Qt::AlignHCenter);
    // Writing what was read gives the same text again.
    EXPECT_EQ(rtf::write(back).toStdString(), text.toStdString());
}

TEST(RtfTest, ReadsOtherWritersAndPlainText)
{
    QTextDocument d;
    // The font table and the \* group must add no text, the space ending a control word is
    // swallowed, and the closing \par leaves no empty paragraph behind.
    EXPECT_TRUE(rtf::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\generator X;}\\f0\\fs20 Hello \\b world\\b0 !\\par}", d));
    EXPECT_EQ(d.toPlainText().toStdString(), "Hello world!");
    // A group left open makes the read fail.
    EXPECT_FALSE(rtf::read("{\\rtf1 broken", d));
    // Text with no RTF header is taken as it stands, and replaces what the reused document held.
    EXPECT_TRUE(rtf::read("just text", d));
    EXPECT_EQ(d.toPlainText().toStdString(), "just text");
}

}  // namespace

TEST(RtfTest, BulletedParagraphsRoundTripAsOneList)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Dose"));
    c.insertBlock();
    c.insertText(QStringLiteral("one tablet"));
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    // A new block inherits the list of the one before, so "after food" becomes the second item.
    c.insertBlock();
    c.insertText(QStringLiteral("after food"));
    c.insertBlock();
    c.setBlockFormat(QTextBlockFormat());   // out of the list again
    c.insertText(QStringLiteral("Signed"));
    ASSERT_NE(doc.findBlockByNumber(2).textList(), nullptr);
    ASSERT_EQ(doc.findBlockByNumber(3).textList(), nullptr);

    QTextDocument back;
    ASSERT_TRUE(rtf::read(rtf::write(doc), back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Dose\none tablet\nafter food\nSigned"));   // no bullet character in the text
    EXPECT_EQ(back.findBlockByNumber(0).textList(), nullptr);
    ASSERT_NE(back.findBlockByNumber(1).textList(), nullptr);
    // Comparing the pointers proves one shared list; two lists of one item each would fail here.
    EXPECT_EQ(back.findBlockByNumber(1).textList(), back.findBlockByNumber(2).textList());
    EXPECT_EQ(back.findBlockByNumber(1).textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(back.findBlockByNumber(3).textList(), nullptr);
}
