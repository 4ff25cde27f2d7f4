/*
 * Switches one small widget between a glyph, a painted spinner and a pulsing microphone with an
 * optional level meter. The glyph and the meter are child widgets in a row, while the spinner is
 * drawn by the widget itself with the glyph hidden. Each show method sets the look first, then the
 * meter, the glyph and the animation. The endless animation from 0 to 1 serves both moving looks:
 * its value sets the glyph's opacity in one and the leading spoke in the other.
 */
#include "ui/command/PhaseIcon.h"

#include "core/theme/ThemeRoles.h"
#include "agent/voice/VoiceRecorder.h"
#include "ui/command/LevelMeter.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Motion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace tarnwick {
namespace {

constexpr int kSpokes = 8;

} // namespace

PhaseIcon::PhaseIcon(QWidget* parent)
    : QWidget(parent), glyph_(new GlyphImage(QString(), kSize, std::nullopt, this)), meter_(new LevelMeter(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(glyph_, 0, Qt::AlignCenter);
    row->addWidget(meter_, 0, Qt::AlignCenter);
    meter_->hide();
    motion_.setStartValue(0.0);
    motion_.setEndValue(1.0);
    motion_.setLoopCount(-1);
    connect(&motion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (look_ == Look::listening) {
            // One breath a second: full, then down to 35% and back.
            const double phase = value.toDouble();
            auto* effect = static_cast<QGraphicsOpacityEffect*>(glyph_->graphicsEffect());
            // The absolute cosine gives 1 at phase 0, about 0.81 at 0.25, 0.35 at 0.5 and 1 again
            // at the end, so the loop has no visible seam.
            if (effect)
                effect->setOpacity(0.35 + 0.65 * std::abs(std::cos(phase * M_PI)));
        }
        update();
    });
}

void PhaseIcon::showSymbol(const QString& symbol, const QColor& ink)
{
    look_ = Look::symbol;
    showMeter(nullptr);
    animate(false);
    // Removing the effect also deletes it; otherwise the symbol would keep the opacity at which
    // the pulse stopped.
    glyph_->setGraphicsEffect(nullptr);
    glyph_->setSymbol(symbol);
    glyph_->setInk(ink);
    glyph_->show();
    update();
}

void PhaseIcon::showSpinner()
{
    look_ = Look::spinner;
    showMeter(nullptr);
    glyph_->hide();
    motion_.setDuration(1000);
    animate(true);
    update();
}

void PhaseIcon::showListening(const VoiceRecorder* recorder)
{
    look_ = Look::listening;
    showMeter(recorder);
    glyph_->setSymbol(QStringLiteral("mic.fill"));
    glyph_->setInk(Theme::danger());
    glyph_->setGraphicsEffect(new QGraphicsOpacityEffect(glyph_));
    glyph_->show();
    motion_.setDuration(1000);
    animate(true);
}

// Asks whether the meter was hidden explicitly, so the answer is right even before the window is
// on screen.
LevelMeter* PhaseIcon::meter() const { return meter_->isHidden() ? nullptr : meter_; }

void PhaseIcon::showMeter(const VoiceRecorder* recorder)
{
    // Drops the previous recorder first, or two recorders could drive the one meter.
    disconnect(levelWatch_);
    meter_->setVisible(recorder != nullptr);
    if (!recorder)
        return;
    // The signal brings only later levels, so the current one is read at once.
    meter_->setLevel(recorder->level());
    levelWatch_ = connect(recorder, &VoiceRecorder::levelChanged, meter_,
                          [this, recorder] { meter_->setLevel(recorder->level()); });
    updateGeometry();
}

// The glyph keeps its last symbol while the spinner hides it, hence the test of the look.
QString PhaseIcon::symbol() const { return look_ == Look::spinner ? QString() : glyph_->symbol(); }

std::optional<QColor> PhaseIcon::ink() const
{
    if (look_ == Look::spinner)
        return std::nullopt;
    return glyph_->ink();
}

void PhaseIcon::animate(bool on)
{
    // A stopped animation starts again from 0, so showing the same look twice begins its cycle
    // anew.
    motion_.stop();
    if (on && !Motion::reduced())
        motion_.start();
}

QSize PhaseIcon::sizeHint() const
{
    const int side = int(std::ceil(kSize + 2));
    if (meter_->isHidden())
        return {side, side};
    const QSize meter = meter_->sizeHint();
    // With the meter's 23 by 15 points this makes 15 + 4 + 23 = 42 by 15; the 4 is the row's
    // spacing and must match it.
    return {side + 4 + meter.width(), std::max(side, meter.height())};
}

void PhaseIcon::paintEvent(QPaintEvent*)
{
    if (look_ != Look::spinner)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0 - 1;
    const double inner = outer * 0.45;
    // A value of 0.3 gives spoke 2. The remainder is needed at exactly 1.0, where 8 would lie past
    // the last spoke and becomes 0.
    const int lead = int(std::floor(motion_.currentValue().toDouble() * kSpokes)) % kSpokes;
    QColor ink = Theme::textDim().resolve();
    for (int i = 0; i < kSpokes; ++i) {
        // The spokes fade behind the leading one.
        const int behind = (lead - i + kSpokes) % kSpokes;
        QColor spoke = ink;
        // The leading spoke keeps the full alpha and the one 7 behind it, next in the turn, gets a
        // fifth of it.
        spoke.setAlphaF(float(ink.alphaF() * (1.0 - 0.8 * behind / double(kSpokes - 1))));
        // The quarter turn puts spoke 0 at the top. As y grows downwards, rising numbers run
        // clockwise.
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.setPen(QPen(spoke, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

} // namespace tarnwick
