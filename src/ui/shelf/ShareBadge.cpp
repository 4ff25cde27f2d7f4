/*
 * Paints a square badge in one of three modes chosen by an optional progress: a glyph when it is
 * unset, a percentage inside a partial ring from 0 up, and a glyph with a circling arc below 0.
 * The setters store plain values and give targets to two eased values, whose change signals
 * request repaints. Painting takes the arc's length and the colours from the eased values, while
 * the percentage text jumps at once. The spinner's timer depends on both progress and visibility,
 * so followSpinner runs after either changes.
 */
#include "ui/shelf/ShareBadge.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EasedValue.h"
#include "ui/shelf/ShelfLook.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace tarnwick {
namespace {

QColor mixed(const QColor& from, const QColor& to, double amount)
{
    const auto blend = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(float(blend(from.redF(), to.redF())), float(blend(from.greenF(), to.greenF())),
                            float(blend(from.blueF(), to.blueF())), float(blend(from.alphaF(), to.alphaF())));
}

// The stretch of `path` from `from` to `to` (fractions of its length) as
// a polyline, sampled finely enough that the corners stay round.
QPolygonF trimmed(const QPainterPath& path, double from, double to)
{
    QPolygonF line;
    // A full ring gets 120 steps and the spinner's quarter 30. The minimum of 2 keeps the division
    // below valid when both ends are equal.
    const int steps = std::max(2, int(std::ceil((to - from) * 120)));
    for (int step = 0; step <= steps; ++step)
        line.append(path.pointAtPercent(std::clamp(from + (to - from) * step / steps, 0.0, 1.0)));
    return line;
}

} // namespace

// arcEnd reads progress_ while the members are being initialised, so progress_ must stay declared
// before shownArc_. The timer isn't started here, as the widget isn't visible yet; showEvent does
// that.
ShareBadge::ShareBadge(const QColor& tint, const QString& symbol, std::optional<double> progress, bool done,
                       QWidget* parent)
    : QWidget(parent)
    , tint_(tint)
    , symbol_(symbol)
    , progress_(progress)
    , done_(done)
    , shownArc_(new EasedValue(arcEnd().value_or(0), this))
    , doneness_(new EasedValue(done ? 1 : 0, this))
    , spinner_(new QTimer(this))
{
    setFixedSize(kSide, kSide);
    spinner_->setInterval(16);
    connect(spinner_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(shownArc_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    connect(doneness_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
}

void ShareBadge::setTint(const QColor& tint)
{
    tint_ = tint;
    update();
}

void ShareBadge::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

void ShareBadge::setProgress(std::optional<double> progress)
{
    progress_ = progress;
    // Without a percentage the arc has no end to move to, so the eased value keeps its last target
    // until a progress of 0 or more arrives.
    if (const std::optional<double> end = arcEnd())
        shownArc_->moveTo(*end, 120ms, EasedValue::easeInOut(), true);
    followSpinner();
    update();
}

void ShareBadge::setDone(bool done)
{
    done_ = done;
    doneness_->moveTo(done ? 1 : 0, 200ms, EasedValue::easeInOut(), true);
    update();
}

QString ShareBadge::percentText() const
{
    if (!progress_ || *progress_ < 0)
        return {};
    // Progress above 1 is capped, so 1.3 reads as 100, and 0.424 rounds to 42.
    const qint64 percent = *progress_ <= 0 ? 0 : qint64(std::round(std::min(*progress_, 1.0) * 100));
    return localizedNumbers(QStringLiteral("%lld%"), {percent});
}

std::optional<double> ShareBadge::arcEnd() const
{
    if (!progress_ || *progress_ < 0)
        return std::nullopt;
    // The lower bound leaves a visible stub of arc at 0, while the text still says 0%.
    return std::max(std::min(*progress_, 1.0), 0.02);
}

QList<std::pair<double, double>> ShareBadge::spinnerPieces(double seconds)
{
    // At 1.26 s the arc starts at 0.9 and would end at 1.15, so it is split into 0.9 to 1 and 0 to
    // 0.15.
    const double start = std::fmod(seconds, kSpinnerSeconds) / kSpinnerSeconds;
    const double end = start + 0.25;
    if (end <= 1)
        return {{start, end}};
    return {{start, 1.0}, {0.0, end - 1}};
}

bool ShareBadge::spinning() const { return spinner_->isActive(); }

QColor ShareBadge::ringColor() const
{
    return mixed(tint_, Theme::sidebarTextDim(0.9).resolve(), doneness_->value());
}

QColor ShareBadge::percentInk() const
{
    return mixed(Theme::sidebarText(1).resolve(), Theme::sidebarTextDim(0.9).resolve(), doneness_->value());
}

QColor ShareBadge::fill() const
{
    if (!progress_)
        return tint_;
    if (Theme::resolved().glass)
        return QColor::fromRgbF(1, 1, 1, Theme::isDark() ? 0.06f : 0.45f);
    return Theme::sidebarFill().resolve();
}

void ShareBadge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followSpinner();
}

void ShareBadge::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    followSpinner();
}

void ShareBadge::followSpinner()
{
    const bool wanted = progress_ && *progress_ < 0 && isVisible();
    // A running timer is left alone, because starting it again would reset its interval with each
    // progress update.
    if (wanted && !spinner_->isActive())
        spinner_->start();
    else if (!wanted)
        spinner_->stop();
}

void ShareBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, kSide, kSide);
    const double radius = ShelfLook::byStyle(10, 4, 6);
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    painter.fillPath(shape, fill());
    if (!progress_) {
        const double side = kSide * 0.42;
        GlyphImage::paint(painter, QRectF((kSide - side) / 2, (kSide - side) / 2, side, side), symbol_,
                          QColor::fromRgbF(0, 0, 0, 0.78f), false);
        return;
    }
    if (*progress_ >= 0) {
        QFont font = Typography::font(10, QFont::DemiBold);
        const QString text = percentText();
        const double room = kSide - 6;
        const double natural = QFontMetricsF(font).horizontalAdvance(text);
        // The room is 28: a text 35 wide is set at 10 * 28 / 35 = 8 points, and the size never
        // falls below 7.
        if (natural > room)
            font.setPointSizeF(std::max(10 * 0.7, 10 * room / natural));
        painter.setFont(font);
        painter.setPen(percentInk());
        painter.drawText(square, Qt::AlignCenter, text);
    } else {
        const double side = kSide * 0.38;
        GlyphImage::paint(painter, QRectF((kSide - side) / 2, (kSide - side) / 2, side, side), symbol_, tint_, false);
    }

    // Each radius is 1.5 less than the square's, matching the inset, so ring and square stay
    // concentric at the corners. A pen 2.5 wide reaches 1.25 outwards and so stays within the
    // widget.
    const double ringRadius = ShelfLook::byStyle(8.5, 2.5, 4.5);
    QPainterPath ring;
    ring.addRoundedRect(square.adjusted(1.5, 1.5, -1.5, -1.5), ringRadius, ringRadius);
    QTransform turn;
    // Turns the ring a quarter anticlockwise about its centre. The shape looks the same, but the
    // point where fraction 0 lies, and with it the start of the arc, moves.
    turn.translate(kSide / 2.0, kSide / 2.0);
    turn.rotate(-90);
    turn.translate(-kSide / 2.0, -kSide / 2.0);
    ring = turn.map(ring);
    const QColor colour = ringColor();
    QPen track(DeckColors::at(colour, 0.22), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    track.setMiterLimit(10);
    painter.strokePath(ring, track);
    QPen arc(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (*progress_ >= 0) {
        arc.setColor(DeckColors::at(colour, 1 - 0.45 * doneness_->value()));
        painter.setPen(arc);
        painter.drawPolyline(trimmed(ring, 0, shownArc_->value()));
        return;
    }
    painter.setPen(arc);
    // The position comes from the clock rather than a count of ticks, so late or dropped repaints
    // don't slow the spinner, and badges shown together turn in step.
    for (const auto& [from, to] : spinnerPieces(double(QDateTime::currentMSecsSinceEpoch()) / 1000))
        painter.drawPolyline(trimmed(ring, from, to));
}

} // namespace tarnwick
