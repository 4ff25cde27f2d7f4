/*
 * Paints a fixed-width menu button as a pop-up field, with a title or a dim prompt on the left and
 * chevrons on the right. The menu comes from ThemedMenuButton and the look from PickerField, whose
 * title font sets the height and draws the text.
 */
#include "ui/settings/QuickButtonField.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/menus/PickerField.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kHorizontalPadding = 8;
constexpr double kVerticalPadding = 4;

} // namespace

QuickButtonField::QuickButtonField(const std::optional<QString>& title, Build build, QWidget* parent)
    : ThemedMenuButton(std::move(build), parent), title_(title)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The height depends on the title font, so a theme change makes the layout measure again as
    // well as repaint.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

QString QuickButtonField::shownTitle() const
{
    return title_ ? localized(*title_) : localized(QStringLiteral("Choose a tool…"));
}

QSize QuickButtonField::sizeHint() const
{
    // A font 15.2 high gives 15.2 + 8 = 23.2, rounded up to 24 so that the text is not cut.
    const QFontMetricsF metrics(PickerField::titleFont());
    return {kWidth, int(std::ceil(std::max(metrics.height(), 12.0) + 2 * kVerticalPadding))};
}

void QuickButtonField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF field = QRectF(rect());
    PickerField::paintField(painter, field);
    const QColor dim = Theme::textDim().resolve();
    const QRectF chevrons(field.right() - kHorizontalPadding - PickerField::kChevronWidth, field.top(),
                          PickerField::kChevronWidth, field.height());
    PickerField::paintChevrons(painter, chevrons, dim);
    // At 200 wide this leaves 200 − 8 − 8 − 4 = 180, less the chevrons' width. Longer titles end
    // in an ellipsis.
    const QRectF text = field.adjusted(kHorizontalPadding, 0, -(kHorizontalPadding + PickerField::kChevronWidth + 4), 0);
    painter.setFont(PickerField::titleFont());
    painter.setPen(title_ ? Theme::text().resolve() : dim);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(painter.font()).elidedText(shownTitle(), Qt::ElideRight, text.width()));
}

} // namespace tarnwick
