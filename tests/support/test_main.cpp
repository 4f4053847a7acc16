#include "TestEnv.h"
#include "platform/db/LocalZone.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    db::settleLocalZone();
    vqtest::settlePrinterEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    vqtest::installDialogGuard();
    vqtest::installStatementGuard();
    return RUN_ALL_TESTS();
}
