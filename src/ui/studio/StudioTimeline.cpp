/*
 * Draws a recording as a strip and turns mouse input into seeks, trims and zoom switches on the
 * model. layout() computes the rectangles from the model, and painting, presses and tool tips all
 * work from it, so they share one geometry. A drag is remembered from the press through its moves
 * to the release; each move writes to the model, whose connected signals repaint the strip.
 */
#include "ui/studio/StudioTimeline.h"

#include "capture/studio/StudioModel.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

constexpr double kMarkHeight = 8;
// The least widths keep very short spans visible: in a 600 s recording on a strip 600 wide, a 1 s
// cut would be 1 wide and is drawn 2 wide.
constexpr double kShortestMark = 6;
constexpr double kShortestSpan = 2;
constexpr double kClick = 4;
constexpr double kHandleWidth = 8;
// Added on every side, so a handle 8 wide takes presses over a width of 20.
constexpr double kHandleReach = 6;
constexpr double kSpeedHeight = 8;
constexpr double kSpeedBelowCentre = 11;
// A handle keeps the kept part at least this long.
constexpr double kShortestKept = 0.5;
// An end trim this close to the end is no trim.
constexpr double kEndSnap = 0.05;

// Scales the colour's own alpha instead of replacing it: an ink at 0.5 given 0.14 ends at 0.07.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

} // namespace

StudioTimeline::StudioTimeline(StudioModel& model, double barHeight, QWidget* parent)
    : QWidget(parent), model_(&model), barHeight_(barHeight)
{
    setFixedHeight(int(std::lround(barHeight + kMarkRow)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Moves then arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
    for (auto changed : {&StudioModel::projectChanged, &StudioModel::styleChanged, &StudioModel::allZoomsChanged,
                         &StudioModel::timeChanged, &StudioModel::markInChanged, &StudioModel::markOutChanged})
        connect(&model, changed, this, [this] {
            update();
            describe();
        });
    describe();
}

QSize StudioTimeline::sizeHint() const { return {480, height()}; }
QSize StudioTimeline::minimumSizeHint() const { return {60, height()}; }

// Maps time to x by plain proportion: in a 10 s recording on a strip 400 wide, 2.5 s lies at 100.
// It is built anew at each call, so nothing has to be invalidated when the model changes. Once the
// model is gone, the result is a duration of 0 and empty rectangles.
StudioTimeline::Layout StudioTimeline::layout(double width) const
{
    Layout made;
    if (!model_)
        return made;
    const StudioModel& model = *model_;
    const StudioStyle& style = model.style();
    // The floor keeps the division in x() defined for a duration of 0.
    const double d = std::max(model.duration(), 0.001);
    made.duration = d;
    const auto x = [d, width](double t) { return t / d * width; };
    const double top = kMarkRow;
    const double bottom = top + barHeight_;
    // A span widened to `least` grows to the right; its left edge stays at the true start.
    const auto span = [&](double start, double end, double least) {
        return QRectF(x(start), top, std::max(least, x(end) - x(start)), barHeight_);
    };

    for (const StudioCamera::Zoom& zoom : model.allZooms()) {
        ZoomMark mark;
        mark.zoom = zoom;
        mark.rect = QRectF(x(zoom.start), 0, std::max(kShortestMark, x(zoom.end) - x(zoom.start)), kMarkHeight);
        mark.on = model.zoomInEffect(zoom);
        mark.tip = mark.on ? localized(u"Zoom — click to turn off"_s) : localized(u"Zoom off — click to turn on"_s);
        made.zooms.append(mark);
    }
    made.track = QRectF(0, top, width, barHeight_);
    made.trimmedStart = QRectF(0, top, x(style.trimStart), barHeight_);
    const double end = model.trimEndTime();
    made.trimmedEnd = QRectF(x(end), top, std::max(0.0, width - x(end)), barHeight_);
    const double centre = (top + bottom) / 2;
    // The band runs from 7 to 15 below the bar's middle, clear of the click dots, which reach 2
    // either side of it.
    for (const SpeedSpan& speed : style.speeds)
        made.speeds.append(QRectF(x(speed.start), centre + kSpeedBelowCentre - kSpeedHeight / 2,
                                  std::max(kShortestSpan, x(speed.end) - x(speed.start)), kSpeedHeight));
    for (const TimeSpan& cut : style.cuts)
        made.cuts.append(span(cut.start, cut.end, kShortestSpan));
    if (const std::optional<TimeSpan> selected = model.selection())
        made.selection = span(selected->start, selected->end, kShortestSpan);
    if (model.project() && model.project()->track)
        for (const CursorTrack::Point& click : model.project()->track->clicks)
            made.clicks.append(QRectF(x(click.t) - kClick / 2, centre - kClick / 2, kClick, kClick));
    made.playhead = QRectF(x(model.time()) - 1, top, 2, barHeight_);
    made.startHandle = QRectF(x(style.trimStart) - kHandleWidth / 2, top - 2, kHandleWidth, barHeight_ + 4);
    made.endHandle = QRectF(x(end) - kHandleWidth / 2, top - 2, kHandleWidth, barHeight_ + 4);
    return made;
}

QRectF StudioTimeline::handleHitArea(const QRectF& handle)
{
    return handle.adjusted(-kHandleReach, -kHandleReach, kHandleReach, kHandleReach);
}

void StudioTimeline::paintEvent(QPaintEvent*)
{
    if (!model_)
        return;
    const Layout shown = layout(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor text = Theme::text().resolve();

    // An off zoom is still a mark to click: its faint fill is edged in the
    // controls' outline ink, so it stands apart by 3:1 in both appearances.
    const QPen offEdge(Theme::controlOutline().resolve(), 1);
    for (const ZoomMark& mark : shown.zooms) {
        painter.setBrush(mark.on ? signalOrange() : withAlpha(text, 0.14));
        painter.setPen(mark.on ? QPen(Qt::NoPen) : offEdge);
        // The edge on whole pixels, so its one point is not halved into two.
        const QRectF edged = QRectF(mark.rect.toAlignedRect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(mark.on ? mark.rect : edged, 3, 3);
    }
    // An off mark drawn last leaves its outline pen set, which would put an edge on the click dots
    // and the handles.
    painter.setPen(Qt::NoPen);

    // Down to the restore everything is clipped to the rounded bar, and the order is the stacking:
    // the playhead comes last so that no cut or selection tints it.
    painter.save();
    const double corner = Theme::radius(5);
    QPainterPath track;
    track.addRoundedRect(shown.track, corner, corner);
    painter.setClipPath(track);
    painter.fillPath(track, withAlpha(text, 0.08));
    painter.fillRect(shown.trimmedStart, withAlpha(text, 0.18));
    painter.fillRect(shown.trimmedEnd, withAlpha(text, 0.18));
    for (const QRectF& speed : shown.speeds)
        painter.fillRect(speed, withAlpha(Theme::signalBlue(), 0.35));
    for (const QRectF& cut : shown.cuts)
        painter.fillRect(cut, withAlpha(Theme::danger(), 0.45));
    if (shown.selection)
        painter.fillRect(*shown.selection, withAlpha(signalOrange(), 0.25));
    painter.setBrush(Theme::textDim().resolve());
    for (const QRectF& click : shown.clicks)
        painter.drawEllipse(click);
    painter.fillRect(shown.playhead, text);
    painter.restore();

    // Drawn once the clip is lifted, because the handles reach 2 past the bar at top and bottom.
    painter.setBrush(signalOrange());
    painter.drawRoundedRect(shown.startHandle, 3, 3);
    painter.drawRoundedRect(shown.endHandle, 3, 3);
}

// The inverse of the layout's mapping, held to the recording so that a drag past an edge stays at
// that end. In a 10 s recording on a strip 400 wide, x = 100 gives 2.5 and x = -30 gives 0.
double StudioTimeline::timeAt(double x) const
{
    const double d = layout(width()).duration;
    const double w = std::max(1, width());
    return std::min(d, std::max(0.0, x / w * d));
}

// Tries the handles, then the zoom marks, then the bar. The handles must come first, since their
// grown hit areas overlap both the marks and the bar. A press on a handle changes nothing in the
// model yet, and a press on a mark acts at once and leaves no drag behind.
void StudioTimeline::mousePressEvent(QMouseEvent* event)
{
    if (!model_ || event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    const Layout shown = layout(width());
    drag_ = Drag::none;
    handleMoved_ = false;
    pressX_ = at.x();
    // The end handle lies over the start's when both trims meet at 0.
    if (handleHitArea(shown.endHandle).contains(at))
        drag_ = Drag::endHandle;
    else if (handleHitArea(shown.startHandle).contains(at))
        drag_ = Drag::startHandle;
    if (drag_ != Drag::none)
        return;
    for (const ZoomMark& mark : shown.zooms)
        if (mark.rect.contains(at)) {
            // The zoom is the local layout's own copy, so it stays valid while the model changes
            // its list.
            model_->toggleZoom(mark.zoom);
            return;
        }
    if (shown.track.contains(at)) {
        drag_ = Drag::scrub;
        dragTo(at.x());
    }
}

void StudioTimeline::mouseMoveEvent(QMouseEvent* event)
{
    if (!model_ || drag_ == Drag::none)
        return;
    const double x = event->position().x();
    // A handle must first get a point away from where it was pressed, so a plain click on it
    // leaves the trim alone. After that every move counts, also one back to the starting point.
    if ((drag_ == Drag::startHandle || drag_ == Drag::endHandle) && !handleMoved_) {
        if (std::abs(x - pressX_) < 1)
            return;
        handleMoved_ = true;
    }
    dragTo(x);
}

void StudioTimeline::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go of another button leaves a left drag running.
    if (!model_ || event->button() != Qt::LeftButton)
        return;
    // Read before the reset below: it tells whether this drag wrote a trim. Scrubs and plain
    // clicks on a handle never set it, so they ask for no restyle.
    const bool trimmed = handleMoved_;
    drag_ = Drag::none;
    handleMoved_ = false;
    if (trimmed)
        model_->restyle();
}

// Applies one position of the drag; callers must have checked that the model exists and that a
// drag is under way. Whatever is neither a scrub nor the start handle is taken as the end handle.
// The style is copied, changed and written back whole, and the seek puts the playhead on the new
// edge.
void StudioTimeline::dragTo(double x)
{
    StudioModel& model = *model_;
    const double t = timeAt(x);
    if (drag_ == Drag::scrub) {
        model.seek(t);
        return;
    }
    StudioStyle style = model.style();
    if (drag_ == Drag::startHandle) {
        // With the end at 10 s, a drag to 9.8 s leaves the start at 9.5 s.
        style.trimStart = std::min(model.trimEndTime() - kShortestKept, t);
        model.setStyle(style);
        model.seek(style.trimStart);
        return;
    }
    // In a 10 s recording whose start is trimmed to 3 s, a drag to 3.2 s gives 3.5 s. A drag to
    // 9.96 s is past 9.95, so the trim is cleared, though the seek below still goes to 9.96 s.
    const double end = std::max(t, style.trimStart + kShortestKept);
    if (end >= layout(width()).duration - kEndSnap)
        style.trimEnd.reset();
    else
        style.trimEnd = end;
    model.setStyle(style);
    model.seek(end);
}

// Looks for tool tips in the order a press uses, handles before marks, so the tip describes what
// the press would take. Elsewhere a tip still showing is hidden. The event is consumed either way,
// which keeps QWidget's own tool tip handling out of it.
bool StudioTimeline::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && model_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = help->pos();
        const Layout shown = layout(width());
        QString tip;
        if (handleHitArea(shown.endHandle).contains(at))
            tip = localized(u"Drag to trim the end"_s);
        else if (handleHitArea(shown.startHandle).contains(at))
            tip = localized(u"Drag to trim the start"_s);
        for (const ZoomMark& mark : shown.zooms)
            if (tip.isEmpty() && mark.rect.contains(at))
                tip = mark.tip;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// Counts the zooms that are switched off as well, and runs again at each connected signal so that
// the spoken number stays current.
void StudioTimeline::describe()
{
    if (model_)
        setAccessibleName(localizedNumbers(u"Timeline, %lld zooms"_s, {model_->allZooms().size()}));
}

} // namespace tarnwick
