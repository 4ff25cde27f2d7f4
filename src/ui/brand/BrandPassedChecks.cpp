/*
 * Draws the passed checks as rows painted on one card, without a child widget for each row.
 * rowHeight serves both sizeHint and paintEvent, so the height asked for matches the rows drawn.
 * The items are a copy taken at construction, while their names are localised when asked for or
 * painted.
 */
#include "ui/brand/BrandPassedChecks.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/preflight/PreflightCard.h"
#include "ui/strips/StripText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kSides = 18;
constexpr double kAbove = 12;
constexpr double kGap = 12;
constexpr double kMark = 13;

// Measuring and painting both take their fonts here, so that the measured widths and heights hold
// for what is drawn.
QFont rowFont(double size)
{
    return StripText::tracked(Typography::contentFont(size));
}

} // namespace

BrandPassedChecks::BrandPassedChecks(const QList<Preflight::Item>& passed, QWidget* parent)
    : QWidget(parent), passed_(passed)
{
    // The height is fixed to the hint, which depends on the theme's font; a theme change therefore
    // needs updateGeometry as well as a repaint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

QStringList BrandPassedChecks::names() const
{
    QStringList shown;
    for (const Preflight::Item& item : passed_)
        shown.append(localized(item.name));
    return shown;
}

double BrandPassedChecks::rowHeight() const
{
    // With a font 16 high a row takes 24 + 16 = 40, and three rows make a card 120 high. A font
    // lower than the mark leaves the row at 24 + 13 = 37.
    return 2 * kAbove + std::max(QFontMetricsF(rowFont(13)).height(), kMark);
}

QSize BrandPassedChecks::sizeHint() const
{
    return QSize(360, int(std::ceil(rowHeight() * double(passed_.size()))));
}

void BrandPassedChecks::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PreflightCard::paint(painter, QRectF(rect()), 18);
    const QColor dim = Theme::textDim().resolve();
    const QFont nameFont = rowFont(13);
    const QFont valueFont = rowFont(11);
    const QFontMetricsF values(valueFont);
    const double height = rowHeight();
    double top = 0;
    for (const Preflight::Item& item : passed_) {
        const QRectF row(kSides, top, width() - 2 * kSides, height);
        SymbolCatalog::paint(painter, QRectF(row.left(), row.center().y() - kMark / 2, kMark, kMark),
                             u"checkmark.circle"_s, dim);
        const QString name = localized(item.name);
        // The name starts at 18 + 13 + 12 = 43. The extra point in its rectangle leaves slack for
        // rounding, so that its last letter is not cut.
        const double nameLeft = row.left() + kMark + kGap;
        const double nameWidth = QFontMetricsF(nameFont).horizontalAdvance(name);
        painter.setFont(nameFont);
        painter.setPen(Theme::text().resolve());
        painter.drawText(QRectF(nameLeft, row.top(), nameWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter, name);
        // The value as the check wrote it, at the row's end, at least 8 off
        // the name.
        const double room = row.right() - (nameLeft + nameWidth + 8 + kGap);
        // On a card 360 wide with a name 100 wide, the row ends at 342 and the room is 342 - (43 +
        // 100 + 20) = 179. When the name leaves no room, elidedText gets 0 and not a negative
        // width.
        const QString value = values.elidedText(item.value, Qt::ElideRight, std::max(0.0, room));
        painter.setFont(valueFont);
        painter.setPen(dim);
        painter.drawText(QRectF(row.right() - room, row.top(), room, height), Qt::AlignRight | Qt::AlignVCenter, value);
        top += height;
    }
}

} // namespace tarnwick
