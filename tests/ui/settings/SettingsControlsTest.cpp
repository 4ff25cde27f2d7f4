#include "ui/settings/SettingsControls.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The home folder is read from HOME, set here for the test's length.
class HomeAbbreviated : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("HOME");
        qputenv("HOME", "/home/me");
    }
    void TearDown() override { qputenv("HOME", saved_); }

private:
    QByteArray saved_;
};

TEST_F(HomeAbbreviated, OnlyAWholeLeadingComponentBecomesATilde)
{
    ASSERT_EQ(QDir::homePath(), QStringLiteral("/home/me"));
    EXPECT_EQ(SettingsControls::homeAbbreviated(QStringLiteral("/home/me/bin")), QStringLiteral("~/bin"));
    EXPECT_EQ(SettingsControls::homeAbbreviated(QStringLiteral("/home/me")), QStringLiteral("~"));
    EXPECT_EQ(SettingsControls::homeAbbreviated(QStringLiteral("/home/me2/bin")), QStringLiteral("/home/me2/bin"));
    EXPECT_EQ(SettingsControls::homeAbbreviated(QStringLiteral("/backup/home/me/bin")),
              QStringLiteral("/backup/home/me/bin"));
}

} // namespace
} // namespace tarnwick
