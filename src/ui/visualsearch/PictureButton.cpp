/*
 * Measures and paints a button in two forms, a bare symbol or a symbol with a label on a tinted
 * rounded rectangle. The form is fixed at construction, and both sizeHint and paintEvent branch on
 * it. They share the same constants, label and font, so a change to one without the other would
 * clip the text or move it off its padding.
 */
#include "ui/visualsearch/PictureButton.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr double kWindowSymbol = 14;
constexpr double kTabSymbol = 15;
constexpr double kTabGap = 8;
constexpr double kTabSides = 14;
constexpr double kTabEnds = 10;

QString label() { return pseudoMarked(localized(QStringLiteral("Add image"))); }

QFont labelFont() { return Typography::contentFont(12, QFont::Normal); }

} // namespace

PictureButton::PictureButton(Form form, QWidget* parent) : QAbstractButton(parent), form_(form)
{
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was; PasteMonitor takes Ctrl+V only while the
    // words field has it.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(pseudoMarked(localized(QStringLiteral(
        "Search by picture — choose a screenshot or a part of one (or paste it with Ctrl+V, or drop it here)"))));
    setAccessibleName(pseudoMarked(localized(QStringLiteral("Search by picture"))));
    if (form_ == Form::tab)
        setText(label());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PictureButton::sizeHint() const
{
    if (form_ == Form::window)
        return QSize(int(kWindowSymbol) + 4, int(kWindowSymbol) + 4);
    const QFontMetricsF metrics(labelFont());
    const double width = kTabSides * 2 + kTabSymbol + kTabGap + metrics.horizontalAdvance(label());
    const double height = kTabEnds * 2 + std::max(kTabSymbol, metrics.height());
    // toSize rounds to the nearest whole number, so 110.4 would become 110 and cut the label; the
    // extra point covers that. With a label 60 wide and 15 high: 28 + 15 + 8 + 60 = 111 by 20 + 15
    // = 35, giving 112 by 36.
    return QSizeF(width, height).toSize() + QSize(1, 1);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (form_ == Form::window) {
        const QRectF box((width() - kWindowSymbol) / 2, (height() - kWindowSymbol) / 2, kWindowSymbol, kWindowSymbol);
        GlyphImage::paint(painter, box, QStringLiteral("plus.circle"), Theme::textDim().resolve(), false);
        return;
    }
    const QColor ink = Theme::text().resolve();
    QPainterPath shape;
    const double corner = Theme::radius(11);
    shape.addRoundedRect(QRectF(rect()), corner, corner);
    // The tint deepens from 7 to 12 % while the button is held down.
    painter.fillPath(shape, withOpacity(ink, isDown() ? 0.12 : 0.07));
    const QRectF symbol(kTabSides, (height() - kTabSymbol) / 2, kTabSymbol, kTabSymbol);
    GlyphImage::paint(painter, symbol, QStringLiteral("photo.badge.plus"), ink, false);
    painter.setFont(labelFont());
    painter.setPen(ink);
    const double left = kTabSides + kTabSymbol + kTabGap;
    painter.drawText(QRectF(left, 0, width() - left - kTabSides, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     label());
}

} // namespace tarnwick
