/*
 * Shows the state of a check either through a child arc or through a mark painted here. setKind is
 * the one switch between them: it shows or hides the arc and requests a repaint, and paintEvent
 * draws nothing unless the kind is attention or done.
 */
#include "ui/preflight/PreflightIndicator.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/TurningArc.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Indicator = PreflightSummary::Indicator;

PreflightIndicator::PreflightIndicator(QWidget* parent)
    : QWidget(parent), spinner_(new TurningArc(kSpinnerSide, [] { return Theme::textDim().resolve(); }, this))
{
    setFixedSize(kSide, kSide);
    // No layout places the arc, so it is centred by hand: (40 - 16) / 2 = 12 from the left and
    // top.
    spinner_->move((kSide - kSpinnerSide) / 2, (kSide - kSpinnerSide) / 2);
    spinner_->hide();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void PreflightIndicator::setKind(Indicator kind)
{
    if (kind_ == kind)
        return;
    kind_ = kind;
    spinner_->setVisible(kind == Indicator::spinner);
    update();
}

void PreflightIndicator::paintEvent(QPaintEvent*)
{
    if (kind_ != Indicator::attention && kind_ != Indicator::done)
        return;
    // The disc takes this colour as it is; only the mark drawn on it is adjusted for contrast.
    const QColor ink = kind_ == Indicator::attention ? signalOrange() : matchGreen();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = ink;
    disc.setAlphaF(kDiscOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(rect());
    if (kind_ == Indicator::done) {
        constexpr double kMark = 16;
        GlyphImage::paint(painter, QRectF((kSide - kMark) / 2, (kSide - kMark) / 2, kMark, kMark), u"checkmark"_s,
                          Theme::outlineInk(ink), false);
        return;
    }
    QFont font = Typography::contentFont(20, QFont::Medium);
    // Set at each paint, so the letter spacing follows a theme change without a cached font to
    // renew.
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    painter.setFont(font);
    painter.setPen(Theme::readable(ink));
    painter.drawText(rect(), Qt::AlignCenter, u"!"_s);
}

} // namespace tarnwick
