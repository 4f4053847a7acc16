#pragma once
// The session's names for the password helpers, which live in common so the
// start-up's password re-check can read the same hashes.
#include "common/passwords.h"

namespace session {
using common::hashPassword;
using common::isPasswordHash;
using common::kPasswordIterations;
using common::loginPasswordText;
using common::verifyPassword;
} // namespace session
