/*
 * Turns meetings and times into what the day calendar shows: a symbol name, a short duration, a
 * sentence about what comes next and the web page of a meeting. The functions hold no state;
 * nextText adds its own lower bound and leaves the wording of the time to durationText.
 */
#include "capture/calendar/DayCalendar.h"

#include "platform/text/Localization.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::DayCalendar {
namespace {

// The pages Google Calendar links its events to ("htmlLink").
constexpr QLatin1StringView kCalendarHost{"calendar.google.com"};
constexpr QLatin1StringView kGoogleHost{"www.google.com"};
constexpr QLatin1StringView kGoogleCalendarPath{"/calendar/"};

} // namespace

// The first match wins, so a declined all-day meeting shows the cross, not the sun.
QString symbol(const Meeting& meeting)
{
    if (meeting.declined)
        return u"xmark"_s;
    if (meeting.isAllDay)
        return u"sun.max.fill"_s;
    if (meeting.link)
        return u"video.fill"_s;
    if (meeting.location)
        return u"mappin"_s;
    if (meeting.attendees.isEmpty())
        return u"calendar"_s;
    return u"person.2.fill"_s;
}

QString durationText(double seconds)
{
    // Rounds to the nearest minute and stops at zero: 5400 seconds become 90 minutes, so hours is
    // 1 and rest is 30.
    const qint64 minutes = std::max<qint64>(std::llround(seconds / 60), 0);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    const QString minutePhrase = countPhrase(rest, u"min"_s, u"mins"_s);
    if (hours == 0)
        return minutePhrase;
    const QString hourPhrase = countPhrase(hours, u"hr"_s, u"hrs"_s);
    return rest == 0 ? hourPhrase : hourPhrase + u' ' + minutePhrase;
}

QString nextText(const QDateTime& now, const std::optional<QDateTime>& next)
{
    if (!next)
        return localized(u"nothing more today"_s);
    // A start under a minute away, or already past, counts as one full minute.
    const double seconds = std::max(double(now.msecsTo(*next)) / 1000, 60.0);
    return localized(u"next in %1"_s).arg(durationText(seconds));
}

std::optional<QUrl> calendarPage(const Meeting& meeting)
{
    if (!meeting.webURL)
        return std::nullopt;
    const QUrl& url = *meeting.webURL;
    // port(443) answers 443 when the URL names no port.
    if (!url.isValid() || url.scheme() != u"https"_s || !url.userInfo().isEmpty() || url.port(443) != 443)
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host == kCalendarHost || (host == kGoogleHost && url.path().startsWith(kGoogleCalendarPath)))
        return url;
    return std::nullopt;
}

} // namespace tarnwick::DayCalendar
