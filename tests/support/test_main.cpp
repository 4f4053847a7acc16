#include "platform/db/OpenTransactions.h"
#include "platform/db/LocalZone.h"
#include "platform/ui/DialogGuard.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    db::settleLocalZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A window shown while a transaction is open makes every other desk
    // wait on the clerk: no routine may do it.
    ui::setDialogShowGuard([](const QString& what) {
        if (db::openTransactions() > 0)
            ADD_FAILURE() << "shown while a transaction is open: " << what.toStdString();
    });
    return RUN_ALL_TESTS();
}
