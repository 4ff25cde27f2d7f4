/*
 * Draws a label whose font, ink and wrapping come from a Style, and chooses at paint time between
 * QLabel's drawing and its own. restyle() pushes the style into the label and empties the
 * measurement caches; the constructor, setStyle() and both theme signals lead to it. For one-line
 * text, naturalSize() feeds fittingScale(), which feeds shownText() and paintEvent(), so the
 * hints, the cut and the drawing rest on one measure. Wrapping text uses QLabel's layout, its
 * height capped by limitedHeight() when the lines are limited.
 */
#include "ui/kit/ThemeText.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"

#include <QFontDatabase>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarnwick {

ThemeText::ThemeText(Style style, const QString& text, QWidget* parent) : QLabel(text, parent), style_(std::move(style))
{
    setTextFormat(Qt::PlainText);
    // Inside a button the label would take the button's text role, which
    // restyle() does not set, from the role it inherits; it draws its ink.
    setForegroundRole(QPalette::WindowText);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
    restyle();
}

void ThemeText::setStyle(Style style)
{
    style_ = std::move(style);
    restyle();
}

QFont ThemeText::styledFont() const { return fontAt(1.0); }

QFont ThemeText::fontAt(double scale) const
{
    const double size = style_.size * scale;
    QFont font;
    switch (style_.face) {
    case Face::content:
        font = Typography::contentFont(size, style_.weight);
        break;
    case Face::interface:
        font = Typography::font(size, style_.weight);
        break;
    case Face::monospaced:
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(size);
        font.setWeight(style_.weight);
        break;
    }
    // The test is whether the optional holds a value, not whether that value is nonzero: a given
    // spacing of 0 still wins over the theme's tracking.
    if (style_.letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *style_.letterSpacing);
    else if (style_.tracking)
        font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    else
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    font.setStrikeOut(style_.strikeOut);
    return font;
}

QColor ThemeText::ink() const { return style_.ink ? style_.ink() : Theme::text().resolve(); }

void ThemeText::restyle()
{
    setFont(styledFont());
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ink());
    colours.setColor(QPalette::Text, ink());
    setPalette(colours);
    setWordWrap(style_.wraps);
    // An invalid size marks the cache as empty: a default QSizeF is -1 by -1, while an empty text
    // measures 0 wide and still counts as known.
    natural_ = QSizeF();
    heights_.fill({});
    updateGeometry();
    update();
}

QSizeF ThemeText::naturalSize() const
{
    // QLabel::setText() is not virtual, so a new text is noticed here by comparing it with the one
    // measured.
    if (!natural_.isValid() || text() != naturalText_) {
        naturalText_ = text();
        const QFontMetricsF metrics(styledFont());
        natural_ = QSizeF(metrics.horizontalAdvance(naturalText_), metrics.height());
    }
    return natural_;
}

int ThemeText::limitedHeight() const
{
    const QMargins margins = contentsMargins();
    // Rounded up before the margins are added: 2 lines at a spacing of 15.6 need 31.2, so 32 plus
    // the margins.
    return int(std::ceil(style_.lines * QFontMetricsF(font()).lineSpacing())) + margins.top() + margins.bottom();
}

int ThemeText::heightForWidth(int width) const
{
    if (text() != heightsText_) {
        heightsText_ = text();
        heights_.fill({});
    }
    for (const Height& known : heights_)
        if (known.width == width)
            return known.height;
    const int wrapped = QLabel::heightForWidth(width);
    const int height = limitsLines() ? std::min(wrapped, limitedHeight()) : wrapped;
    // The slots are overwritten in turn, so the oldest answer goes first. Clearing them leaves
    // nextHeight_ alone, as filling may start at any slot.
    heights_[nextHeight_] = {width, height};
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    return height;
}

void ThemeText::changeEvent(QEvent* event)
{
    // What the heights were measured in changed.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
        heights_.fill({});
    QLabel::changeEvent(event);
}

QSize ThemeText::sizeHint() const
{
    if (limitsLines()) {
        const QSize wrapped = QLabel::sizeHint();
        return QSize(wrapped.width(), std::min(wrapped.height(), limitedHeight()));
    }
    if (style_.wraps)
        return QLabel::sizeHint();
    const QSizeF natural = naturalSize();
    // Rounding down would make a label laid out at its own hint too narrow for its text, and
    // fittingScale() would shrink it. A text of 80.3 by 15.2 asks for 82 by 16.
    return QSize(int(std::ceil(natural.width())) + 1, int(std::ceil(natural.height())));
}

QSize ThemeText::minimumSizeHint() const
{
    if (limitsLines()) {
        const QSize wrapped = QLabel::minimumSizeHint();
        return QSize(wrapped.width(), std::min(wrapped.height(), limitedHeight()));
    }
    if (style_.wraps)
        return QLabel::minimumSizeHint();
    const QSize natural = sizeHint();
    if (style_.elide == Qt::ElideNone && style_.leastScale >= 1.0)
        return natural;
    // With no least width a layout may squeeze the label; the height stays that of the full size
    // even when the text is drawn smaller.
    return QSize(0, natural.height());
}

// A natural width of 200 in a width of 150 gives a first guess of 0.75 when leastScale is 0.5, and
// each further step takes off 0.01. With a leastScale of 0.8 the guess is raised to 0.8 and the
// loop does not run; a text still too wide is then left to shownText().
double ThemeText::fittingScale() const
{
    const double natural = naturalWidth();
    if (natural <= width() || natural <= 0)
        return 1.0;
    // Letter spacing does not shrink with the size, so the first guess may
    // still be too wide: step down until the text fits or may not shrink.
    double scale = std::max(style_.leastScale, std::min(1.0, width() / natural));
    while (scale > style_.leastScale && QFontMetricsF(fontAt(scale)).horizontalAdvance(text()) > width())
        scale = std::max(style_.leastScale, scale - 0.01);
    return scale;
}

double ThemeText::shownSize() const { return style_.wraps ? style_.size : style_.size * fittingScale(); }

QString ThemeText::shownText() const
{
    if (limitsLines())
        return limitedToLines(text(), font(), contentsRect().width(), style_.lines, style_.cut);
    if (style_.wraps || style_.elide == Qt::ElideNone || naturalWidth() <= width())
        return text();
    // Measured in the shrunk font that paintEvent() draws with; measuring at full size would cut
    // away more text than needed.
    const QFont font = fontAt(fittingScale());
    if (style_.elide == Qt::ElideRight && style_.cut == TextCut::atWordEnd)
        return elidedAtWordEnd(text(), font, width());
    return QFontMetricsF(font).elidedText(text(), style_.elide, width());
}

void ThemeText::paintEvent(QPaintEvent* event)
{
    if (limitsLines()) {
        const QString shown = shownText();
        if (shown != text()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(font());
            painter.setPen(ink());
            // Wraps at the contents width that limitedToLines() was given, so the painter's line
            // breaks can agree with the cut.
            painter.drawText(contentsRect(), int(alignment()) | Qt::TextWordWrap, shown);
            return;
        }
    }
    // A selection is drawn by the label's document, which shows the text
    // whole at its full size: so is this one, when nothing is shrunk or cut.
    if (style_.wraps || (hasSelectedText() && shownText() == text() && fittingScale() == 1.0)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(fontAt(fittingScale()));
    painter.setPen(ink());
    painter.drawText(rect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

} // namespace tarnwick
