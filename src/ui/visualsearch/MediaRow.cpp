/*
 * Ties a three-way switch to the stored media choice in both directions: a pick is written to the
 * state, and a change of the state is copied back into the switch.
 */
#include "ui/visualsearch/MediaRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QHBoxLayout>

namespace tarnwick {

MediaRow::MediaRow(VisualSearchState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                 localized(QStringLiteral("Show"))));
    // The switch localises its titles itself.
    switch_ = new PillSwitch({QStringLiteral("All"), QStringLiteral("Images"), QStringLiteral("Videos")},
                             PillSwitch::Style::accent);
    switch_->setMaximumWidth(kMostSwitchWidth);
    // The signal connected below reports later changes only, so the stored choice is copied once
    // here.
    switch_->setSelection(state_.mediaSelection());
    row->addWidget(switch_, 1);
    row->addStretch(0);
    // The index refers to the titles by their order in the list above, so reordering them changes
    // what a pick stores.
    connect(switch_, &PillSwitch::picked, this, [this](int index) { state_.setMediaSelection(index); });
    connect(&state_, &VisualSearchState::changed, this, [this] { switch_->setSelection(state_.mediaSelection()); });
}

} // namespace tarnwick
