/*
 * Checks the general settings page: how the version title is put together from two strings, and
 * how the update rows look and store their switch. The title is tested as a plain function, the
 * rows on the page itself.
 */
#include "ui/settings/SettingsFixture.h"

#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/settings/GeneralPage.h"

namespace tarnwick::test {
namespace {

class GeneralPageTest : public SettingsWindowTest {};

TEST_F(GeneralPageTest, TheVersionTitleShowsAQuestionMarkForNoVersionAndZeroForABuildThatIsNoNumber)
{
    // The build must read as a whole number that is not negative and fits its type, otherwise it
    // becomes 0: "12a" is not a number, and twenty nines exceed even 64 bits. A missing version
    // gives a question mark and leaves the build alone.
    const struct {
        const char* version;
        const char* build;
        const char* title;
    } cases[] = {
        {"2.4.1", "57", "Tarnwick 2.4.1 (57)"}, {"2.4.1", "12a", "Tarnwick 2.4.1 (0)"},
        {"2.4.1", "", "Tarnwick 2.4.1 (0)"},    {"", "57", "Tarnwick ? (57)"},
        {"1.0", "-3", "Tarnwick 1.0 (0)"},      {"1.0", "99999999999999999999", "Tarnwick 1.0 (0)"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(GeneralPage::versionTitle(QString::fromLatin1(each.version), QString::fromLatin1(each.build)),
                  QString::fromLatin1(each.title))
            << each.version << " " << each.build;
}

TEST_F(GeneralPageTest, TheUpdateRowsSayNoUpdatesRunHereAndKeepTheAutomaticCheck)
{
    GeneralPage& page = pageOf<GeneralPage>(QStringLiteral("general"));
    EXPECT_NE(row(page, QStringLiteral("Tabs")), nullptr);
    EXPECT_FALSE(page.checkNow().isEnabled());
    EXPECT_EQ(page.checkNow().text(), QStringLiteral("Check Now"));
    for (SettingsRow* each : page.findChildren<SettingsRow*>()) {
        // The row is found by its button, because its title contains the running version.
        if (each->control() != &page.checkNow())
            continue;
        EXPECT_TRUE(each->title().text().startsWith(QStringLiteral("Tarnwick "))) << qPrintable(each->title().text());
        EXPECT_EQ(each->note().text(), QStringLiteral("Updates are not available in this build."));
    }
    SmallSwitch& automatic = *control<SmallSwitch>(page, QStringLiteral("Check automatically"));
    EXPECT_TRUE(automatic.isOn()) << "on when nothing is stored";
    click(automatic);
    EXPECT_EQ(defaults.boolean(QStringLiteral("autoCheckUpdates")), false);
    // Stores a string where a boolean belongs while the switch is off; it must turn on again by
    // itself.
    defaults.set(QStringLiteral("autoCheckUpdates"), QStringLiteral("yes"));
    EXPECT_TRUE(automatic.isOn()) << "a value of another kind reads as on";
}

} // namespace
} // namespace tarnwick::test
