/*
 * Switches the guardian to another guide, a new brand or an imported brandbook, asking first about
 * unsaved edits. The choose coroutines await leaveEdits() and go on only if it yields true, while
 * selectGuide() and newBrand() replace the guide without asking. The state may be destroyed while
 * a question is open, so each coroutine holds a QPointer and tests it after the await, before
 * touching a member.
 */
#include "ui/brand/BrandGuardianState.h"

#include "platform/text/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// These values are positions in the question's list of choices, so both must keep the same order.
enum Answer { save, dontSave, cancel };

} // namespace

void BrandGuardianState::selectGuide(const BrandGuide& guide)
{
    setGuide(guide);
    store_->makeCurrent(guide);
    // The old reports were made against the former guide.
    setReports({});
}

void BrandGuardianState::newBrand()
{
    setGuide(freshGuide(localized(u"New brand"_s)));
    setEditing(true);
    setPage(1);
}

void BrandGuardianState::toggleEditing()
{
    // A failed save closes the editor too: the guide stays on the card and
    // the notice says why it was not written.
    if (editing_)
        saveGuide();
    setEditing(!editing_);
    setPage(1);
}

bool BrandGuardianState::hasUnsavedEdits() const
{
    if (!editing_)
        return false;
    const auto saved = std::ranges::find(guides_, guide_.id, &BrandGuide::id);
    // A guide not yet in the list is measured against a bare one with its id and the default name,
    // so an untouched new brand need not raise the question.
    BrandGuide reference = saved != guides_.cend() ? *saved : BrandGuide(guide_.id, localized(u"New brand"_s));
    // Saving stamps the stored copy only.
    reference.updated = guide_.updated;
    return reference != guide_;
}

QCoro::Task<bool> BrandGuardianState::leaveEdits()
{
    // A second request while the question is open is refused rather than asked again.
    if (askingToSave_)
        co_return false;
    if (!hasUnsavedEdits())
        co_return true;
    // With no way to ask, staying put keeps the edits.
    if (!host_.askChoice)
        co_return false;
    FileOps::ChoiceQuestion question;
    question.message = pseudoMarked(localized(u"Save changes to “%1”?"_s).arg(BrandStore::title(guide_)));
    question.informativeText = localized(u"Your changes to this guide are lost if you don't save them."_s);
    question.choices = {localized(u"Save"_s), localized(u"Don't Save"_s), localized(u"Cancel"_s)};
    question.destructive = dontSave;
    question.cancel = cancel;
    const QPointer<BrandGuardianState> self(this);
    askingToSave_ = true;
    QCoro::Task<int> asking = host_.askChoice(std::move(question));
    const int answer = co_await asking;
    if (!self)
        co_return false;
    self->askingToSave_ = false;
    switch (answer) {
    // A failed save yields false, so the caller stays on the edited guide.
    case save: co_return self->saveGuide();
    case dontSave: co_return true;
    default: co_return false;
    }
}

// The guide is taken by value: the coroutine's own copy outlives the wait, where a reference could
// dangle.
QCoro::Task<> BrandGuardianState::chooseGuide(BrandGuide guide)
{
    const QPointer<BrandGuardianState> self(this);
    QCoro::Task<bool> leaving = leaveEdits();
    const bool goOn = co_await leaving;
    if (!goOn || !self)
        co_return;
    // A Save of this very guide has made the chosen copy old.
    const auto stored = std::ranges::find(self->guides_, guide.id, &BrandGuide::id);
    self->selectGuide(stored != self->guides_.cend() ? *stored : guide);
}

QCoro::Task<> BrandGuardianState::chooseNewBrand()
{
    const QPointer<BrandGuardianState> self(this);
    QCoro::Task<bool> leaving = leaveEdits();
    const bool goOn = co_await leaving;
    if (goOn && self)
        self->newBrand();
}

QCoro::Task<> BrandGuardianState::chooseBrandbook()
{
    const QPointer<BrandGuardianState> self(this);
    QCoro::Task<bool> leaving = leaveEdits();
    const bool goOn = co_await leaving;
    if (!goOn || !self)
        co_return;
    QCoro::Task<> importing = self->importBrandbook();
    co_await importing;
}

} // namespace tarnwick
