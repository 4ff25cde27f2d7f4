#include "ui/settings/SettingsFixture.h"

#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/MeetingsPage.h"

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Status = CalendarAccess::Status;

// The page over a meeting calendar of the test's own store, with a
// sign-in service the test counts (or none, as in this build).
class MeetingsPageTest : public SettingsWindowTest {
protected:
    MeetingsPage& make(Status status = Status::notDetermined, bool withService = true)
    {
        calendar = std::make_unique<MeetingCalendar>(defaults);
        if (withService)
            calendar->setService({[this]() -> QCoro::Task<> {
                                      ++signIns;
                                      co_return;
                                  },
                                  [this] { ++signOuts; }, [this] { ++refreshes; }});
        shown = std::make_unique<MeetingsPage>(*calendar, MeetingCenter::shared(),
                                               CalendarAccess{[status] { return status; }});
        shown->resize(700, 1200);
        shown->show();
        settle();
        return *shown;
    }
    void typeClientID(const QString& text)
    {
        SheetTextField& field = shown->clientIDField();
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
        settle();
    }

    std::unique_ptr<MeetingCalendar> calendar;
    std::unique_ptr<MeetingsPage> shown;
    int signIns = 0;
    int signOuts = 0;
    int refreshes = 0;
};

TEST_F(MeetingsPageTest, SignInIsOfferedOnlyForAClientIDOfGooglesForm)
{
    MeetingsPage& page = make();
    const struct {
        QString typed;
        bool enabled;
    } cases[] = {
        {u""_s, false},
        {u"123-abc9.apps.googleusercontent.com"_s, true},
        {u"  123-abc9.apps.googleusercontent.com "_s, true},
        {u"123-ABC9.apps.googleusercontent.com"_s, false},
        {u"123-abc9.apps.googleusercontent.com.evil"_s, false},
        {u"abc-abc9.apps.googleusercontent.com"_s, false},
    };
    for (const auto& each : cases) {
        typeClientID(each.typed);
        EXPECT_EQ(defaults.text(u"googleClientID"_s).value_or(QString()), each.typed) << "stored as typed";
        EXPECT_EQ(page.signInButton().isEnabled(), each.enabled) << qPrintable(each.typed);
    }
    typeClientID(u"42-x.apps.googleusercontent.com"_s);
    click(page.signInButton());
    EXPECT_EQ(signIns, 1);
}

TEST_F(MeetingsPageTest, TheAccountRowFollowsTheSignIn)
{
    defaults.set(u"googleClientID"_s, u"1-a.apps.googleusercontent.com"_s);
    MeetingsPage& page = make();
    EXPECT_EQ(page.accountRow().title().text(), u"Not signed in"_s);
    EXPECT_TRUE(page.accountRow().title().isVisibleTo(&page));
    calendar->setSigningIn(true);
    EXPECT_EQ(page.signInButton().text(), u"Signing In…"_s);
    EXPECT_FALSE(page.signInButton().isEnabled());
    calendar->setSigningIn(false);
    calendar->setSignedIn(true, std::nullopt);
    EXPECT_EQ(page.accountRow().title().text(), u"Signed in"_s);
    EXPECT_TRUE(page.signOutButton().isVisibleTo(&page));
    calendar->setSignedIn(true, u"me@example.com"_s);
    calendar->setLastError(u"Sign-in failed."_s);
    EXPECT_EQ(page.accountRow().title().text(), u"me@example.com"_s);
    EXPECT_TRUE(page.errorLine().isVisibleTo(&page));
    click(page.signOutButton());
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(page.accountRow().title().text(), u"Not signed in"_s);
    EXPECT_FALSE(page.errorLine().isVisibleTo(&page));
}

TEST_F(MeetingsPageTest, WithoutASignInServiceThePageSaysSo)
{
    defaults.set(u"googleClientID"_s, u"1-a.apps.googleusercontent.com"_s);
    MeetingsPage& page = make(Status::notDetermined, false);
    EXPECT_FALSE(page.signInButton().isEnabled());
    EXPECT_EQ(page.accountRow().note().text(), u"Google sign-in is not available in this build."_s);
}

TEST_F(MeetingsPageTest, TheReminderReadsItsStoredValueAndLabels)
{
    const struct {
        std::optional<QVariant> stored;
        QString shown;
    } cases[] = {
        {std::nullopt, u"1 min before"_s},
        {-1, u"Never"_s},
        {0, u"At start"_s},
        {u"soon"_s, u"1 min before"_s},
        {10, u"10 min before"_s},
    };
    for (const auto& each : cases) {
        if (each.stored)
            defaults.set(u"meetingRemindMinutes"_s, *each.stored);
        else
            defaults.remove(u"meetingRemindMinutes"_s);
        EXPECT_EQ(make().reminderPicker().shownTitle(), each.shown);
    }
    choose(shown->reminderPicker(), u"5 min before"_s);
    EXPECT_EQ(defaults.storedInteger(u"meetingRemindMinutes"_s), 5);
}

TEST_F(MeetingsPageTest, TheCalendarRowFollowsTheAccess)
{
    const struct {
        Status status;
        QString title;
        bool button;
    } cases[] = {
        {Status::notDetermined, u"Not asked yet"_s, true},
        {Status::denied, u"Access denied"_s, false},
        {Status::restricted, u"Access denied"_s, false},
        {Status::fullAccess, u"Access allowed"_s, false},
    };
    for (const auto& each : cases) {
        MeetingsPage& page = make(each.status);
        EXPECT_EQ(page.calendarRow().title().text(), each.title);
        EXPECT_EQ(page.useCalendarButton().isVisibleTo(&page), each.button);
    }
    MeetingsPage& page = make(Status::notDetermined);
    click(page.useCalendarButton());
    EXPECT_EQ(calendar->source(), MeetingSource::calendar);
}

TEST_F(MeetingsPageTest, ChoosingTheSourceStoresItAndTheSameOneStartsNothing)
{
    defaults.set(u"meetingSource"_s, u"google"_s);
    MeetingsPage& page = make();
    calendar->setLastError(u"old"_s);
    click(page.sourcePicker(), 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(calendar->lastError(), u"old"_s);
    click(page.sourcePicker(), 2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(defaults.text(u"meetingSource"_s), u"calendar"_s);
    EXPECT_EQ(calendar->lastError(), std::nullopt);
    defaults.set(u"meetingSource"_s, u"bogus"_s);
    EXPECT_EQ(MeetingCalendar(defaults).source(), MeetingSource::off);
}

} // namespace
} // namespace tarnwick::test
