/*
 * Checks which text counts as a Google client ID and how the meeting settings are read from the
 * store and written back. MeetingCalendar works on the Defaults it is given, so a second one on
 * the same store sees what the first has set.
 */
#include "remote/google/MeetingCalendar.h"
#include "support/TempHome.h"

#include "platform/store/Defaults.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

TEST(MeetingCalendarClientID, TheWholeTrimmedTextMustHaveGooglesForm)
{
    // Spaces and tabs around the text are trimmed, a line break is not. What is left must match
    // from end to end: digits, a hyphen, lower-case letters or digits, then the fixed ending,
    // whose dots are literal.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {u"123-abc9.apps.googleusercontent.com"_s, true},
        {u"\t 123-abc9.apps.googleusercontent.com \t"_s, true},
        {u"123-abc9.apps.googleusercontent.com\n"_s, false},
        {u"123-Abc9.apps.googleusercontent.com"_s, false},
        {u"123-.apps.googleusercontent.com"_s, false},
        {u"-abc.apps.googleusercontent.com"_s, false},
        {u"x123-abc.apps.googleusercontent.com"_s, false},
        {u"123-abc.appsXgoogleusercontent.com"_s, false},
        {u""_s, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MeetingCalendar::isClientID(each.text), each.valid) << qPrintable(each.text);
}

class MeetingCalendarTest : public TempHomeTest {
protected:
    Defaults defaults{temp / u"settings.json"_s};
};

TEST_F(MeetingCalendarTest, StoredSettingsReadBackAndUnknownOnesFallBack)
{
    defaults.set(u"meetingSource"_s, u"calendar"_s);
    defaults.set(u"meetingRemindMinutes"_s, 2.5);
    defaults.set(u"googleClientID"_s, u"1-a.apps.googleusercontent.com"_s);
    MeetingCalendar calendar(defaults);
    EXPECT_EQ(calendar.source(), MeetingSource::calendar);
    EXPECT_EQ(calendar.remindMinutes(), 1) << "not an integer";
    EXPECT_EQ(calendar.clientID(), u"1-a.apps.googleusercontent.com"_s);
    EXPECT_FALSE(calendar.canSignIn());
    // Minus one is kept as a value of its own, while the stored 2.5 fell back to 1.
    calendar.setRemindMinutes(-1);
    EXPECT_EQ(MeetingCalendar(defaults).remindMinutes(), -1);
}

} // namespace
} // namespace tarnwick::test
