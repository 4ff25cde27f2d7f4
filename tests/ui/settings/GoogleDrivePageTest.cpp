#include "ui/settings/SettingsFixture.h"

#include "platform/files/NativePath.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/GoogleDrivePage.h"

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// Drive folders in a cloud-storage folder of the test's own, and a client
// whose presence the test sets.
class GoogleDrivePageTest : public SettingsWindowTest {
protected:
    GoogleDrivePage& page()
    {
        model().setDriveClient({[this]() -> std::optional<QString> {
                                    if (installed)
                                        return u"/usr/share/applications/com.google.drivefs.desktop"_s;
                                    return std::nullopt;
                                },
                                [this] { return running; }},
                               fileURL(temp.folder(u"storage"_s)));
        return pageOf<GoogleDrivePage>(u"googleDrive"_s);
    }
    void mount(const QString& email, const QStringList& inside = {})
    {
        temp.folder(u"storage/GoogleDrive-"_s + email);
        for (const QString& folder : inside)
            temp.folder(u"storage/GoogleDrive-"_s + email + u'/' + folder);
    }
    static SheetButton* button(const QWidget& page, const QString& rowTitle, const QString& text)
    {
        SettingsRow* found = row(page, rowTitle);
        if (!found)
            return nullptr;
        for (SheetButton* each : found->findChildren<SheetButton*>())
            if (each->text() == text && each->isVisibleTo(&page))
                return each;
        return nullptr;
    }
    static QString label(const QWidget& page, const QString& rowTitle)
    {
        SettingsRow* found = row(page, rowTitle);
        auto* status = found ? found->findChild<ThemeText*>(u"status"_s) : nullptr;
        return status ? status->text() : QString();
    }

    bool installed = true;
    bool running = true;
};

TEST_F(GoogleDrivePageTest, OneAccountIsUsedForSharingWithoutAChoice)
{
    mount(u"solo@example.com"_s, {u"My Drive"_s, u"Shared drives/.hidden"_s});
    defaults.set(u"googleDriveAccount"_s, u"other@example.com"_s);
    GoogleDrivePage& shown = page();
    EXPECT_EQ(label(shown, u"solo@example.com"_s), u"Used for sharing"_s);
    EXPECT_EQ(button(shown, u"solo@example.com"_s, u"Used for sharing"_s), nullptr);
    EXPECT_NE(button(shown, u"solo@example.com"_s, u"Reveal"_s), nullptr);
    EXPECT_EQ(row(shown, u"solo@example.com"_s)->note().text(),
              temp / u"storage/GoogleDrive-solo@example.com · My Drive · 0 shared drives"_s)
        << "hidden entries are no drives; the folder lies outside the home folder";
}

TEST_F(GoogleDrivePageTest, WithTwoAccountsTheOtherCanBeChosenAndTheChoiceSwaps)
{
    mount(u"b@example.com"_s);
    mount(u"a@example.com"_s);
    GoogleDrivePage& shown = page();
    EXPECT_EQ(rowTitles(shown).mid(0, 2), (QStringList{u"a@example.com"_s, u"b@example.com"_s}));
    SheetButton* used = button(shown, u"a@example.com"_s, u"Used for sharing"_s);
    ASSERT_NE(used, nullptr);
    EXPECT_FALSE(used->isEnabled());
    EXPECT_EQ(used->weight(), SheetButtonStyle::Weight::primary);
    SheetButton* other = button(shown, u"b@example.com"_s, u"Use for sharing"_s);
    ASSERT_NE(other, nullptr);
    click(*other);
    EXPECT_EQ(defaults.text(u"googleDriveAccount"_s), u"b@example.com"_s);
    EXPECT_NE(button(shown, u"b@example.com"_s, u"Used for sharing"_s), nullptr);
    EXPECT_NE(button(shown, u"a@example.com"_s, u"Use for sharing"_s), nullptr);
}

TEST_F(GoogleDrivePageTest, AStoredAccountThatIsGoneFallsBackToTheFirst)
{
    mount(u"a@example.com"_s, {u"My Drive/Transfers"_s});
    mount(u"b@example.com"_s);
    defaults.set(u"googleDriveAccount"_s, u"gone@example.com"_s);
    GoogleDrivePage& shown = page();
    EXPECT_NE(button(shown, u"a@example.com"_s, u"Used for sharing"_s), nullptr);
    EXPECT_NE(button(shown, u"Transfers folder"_s, u"Reveal"_s), nullptr) << "the first account's Transfers exists";
}

TEST_F(GoogleDrivePageTest, TheClientRowSaysWhetherItIsInstalledAndRuns)
{
    const struct {
        bool installed;
        bool running;
        QString note;
        QString label;
        QString button;
        bool signIn;
    } cases[] = {
        {true, true, u"Running — mounted folders are live."_s, u"Running"_s, u"Open"_s, true},
        {true, false, u"Installed but not running: mounted folders may be stale until it starts."_s, u"Stopped"_s,
         u"Open"_s, true},
        {false, false, u"Not installed."_s, u"Not installed"_s, u"Download"_s, false},
    };
    for (const auto& each : cases) {
        installed = each.installed;
        running = each.running;
        GoogleDrivePage& shown = page();
        EXPECT_EQ(row(shown, u"Client"_s)->note().text(), each.note);
        EXPECT_EQ(label(shown, u"Client"_s), each.label);
        EXPECT_NE(button(shown, u"Client"_s, each.button), nullptr) << qPrintable(each.button);
        EXPECT_EQ(button(shown, u"Sign in / add account"_s, u"Sign In…"_s)->isEnabled(), each.signIn);
        EXPECT_NE(button(shown, u"No account"_s, each.installed ? u"Sign In…"_s : u"Get Google Drive…"_s), nullptr);
    }
}

TEST_F(GoogleDrivePageTest, SignOutIsForAccountsAndItsHintStays)
{
    GoogleDrivePage& empty = page();
    EXPECT_FALSE(button(empty, u"Sign out"_s, u"Sign Out…"_s)->isEnabled());
    QStringList texts;
    for (const ThemeText* text : row(empty, u"Transfers folder"_s)->findChildren<ThemeText*>())
        texts << text->text();
    EXPECT_TRUE(texts.contains(u"Created on first share"_s));
    EXPECT_EQ(button(empty, u"Transfers folder"_s, u"Reveal"_s), nullptr);
    mount(u"a@example.com"_s);
    running = false;
    GoogleDrivePage& shown = page();
    SheetButton* signOut = button(shown, u"Sign out"_s, u"Sign Out…"_s);
    ASSERT_TRUE(signOut->isEnabled());
    click(*signOut);
    EXPECT_TRUE(row(page(), u"Sign out"_s)->note().text().startsWith(u"In Google Drive:"_s))
        << "kept when the page is shown again";
}

} // namespace
} // namespace tarnwick::test
