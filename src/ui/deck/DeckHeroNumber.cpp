#include "ui/deck/DeckHeroNumber.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/deck/DeckFlags.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarnwick {

DeckHeroNumber::DeckHeroNumber(QString value, std::optional<QString> unit, std::function<QColor()> color,
                               QWidget* parent)
    : QWidget(parent), value_(std::move(value)), unit_(std::move(unit)), color_(std::move(color))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
    DeckFlags::watch(*this, [this] {
        updateGeometry();
        update();
    });
}

void DeckHeroNumber::setValue(const QString& value)
{
    value_ = value;
    updateGeometry();
    update();
}

void DeckHeroNumber::setUnit(const std::optional<QString>& unit)
{
    unit_ = unit;
    updateGeometry();
    update();
}

QList<double> DeckHeroNumber::ladder() const
{
    return DeckFlags::narrow(*this) ? QList<double>{46, 36} : QList<double>{60, 46, 36};
}

QFont DeckHeroNumber::valueFont(double size) const
{
    QFont font = Typography::contentFont(size, QFont::Medium);
    // The theme's tracking comes first and the figure's own tightening
    // after it, which takes its place.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.06 * size);
    return font;
}

QFont DeckHeroNumber::unitFont(double size) const
{
    QFont font = Typography::contentFont(0.3 * size, QFont::Light);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

double DeckHeroNumber::rowWidth(double size) const
{
    double width = QFontMetricsF(valueFont(size)).horizontalAdvance(value_);
    if (unit_)
        width += gap(size) + QFontMetricsF(unitFont(size)).horizontalAdvance(*unit_);
    return width;
}

double DeckHeroNumber::rowHeight(double size) const
{
    // Both texts sit on the figure's baseline; the figure's descent is the
    // deeper one.
    return QFontMetricsF(valueFont(size)).height();
}

double DeckHeroNumber::sizeFor(double width) const
{
    const QList<double> sizes = ladder();
    for (const double size : sizes)
        if (rowWidth(size) <= width)
            return size;
    return sizes.back();
}

QSize DeckHeroNumber::sizeHint() const
{
    const double size = ladder().front();
    return QSize(int(std::ceil(rowWidth(size))), int(std::ceil(rowHeight(size))));
}

QSize DeckHeroNumber::minimumSizeHint() const { return QSize(0, int(std::ceil(rowHeight(ladder().back())))); }

int DeckHeroNumber::heightForWidth(int width) const { return int(std::ceil(rowHeight(sizeFor(width)))); }

void DeckHeroNumber::resizeEvent(QResizeEvent*) { updateGeometry(); }

void DeckHeroNumber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double size = shownSize();
    const QFont figure = valueFont(size);
    const double baseline = QFontMetricsF(figure).ascent();
    painter.setFont(figure);
    painter.setPen(color_());
    painter.drawText(QPointF(0, baseline), value_);
    if (unit_) {
        painter.setFont(unitFont(size));
        painter.setPen(Theme::textDim().resolve());
        painter.drawText(QPointF(QFontMetricsF(figure).horizontalAdvance(value_) + gap(size), baseline), *unit_);
    }
}

} // namespace tarnwick
