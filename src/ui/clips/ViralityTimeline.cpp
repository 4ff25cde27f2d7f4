/*
 * Draws clips on a time strip as spans, dots and callouts, and reports clicks on the dots.
 * layout() turns the inputs and a width into plain geometry, colours and texts, and painting, hit
 * testing and tooltips all compute it afresh through current(), so they agree without a cache.
 * setInputs() keeps the previous layout in from_ when the list of clips changes, and paintEvent()
 * blends from it while the animation runs. The blending is confined to painting: clicks and
 * tooltips use the final positions from the start.
 */
#include "ui/clips/ViralityTimeline.h"

#include "capture/transcripts/TranscriptSegments.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"
#include "ui/clips/TimelineAccessibility.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ViewEnvironment.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

constexpr double kMarkHeight = 3;
// Least widths keep a very short segment or clip visible on a long video.
constexpr double kMarkLeast = 1.5;
constexpr double kSpanHeight = 6;
constexpr double kSpanLeast = 6;
constexpr double kHitGrowth = 4;
constexpr double kLeaderHeight = 26;
constexpr double kLeaderTopAbove = 16;
// A lower leader runs from 98 to 124, and its label starts just under it at 126.
constexpr double kLeaderTopBelow = 98;
constexpr double kLabelTopBelow = 126;
constexpr double kAxisSide = 12;
constexpr double kAxisBottom = 10;
constexpr double kLabelSize = 11;
constexpr double kAxisSize = 10;

QFont labelFont()
{
    QFont font = Typography::contentFont(kLabelSize, QFont::Medium);
    // The spacing belongs to the font itself, so measuring, eliding and drawing all take it into
    // account.
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QFont axisFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(kAxisSize);
    return font;
}

double lerp(double from, double to, double t) { return from + (to - from) * t; }

QRectF lerp(const QRectF& from, const QRectF& to, double t)
{
    return {lerp(from.x(), to.x(), t), lerp(from.y(), to.y(), t), lerp(from.width(), to.width(), t),
            lerp(from.height(), to.height(), t)};
}

void capsule(QPainter& painter, const QRectF& rect, const QColor& fill)
{
    QPainterPath path;
    // Half the shorter side gives full round ends: 3 for a rect of 30 by 6, and 0.75 for the
    // narrowest mark of 1.5 by 3.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
}

} // namespace

ViralityTimeline::ViralityTimeline(std::function<void(const QString&)> toggle, QWidget* parent)
    : QWidget(parent), toggle_(std::move(toggle)), motion_(new QVariantAnimation(this))
{
    installTimelineAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    motion_->setStartValue(0.0);
    motion_->setEndValue(1.0);
    motion_->setDuration(kAnimationMs);
    motion_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(motion_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Signalled when the animation runs to its end, not when stop() cuts it short, which is why
    // setInputs() also resets from_ itself.
    connect(motion_, &QVariantAnimation::finished, this, [this] {
        from_.reset();
        update();
    });
    ViewEnvironment::follow<FormNarrowKey>(*this, [this] { update(); });
}

QColor ViralityTimeline::color(qint64 virality)
{
    // The limits are inclusive and tested from the top: 85 is orange, 84 green, 69 blue and 54
    // grey.
    if (virality >= 85)
        return signalOrange();
    if (virality >= 70)
        return QColor::fromRgbF(0.36f, 0.78f, 0.36f);
    if (virality >= 55)
        return QColor::fromRgbF(0.18f, 0.66f, 0.85f);
    return QColor::fromRgbF(0.55f, 0.55f, 0.55f);
}

// Scales the diameter linearly from 9 for the lowest score to 45 for the highest. Among 60, 80 and
// 90, a score of 80 gives 9 + 36 × 20 / 30 = 33.
double ViralityTimeline::dotSize(qint64 virality, std::span<const qint64> among)
{
    if (among.size() < 2)
        return 27;
    const auto [lowest, highest] = std::minmax_element(among.begin(), among.end());
    // Equal scores leave no range to divide by, so the middle size is used, as for a single clip.
    if (*lowest >= *highest)
        return 27;
    const double score = double(std::clamp(virality, *lowest, *highest));
    return 9 + 36 * (score - double(*lowest)) / double(*highest - *lowest);
}

// Places cards greedily, alternating between the two rows and dropping a card that fits in
// neither. The centers must ascend, since only the right end of the last card in each row is
// remembered. With width 600, cards of 160 and a gap of 10, centers 100, 150, 200 and 300 have
// left edges 20, 70, 120 and 220. The first goes above and ends at 180, the second below and ends
// at 230, the third needs 190 or 240 and gets none, and the fourth goes above.
std::vector<ViralityTimeline::Row> ViralityTimeline::calloutRows(std::span<const double> centers, double width,
                                                                 double cardWidth, double gap)
{
    std::vector<Row> rows;
    // Minus infinity lets the first card of a row fit wherever it starts.
    double lastAbove = -std::numeric_limits<double>::infinity();
    double lastBelow = -std::numeric_limits<double>::infinity();
    Row preferred = Row::above;
    for (const double center : centers) {
        const double left =
            center - cardWidth / 2 <= 0 ? 0 : std::min(center - cardWidth / 2, std::max(width - cardWidth, 0.0));
        const auto fits = [&](Row row) { return left >= (row == Row::above ? lastAbove : lastBelow) + gap; };
        const Row other = preferred == Row::above ? Row::below : Row::above;
        const Row chosen = fits(preferred) ? preferred : fits(other) ? other : Row::none;
        rows.push_back(chosen);
        // A dropped card occupies nothing, so the row ends and the preferred row stay as they
        // were.
        if (chosen == Row::none)
            continue;
        (chosen == Row::above ? lastAbove : lastBelow) = left + cardWidth;
        preferred = chosen == Row::above ? Row::below : Row::above;
    }
    return rows;
}

double ViralityTimeline::calloutWidth(size_t count, double width)
{
    if (count >= 3)
        return 160;
    // At width 600 two callouts get 270 each, and a single one 480 cut to 360. At width 300 two
    // would get 135, which is raised to 160.
    return std::max(160.0, std::min(360.0, (count == 2 ? 0.45 : 0.8) * width));
}

ViralityTimeline::Layout ViralityTimeline::layout(const Inputs& inputs, double width, bool narrow)
{
    Layout made;
    // The axis reaches to the end of the last clip even if the stated duration is shorter or zero.
    // The floor of 1 keeps the division in x() valid.
    double total = inputs.duration;
    for (const ClipFinder::Clip& clip : inputs.clips)
        total = std::max(total, clip.end);
    made.span = std::max(total, 1.0);
    const double scale = scaleWidth(width);
    const auto x = [&](double t) { return kSide + t / made.span * scale; };

    made.band = QRectF(0, kBandTop, width, kBandHeight);
    for (const ClipFinder::Segment& segment : inputs.segments)
        made.marks.emplace_back(x(segment.start), kCenter - kMarkHeight / 2,
                                std::max(x(segment.end) - x(segment.start), kMarkLeast), kMarkHeight);

    for (const ClipFinder::Clip& clip : inputs.clips) {
        const bool chosen = inputs.chosen.contains(clip.id());
        made.spans.push_back({clip.id(),
                              QRectF(x(clip.start), kCenter - kSpanHeight / 2,
                                     std::max(x(clip.end) - x(clip.start), kSpanLeast), kSpanHeight),
                              DeckColors::at(color(clip.virality), chosen ? 0.55 : 0.2)});
    }

    // The best ranked clips get callouts, laid out in time order.
    const size_t best = std::min(inputs.clips.size(), size_t(narrow ? 3 : 6));
    QSet<QString> ranked;
    // The first entries of the list count as the best, so the caller's order is the ranking;
    // nothing is compared here.
    for (size_t index = 0; index < best; ++index)
        ranked.insert(inputs.clips[index].id());
    std::vector<const ClipFinder::Clip*> called;
    for (const ClipFinder::Clip& clip : inputs.clips)
        if (ranked.contains(clip.id()))
            called.push_back(&clip);
    // calloutRows() relies on ascending positions, so the picked clips are put in order of their
    // start first.
    std::stable_sort(called.begin(), called.end(),
                     [](const ClipFinder::Clip* a, const ClipFinder::Clip* b) { return a->start < b->start; });
    const double card = calloutWidth(called.size(), width);
    std::vector<double> centers;
    for (const ClipFinder::Clip* clip : called)
        centers.push_back(x((clip->start + clip->end) / 2));
    const std::vector<Row> rows = calloutRows(centers, width, card, kCalloutGap);
    const double labelHeight = std::ceil(QFontMetricsF(labelFont()).height());
    // called, centers and rows are parallel, one entry for each picked clip, including those that
    // got no row.
    for (size_t index = 0; index < called.size(); ++index) {
        if (rows[index] == Row::none)
            continue;
        const ClipFinder::Clip& clip = *called[index];
        const double cx = centers[index];
        const bool above = rows[index] == Row::above;
        Callout callout;
        callout.key = clip.id();
        callout.row = rows[index];
        callout.leader = QRectF(cx, above ? kLeaderTopAbove : kLeaderTopBelow, 1, kLeaderHeight);
        callout.frame = QRectF(std::min(width - card, std::max(0.0, cx - card / 2)), above ? 0 : kLabelTopBelow,
                               card, labelHeight);
        // A card that would stick out is moved inward, so its middle no longer lies on the leader.
        // The text then aligns to the near edge instead: with a center at 50 and a card of 160,
        // the frame starts at 0 and the text is left aligned.
        callout.alignment = cx - card / 2 < 0       ? Qt::AlignLeft
                            : cx + card / 2 > width ? Qt::AlignRight
                                                    : Qt::AlignHCenter;
        // An untitled clip shows its score, but its tooltip stays empty, so hovering over the
        // label shows none.
        callout.text = clip.title.isEmpty() ? QString::number(clip.virality) : clip.title;
        callout.toolTip = clip.title;
        callout.chosen = inputs.chosen.contains(clip.id());
        made.callouts.push_back(std::move(callout));
    }

    std::vector<qint64> scores;
    for (const ClipFinder::Clip& clip : inputs.clips)
        scores.push_back(clip.virality);
    std::vector<const ClipFinder::Clip*> byVirality;
    for (const ClipFinder::Clip& clip : inputs.clips)
        byVirality.push_back(&clip);
    // Dots are painted in list order, so ascending virality puts the strongest clip on top where
    // dots overlap. dotAt() depends on the same order.
    std::stable_sort(byVirality.begin(), byVirality.end(),
                     [](const ClipFinder::Clip* a, const ClipFinder::Clip* b) { return a->virality < b->virality; });
    for (const ClipFinder::Clip* clip : byVirality) {
        const bool chosen = inputs.chosen.contains(clip->id());
        const QColor fill = color(clip->virality);
        made.dots.push_back(
            {clip->id(), QPointF(x((clip->start + clip->end) / 2), kCenter), dotSize(clip->virality, scores),
             chosen ? fill : DeckColors::at(fill, 0.5),
             chosen ? QColor::fromRgbF(0, 0, 0, 0.35f) : QColor::fromRgbF(1, 1, 1, 0.35f),
             localizedFilled(u"%@ · %@ · %@–%@"_s, {QString::number(clip->virality), clip->title,
                                                     ClipFinder::timeText(clip->start),
                                                     ClipFinder::timeText(clip->end)}),
             localizedFilled(u"Clip %@, virality %@"_s, {clip->title, QString::number(clip->virality)}), chosen});
    }

    made.axisStart = u"0:00"_s;
    made.axisMiddle = ClipFinder::timeText(made.span / 2);
    made.axisEnd = ClipFinder::timeText(made.span);
    return made;
}

bool ViralityTimeline::narrow() const { return ViewEnvironment::value<FormNarrowKey>(*this); }

ViralityTimeline::Layout ViralityTimeline::current() const { return layout(inputs_, width(), narrow()); }

QStringList ViralityTimeline::keys() const
{
    QStringList made;
    for (const ClipFinder::Clip& clip : inputs_.clips)
        made.append(clip.id());
    return made;
}

void ViralityTimeline::setInputs(Inputs inputs)
{
    // Both must be taken before the inputs are replaced, because they are computed from inputs_.
    const QStringList before = keys();
    const Layout shown = current();
    inputs_ = std::move(inputs);
    // Only a change in the ids or their order animates. Choosing a clip or a new duration leaves
    // the keys equal and just repaints.
    if (keys() != before) {
        motion_->stop();
        from_.reset();
        if (!Motion::reduced() && isVisible()) {
            // This is the full layout of the former inputs, even if an earlier animation was still
            // on its way to it.
            from_ = shown;
            motion_->start();
        }
    }
    update();
}

bool ViralityTimeline::animating() const { return motion_->state() == QAbstractAnimation::Running; }

std::optional<QString> ViralityTimeline::dotAt(QPointF point) const
{
    const Layout shown = current();
    // Walks from the last painted dot to the first, so the one seen on top takes the click.
    for (auto dot = shown.dots.rbegin(); dot != shown.dots.rend(); ++dot) {
        const QPointF offset = point - dot->center;
        // The extra 4 makes small dots easier to hit: a dot of diameter 9 reacts up to 8.5 from
        // its center.
        if (std::hypot(offset.x(), offset.y()) <= dot->diameter / 2 + kHitGrowth)
            return dot->key;
    }
    return std::nullopt;
}

int ViralityTimeline::axisHeight() const
{
    return int(std::ceil(QFontMetricsF(axisFont()).height() + kAxisBottom));
}

// The height depends on the axis font and not on the width, which lets the constructor fix it
// once.
QSize ViralityTimeline::sizeHint() const { return {400, int(kPlotHeight + kAxisGap) + axisHeight()}; }

QSize ViralityTimeline::minimumSizeHint() const { return {0, sizeHint().height()}; }

void ViralityTimeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout shown = current();
    // Without a running animation t is 1, so the lookup tables below stay empty and everything is
    // drawn at its final place.
    const double t = animating() ? motion_->currentValue().toDouble() : 1.0;
    QHash<QString, QRectF> spansBefore;
    QHash<QString, std::pair<QPointF, double>> dotsBefore;
    if (from_ && t < 1) {
        for (const Span& span : from_->spans)
            spansBefore.insert(span.key, span.rect);
        for (const Dot& dot : from_->dots)
            dotsBefore.insert(dot.key, {dot.center, dot.diameter});
    }

    const bool dark = Theme::isDark();
    capsule(painter, shown.band,
            dark ? QColor::fromRgbF(0, 0, 0, 0.55f) : DeckColors::at(Theme::text().resolve(false), 0.85));
    for (const QRectF& mark : shown.marks)
        capsule(painter, mark, QColor::fromRgbF(1, 1, 1, 0.16f));
    for (const Span& span : shown.spans) {
        // A clip present in both layouts slides from its old rect. Clips found only in the old
        // layout are not drawn, so they vanish at once.
        const auto before = spansBefore.constFind(span.key);
        if (before != spansBefore.constEnd()) {
            capsule(painter, lerp(*before, span.rect, t), span.fill);
        } else {
            capsule(painter, span.rect, DeckColors::at(span.fill, t));
        }
    }

    const QColor dim = Theme::textDim().resolve();
    const QFont label = labelFont();
    painter.setFont(label);
    const QFontMetricsF metrics(label);
    for (const Callout& callout : shown.callouts) {
        painter.fillRect(callout.leader, DeckColors::at(dim, 0.5));
        painter.setPen(callout.chosen ? Theme::text().resolve() : dim);
        // Shortened at paint time to the frame's width; the layout keeps the whole title.
        const QString text = metrics.elidedText(callout.text, Qt::ElideRight, callout.frame.width());
        painter.drawText(callout.frame, int(callout.alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    }

    for (const Dot& dot : shown.dots) {
        QPointF center = dot.center;
        double diameter = dot.diameter;
        double opacity = 1;
        if (const auto before = dotsBefore.constFind(dot.key); before != dotsBefore.constEnd()) {
            // Only x moves, as the dots of both layouts share the same center height.
            center = QPointF(lerp(before->first.x(), center.x(), t), center.y());
            diameter = lerp(before->second, diameter, t);
        } else if (from_ && t < 1) {
            // A dot without a former place fades in where it stands.
            opacity = t;
        }
        painter.setOpacity(opacity);
        const QRectF circle(center.x() - diameter / 2, center.y() - diameter / 2, diameter, diameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot.fill);
        painter.drawEllipse(circle);
        // The rim lies inside the circle.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(dot.rim, 1));
        // A pen of width 1 covers half a unit on each side of its path, so insetting by 0.5 keeps
        // the rim's outer edge on the circle.
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        // Opacity is painter state; without this reset a fading last dot would also dim the axis
        // texts.
        painter.setOpacity(1);
    }

    // The three times share one rect, and alignment alone sets them at its start, middle and end.
    const QRectF axis(kAxisSide, kPlotHeight + kAxisGap, width() - 2 * kAxisSide,
                      height() - kPlotHeight - kAxisGap - kAxisBottom);
    painter.setFont(axisFont());
    painter.setPen(dim);
    painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter, shown.axisStart);
    painter.drawText(axis, Qt::AlignHCenter | Qt::AlignVCenter, shown.axisMiddle);
    painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter, shown.axisEnd);
}

void ViralityTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (const std::optional<QString> key = dotAt(event->position()))
        press(*key);
}

bool ViralityTimeline::event(QEvent* event)
{
    // Tooltips are handled here because the text depends on the spot under the pointer and not on
    // the widget as a whole.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const Layout shown = current();
    QString tip;
    // A dot takes precedence over a callout; labels are looked at only when no dot is hit.
    if (const std::optional<QString> key = dotAt(help->pos())) {
        for (const Dot& dot : shown.dots)
            if (dot.key == *key)
                tip = dot.toolTip;
    } else {
        for (const Callout& callout : shown.callouts)
            if (callout.frame.contains(help->pos()))
                tip = callout.toolTip;
    }
    // With nothing under the pointer, a tip still shown from another spot is hidden, and the event
    // is marked as ignored.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

} // namespace tarnwick
