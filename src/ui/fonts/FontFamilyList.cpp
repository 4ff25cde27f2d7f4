/*
 * Joins a model with style rows, a character reader and a row delegate into the scrolling list,
 * and schedules a new layout when a signal may mean changed row heights.
 */
#include "ui/fonts/FontFamilyList.h"

#include "fonts/library/FontLibrary.h"
#include "ui/fonts/FaceCharacters.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyRowDelegate.h"
#include "ui/fonts/FontFamilyModel.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/GlyphGrid.h"
#include "ui/menus/ContextClickCatcher.h"

namespace tarnwick {

FontFamilyList::FontFamilyList(FamilyActions& actions, QWidget* parent)
    : FamilyListView(actions.state(), parent)
    , actions_(actions)
    , model_(new FontFamilyModel(actions.state(), true, this))
    , characters_(new FaceCharacters(actions.state().library(), GlyphGrid::kLimit, this))
    , delegate_(new FamilyRowDelegate(*model_, actions, *characters_, *this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    // Delayed layouts merge, so a library change that arrives both through the model and as
    // stateChanged costs a single pass.
    connect(model_, &FontFamilyModel::looksChanged, this, [this] { scheduleDelayedItemsLayout(); });
    connect(characters_, &FaceCharacters::loaded, this, [this] { scheduleDelayedItemsLayout(); });
    connect(&actions_.state().library(), &FontLibrary::stateChanged, this, [this] { scheduleDelayedItemsLayout(); });
    themedContextMenuAt(*this, [this](MenuModel& menu, QPoint at) {
        // Style and action rows carry their family's index too, so a click on them finds the same
        // family.
        const QModelIndex index = indexAt(at);
        if (index.isValid())
            actions_.familyMenu(menu, model_->familyOf(index.row()));
    });
}

FontFamilyList::~FontFamilyList() = default;

std::optional<int> FontFamilyList::rowOfFamily(const QString& name) const { return model_->rowOf(name); }

} // namespace tarnwick
