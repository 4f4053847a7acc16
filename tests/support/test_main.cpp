#include "Keyboard.h"
#include "TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    vqtest::settleEnvironment();
    QApplication app(argc, argv);
    vqtest::shortenClerkPause();
    ::testing::InitGoogleTest(&argc, argv);
    vqtest::installDialogGuard();
    vqtest::installStatementGuard();
    vqtest::installThreadGuard();
    return RUN_ALL_TESTS();
}
