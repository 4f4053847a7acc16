#pragma once
// A fixture of database tests run on a server of the test's own (see
// OwnTestServer), which a test may stop: Base is the folder's own fixture.
// Skipped but on PostgreSQL as root (stopping the server's processes).
#include "PgCluster.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace vqtest {

template <class Base>
class OnOwnServer : public Base {
protected:
    static void SetUpTestSuite()
    {
        if (onPostgres() && ::geteuid() == 0)
            server = std::make_unique<OwnTestServer>();
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "the server is stopped on PostgreSQL as root only";
        if (!server->problem().isEmpty())
            GTEST_SKIP() << server->problem().toStdString();
        Base::SetUp();
    }

    static inline std::unique_ptr<OwnTestServer> server;
};

} // namespace vqtest
