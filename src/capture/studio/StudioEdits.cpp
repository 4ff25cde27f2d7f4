/*
 * Turns the user's editing steps into changes of the style's cuts, speed spans, skipped zooms and
 * annotations. An edit copies style_, changes the copy and hands it back whole: through editStyle,
 * or through setStyle and a later restyle where the marks or the selected annotation change in
 * between. cutSelection and setSpeed both work on the span selection() gives, while toggleCut
 * shares its midpoint test with isCut.
 */
#include "capture/studio/StudioModel.h"

#include "capture/studio/Silences.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>

// The edit operations of the studio model: each changes the style (or the
// marks) and ends in restyle, unless it returns early without a change.
namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

// A selection must be longer than this to be cut or sped up.
constexpr double kShortestSelection = 0.1;
// Pauses in the speech shorter than this are left at normal speed.
constexpr double kShortestPause = 1.5;
constexpr double kPauseRate = 4;
constexpr quint32 kMarkColour = 0xFF4F18;

bool overlaps(double start, double end, double otherStart, double otherEnd)
{
    // Spans that only touch do not overlap: 1 to 2 and 2 to 3 are apart.
    return start < otherEnd && end > otherStart;
}

} // namespace

std::optional<TimeSpan> StudioModel::selection() const
{
    // The in mark is required; without an out mark the span runs to time_. The marks may lie in
    // either order.
    if (!markIn_)
        return std::nullopt;
    const double a = *markIn_;
    const double b = markOut_.value_or(time_);
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (!(hi - lo > kShortestSelection))
        return std::nullopt;
    return TimeSpan{lo, hi};
}

void StudioModel::cutSelection()
{
    // Taken by value before the marks are cleared, since selection() is worked out from them.
    const std::optional<TimeSpan> span = selection();
    if (!span)
        return;
    StudioStyle style = style_;
    style.cuts.append(*span);
    setStyle(style);
    setMarkIn(std::nullopt);
    setMarkOut(std::nullopt);
    restyle();
}

void StudioModel::setSpeed(double rate)
{
    const std::optional<TimeSpan> span = selection();
    if (!span)
        return;
    StudioStyle style = style_;
    // A span that overlaps even partly goes whole: setting 4 to 6 drops an old span from 0 to 10,
    // and its outer parts return to normal speed.
    style.speeds.removeIf([&](const SpeedSpan& speed) { return overlaps(speed.start, speed.end, span->start, span->end); });
    // Normal speed is stored as no span at all, so rate 1 only removes.
    if (rate != 1)
        style.speeds.append({span->start, span->end, rate});
    setStyle(style);
    setMarkIn(std::nullopt);
    setMarkOut(std::nullopt);
    restyle();
}

void StudioModel::speedUpPauses()
{
    const QList<TimeSpan> pauses = StudioComposer::silences(transcript_, duration(), kShortestPause);
    StudioStyle style = style_;
    // Old spans over a pause go first, so a second run replaces its own spans instead of piling
    // them up. Speeds set by hand over a pause are replaced as well.
    style.speeds.removeIf([&](const SpeedSpan& speed) {
        return std::ranges::any_of(pauses, [&](const TimeSpan& pause) {
            return overlaps(speed.start, speed.end, pause.start, pause.end);
        });
    });
    for (const TimeSpan& pause : pauses)
        style.speeds.append({pause.start, pause.end, kPauseRate});
    editStyle(style);
}

void StudioModel::removeCut(const TimeSpan& cut)
{
    StudioStyle style = style_;
    // Matches by equality, so the caller passes the cut as the style holds it; one that matches
    // nothing leaves the list as it was.
    style.cuts.removeAll(cut);
    editStyle(style);
}

void StudioModel::removeSpeed(const SpeedSpan& speed)
{
    StudioStyle style = style_;
    style.speeds.removeAll(speed);
    editStyle(style);
}

bool StudioModel::zoomInEffect(const StudioCamera::Zoom& zoom) const
{
    // Turning autoZoom off puts every zoom out of effect but leaves skippedZooms alone, so the
    // single choices return with it.
    return style_.autoZoom && !style_.skippedZooms.contains(StudioCamera::key(zoom));
}

qsizetype StudioModel::activeZoomCount() const
{
    return std::ranges::count_if(allZooms_, [this](const StudioCamera::Zoom& zoom) { return zoomInEffect(zoom); });
}

void StudioModel::toggleZoom(const StudioCamera::Zoom& zoom)
{
    const double key = StudioCamera::key(zoom);
    StudioStyle style = style_;
    // removeOne tells whether the key was there, so one call both tests and removes; a key that
    // was absent is added.
    if (!style.skippedZooms.removeOne(key))
        style.skippedZooms.append(key);
    editStyle(style);
}

void StudioModel::addAnnotation(StudioMark::Kind kind, std::optional<QString> imagePath)
{
    const double length = duration();
    StudioMark mark;
    mark.id = QUuid::createUuid();
    mark.kind = kind;
    mark.start = time_;
    // Three seconds, or less near the end: at 58.5 s of a 60 s recording the mark ends at 60.
    mark.end = std::min(time_ + 3, length);
    mark.x = 0.35;
    mark.y = 0.4;
    mark.x2 = 0.65;
    mark.y2 = 0.6;
    mark.color = kMarkColour;
    mark.motion = StudioMark::Motion::pop;
    mark.scale = 1;
    // The cases replace only what differs for their kind; the values set above stand for the rest.
    switch (kind) {
    case StudioMark::Kind::text:
        mark.text = localized(u"Look here"_s);
        mark.x = 0.3;
        mark.y = 0.12;
        mark.x2 = 0.7;
        mark.y2 = 0.22;
        break;
    case StudioMark::Kind::arrow:
        mark.x = 0.3;
        mark.y = 0.3;
        mark.x2 = 0.5;
        mark.y2 = 0.5;
        break;
    case StudioMark::Kind::image:
        mark.imagePath = std::move(imagePath);
        mark.x = 0.65;
        mark.y = 0.1;
        mark.x2 = 0.9;
        mark.y2 = 0.35;
        break;
    case StudioMark::Kind::blur:
        // A blur hides something for the rest of the recording.
        mark.motion = StudioMark::Motion::none;
        mark.start = std::max(0.0, time_);
        mark.end = length;
        break;
    }
    StudioStyle style = style_;
    style.annotations.append(mark);
    // The style gets the mark before its id is selected, so the selection names a mark that is
    // already there.
    setStyle(style);
    setSelectedAnnotation(mark.id);
    restyle();
}

void StudioModel::updateAnnotation(const StudioMark& mark)
{
    StudioStyle style = style_;
    // Searching the copy through its non-const iterators detaches the list, so writing through
    // `found` leaves style_ untouched until editStyle.
    const auto found = std::ranges::find_if(style.annotations, [&](const StudioMark& each) { return each.id == mark.id; });
    if (found == style.annotations.end())
        return;
    *found = mark;
    editStyle(style);
}

void StudioModel::removeAnnotation(const QUuid& id)
{
    StudioStyle style = style_;
    style.annotations.removeIf([&](const StudioMark& each) { return each.id == id; });
    setStyle(style);
    // The selection must not go on naming a mark that is gone.
    if (selectedAnnotation_ == id)
        setSelectedAnnotation(std::nullopt);
    restyle();
}

bool StudioModel::isCut(double start, double end) const
{
    // The middle decides for a stretch that is partly cut: with a cut from 2 to 4, 3 to 4.5 counts
    // as cut (3.75) and 3.5 to 5 does not (4.25).
    const double mid = (start + end) * 0.5;
    return std::ranges::any_of(style_.cuts, [mid](const TimeSpan& cut) { return cut.start <= mid && mid < cut.end; });
}

void StudioModel::toggleCut(double start, double end)
{
    const double mid = (start + end) * 0.5;
    StudioStyle style = style_;
    // Undoing removes every cut over the midpoint in full, even one wider than the stretch:
    // toggling 3 to 4 inside a cut from 2 to 8 brings back all of 2 to 8.
    if (isCut(start, end))
        style.cuts.removeIf([mid](const TimeSpan& cut) { return cut.start <= mid && mid < cut.end; });
    else
        style.cuts.append({start, end});
    editStyle(style);
}

} // namespace tarnwick
