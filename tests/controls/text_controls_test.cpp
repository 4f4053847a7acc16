#include "controls/QynNum.h"
#include "controls/QynText.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using controls::QynNum;
using controls::QynText;

namespace {
// Puts the caret and types, as the user would.
void typeAt(QLineEdit* box, int caret, const QString& keys)
{
    box->deselect();
    box->setCursorPosition(caret);
    QTest::keyClicks(box, keys);
}
} // namespace

TEST(QynNumTest, RefusesWhatIsNoNumber)
{
    struct Case {
        int decimals;
        bool negative;
        QString start;
        int caret;   // -1: at the end
        QString keys;
        QString expect;
    };
    const QList<Case> cases = {
        {2, false, "12.3", -1, "4", "12.34"},
        {2, false, "12.34", -1, "5", "12.34"},          // too many decimals
        {2, false, "12.34", 1, "9", "192.34"},          // before the point digits still go in
        {2, false, "12.3", -1, ".", "12.3"},            // a second point
        {0, false, "12", -1, ".5", "12.5"},             // kept without decimals: refused on leaving, never 125
        {0, false, "12", -1, "ab$", "12"},              // letters
        {0, true, "25", -1, "-", "-25"},
        {0, true, "-25", -1, "-", "-25"},               // a sign once
        {0, false, "25", -1, "-", "25"},                // no minus where none is allowed
        {0, true, "0", -1, "-", "0"},
        {0, false, "56", 0, "1", "516"},                // the caret at the start inserts after the first
        {0, false, "5", -1, "\b", "0"},                 // never empty
        {0, false, "5", -1, "\b7", "07"},
    };
    for (const auto& c : cases) {
        QynNum n;
        n.setDecimals(c.decimals);
        n.setAllowNegative(c.negative);
        n.box()->setText(c.start);
        int keyPresses = 0;
        QObject::connect(&n, &QynNum::KeyPress, [&](int code) {
            EXPECT_EQ(code, 0);
            ++keyPresses;
        });
        typeAt(n.box(), c.caret < 0 ? int(c.start.size()) : c.caret, QString(c.keys).replace(QLatin1Char('\b'), QString()));
        if (c.keys.startsWith(QLatin1Char('\b'))) {
            n.box()->setText(c.start);
            n.box()->setCursorPosition(int(c.start.size()));
            QTest::keyClick(n.box(), Qt::Key_Backspace);
            QTest::keyClicks(n.box(), c.keys.mid(1));
        }
        EXPECT_EQ(n.text(), c.expect) << c.start.toStdString() << " + " << c.keys.toStdString();
        EXPECT_GT(keyPresses, 0);
    }
}

TEST(QynNumTest, SettingTextFormatsToDecimals)
{
    const QList<std::tuple<int, QVariant, QString>> cases = {
        {2, 1.5, "1.50"}, {2, 5, "5"}, {0, 2.5, "2"}, {0, 3.5, "4"}, {0, QStringLiteral("word"), "0"}, {-1, 1.25, "1.25"},
    };
    for (const auto& [dec, value, expect] : cases) {
        QynNum n;
        n.setDecimals(dec);
        n.setText(value);
        EXPECT_EQ(n.text(), expect) << value.toString().toStdString();
    }
    QynNum locked;
    locked.setLocked(true);
    locked.box()->setText(QStringLiteral("7"));
    bool raised = false;
    QObject::connect(&locked, &QynNum::KeyPress, [&](int) { raised = true; });
    QTest::keyClicks(locked.box(), QStringLiteral("9"));
    EXPECT_EQ(locked.text(), "7");
    EXPECT_FALSE(raised);
}

TEST(QynTextTest, AppliesLetterCase)
{
    const QList<std::tuple<int, QString, QString>> cases = {
        {1, "HeLLo", "hello"}, {2, "abc d", "ABC D"}, {3, "hello   WORLD", "Hello   World"}, {4, "ab-c/d e.f", "ABCDEF"},
        {0, "As Typed", "As Typed"},
    };
    for (const auto& [fmt, in, expect] : cases) {
        QynText t;
        t.setTextFormat(fmt);
        t.box()->setText(in);   // a paste goes through the same change handling
        EXPECT_EQ(t.text(), expect);
        QynText typed;
        typed.setTextFormat(fmt);
        typed.box()->clear();
        QTest::keyClicks(typed.box(), in);
        EXPECT_EQ(typed.text(), expect) << "typed " << in.toStdString();
    }
}

TEST(QynTextTest, RefusesSingleQuoteWithMessage)
{
    ui::ScriptedDialogsScope dialogs;
    QynText t;
    t.setAllowQuotes(false);
    t.box()->setText(QStringLiteral("O'Brien's"));
    EXPECT_EQ(t.text(), "OBriens");
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->lastMessage().text,
              "The Software Does Not Support ' (Single Quote), You Can Use ` (Reverse Quote Instead)");
    EXPECT_EQ(dialogs->lastMessage().icon, ui::MsgIcon::Critical);
    QTest::keyClicks(t.box(), QStringLiteral("'x"));
    EXPECT_EQ(t.text(), "OBriensx");

    QynText allowed;   // quotes are allowed by default
    allowed.box()->setText(QStringLiteral("O'Brien"));
    EXPECT_EQ(allowed.text(), "O'Brien");
    EXPECT_EQ(dialogs->messages().size(), 2);
}

TEST(QynTextTest, YesNoModeAndInsertion)
{
    ui::ScriptedDialogsScope dialogs;
    QynText t;
    t.setFormat(1);
    t.setText(QStringLiteral("no"));
    EXPECT_EQ(t.box()->text(), "NO");
    t.setText(QStringLiteral("maybe"));
    EXPECT_EQ(t.box()->text(), "YES");
    QTest::keyClicks(t.box(), QStringLiteral("n"));
    EXPECT_EQ(t.box()->text(), "NO");
    QTest::keyClick(t.box(), Qt::Key_Return);
    EXPECT_EQ(dialogs->lastMessage().text, "PLEASE ENTER YES OR NO");
    EXPECT_EQ(t.box()->text(), "NO");

    QynText s;
    s.box()->setText(QStringLiteral("abc"));
    int code = -1;
    QObject::connect(&s, &QynText::KeyPress, [&](int k) { code = k; });
    typeAt(s.box(), 0, QStringLiteral("x"));
    EXPECT_EQ(s.text(), "axbc");
    EXPECT_EQ(code, 0);
    s.box()->selectAll();
    QTest::keyClicks(s.box(), QStringLiteral("z"));
    EXPECT_EQ(s.text(), "z");
    s.setLocked(true);
    code = -1;
    QTest::keyClicks(s.box(), QStringLiteral("q"));
    EXPECT_EQ(s.text(), "z");
    EXPECT_EQ(code, -1);
}

TEST(QynTextTest, ValueAlwaysIsWhatTheBoxShows)
{
    ui::ScriptedDialogsScope dialogs;
    // YES/NO mode: whatever is set, the value is the answer shown.
    struct Case {
        QString before, set, shown;
    };
    const QList<Case> cases = {
        {"YES", "maybe", "YES"},   // the box showed YES already: no change reaches the control
        {"NO", "maybe", "YES"},
        {"YES", "no", "NO"},
        {"NO", "Yes", "YES"},
        {"YES", "", "YES"},
    };
    for (const auto& c : cases) {
        QynText t;
        t.setFormat(1);
        t.setText(c.before);
        t.setText(c.set);
        EXPECT_EQ(t.box()->text(), c.shown) << c.before.toStdString() << " then " << c.set.toStdString();
        EXPECT_EQ(t.text(), c.shown) << c.before.toStdString() << " then " << c.set.toStdString();
    }

    // Switching a control with a free text to YES/NO: the value is YES.
    QynText f;
    f.setText(QStringLiteral("free text"));
    f.setFormat(1);
    EXPECT_EQ(f.text(), "YES");
    EXPECT_EQ(f.box()->text(), "YES");

    // Locked, the box set by code: no events, but the value still follows.
    QynText l;
    l.setLocked(true);
    l.setFormat(1);
    EXPECT_EQ(l.text(), l.box()->text());

    // Shift+F3 changes the case of the selection: the value changes with it.
    QynText c;
    c.setText(QStringLiteral("abc def"));
    c.box()->setSelection(0, 3);
    QTest::keyClick(c.box(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(c.box()->text(), "ABC def");
    EXPECT_EQ(c.text(), "ABC def");

    // A YES/NO box cleared and left gets back the answer it last showed.
    QWidget host;
    auto* y = new QynText(&host);
    auto* other = new QLineEdit(&host);
    y->setFormat(1);
    y->setText(QStringLiteral("no"));
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    y->box()->setFocus();
    y->box()->selectAll();
    QTest::keyClick(y->box(), Qt::Key_Delete);
    EXPECT_EQ(y->text(), "");
    other->setFocus();
    EXPECT_EQ(y->box()->text(), "NO");
    EXPECT_EQ(y->text(), "NO");
}
