/*
 * Paints a single line of text and tells the layout how wide it wants to be and how far it may
 * shrink. The font is fetched by applyFont at construction and on theme changes and kept on the
 * widget, so measuring and painting use the same one, while the ink is asked for at each paint.
 * setText and setSqueeze feed the two size hints, and shownText cuts the text to the width the
 * layout finally gave.
 */
#include "ui/strips/StripText.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace tarnwick {

StripText::StripText(FontMaker font, Ink ink, QWidget* parent)
    : QWidget(parent), font_(std::move(font)), ink_(std::move(ink))
{
    // Clicks and hovering pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyFont();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { applyFont(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { applyFont(); });
}

QFont StripText::tracked(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

void StripText::applyFont()
{
    setFont(font_());
    updateGeometry();
    update();
}

void StripText::setText(const QString& text)
{
    if (text == text_)
        return;
    // Must be measured before text_ is replaced, because sizeHint reads it.
    const QSize before = sizeHint();
    text_ = text;
    // The selection's count and size change at every key; a text as wide
    // as the one before (digits share one width) leaves the strip's layout,
    // and the window's above it, as they are.
    if (sizeHint() != before)
        updateGeometry();
    update();
}

void StripText::setSqueeze(Squeeze squeeze, int minimumWidth)
{
    squeeze_ = squeeze;
    minimumWidth_ = minimumWidth;
    // Fixed holds the widget at its ideal width; Preferred lets the layout take it down to the
    // minimum hint.
    setSizePolicy(squeeze == Squeeze::never ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

QSize StripText::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The extra 1 leaves a little room, so a text given its ideal width is not cut: an advance of
    // 50 asks for 51. An empty text keeps its height, so the row does not jump.
    const int width = text_.isEmpty() ? 0 : int(std::ceil(metrics.horizontalAdvance(text_))) + 1;
    return {width, metrics.height()};
}

QSize StripText::minimumSizeHint() const
{
    const QSize ideal = sizeHint();
    if (squeeze_ == Squeeze::never)
        return ideal;
    // A text shorter than the minimum asks only for its own width: with a minimum of 60, one 40
    // wide asks for 40.
    return {std::min(ideal.width(), minimumWidth_), ideal.height()};
}

// Depends on the present width, so the result can change with each resize while text_ stays whole.
// A text that is never squeezed gets no ellipsis even when the widget is too narrow.
QString StripText::shownText() const
{
    if (squeeze_ == Squeeze::never)
        return text_;
    return QFontMetrics(font()).elidedText(text_, squeeze_ == Squeeze::middle ? Qt::ElideMiddle : Qt::ElideRight,
                                           width());
}

void StripText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(ink_(palette()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace tarnwick
