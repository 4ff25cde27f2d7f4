/*
 * Shows how large the first picture becomes at the chosen factor and lets the user pick that
 * factor. The constructor builds the children once; after that follow() rewrites them from the
 * sheet, so the card holds no copy of the factor or the sizes. The one write goes the other way,
 * from the switch into setFactor(). The card connects to none of the sheet's signals, so its owner
 * has to call follow() after a change made elsewhere.
 */
#include "ui/upscale/UpscaleOutputCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/upscale/UpscaleRules.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/ThemeText.h"
#include "ui/upscale/UpscaleDeckText.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The large line may shrink to half its last size before it runs over.
constexpr double kLeastScale = 0.5;

// Tests whether a number is present, not its value, so a zero is still formatted as a number.
QString figure(const std::optional<qint64>& number)
{
    return number ? UpscaleRules::groupedNumber(*number) : u"—"_s;
}

} // namespace

std::optional<std::pair<qint64, qint64>> UpscaleOutputCard::outputSize(const UpscaleSheetState& sheet)
{
    if (sheet.sources().isEmpty())
        return std::nullopt;
    const std::optional<QSize> size = sheet.size(sheet.sources().first());
    if (!size)
        return std::nullopt;
    // The 64-bit factor widens both products: a width of 1 500 000 000 at 4 gives 6 000 000 000,
    // which an int could not hold.
    const qint64 factor = sheet.factor();
    return std::pair(size->width() * factor, size->height() * factor);
}

UpscaleOutputCard::UpscaleOutputCard(UpscaleSheetState& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , hero_(new DeckHeroNumber(QString(), std::nullopt, [this] {
        // Asked through a callback because the answer covers every picture and can change while
        // the first one's digits stay the same.
        return sheet_.isTooLarge() ? Theme::dangerText() : Theme::text().resolve();
    }))
    , from_(new Mono(QString()))
    , factor_(new PillSwitch({u"2×"_s, u"4×"_s}, PillSwitch::Style::accent))
    , pixels_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new Mono(u"OUTPUT DIMENSIONS"_s));
    hero_->setLeastScale(kLeastScale);
    // Ignoring the width hint keeps a long number from widening the card; the line shrinks
    // instead.
    hero_->setSizePolicy(QSizePolicy::Ignored, hero_->sizePolicy().verticalPolicy());
    column->addWidget(hero_);
    from_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(from_);

    // The switch and its two lines side by side, or the lines under the
    // switch where the card is too narrow for both.
    factor_->setFixedWidth(kSwitchWidth);
    auto* lines = new QWidget;
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(4);
    linesColumn->addWidget(pixels_, 0, Qt::AlignRight);
    auto* aspect = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())},
                                 localized(u"Same aspect ratio"_s));
    linesColumn->addWidget(aspect, 0, Qt::AlignRight);
    auto* row = new QWidget;
    factorRow_ = new RowOrColumnLayout(factor_, lines, kSwitchGap, kStackedSpacing, row);
    column->addWidget(row);

    connect(factor_, &PillSwitch::picked, this, [this](int index) {
        // Index 0 is the 2× segment, matching the order given to the switch and the reverse
        // mapping in follow().
        sheet_.setFactor(index == 0 ? 2 : 4);
        // The sheet keeps its factor while a run goes on.
        follow();
    });
    DeckFlags::watch(*this, [this] { layout()->setSpacing(DeckFlags::compact(*this) ? 10 : 14); });
    column->setSpacing(DeckFlags::compact(*this) ? 10 : 14);
    follow();
}

void UpscaleOutputCard::follow()
{
    const std::optional<std::pair<qint64, qint64>> size = outputSize(sheet_);
    const std::optional<qint64> width = size ? std::optional(size->first) : std::nullopt;
    const std::optional<qint64> height = size ? std::optional(size->second) : std::nullopt;
    hero_->setRuns({{figure(width)}, {u"  ×  "_s, true}, {figure(height)}, {u"  px"_s, true}});
    hero_->update();
    const std::optional<QSize> source =
        sheet_.sources().isEmpty() ? std::nullopt : sheet_.size(sheet_.sources().first());
    from_->setText(UpscaleDeckText::fromLabel(source));
    // Any factor other than 2 selects the second segment.
    factor_->setSelection(sheet_.factor() == 2 ? 0 : 1);
    factor_->setEnabled(!sheet_.job().running());
    pixels_->setText(UpscaleDeckText::pixelsLine(sheet_.factor()));
}

} // namespace tarnwick
