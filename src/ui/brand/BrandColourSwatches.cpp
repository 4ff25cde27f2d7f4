#include "ui/brand/BrandColourSwatches.h"

#include "ui/brand/BrandCardSection.h"
#include "ui/brand/BrandColourFlow.h"
#include "ui/brand/BrandColourGroups.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/FlowLayout.h"

#include <QVBoxLayout>

namespace tarnwick {

BrandColourSwatches::BrandColourSwatches(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent), state_(state), flow_(new BrandColourFlow), entryRow_(new QWidget)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Both flows are rows of the section, as far apart as its rows are.
    column->setSpacing(BrandCardSection::kSpacing);
    column->addWidget(flow_);
    auto* pieces = new FlowLayout(kEntrySpacing, entryRow_);
    pieces->setContentsMargins(0, 0, 0, 0);
    column->addWidget(entryRow_);

    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandColourSwatches::follow);
    connect(&state_, &BrandGuardianState::editingChanged, this, &BrandColourSwatches::follow);
}

void BrandColourSwatches::follow()
{
    // Set aside by the card (the other form of the colours shows): the
    // rows are made when it comes back. A widget never shown yet is not.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    const bool editing = state_.editing();
    BrandColourFlow::Remove remove;
    if (editing)
        remove = [&state = state_](const BrandGuide::Color& colour) { state.removeColor(colour); };
    flow_->setColours(BrandColourGroups::swatchColours(state_.guide()), !editing, std::move(remove));
    // The entry is made when the editor first opens: most cards are only
    // looked at.
    if (editing && !entry_.field) {
        entry_ = BrandColourEntry::make(state_);
        for (QWidget* piece : entry_.pieces())
            entryRow_->layout()->addWidget(piece);
    }
    entryRow_->setVisible(editing);
}

} // namespace tarnwick
