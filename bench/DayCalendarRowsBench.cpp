// A day of 500 meetings (timed ones of 15 to 120 minutes, some across
// midnight, some all-day, many sharing a start) split into the day's blocks
// and made into rows, beside a std::sort of a copy of the same meetings by
// start. Both copy the meetings once; the rows should take at most 3 times
// the sort.
#include "BesideBaseline.h"

#include "capture/calendar/DayCalendar.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kMeetings = 500;
const QTimeZone kZone("Europe/Prague");
const QDateTime kNow(QDate(2027, 3, 28), QTime(13, 7), kZone);

const QList<Meeting>& day()
{
    static QList<Meeting> made;
    if (!made.isEmpty())
        return made;
    std::mt19937 random(29);
    const QDateTime midnight = QDate(2027, 3, 28).startOfDay(kZone);
    for (int at = 0; at < kMeetings; ++at) {
        Meeting meeting;
        meeting.id = u"event-%1"_s.arg(at);
        meeting.title = u"Meeting %1"_s.arg(random() % 200);
        // Quarter-hour starts from 22:00 the day before, so starts repeat.
        meeting.start = midnight.addSecs(qint64(random() % 104) * 900 - 7200);
        meeting.end = meeting.start.addSecs(qint64(1 + random() % 8) * 900);
        meeting.isAllDay = at % 50 == 0;
        meeting.attendees = {u"Ada"_s, u"Grace"_s};
        made.append(meeting);
    }
    return made;
}

void sortByStart(benchmark::State& state)
{
    for (auto _ : state) {
        QList<Meeting> sorted = day();
        std::sort(sorted.begin(), sorted.end(),
                  [](const Meeting& a, const Meeting& b) { return a.start < b.start; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

void dayRows(benchmark::State& state)
{
    for (auto _ : state) {
        const DayCalendar::Split split = DayCalendar::split(day(), kNow, kZone);
        const QList<DayRow> rows = DayCalendar::rows(split.allDay, split.blocks, kNow);
        if (rows.size() < kMeetings / 2)
            state.SkipWithError("most meetings fall on the day");
        benchmark::DoNotOptimize(rows.data());
    }
}

BENCHMARK(sortByStart)->Iterations(200)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(dayRows)->Iterations(200)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { day(); }, "dayRows/iterations:200/repeats:5",
                             "sortByStart/iterations:200/repeats:5", 3.0);
    return 0;
}
