/*
 * Passes clicks on two buttons to the shared state and lets that state decide when they can be
 * pressed. The buttons keep no condition of their own: refresh works both out again from the state
 * at each call.
 */
#include "ui/brand/BrandCheckButtons.h"

#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SheetButton.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandCheckButtons::BrandCheckButtons(BrandGuardianState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    files_ = new SheetButton(localized(u"Check Files…"_s), SheetButtonStyle::Weight::normal);
    selection_ = new SheetButton(localized(u"Check Selection"_s), SheetButtonStyle::Weight::primary);
    new RowOrColumnLayout(files_, selection_, 8, 8, this);
    connect(files_, &QAbstractButton::clicked, this, [this] { state_.chooseLayoutsToCheck(); });
    connect(selection_, &QAbstractButton::clicked, this, [this] { state_.checkLayouts(); });
    for (const auto signal : {&BrandGuardianState::guideChanged, &BrandGuardianState::analyzingChanged})
        connect(&state_, signal, this, &BrandCheckButtons::refresh);
    // No signal has come yet, so this sets the first enabled states.
    refresh();
}

void BrandCheckButtons::refresh()
{
    const bool usable = !state_.analyzing() && state_.canCheck();
    files_->setEnabled(usable);
    // An empty selection blocks only this button; the file chooser needs no current layouts.
    selection_->setEnabled(usable && !state_.currentLayouts().isEmpty());
}

} // namespace tarnwick
