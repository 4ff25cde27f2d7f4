/*
 * Lets the user choose the upscale mode and, for the fast mode, the strength of the noise
 * reduction, and warns when the model is not available. The cards and the switch write their
 * choice to the sheet, and follow() reads it back to set the selection, the hint and what is
 * visible. The constant tables tie positions on screen to values, so their order is part of the
 * logic.
 */
#include "ui/upscale/UpscaleModeCard.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckPair.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/upscale/UpscaleSheetState.h"
#include "ui/upscale/UpscaleStatusLine.h"

#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Upscaler::Denoise;
using Upscaler::Mode;

struct Option {
    Mode mode;
    const char16_t* symbol;
    const char16_t* line;
};

// The order counts: the constructor pairs the cards by position, the first two in one row and the
// last two in the next, and follow() matches each card with the entry at the same index.
constexpr Option kOptions[] = {
    {Mode::photo, u"camera", u"Photographic images"},
    {Mode::graphics, u"square.on.circle", u"Logos & illustrations"},
    {Mode::fast, u"bolt", u"Prioritise speed"},
    {Mode::accurate, u"viewfinder", u"Prioritise accuracy"},
};

// Serves as titles, as the meaning of a picked index and for finding the selected position, so one
// order covers all three.
constexpr Denoise kLevels[] = {Denoise::low, Denoise::medium, Denoise::high};

} // namespace

UpscaleModeCard::UpscaleModeCard(UpscaleSheetState& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , hint_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true}))
    , noise_(new QWidget)
    , noiseSwitch_(new PillSwitch({}, PillSwitch::Style::light))
{
    for (const Option& option : kOptions) {
        // Copied for the handler, which runs long after this loop has ended.
        const Mode mode = option.mode;
        options_.append(new DeckOptionCard(QString::fromUtf16(option.symbol), mode.title(),
                                           {QString::fromUtf16(option.line)}, false, true, false, [this, mode] {
                                               // The sheet keeps its mode while a run goes on.
                                               sheet_.setMode(mode);
                                           }));
    }
    firstPair_ = new DeckPair(options_.at(0), options_.at(1));
    secondPair_ = new DeckPair(options_.at(2), options_.at(3));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new Mono(u"UPSCALE MODE"_s));
    column->addWidget(firstPair_);
    column->addWidget(secondPair_);
    // Takes whatever width the column gives and wraps, so a long hint does not widen the card.
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(hint_);

    QStringList levels;
    for (const Denoise level : kLevels)
        levels.append(Upscaler::title(level));
    noiseSwitch_->setTitles(levels);
    noiseSwitch_->setMaximumWidth(kNoiseWidth);
    // Label and switch sit in one widget, so follow() shows or hides them together.
    auto* noise = new QVBoxLayout(noise_);
    noise->setContentsMargins(0, 0, 0, 0);
    noise->setSpacing(8);
    noise->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())},
                                   localized(u"Noise reduction"_s)));
    noise->addWidget(noiseSwitch_);
    column->addWidget(noise_);

    ThemeText* warning = nullptr;
    // The call also hands back the line's text through its argument, which is dereferenced right
    // after.
    warning_ = UpscaleStatusLine::missingModelLine(warning);
    ThemeText::Style wrapped = warning->style();
    wrapped.wraps = true;
    warning->setStyle(wrapped);
    // As wide as it asks where there is room, else wrapped to the room left.
    warning->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The text takes the room the line's trailing stretch would.
    auto* line = static_cast<QBoxLayout*>(warning_->layout());
    line->setStretchFactor(warning, 1);
    // The last item of the line is the stretch; at 0 it no longer competes with the text for
    // width.
    line->setStretch(line->count() - 1, 0);
    column->addWidget(warning_);

    connect(noiseSwitch_, &PillSwitch::picked, this, [this](int index) {
        // The index is checked before it picks a level from the table.
        if (index >= 0 && index < int(std::size(kLevels)))
            sheet_.setDenoise(kLevels[index]);
        // Reads the level back, so the switch shows what the sheet holds even if it did not take
        // the pick.
        follow();
    });
    follow();
}

// Safe to repeat, as it only copies the sheet's state into the widgets. The constructor ends with
// it so that the first showing is already right.
void UpscaleModeCard::follow()
{
    const Mode mode = sheet_.mode();
    const bool running = sheet_.job().running();
    for (qsizetype at = 0; at < options_.size(); ++at)
        options_.at(at)->setSelected(kOptions[at].mode == mode);
    hint_->setText(mode.detail());
    noise_->setVisible(mode == Mode::fast);
    const Denoise level = sheet_.denoise();
    // The distance from the table's start is the switch position: medium gives 1.
    noiseSwitch_->setSelection(int(std::find(std::begin(kLevels), std::end(kLevels), level) - std::begin(kLevels)));
    noiseSwitch_->setEnabled(!running);
    warning_->setVisible(!sheet_.modelAvailable());
}

} // namespace tarnwick
