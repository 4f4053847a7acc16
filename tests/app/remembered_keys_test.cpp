// Every key a window of the program remembers its values under fits the
// key column of tagmemo, so each value comes back at the next opening.
#include "app_fixture.h"

#include "common/layoutmemory.h"
#include "platform/ui/Registry.h"

#include <QDialog>
#include <QPointer>

namespace {

class RememberedKeys : public AppTest {};

TEST_F(RememberedKeys, EveryKeyOfEveryRegisteredWindowFitsItsColumn)
{
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup = QStringLiteral("CS");
    script().onModal([](QDialog*) { return int(QDialog::Rejected); });
    QStringList tooLong;
    int windows = 0;
    for (const QString& name : ui::formRegistry().names()) {
        QPointer<QWidget> w;
        try {
            w = ui::createForm(name);
        } catch (const std::exception&) {
            continue;
        }
        if (!w)
            continue;
        ++windows;
        for (const QString& key : common::rememberedKeys(w)) {
            if (key.size() > common::kTagMemoKeyWidth)
                tooLong << key;
        }
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(windows, 100);
    int column = 0;   // the key column as the database declares it
    for (const db::ColumnInfo& c : conn().columns(QStringLiteral("tagmemo")))
        if (c.name.compare(QLatin1String("tagname"), Qt::CaseInsensitive) == 0)
            column = c.definedSize;
    EXPECT_EQ(column, common::kTagMemoKeyWidth);
    EXPECT_TRUE(tooLong.isEmpty()) << tooLong.join(QLatin1Char('\n')).toStdString();
}

} // namespace
