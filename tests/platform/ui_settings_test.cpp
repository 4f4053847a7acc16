/*
 * Checks how settings pass between a lookup function and the controls of a form, where each
 * control's tag names its key. showSettings fills the controls from the lookup and hides those
 * whose key is unknown or already used by an earlier control. collectSettings then reads back the
 * tagged controls that are not hidden, so what the first call hides decides what the second
 * returns.
 */
#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/SettingsBinding.h"
#include "QtPrinters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A settings form: two tab pages, so some controls sit on a page not showing.
struct SettingsForm {
    // Members are initialised in the order written: the pages must exist before the controls made
    // on them. The pages have no parent until addTab takes them, and from then on they are deleted
    // with the form.
    QWidget form;
    QTabWidget* tabs = new QTabWidget(&form);
    QWidget* page1 = new QWidget;
    QWidget* page2 = new QWidget;
    QCheckBox* Check1 = box(page1, "Check1", "syitmapstor");
    QCheckBox* Check2 = box(page1, "Check2", "sympendind");
    QCheckBox* Check3 = box(page2, "Check3", "syisidnitm");
    QCheckBox* Check4 = box(page2, "Check4", "sygrpwsitm");
    QLineEdit* zuTextBox1 = edit(page2, "zuTextBox1", "SYimdecimal");
    QLineEdit* zuratedecimal = edit(page2, "zuratedecimal", " Sysratedec ");
    QLineEdit* txtFree = edit(page2, "txtFree", "");
    QLineEdit* txtTwice = edit(page2, "txtTwice", "SYimdecimal");

    SettingsForm()
    {
        new QVBoxLayout(page1);
        new QVBoxLayout(page2);
        // Direct children only, so that a widget inside one of the controls is not pulled out into
        // the page's layout.
        for (QWidget* w : page1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            page1->layout()->addWidget(w);
        for (QWidget* w : page2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            page2->layout()->addWidget(w);
        tabs->addTab(page1, "TUNNING");
        tabs->addTab(page2, "Tunning");
        (new QVBoxLayout(&form))->addWidget(tabs);
    }
    template <class T>
    T* make(QWidget* page, const char* name, const QString& key)
    {
        auto* w = new T(page);
        w->setObjectName(name);
        setTag(w, key);
        return w;
    }
    QCheckBox* box(QWidget* page, const char* name, const QString& key) { return make<QCheckBox>(page, name, key); }
    QLineEdit* edit(QWidget* page, const char* name, const QString& key) { return make<QLineEdit>(page, name, key); }
};

// The caller's cache: keys without regard to case; "syisidnitm" is missing.
std::optional<QString> lookup(const QString& key)
{
    // Keys are held in lower case because the search lowers what it is asked: SYimdecimal is found
    // as syimdecimal.
    static const QHash<QString, QString> values{
        {"syitmapstor", "N"}, {"sympendind", "y"}, {"sygrpwsitm", "Y"}, {"syimdecimal", "3"}, {"sysratedec", "4"}};
    auto it = values.find(key.toLower());
    if (it == values.end())
        return std::nullopt;
    return *it;
}

} // namespace

TEST(UiSettings, ShowHideAndCollect)
{
    ScriptedDialogsScope dialogs;
    SettingsForm f;
    // Ticked beforehand, so the stored N has to clear it.
    f.Check1->setChecked(true);
    f.form.show();
    showSettings(&f.form, lookup);

    EXPECT_FALSE(f.Check1->isChecked());
    EXPECT_TRUE(f.Check2->isChecked()) << "a yes in any case ticks the box";
    EXPECT_TRUE(f.Check3->isHidden()) << "no such key";
    EXPECT_TRUE(f.Check4->isChecked());
    EXPECT_EQ(f.zuTextBox1->text(), "3");
    EXPECT_EQ(f.zuratedecimal->text(), "4") << "the tag is read trimmed";
    EXPECT_FALSE(f.txtFree->isHidden()) << "untagged controls are left alone";
    EXPECT_TRUE(f.txtTwice->isHidden());
    EXPECT_EQ(dialogs->messages(), QStringList{"Following value SYimdecimal is duplicated"});

    f.Check1->setChecked(true);
    // A half-ticked box is not a yes: it is collected as N.
    f.Check4->setCheckState(Qt::PartiallyChecked);
    f.zuTextBox1->setText("2");
    // The y read for sympendind comes back as Y, and keys keep the spelling of their tags without
    // the blanks around them. Check3 and txtTwice are hidden and give nothing, so SYimdecimal
    // appears once, with the text of zuTextBox1.
    const auto values = collectSettings(&f.form);
    QStringList got;
    for (const auto& v : values)
        got << v.key + "=" + v.value;
    // Controls on the page not showing are collected; hidden ones are not.
    EXPECT_EQ(got, QStringList({"syitmapstor=Y", "sympendind=Y", "sygrpwsitm=N", "SYimdecimal=2", "Sysratedec=4"}));
}

TEST(UiSettings, CustomYesAndNoLookup)
{
    ScriptedDialogsScope dialogs;
    SettingsForm f;
    // The test passed in replaces the usual one: N now ticks Check1 and y leaves Check2 clear.
    showSettings(&f.form, lookup, [](const QString& v) { return v == "N"; });
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_FALSE(f.Check2->isChecked());

    SettingsForm g;
    // Passing no lookup counts as a lookup that knows no key.
    showSettings(&g.form, {});
    EXPECT_TRUE(collectSettings(&g.form).isEmpty()) << "nothing known: every tagged control hidden";
}
