/*
 * Turns the state of the deck's finder, saver and readiness check into the footer's widgets and
 * texts. Two independent choices, leading() and main(), are computed afresh from the deck at each
 * call. make() stores them, together with whether clips existed, and builds the widgets they ask
 * for; stale() compares the stored values with new ones. refresh() works from the stored choices,
 * so it changes texts and enabling but not which widgets exist: a changed case needs another
 * make().
 */
#include "ui/clips/ClipsFooter.h"

#include "capture/transcripts/TranscriptSegments.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"
#include "ui/clips/ClipsDeck.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

ClipsFooter::ClipsFooter(ClipsDeck& deck) : deck_(deck) {}

QString ClipsFooter::savingText(double progress, qint64 chosen)
{
    // With 3 chosen and progress 0.5 this is floor(1.5) + 1 = 2. At progress 1 the sum is 4 and
    // the cap brings it back to 3; with none chosen the cap gives 0.
    const qint64 current = std::min(qint64(std::floor(double(std::max<qint64>(chosen, 1)) * progress)) + 1, chosen);
    return localizedNumbers(u"Saving clip %lld of %lld…"_s, {current, chosen});
}

QString ClipsFooter::doneLine(qint64 made, const std::optional<QUrl>& folder)
{
    return localizedFilled(u"%@ in “%@”"_s,
                           {countPhrase(made, u"clip"_s, u"clips"_s), folder ? lastPathComponent(*folder) : QString()});
}

QString ClipsFooter::durationLine(double duration)
{
    return duration > 0 ? localizedFilled(u"%@ of video"_s, {ClipFinder::timeText(duration)}) : u" "_s;
}

QString ClipsFooter::saveTitle(qint64 chosen)
{
    if (chosen == 1)
        return localized(u"Save the clip"_s);
    return pseudoMarked(localizedNumbers(u"Save %lld clips"_s, {chosen}));
}

ClipsFooter::Leading ClipsFooter::leading() const
{
    // The search is tested first, so it hides whatever phase the saver is still in from an earlier
    // save.
    if (deck_.searching())
        return Leading::searching;
    switch (deck_.saver().phase()) {
    case ClipSaveJob::Phase::saving: return Leading::saving;
    case ClipSaveJob::Phase::done: return Leading::done;
    default: return Leading::resting;
    }
}

ClipsFooter::Main ClipsFooter::main() const
{
    // The order differs from leading(): a saver that is done wins here even while a search runs.
    if (deck_.saver().phase() == ClipSaveJob::Phase::done)
        return Main::showFiles;
    if (!deck_.finder().clips().empty() && !deck_.searching())
        return Main::save;
    return Main::find;
}

bool ClipsFooter::stale() const
{
    // Before the first make() the stored cases are empty optionals, which equal no case, so the
    // footer counts as stale.
    return madeLeading_ != leading() || madeMain_ != main() || madeWithClips_ != !deck_.finder().clips().empty();
}

DeckFooter* ClipsFooter::make()
{
    madeLeading_ = leading();
    madeMain_ = main();
    madeWithClips_ = !deck_.finder().clips().empty();
    // The button handlers capture the deck and not this object, so the deck must outlive the
    // buttons.
    ClipsDeck& deck = deck_;

    auto* start = new QWidget;
    auto* row = new QHBoxLayout(start);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Some cases below build neither of these. Clearing them first keeps refresh() and the
    // accessors from reaching widgets of the footer made before.
    findAgain_ = nullptr;
    line_ = nullptr;
    const auto text = [](std::function<QColor()> ink, Qt::TextElideMode elide) {
        return new ThemeText({.size = 12, .tracking = true, .ink = std::move(ink), .elide = elide});
    };
    switch (*madeLeading_) {
    case Leading::searching:
        first_ = new DeckSecondaryButton(u"Stop"_s, false, [&deck] { deck.finder().stop(); });
        line_ = text(DeckColors::role(Theme::textDim()), Qt::ElideRight);
        break;
    case Leading::saving:
        first_ = new DeckSecondaryButton(u"Stop"_s, false, [&deck] { deck.saver().flag()->cancel(); });
        line_ = text(DeckColors::role(Theme::textDim()), Qt::ElideRight);
        break;
    case Leading::done:
    case Leading::resting:
        first_ = new DeckSecondaryButton(u"Close"_s, false, [&deck] { deck.close(); });
        // After a save "Find again" is offered even when the finder holds no clips.
        if (*madeLeading_ == Leading::done || madeWithClips_)
            findAgain_ = new DeckSecondaryButton(u"Find again"_s, false, [&deck] { deck.find(); });
        if (*madeLeading_ == Leading::done)
            // The green itself reads too faintly on a light footer.
            line_ = text([] { return Theme::readable(doneGreen()); }, Qt::ElideMiddle);
        else if (!madeWithClips_)
            line_ = text(DeckColors::role(Theme::textDim()), Qt::ElideRight);
        break;
    }
    row->addWidget(first_, 0, Qt::AlignVCenter);
    if (findAgain_)
        row->addWidget(findAgain_, 0, Qt::AlignVCenter);
    // Resting with clips has no line; the stretch then takes the free room and keeps the buttons
    // at the start.
    if (line_)
        row->addWidget(line_, 1, Qt::AlignVCenter);
    else
        row->addStretch(1);

    switch (*madeMain_) {
    case Main::showFiles:
        main_ = new DeckMainButton(u"Show files"_s, true, u"folder"_s, false, [&deck] { deck.showFiles(); });
        break;
    case Main::save:
        main_ = new DeckMainButton(saveTitle(qint64(deck.chosen().size())), false, u"scissors"_s, false,
                                   [&deck] { deck.saveChosen(); });
        break;
    case Main::find:
        main_ = new DeckMainButton(u"Find clips"_s, false, u"sparkles"_s, false, [&deck] { deck.find(); });
        break;
    }
    // Runs once the members and stored cases are set, because it reads them; the new line gets its
    // first text here.
    refresh();
    return new DeckFooter(start, main_);
}

void ClipsFooter::refresh()
{
    const bool canSearch = deck_.source().url && deck_.checked() && !deck_.problem() && !deck_.searching();
    // No test for a running search is needed, since this button is not built in the searching
    // case.
    if (findAgain_)
        findAgain_->setEnabled(deck_.checked() && !deck_.problem());
    if (line_ && madeLeading_) {
        switch (*madeLeading_) {
        case Leading::searching: line_->setText(deck_.finder().detail()); break;
        case Leading::saving:
            line_->setText(savingText(deck_.saver().progress(), qint64(deck_.chosen().size())));
            break;
        case Leading::done:
            line_->setText(doneLine(deck_.saver().made().size(), deck_.saver().folder()));
            break;
        case Leading::resting: line_->setText(durationLine(deck_.source().duration)); break;
        }
    }
    // The widgets are held by QPointer, so a footer that has been deleted leaves null here and
    // refresh() does nothing.
    if (!main_ || !madeMain_)
        return;
    if (*madeMain_ == Main::save) {
        const QString title = saveTitle(qint64(deck_.chosen().size()));
        // The button is touched only when the title differs. A title such as "Save 10 clips" may
        // need another width than "Save 9 clips", so the layout is told to ask again.
        if (main_->text() != title) {
            main_->setText(title);
            main_->updateGeometry();
        }
        // main() still answers save while a save is running, so the button stays in place and is
        // disabled here.
        main_->setActionEnabled(!deck_.chosen().isEmpty() && deck_.saver().phase() != ClipSaveJob::Phase::saving);
    } else if (*madeMain_ == Main::find) {
        main_->setActionEnabled(canSearch);
    }
}

} // namespace tarnwick
