// The program's tests run under the program's own application object, so a
// failure a window lets out meets the same handler as in the real program.
#include "Keyboard.h"
#include "TestEnv.h"
#include "session/GuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The printers and mail of the machine stay out of reach, as in every
    // other test executable.
    vqtest::settleEnvironment();
    session::GuardedApplication app(argc, argv);
    vqtest::shortenClerkPause();
    ::testing::InitGoogleTest(&argc, argv);
    // A box shown while a transaction is open fails the test, as in every
    // other test executable.
    vqtest::installDialogGuard();
    vqtest::installStatementGuard();
    vqtest::installThreadGuard();
    return RUN_ALL_TESTS();
}
