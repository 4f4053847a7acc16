#pragma once
// A test that must also hold on the smallest desk screen scaled by 1.5
// (1366x768 at 1.5 leaves 911x512 to the program): the test runs itself
// again in a child on an offscreen screen of that size and scale.

namespace vqtest {

// In the test run: runs the test named (its full gtest name) again in a
// child on the scaled screen, checks that it passed there and returns
// false. In that child: returns true, and the test goes on there.
bool onTheScaledScreen(const char* test);

} // namespace vqtest
