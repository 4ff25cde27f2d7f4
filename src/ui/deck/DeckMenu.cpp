/*
 * Shows the title of the current choice beside a chevron and fills a menu with the options. The
 * selection lives behind the binding and is not copied here: title, size and check marks each ask
 * `selection_` when they are needed. A choice runs the entry's callback, which writes through the
 * binding and then has the trigger measured and painted again.
 */
#include "ui/deck/DeckMenu.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kChevron = 9;
constexpr double kGap = 12;
constexpr double kVertical = 10;

} // namespace

// The builder given to the base class captures `this` before the members below it are initialised,
// so it must not run until construction is over.
DeckMenu::DeckMenu(Binding selection, QList<Option> options, bool fullWidth, bool onCard, QWidget* parent)
    : ThemedMenuButton([this](MenuModel& menu) { build(menu); }, parent)
    , selection_(std::move(selection))
    , options_(std::move(options))
    , fullWidth_(fullWidth)
    , onCard_(onCard)
{
    setSizePolicy(fullWidth_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

// Options are compared by QVariant equality. If two share a value, the first gives the title here,
// while build() checks both entries.
QString DeckMenu::currentTitle() const
{
    const QVariant chosen = selection_.get();
    for (const Option& option : options_)
        if (option.value == chosen)
            return localized(option.title);
    return {};
}

void DeckMenu::build(MenuModel& menu)
{
    for (const Option& option : options_) {
        // The callback keeps its own copy of the value, so it does not depend on the loop's
        // reference. The new title may differ in width, hence the new geometry before the repaint.
        MenuEntry& entry = menu.item(option.title, true, [this, value = option.value] {
            selection_.set(value);
            updateGeometry();
            update();
        });
        if (option.value == selection_.get())
            entry.state = Qt::Checked;
    }
}

QColor DeckMenu::fill() const
{
    return onCard_ ? DeckColors::at(Theme::text().resolve(), 0.07) : DeckColors::raised();
}

QFont DeckMenu::titleFont() const
{
    QFont font = Typography::contentFont(fullWidth_ ? 13 : 12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QSize DeckMenu::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    const double padding = fullWidth_ ? 18 : 16;
    const double gap = fullWidth_ ? 8 : kGap;
    // Hugging, a title 50 wide gives 50 + 12 + 9 + 32 = 103. paintEvent() repeats these paddings
    // and gaps, so both places have to change together.
    return QSize(int(std::ceil(metrics.horizontalAdvance(currentTitle()) + gap + kChevron + 2 * padding)),
                 int(std::ceil(std::max(metrics.height(), kChevron) + 2 * kVertical)));
}

// At full width the column decides the width, so the trigger may be narrowed below its title;
// hugging, it may not.
QSize DeckMenu::minimumSizeHint() const { return fullWidth_ ? QSize(0, sizeHint().height()) : sizeHint(); }

void DeckMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(fullWidth_ ? 14 : 11);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, fill());
    const double padding = fullWidth_ ? 18 : 16;
    const QString title = currentTitle();
    const QFont font = titleFont();
    painter.setFont(font);
    painter.setPen(Theme::text().resolve());
    const double titleWidth = QFontMetricsF(font).horizontalAdvance(title);
    painter.drawText(QRectF(padding, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    // At full width the chevron is placed from the right edge: 200 − 18 − 9 = 173. Hugging, it
    // follows the title: 16 + 50 + 12 = 78, which leaves 16 after it in a trigger 103 wide.
    const double chevronX = fullWidth_ ? width() - padding - kChevron : padding + titleWidth + kGap;
    SymbolCatalog::paint(painter, QRectF(chevronX, (height() - kChevron) / 2, kChevron, kChevron),
                         QStringLiteral("chevron.down"), Theme::textDim().resolve());
}

} // namespace tarnwick
