/*
 * Shows a guide's colours grouped by role and keeps the groups in step with the shared state. The
 * constructor builds empty sections, and follow fills them from the guide. The tints take another
 * path: follow stores them in tints_, and the disclosure gets its content from tintsBody, which
 * builds it from that list. The secondary and text sections are hidden rather than deleted when
 * their role has no colours.
 */
#include "ui/brand/BrandColourLists.h"

#include "platform/text/Localization.h"
#include "ui/brand/BrandCardPieces.h"
#include "ui/brand/BrandCardSection.h"
#include "ui/brand/BrandColourFlow.h"
#include "ui/brand/BrandColourGroups.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandGuideCard.h"
#include "ui/brand/BrandTintsList.h"
#include "ui/kit/Disclosure.h"

#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The flow comes back through the reference parameter and the section as the result, so the caller
// keeps both: one to hide, one to fill.
BrandCardSection* section(const QString& heading, BrandColourFlow*& flow)
{
    auto* made = new BrandCardSection(heading);
    flow = new BrandColourFlow;
    made->addRow(flow);
    return made;
}

} // namespace

BrandColourLists::BrandColourLists(BrandGuardianState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The groups stand apart as the card's sections do outside the editor,
    // the only place the lists are shown.
    column->setSpacing(BrandGuideCard::kViewSpacing);
    primary_ = section(u"Primary colours"_s, primaryFlow_);
    secondary_ = section(u"Secondary colours"_s, secondaryFlow_);
    text_ = section(u"Text colours"_s, textFlow_);
    tintsGroup_ = new Disclosure(QString(), {.get = [this] { return state_.showTints(); },
                                             .set = [this](bool open) { state_.setShowTints(open); }},
                                 [this] { return tintsBody(); });
    for (QWidget* part : {static_cast<QWidget*>(primary_), static_cast<QWidget*>(secondary_),
                          static_cast<QWidget*>(text_), static_cast<QWidget*>(tintsGroup_)})
        column->addWidget(part);

    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandColourLists::follow);
    connect(&state_, &BrandGuardianState::showTintsChanged, tintsGroup_, &Disclosure::refresh);
}

BrandTintsList* BrandColourLists::tintsList() const { return tintsList_; }

QWidget* BrandColourLists::tintsBody()
{
    // Both members set here are QPointers, which turn null once their widget is deleted; follow
    // relies on that to know whether there is a body to update.
    tintsBody_ = new QWidget;
    auto* holder = new QVBoxLayout(tintsBody_);
    holder->setContentsMargins(0, 0, 0, 0);
    tintsList_ = new BrandTintsList(tints_);
    holder->addWidget(tintsList_);
    return tintsBody_;
}

void BrandColourLists::follow()
{
    // Set aside by the card (the other form of the colours shows): the
    // rows are made when it comes back. A widget never shown yet is not.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    const BrandGuide& guide = state_.guide();
    primaryFlow_->setColours(guide.colorsWithRole(u"primary"_s), true);
    for (const auto& [part, flow, role] : {std::tuple(secondary_, secondaryFlow_, u"secondary"_s),
                                           std::tuple(text_, textFlow_, u"text"_s)}) {
        const QList<BrandGuide::Color> colours = guide.colorsWithRole(role);
        flow->setColours(colours, false);
        part->setVisible(!colours.isEmpty());
    }
    const QList<BrandGuide::Color> tints = BrandColourGroups::tints(guide);
    tintsGroup_->setVisible(!tints.isEmpty());
    // Equal tints leave the title and rows as they are. On the first call tints_ is empty, so a
    // guide without tints returns here too, its untitled group already hidden.
    if (tints == tints_)
        return;
    tintsGroup_->setTitle(BrandCardPieces::tintsLabel(tints.size()));
    // Stored even when there is no body, since tintsBody reads it when the content is next built.
    tints_ = tints;
    // An open group shows the new tints in place and stays open.
    if (tintsBody_) {
        // Deleting the old list takes it out of the layout and clears the pointer before the new
        // one goes in.
        delete tintsList_;
        tintsList_ = new BrandTintsList(tints_);
        tintsBody_->layout()->addWidget(tintsList_);
    }
}

} // namespace tarnwick
