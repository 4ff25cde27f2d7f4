/*
 * Stacks a section's header over its content and sets the margins of both for one of two places,
 * the list or a pinned area. The constructor leaves all margins at zero, so the owner calls
 * placeInList or placePinned afterwards; each overwrites what the other set, and a block can move
 * between the places. Folding is separate and only shows or hides the content box.
 */
#include "ui/sidebar/SidebarSectionBlock.h"

#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/sidebar/SectionHeader.h"
#include "ui/sidebar/SidebarRowList.h"

#include <QVBoxLayout>

namespace tarnwick {
namespace {

constexpr int kListLeading = 14;
constexpr int kListTrailing = 2;
constexpr int kListSwitchInset = 13;
constexpr int kPinnedSwitchInset = -1;
// A card's sides, pinned or in the list; rows keep their own inset.
constexpr int kCardSides = 16;

QVBoxLayout* column(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

SidebarSectionBlock::SidebarSectionBlock(AppState& app, SidebarSection section, QWidget* content, QWidget* accessory,
                                         QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , section_(section)
    , headerBox_(new QWidget(this))
    , header_(new SectionHeader(app, section, accessory, headerBox_))
    , contentBox_(new QWidget(this))
    , content_(content)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column(headerBox_, 0)->addWidget(header_);
    QVBoxLayout* contentColumn = column(contentBox_, 2);
    if (content_) {
        // The content now belongs to the block and is deleted with it.
        content_->setParent(contentBox_);
        contentColumn->addWidget(content_);
    }
    QVBoxLayout* layout = column(this, 0);
    layout->addWidget(headerBox_);
    layout->addWidget(contentBox_);
    connect(&app_.sidebar(), &SidebarLayout::sidebarCollapsedChanged, this, &SidebarSectionBlock::fold);
    // The signal tells only of later changes, so the present state is applied here.
    fold();
}

bool SidebarSectionBlock::holdsRows(SidebarSection section)
{
    return section == SidebarSection::favorites || section == SidebarSection::volumes
        || section == SidebarSection::system;
}

void SidebarSectionBlock::fold()
{
    // Without content the section shows its header only, folded or not.
    contentBox_->setVisible(content_ && !app_.sidebar().sidebarCollapsed().contains(section_));
}

void SidebarSectionBlock::placeInList(bool isFirst)
{
    header_->setPlacement(isFirst, kListSwitchInset);
    headerBox_->layout()->setContentsMargins(kListLeading, 0, kListTrailing, 0);
    // Rows bring a side inset of their own, so their box adds none; a card gets its sides from the
    // box.
    const int sides = holdsRows(section_) ? 0 : kCardSides;
    contentBox_->layout()->setContentsMargins(sides, 0, sides, 0);
    // Puts back the inset that placePinned sets to 0. The cast gives null for cards and for
    // missing content.
    if (auto* rows = qobject_cast<SidebarRowList*>(content_))
        rows->setSideInset(SidebarRowList::kSideInset);
}

void SidebarSectionBlock::placePinned(Area area, bool isFirst, bool isLastOfBottom)
{
    header_->setPlacement(isFirst, kPinnedSwitchInset);
    headerBox_->layout()->setContentsMargins(14, isFirst ? 0 : 10, 16, 0);
    const bool rowsHere = holdsRows(section_);
    const int top = rowsHere ? 1 : 4;
    const int sides = rowsHere ? 22 : kCardSides;
    // The last block of the bottom area ends flush with 0; elsewhere rows leave 4 below them and
    // cards 7. The last flag has no effect in another area.
    const int bottom = area == Area::bottom && isLastOfBottom ? 0 : rowsHere ? 4 : 7;
    contentBox_->layout()->setContentsMargins(sides, top, sides, bottom);
    // The box already gives rows 22 at the sides; with their own 6 they would stand 28 in.
    if (auto* rows = qobject_cast<SidebarRowList*>(content_))
        rows->setSideInset(0);
}

} // namespace tarnwick
