/*
 * Draws one tile of the record bar and derives its look from two things, its kind and its checked
 * state. paintEvent asks fill(), ink() and symbol() for the current look, so what a caller reads
 * from them is what gets painted. The tile holds no setting itself; the bar connects to its clicks
 * and writes the checked state.
 */
#include "ui/recorder/RecordBarTile.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"

#include <QPainter>

namespace tarnwick {

RecordBarTile::RecordBarTile(Kind kind, const QString& title, QString symbolOn, QString symbolOff, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), symbolOn_(std::move(symbolOn)), symbolOff_(std::move(symbolOff))
{
    setText(title);
    // A checkable button flips its own state before it sends clicked, so the bar has to set the
    // true state again after each click.
    setCheckable(true);
    // Without focus, a clicked tile leaves the keys with the bar, whose keyPressEvent handles
    // Return and Escape.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize RecordBarTile::sizeHint() const { return kind_ == Kind::mode ? QSize(64, 52) : QSize(56, 52); }

QColor RecordBarTile::ink() const
{
    if (kind_ == Kind::mode)
        // The label on the orange is the dark ink made for it: white on
        // that orange reads below 4.5:1.
        return isChecked() ? signalInk() : Theme::text().resolve();
    // The plain orange only tints an option tile's ground, so the ink over it goes through
    // readable() first.
    return isChecked() ? Theme::readable(signalOrange()) : Theme::promptInk().resolve();
}

QColor RecordBarTile::fill() const
{
    if (kind_ == Kind::mode)
        return isChecked() ? signalOrange() : DeckColors::at(Theme::text().resolve(), 0.06);
    return isChecked() ? DeckColors::at(signalOrange(), 0.14) : QColor(Qt::transparent);
}

void RecordBarTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);

    const QColor colour = ink();
    const double symbolSize = kind_ == Kind::mode ? 16 : 15;
    QFont font = Typography::contentFont(10, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    const QFontMetricsF metrics(font);
    // The stack of symbol, 4 of space and title, centred.
    const double stack = symbolSize + 4 + metrics.height();
    const double top = (height() - stack) / 2;
    GlyphImage::paint(painter, QRectF((width() - symbolSize) / 2, top, symbolSize, symbolSize), symbol(), colour,
                      false);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(0, top + symbolSize + 4, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     text());
}

} // namespace tarnwick
