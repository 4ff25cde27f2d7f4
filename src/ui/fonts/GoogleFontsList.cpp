/*
 * Joins the catalogue model, the row delegate and the context menu into one list view; the
 * delegate keeps a reference to the model, so model_ must stay declared before delegate_.
 */
#include "ui/fonts/GoogleFontsList.h"

#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/GoogleFamilyActions.h"
#include "ui/fonts/GoogleFamilyModel.h"
#include "ui/fonts/GoogleRowDelegate.h"
#include "ui/menus/ContextClickCatcher.h"

namespace tarnwick {

GoogleFontsList::GoogleFontsList(GoogleFamilyActions& actions, QWidget* parent)
    : FamilyListView(actions.state(), parent)
    , actions_(actions)
    , model_(new GoogleFamilyModel(actions.state(), this))
    , delegate_(new GoogleRowDelegate(*model_, actions, *this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    // New looks can mean new row heights, as with another preview size; the delayed layout gathers
    // several signals into one pass.
    connect(model_, &GoogleFamilyModel::looksChanged, this, [this] { scheduleDelayedItemsLayout(); });
    connect(model_, &GoogleFamilyModel::unfolded, this,
            [this](const GoogleFamily& family) { actions_.downloadAllStyles(family); });
    themedContextMenuAt(*this, [this](MenuModel& menu, QPoint at) {
        const QModelIndex index = indexAt(at);
        // Off the rows the index is invalid and the menu gets no items.
        if (index.isValid())
            actions_.menu(menu, model_->familyOf(index.row()));
    });
}

GoogleFontsList::~GoogleFontsList() = default;

std::optional<int> GoogleFontsList::rowOfFamily(const QString& name) const { return model_->rowOf(name); }

} // namespace tarnwick
