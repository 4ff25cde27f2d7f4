/*
 * Decides which moments of a video become stills and formats them for captions and file names. The
 * choice depends on whether there are shots and how the wanted count compares with their number;
 * moments are placed at the centres of equal parts, and a list that is too long is thinned evenly.
 * The functions keep no state and touch no file.
 */
#include "media/storyboard/StoryboardTimes.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Storyboard {

namespace {

// Limits only the automatic choice from shots; a count asked for is not cut to it.
constexpr qint64 kMostAutomatic = 150;

// Pads but never cuts: 7 gives "07" and 123 stays "123".
QString twoDigits(qint64 value) { return QString::number(value).rightJustified(2, u'0'); }

// `count` moments spread evenly inside a shot.
void spread(QList<double>& into, const ShotDetector::Shot& shot, qint64 count)
{
    // The half step keeps moments off the cuts: two in a shot from 10 to 20 s fall at 12.5 and
    // 17.5.
    const double length = shot.end - shot.start;
    for (qint64 k = 0; k < count; ++k)
        into.append(shot.start + (double(k) + 0.5) * length / double(count));
}

} // namespace

QList<double> pickEvenly(const QList<double>& values, qint64 count)
{
    const qsizetype length = values.size();
    // Handled first, since a count of 1 would divide by zero below.
    if (count == 1 && length >= 2)
        return {values.front()};
    if (count < 2 || count >= length)
        return values;
    QList<double> picked;
    // Three of six values take the indexes 0, 3 (2.5 rounded up) and 5. The step is above 1
    // because the count is below the length, so no index comes twice.
    for (qint64 i = 0; i < count; ++i)
        picked.append(values[qsizetype(std::lround(double(i) * double(length - 1) / double(count - 1)))]);
    return picked;
}

QList<double> frameTimes(const std::optional<QList<ShotDetector::Shot>>& shots, qint64 count, double duration)
{
    QList<double> times;
    if (shots && !shots->isEmpty() && duration > 0) {
        const qsizetype number = shots->size();
        if (count <= 0) {
            for (const ShotDetector::Shot& shot : *shots) {
                const double length = shot.end - shot.start;
                // A shot of 20 s gets one moment, one of 25 s gets two (2.5 cut down).
                spread(times, shot, length > 20 ? std::max<qint64>(1, qint64(length / 10)) : 1);
            }
            return times.size() > kMostAutomatic ? pickEvenly(times, kMostAutomatic) : times;
        }
        if (count < number) {
            for (const ShotDetector::Shot& shot : *shots)
                times.append((shot.start + shot.end) / 2);
            return pickEvenly(times, count);
        }
        std::vector<qint64> given(size_t(number), 1);
        // Shots of 12 s and 5 s with a count of 4: the first takes both extras, as 12 and then 6 s
        // per moment exceed 5, which ends at three and one.
        for (qint64 extra = count - number; extra > 0; --extra) {
            size_t best = 0;
            for (size_t k = 1; k < given.size(); ++k) {
                const auto& shot = shots->at(qsizetype(k));
                const auto& leader = shots->at(qsizetype(best));
                if ((shot.end - shot.start) / double(given[k]) > (leader.end - leader.start) / double(given[best]))
                    best = k;
            }
            ++given[best];
        }
        for (qsizetype k = 0; k < number; ++k)
            spread(times, shots->at(k), given[size_t(k)]);
        // Keeps the stills in time order even if the shots are not listed so.
        std::sort(times.begin(), times.end());
        return times;
    }
    const qint64 wanted = count <= 0 ? 10 : count;
    for (qint64 k = 0; k < wanted; ++k)
        times.append((double(k) + 0.5) * duration / double(wanted));
    return times;
}

QString timecode(double seconds)
{
    const double whole = std::floor(seconds);
    const qint64 s = qint64(whole);
    QString text = twoDigits(s / 60) + u':' + twoDigits(s % 60);
    // Tenths are cut, not rounded, so 59.96 s reads "00:59.9" and never needs a carry into the
    // seconds.
    if (s < 3600)
        text += u'.' + QString::number(qint64((seconds - whole) * 10));
    return text;
}

QString stillName(int number, double seconds)
{
    const qint64 s = qint64(std::floor(seconds));
    // The number keeps names apart when two stills fall within the same second.
    return twoDigits(number) + u" — "_s + twoDigits(s / 60) + u'm' + twoDigits(s % 60) + u"s.jpg"_s;
}

} // namespace tarnwick::Storyboard
