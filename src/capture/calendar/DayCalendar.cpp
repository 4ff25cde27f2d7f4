/*
 * Turns a list of meetings into the calendar's visible rows in three steps. split() picks and
 * sorts one day's meetings, rows() marks each timed one against the present and inserts the now
 * row, and window() cuts that list to the limit. Each step relies on the order the one before it
 * made, so unsorted blocks would misplace the now row.
 */
#include "capture/calendar/DayCalendar.h"

#include <algorithm>
#include <vector>

namespace tarnwick::DayCalendar {
namespace {

// A meeting's place in the sort, its times read once: comparing QDateTimes
// converts them at every comparison.
struct Placed {
    qint64 start;
    qint64 end;
    // Points into the list given to split(), which must stay unchanged until the results are
    // copied out.
    const Meeting* meeting;
    bool beganEarlier = false;
    bool endsLater = false;
};

bool before(const Placed& a, const Placed& b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.end != b.end)
        return a.end < b.end;
    return a.meeting->title < b.meeting->title;
}

} // namespace

Split split(const QList<Meeting>& meetings, const QDateTime& day, const QTimeZone& zone)
{
    const QDate date = day.toTimeZone(zone).date();
    // Asked of the zone rather than counted as 24 hours, so days with a clock change get their
    // true length.
    const QDateTime dayStart = date.startOfDay(zone);
    const QDateTime dayEnd = date.addDays(1).startOfDay(zone);
    if (!dayStart.isValid() || !dayEnd.isValid())
        return {};
    const qint64 from = dayStart.toMSecsSinceEpoch();
    const qint64 to = dayEnd.toMSecsSinceEpoch();

    std::vector<Placed> allDay;
    std::vector<Placed> timed;
    for (const Meeting& meeting : meetings) {
        const qint64 start = meeting.start.toMSecsSinceEpoch();
        const qint64 end = meeting.end.toMSecsSinceEpoch();
        // A meeting from 23:00 to 00:00 belongs to the first day only, as its end equals the next
        // day's start.
        if (!(start < to && end > from))
            continue;
        if (meeting.isAllDay)
            allDay.push_back({start, 0, &meeting});
        else
            timed.push_back({std::max(start, from), std::min(end, to), &meeting, start < from, end > to});
    }
    // All-day meetings go by start and title only; their ends play no part.
    std::ranges::stable_sort(allDay, before);
    // Stable, so meetings equal in start, end and title keep the order they came in.
    std::ranges::stable_sort(timed, before);

    Split made;
    made.allDay.reserve(qsizetype(allDay.size()));
    for (const Placed& each : allDay)
        made.allDay.append(*each.meeting);
    made.blocks.reserve(qsizetype(timed.size()));
    for (const Placed& each : timed) {
        const Meeting& meeting = *each.meeting;
        // Only a clipped time is replaced by the day's edge; the others keep the meeting's own
        // QDateTime.
        made.blocks.append(
            {meeting, each.beganEarlier ? dayStart : meeting.start, each.endsLater ? dayEnd : meeting.end});
    }
    return made;
}

QList<DayRow> rows(const QList<Meeting>& allDay, const QList<DayBlock>& blocks, const QDateTime& now)
{
    QList<DayRow> made;
    made.reserve(allDay.size() + blocks.size() + 1);
    for (const Meeting& meeting : allDay)
        made.append({DayRow::AllDay{meeting}, DayRow::Time::current});
    if (blocks.isEmpty())
        return made;
    const qint64 present = now.toMSecsSinceEpoch();
    bool nowAdded = false;
    for (const DayBlock& block : blocks) {
        const qint64 start = block.start.toMSecsSinceEpoch();
        // Strictly later: at 10:00 a block from 10:00 to 11:00 is already current, so the now row
        // goes after it.
        if (!nowAdded && start > present) {
            made.append({DayRow::Now{}, DayRow::Time::current});
            nowAdded = true;
        }
        const DayRow::Time time = block.end.toMSecsSinceEpoch() <= present ? DayRow::Time::past
                                  : start <= present                       ? DayRow::Time::current
                                                                           : DayRow::Time::upcoming;
        made.append({DayRow::Event{block}, time});
    }
    if (!nowAdded)
        made.append({DayRow::Now{}, DayRow::Time::current});
    return made;
}

Window window(const QList<DayRow>& rows, int limit, bool showAll, int shift)
{
    if (showAll)
        return {rows, false, false};
    QList<DayRow> shown;
    QList<const DayRow*> events;
    // The number of events before the now row, which is also the index of the event that follows
    // it.
    std::optional<qsizetype> nowAt;
    for (const DayRow& row : rows) {
        if (row.allDay())
            shown.append(row);
        else if (row.isNow())
            nowAt = events.size();
        else
            events.append(&row);
    }
    const qsizetype n = events.size();
    const auto firstPresent =
        std::ranges::find_if(events, [](const DayRow* row) { return row->time != DayRow::Time::past; }) -
        events.begin();
    const qsizetype base = std::max<qsizetype>(firstPresent - 1, 0);
    // Starts one event before the first that is not past, then holds the window inside the list.
    // With 10 events, 4 of them past, and limit 3, base is 3 and events 3 to 5 show; a shift of 9
    // gives 12, held at 7, and a shift of -5 gives 0.
    const qsizetype start = std::min(std::max<qsizetype>(base + shift, 0), std::max<qsizetype>(n - limit, 0));
    const qsizetype end = std::min<qsizetype>(n, start + limit);
    for (qsizetype at = start; at < end; ++at) {
        if (nowAt == at)
            shown.append({DayRow::Now{}, DayRow::Time::current});
        shown.append(*events[at]);
    }
    // The loop stops before end, so a now row right after the last shown event is added here.
    if (nowAt == end)
        shown.append({DayRow::Now{}, DayRow::Time::current});
    return {shown, start > 0, start + limit < n};
}

} // namespace tarnwick::DayCalendar
