// Manager checks, the accepted range of document dates and the currency texts.
#include "dataaccess_fixture.h"

#include "common/managercheck.h"
#include "QtPrinters.h"

#include <QLineEdit>

using namespace common;
using datest::DataAccessTest;

namespace {
const QString kRefused = QStringLiteral("You need Manager password to access this option");
}

class ManagerTest : public DataAccessTest {};

TEST_F(ManagerTest, RolesThatCountAsManager)
{
    // The role is trimmed and compared without case, but as a whole word: " manager " passes and
    // MANAGERS does not.
    const struct {
        const char* role;
        bool manager;
    } cases[] = {{" manager ", true}, {"MANAGER", true}, {"Admin", true}, {"MANAGERS", false},
                 {"STORE", false},    {"", false}};
    for (const auto& c : cases) {
        gUserRole = QString::fromLatin1(c.role);
        EXPECT_EQ(isManagerUser(false), c.manager) << c.role;
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());

    gUserRole = "STORE";
    EXPECT_FALSE(requireManager());
    EXPECT_FALSE(isManagerUser(true));
    // One refusal each from requireManager and isManagerUser(true); with false, as in the loop
    // above, the check stays quiet.
    EXPECT_EQ(dialogs->messages(), QStringList({kRefused, kRefused}));
    EXPECT_EQ(dialogs->lastMessage().buttons, ui::MsgButtons::OK);
    gUserRole = "admin";
    EXPECT_TRUE(requireManager());
    // Still two: a check that passes adds no message.
    EXPECT_EQ(dialogs->messages().size(), 2);
}

TEST_F(ManagerTest, DocumentDateRange)
{
    // Not set yet: 01/01/1900 to 01/01/2099, both included, time of day counted.
    const struct {
        // The value may be a date, a date with time, text or nothing. Whatever is not a date
        // counts as inside, so true does not prove that a date was entered.
        QVariant value;
        bool inside;
    } cases[] = {
        {QDate(1900, 1, 1), true},
        {QDateTime(QDate(2099, 1, 1), QTime(0, 0)), true},
        {QDate(1899, 12, 31), false},
        {QDateTime(QDate(2099, 1, 1), QTime(10, 0)), false},
        {"15/08/2014", true},
        {QString(), true},
        {QVariant(), true},
        {"31/02/2014", true},   // no date
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDateInPeriod(c.value), c.inside) << c.value.toString().toStdString();
    EXPECT_EQ(datePeriodMessage(), QStringLiteral("Date can be between 01/01/1900 to 01/01/2099"));

    // The limits are globals read at the time of the call, and both the check and the message text
    // follow them.
    gLockDateFrom = QDate(2014, 4, 1);
    gLockDateTo = QDate(2015, 3, 31);
    EXPECT_FALSE(isDateInPeriod(QDate(2014, 3, 31)));
    // Text is read day first: this is 1 April, the first day allowed. Read month first it would be
    // 4 January and fall outside.
    EXPECT_TRUE(isDateInPeriod("01/04/2014"));
    // checkDateInPeriod gives the same answer but shows the message when the date is outside.
    EXPECT_TRUE(checkDateInPeriod(QDate(2015, 3, 31)));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_FALSE(checkDateInPeriod(QDate(2015, 4, 1)));
    EXPECT_EQ(dialogs->messages(), QStringList{"Date can be between 01/04/2014 to 31/03/2015"});
}

TEST_F(ManagerTest, CurrencyTextsAndBlankDates)
{
    // A missing or blank name gives three blanks; a real one gets one blank after it, so "Rupees"
    // becomes "Rupees ". The symbol is trimmed and gets nothing added.
    EXPECT_EQ(currencyName(), QStringLiteral("   "));
    EXPECT_EQ(currencySymbol(), QString());
    loadSettings({{QString(), "  ", "sycurrsname"}, {QString(), " Rs. ", "sycurrsymb"}});
    EXPECT_EQ(currencyName(), QStringLiteral("   "));
    EXPECT_EQ(currencySymbol(), QStringLiteral("Rs."));
    loadSettings({{QString(), "Rupees", "sycurrsname"}});
    EXPECT_EQ(currencyName(), QStringLiteral("Rupees "));
    EXPECT_EQ(getBlankValue("sycurrsname"), QString());

    // Eleven blanks, although the format used gives ten characters: the blank text does not take
    // its width from the format.
    const QString blanks(11, ' ');
    // Null and the days from 30/12/1899 to 01/01/1900 all stand for "no date"; 02/01/1900 is the
    // first day printed.
    for (const QVariant& v : {QVariant(), QVariant(QDate(1899, 12, 30)), QVariant(QDate(1900, 1, 1)),
                              QVariant(QDate(1899, 12, 31))})
        EXPECT_EQ(formatDateOrBlank(v, "dd/MM/yyyy"), blanks) << v.toString().toStdString();
    EXPECT_EQ(formatDateOrBlank(QDate(1900, 1, 2), "dd/MM/yyyy"), QStringLiteral("02/01/1900"));
}

TEST_F(ManagerTest, FocusOnlyWhereItCanBeTaken)
{
    QWidget form;
    auto* box = new QLineEdit(&form);
    EXPECT_FALSE(safeSetFocus(box));   // not shown
    form.show();
    box->setEnabled(false);
    EXPECT_FALSE(safeSetFocus(box));
    box->setEnabled(true);
    // The box must be both visible and enabled; the two refusals above each lack one of these.
    EXPECT_TRUE(safeSetFocus(box));
    EXPECT_FALSE(safeSetFocus(nullptr));
}
