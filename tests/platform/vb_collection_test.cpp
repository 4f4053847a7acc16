/*
 * Checks a collection that keeps its items in order and finds them by a position counted from 1 or
 * by a key that ignores case. Inserting and removing shift the positions, while a key stays with
 * its item until that item goes. Refused calls throw vb::Error, whose number the tests compare.
 * The typed form is addressed in the same way and holds records that can be changed in place.
 */
#include "platform/vb/Collection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives the number of the vb::Error that f throws, or 0 if it throws nothing. Any other exception
// passes through.
long errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// Reads by iteration rather than by position, so comparing its result also checks the order in
// which a loop meets the items.
QStringList texts(const vb::Collection& c)
{
    QStringList out;
    for (const QVariant& v : c)
        out << v.toString();
    return out;
}

TEST(VbCollection, KeysIgnoreCaseAndOrderIsKept)
{
    vb::Collection c;
    c.add(QStringLiteral("one"), QStringLiteral("Key1"));
    // Added without a key, this item is reached by position alone; its text does not serve as a
    // key.
    c.add(QStringLiteral("two"));
    c.add(QStringLiteral("three"), QStringLiteral("KEY3"));
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(1).toString(), QStringLiteral("one"));
    EXPECT_EQ(c.item(QStringLiteral("key1")).toString(), QStringLiteral("one"));
    EXPECT_EQ(c[QStringLiteral("Key3")].toString(), QStringLiteral("three"));
    EXPECT_TRUE(c.contains(QStringLiteral("kEy3")));
    EXPECT_FALSE(c.contains(QStringLiteral("two")));
    EXPECT_EQ(texts(c), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));

    c.addBefore(QStringLiteral("zero"), QStringLiteral("k0"), 1);
    c.addAfter(QStringLiteral("two and a half"), QString(), QStringLiteral("KEY1"));
    EXPECT_EQ(texts(c), (QStringList{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two and a half"),
                                     QStringLiteral("two"), QStringLiteral("three")}));
    // keys still find their items after the positions moved
    EXPECT_EQ(c.item(QStringLiteral("key3")).toString(), QStringLiteral("three"));
    // Two items were inserted ahead of it, which moves it from position 3 to 5.
    EXPECT_EQ(c.indexOf(QStringLiteral("KEY3")), 5);

    c.remove(QStringLiteral("KEY1"));
    // Positions close up after each removal: with KEY1 gone, position 1 is still zero, and two and
    // a half follows it.
    c.remove(1);
    EXPECT_EQ(texts(c), (QStringList{QStringLiteral("two and a half"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(c.item(QStringLiteral("key3")).toString(), QStringLiteral("three"));
    EXPECT_FALSE(c.contains(QStringLiteral("key1")));
    // a removed key can be used again
    c.add(QStringLiteral("again"), QStringLiteral("key1"));
    EXPECT_EQ(c.item(QStringLiteral("KEY1")).toString(), QStringLiteral("again"));
}

TEST(VbCollection, Errors)
{
    vb::Collection c;
    c.add(1, QStringLiteral("a"));
    EXPECT_EQ(errorNumber([&] { c.add(2, QStringLiteral("A")); }), vb::err::KeyAlreadyAssociated);
    EXPECT_EQ(c.count(), 1); // the refused item was not added
    // The error depends on how the item was named: an unknown key is an invalid call, a position
    // outside 1 to count is a subscript error. Removing and inserting keep the same distinction.
    EXPECT_EQ(errorNumber([&] { c.item(QStringLiteral("b")); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(errorNumber([&] { c.item(0); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorNumber([&] { c.item(2); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorNumber([&] { c.remove(QStringLiteral("b")); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(errorNumber([&] { c.remove(5); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorNumber([&] { c.addBefore(3, QString(), 4); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorNumber([&] { c.addAfter(3, QString(), QStringLiteral("zz")); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(c.count(), 1);
}

TEST(VbCollection, HoldsRecords)
{
    struct Setting {
        QString name;
        int value;
    };
    vb::CollectionOf<Setting> settings;
    settings.add({QStringLiteral("SysRateDec"), 2}, QStringLiteral("SysRateDec"));
    settings.add({QStringLiteral("SyRndOff"), 1}, QStringLiteral("SyRndOff"));
    // item gives access to the stored record itself, so the assignment changes the collection and
    // not a copy.
    settings.item(QStringLiteral("sysratedec")).value = 3;
    EXPECT_EQ(settings.item(1).value, 3);
    vb::CollectionOf<Setting> copy = settings;
    copy.item(1).value = 9;
    EXPECT_EQ(settings.item(1).value, 3); // copies are independent
    EXPECT_EQ(copy.item(QStringLiteral("SYSRATEDEC")).value, 9);
}

} // namespace
