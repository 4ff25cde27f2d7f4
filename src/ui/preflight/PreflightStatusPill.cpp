/*
 * Turns a status into a word and a tone once, at construction, and shows the word on a rounded
 * ground tinted with the tone's colour. The verdict never changes afterwards, so another status
 * needs a new pill; a theme change repaints the ground.
 */
#include "ui/preflight/PreflightStatusPill.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

using PreflightSheetTexts::Tone;

PreflightStatusPill::PreflightStatusPill(Preflight::Status status, bool missing, QWidget* parent)
    : QWidget(parent), verdict_(PreflightSheetTexts::verdict(status, missing))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    // The word reads at 4.5:1 where the plain colour would not.
    word_ = new Mono(verdict_.word, Theme::readable(toneColour(verdict_.tone)));
    row->addWidget(word_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

// There is no default case, so the compiler can warn about a tone left out; a value outside the
// enum ends as danger.
QColor PreflightStatusPill::toneColour(Tone tone)
{
    switch (tone) {
    case Tone::danger: return Theme::danger();
    case Tone::ok: return matchGreen();
    case Tone::warning: return Theme::warning();
    }
    return Theme::danger();
}

void PreflightStatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The plain tone colour is used here, not the readable one of the word, and only its alpha is
    // lowered.
    QColor ground = toneColour(verdict_.tone);
    ground.setAlphaF(kGroundOpacity);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::radius(8), Theme::radius(8));
    painter.fillPath(shape, ground);
}

} // namespace tarnwick
