/*
 * Sizes and paints a one-line field naming the files, and fills the menu that lists them.
 * shownText() feeds both sizeHint() and paintEvent(), so the measured and the drawn text agree.
 * New files and theme changes pass through resizeToText(), which fixes the widget at its new hint.
 */
#include "ui/kit/ToolFileButton.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/menus/PickerField.h"
#include "ui/menus/ThemedMenu.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {

ToolFileButton::ToolFileButton(QList<QUrl> urls, Detail detail, QWidget* parent)
    : ToolFileButton(std::move(urls), std::move(detail), ThemedMenu::shared(), parent)
{
}

// The callback reads urls_ and detail_, which are initialised after the base class, so it may run
// only once construction is over.
ToolFileButton::ToolFileButton(QList<QUrl> urls, Detail detail, ThemedMenu& menu, QWidget* parent)
    : ThemedMenuButton([this](MenuModel& model) { build(model); }, menu, parent)
    , urls_(std::move(urls))
    , detail_(std::move(detail))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is derived from the title font, so it is measured again when the theme changes.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { resizeToText(); });
    resizeToText();
}

void ToolFileButton::resizeToText()
{
    // Fixed, so no layout squeezes it below its text.
    setFixedSize(sizeHint());
    // A new text can have the same size as the old one, and setting an unchanged size repaints
    // nothing.
    update();
}

void ToolFileButton::setUrls(QList<QUrl> urls)
{
    urls_ = std::move(urls);
    resizeToText();
}

QString ToolFileButton::shownText() const
{
    // No files take the counted phrase too, so front() is never called on an empty list.
    if (urls_.size() == 1)
        return urls_.front().fileName();
    return countPhrase(urls_.size(), QStringLiteral("file"), QStringLiteral("files"));
}

void ToolFileButton::build(MenuModel& menu) const
{
    for (const QUrl& url : urls_) {
        QString title = url.fileName();
        // Calling an empty std::function throws, so a button made without a detail callback lists
        // bare names.
        if (detail_) {
            if (const std::optional<QString> detail = detail_(url))
                title += QStringLiteral("  ·  ") + *detail;
        }
        // File names are shown as they are, never looked up.
        menu.item(title, true, [] {}).title = title;
    }
}

QSize ToolFileButton::sizeHint() const
{
    const QFontMetricsF metrics(PickerField::titleFont());
    const double width = 2 * kHorizontalPadding + metrics.horizontalAdvance(shownText()) + kSpacing +
                         PickerField::kChevronWidth;
    // Text lower than 9 still gets 9 points: a font height of 15 gives 8 + 15 = 23, one of 7 gives
    // 8 + 9 = 17. Both sides are rounded up so that a fraction never cuts the text.
    const double height = 2 * kVerticalPadding + std::max(metrics.height(), 9.0);
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize ToolFileButton::minimumSizeHint() const
{
    return sizeHint();
}

void ToolFileButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PickerField::paintField(painter, QRectF(rect()));
    const QRectF inner =
        QRectF(rect()).adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding, -kVerticalPadding);
    const QFont font = PickerField::titleFont();
    const QString text = shownText();
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    painter.setFont(font);
    painter.setPen(Theme::text().resolve());
    painter.drawText(QRectF(inner.left(), inner.top(), textWidth, inner.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // Chevrons are set from the right edge and the text from the left, so what rounding up added
    // falls into the gap between them.
    PickerField::paintChevrons(painter,
                               QRectF(inner.right() - PickerField::kChevronWidth, inner.top(),
                                      PickerField::kChevronWidth, inner.height()),
                               Theme::textDim().resolve());
}

} // namespace tarnwick
