/*
 * Checks that a registry finds its entries whatever the case of the name or the blanks around it,
 * and that the shared registries turn a name into a form or a callback. The shared ones keep their
 * entries between calls, so the test that adds to them removes what it added.
 */
#include "platform/ui/Registry.h"
#include "QtPrinters.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace ui;

TEST(UiRegistry, NamesWithoutRegardToCase)
{
    Registry<int> r;
    EXPECT_TRUE(r.add("chkItemCode", 1));
    EXPECT_TRUE(r.contains("CHKITEMCODE"));
    EXPECT_EQ(r.find("chkitemcode"), std::optional<int>(1));
    EXPECT_EQ(r.find(" ChkItemCode "), std::optional<int>(1));
    EXPECT_EQ(r.find("chkOther"), std::nullopt);
    // False reports that the name was already there; the new value is stored all the same.
    EXPECT_FALSE(r.add("CHKITEMCODE", 2)) << "a second registration replaces the first";
    EXPECT_EQ(r.find("chkItemCode"), std::optional<int>(2));
    EXPECT_EQ(r.size(), 1);
    r.add("aFirst", 3);
    // The later spelling replaces the first, and aFirst leads although capitals precede small
    // letters in plain character order.
    EXPECT_EQ(r.names(), QStringList({"aFirst", "CHKITEMCODE"}));
    EXPECT_TRUE(r.remove("chkitemcode"));
    EXPECT_FALSE(r.remove("chkitemcode"));
    EXPECT_EQ(r.size(), 1);
}

TEST(UiRegistry, FormsAndCallbacks)
{
    formRegistry().add("frmUiRegistryTest", [](QWidget* parent) {
        auto* w = new QLabel(parent);
        w->setObjectName("frmUiRegistryTest");
        return static_cast<QWidget*>(w);
    });
    // The form is made without a parent, so the unique_ptr has to delete it.
    std::unique_ptr<QWidget> w(createForm("FRMUIREGISTRYTEST"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "frmUiRegistryTest");
    EXPECT_EQ(createForm("frmNoSuchForm"), nullptr);
    formRegistry().remove("frmUiRegistryTest");

    callbackRegistry().add("UiTestSum", [](const QVariantList& args) {
        double s = 0;
        for (const auto& a : args)
            s += a.toDouble();
        return QVariant(s);
    });
    auto cb = callbackRegistry().find("uitestsum");
    ASSERT_TRUE(cb.has_value());
    EXPECT_EQ((*cb)({1, 2.5}).toDouble(), 3.5);
    EXPECT_FALSE(callbackRegistry().find("uitestmissing").has_value());
    callbackRegistry().remove("UiTestSum");
}
