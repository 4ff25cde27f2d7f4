/*
 * Turns the brand guardian state into a set of actions and those actions into menu entries. A
 * change of the guide list goes to followGuides(), which rebuilds the guide actions and then calls
 * follow(); the other connected signals go straight to follow(), which just refreshes checks,
 * titles and enabled states. Triggering an action calls the state, whose signals bring the result
 * back here. fill() copies the actions as they stand into a model.
 */
#include "ui/brand/BrandGuideMenu.h"

#include "platform/text/Localization.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/menus/MenuModel.h"

#include <QAction>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandGuideMenu::BrandGuideMenu(BrandGuardianState& state, QObject* parent)
    : QObject(parent),
      state_(state),
      import_(new QAction(localized(u"Import Brandbook…"_s), this)),
      addPart_(new QAction(localized(u"Add Guide Part…"_s), this)),
      newBrand_(new QAction(localized(u"New Brand"_s), this)),
      edit_(new QAction(this))
{
    connect(import_, &QAction::triggered, this, [this] { state_.chooseBrandbook(); });
    connect(addPart_, &QAction::triggered, this, [this] { state_.addGuideParts(); });
    connect(newBrand_, &QAction::triggered, this, [this] { state_.chooseNewBrand(); });
    connect(edit_, &QAction::triggered, this, [this] { state_.toggleEditing(); });
    connect(&state_, &BrandGuardianState::guidesChanged, this, &BrandGuideMenu::followGuides);
    for (const auto signal : {&BrandGuardianState::guideChanged, &BrandGuardianState::analyzingChanged,
                              &BrandGuardianState::editingChanged})
        connect(&state_, signal, this, &BrandGuideMenu::follow);
    followGuides();
}

void BrandGuideMenu::followGuides()
{
    // qDeleteAll() deletes the actions but leaves their pointers in the list, so the list has to
    // be cleared before it is filled again.
    qDeleteAll(guideActions_);
    guideActions_.clear();
    for (const BrandGuide& guide : state_.guides()) {
        auto* action = new QAction(guide.name, this);
        action->setCheckable(true);
        // The guide as listed now: the list is made anew at every change.
        connect(action, &QAction::triggered, this, [this, guide] { state_.chooseGuide(guide); });
        guideActions_.append(action);
    }
    // The new actions start unchecked, so the check on the current guide has to be set again.
    follow();
}

void BrandGuideMenu::follow()
{
    const QList<BrandGuide>& guides = state_.guides();
    // Actions and guides are matched by position, so this relies on followGuides() having run
    // since the list last changed. The check compares ids, so two guides of the same name stay
    // distinct.
    for (qsizetype index = 0; index < guideActions_.size(); ++index)
        guideActions_[index]->setChecked(guides[index].id == state_.guide().id);
    const bool idle = !state_.reading();
    import_->setEnabled(idle);
    // With a guide on the card that is not saved, adding stays off even when nothing is being
    // read, while importing is on.
    addPart_->setEnabled(idle && state_.guideIsSaved());
    edit_->setText(localized(state_.editing() ? u"Done Editing"_s : u"Edit Guide"_s));
}

void BrandGuideMenu::fill(MenuModel& model) const
{
    // Starts from the entries the model already has, so those stay in front and the new ones are
    // appended.
    MenuModel::EntryList entries = model.entries();
    const auto add = [&entries](QAction* action) {
        // Titles are shown as the actions hold them: guide names as written,
        // the rest localised already.
        auto entry = MenuEntry::makeAction(action->text(), action->isEnabled(),
                                           [action = QPointer<QAction>(action)] {
                                               if (action)
                                                   action->trigger();
                                           });
        entry->state = action->isChecked() ? Qt::Checked : Qt::Unchecked;
        entries.append(std::move(entry));
    };
    for (QAction* guide : guideActions_)
        add(guide);
    if (!guideActions_.isEmpty())
        entries.append(MenuEntry::makeSeparator());
    for (QAction* action : {import_, addPart_, newBrand_, edit_})
        add(action);
    model.setEntries(std::move(entries));
}

} // namespace tarnwick
