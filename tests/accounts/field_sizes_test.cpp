// The defined width of a column, read two ways.
#include "accounts_fixture.h"

#include "accounts/fieldsizes.h"

using namespace accountstest;

namespace {

class FieldSizes : public AccountsTest {};

TEST_F(FieldSizes, WidthOfAColumn)
{
    EXPECT_EQ(cmnform::getFieldSize("vcode", "accounts"), 10);
    EXPECT_EQ(cmnform::getColumnSize("accounts", "vcode", 0), 10);
    // A missing column: the catalog read says so once and gives the default;
    // the empty query raises.
    EXPECT_EQ(cmnform::getColumnSize("accounts", "nosuch", 7), 7);
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_THROW(cmnform::getFieldSize("nosuch", "accounts"), vb::Error);
    // Names are names, never SQL.
    EXPECT_THROW(cmnform::getFieldSize("vcode from accounts; drop table accounts --", "accounts"), vb::Error);
    EXPECT_EQ(cmnform::getColumnSize("accounts; drop table x", "vcode", 3), 3);
}

} // namespace
