/*
 * Assembles the upscale tool's cards and footer in a deck and passes updates on to them. The cards
 * share one UpscaleSheetState, and the page subscribes to nothing: its owner calls follow() after
 * a change of state and progressed() while a run advances. The page also keeps keyboard focus
 * going round within itself.
 */
#include "ui/upscale/UpscaleDeckPage.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckProblemsSlot.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/upscale/UpscaleDeckFooter.h"
#include "ui/upscale/UpscaleDeckText.h"
#include "ui/upscale/UpscaleModeCard.h"
#include "ui/upscale/UpscaleOutputCard.h"
#include "ui/upscale/UpscaleSheetState.h"
#include "ui/upscale/UpscaleSourceCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Whether Tab may stop at `widget`.
bool takesTab(const QWidget& widget)
{
    // The policy is a set of flags: StrongFocus contains TabFocus and passes, ClickFocus does not.
    // A widget with a focus proxy is passed over, since setFocus() would land on the proxy
    // instead.
    return (widget.focusPolicy() & Qt::TabFocus) && widget.isEnabled() && widget.isVisible() &&
           !widget.focusProxy();
}

} // namespace

DeckProblems* UpscaleDeckPage::problems() const { return problems_->problems(); }

// The source card gets pairs of getter and setter, so fullName_ and showFiles_ live in the page.
// destinationCard_ borrows the folder button from destination_, which therefore has to be declared
// before it. The deck starts with an empty head that follow() fills in.
UpscaleDeckPage::UpscaleDeckPage(UpscaleSheetState& sheet, DeckHeader* header,
                                 UpscaleDestinationCard::ChooseFolder choose, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , deck_(new ToolDeckScaffold(header, DeckHead{}, kSpacing, kCompactSpacing, [](double) {}, this))
    , source_(new UpscaleSourceCard(sheet, {[this] { return fullName_; }, [this](bool full) { fullName_ = full; }},
                                    {[this] { return showFiles_; }, [this](bool open) { showFiles_ = open; }}))
    , problems_(new DeckProblemsSlot(kProblemRows))
    , output_(new UpscaleOutputCard(sheet))
    , mode_(new UpscaleModeCard(sheet))
    , destination_(new UpscaleDestinationCard(sheet, std::move(choose)))
    , destinationCard_(new DeckCard(u"Save destination"_s, &destination_->folderButton(), destination_))
    , privacy_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())},
                             localized(u"On this computer · No uploads"_s)))
    , footer_(new UpscaleDeckFooter(sheet))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);

    auto* privacy = new QWidget;
    auto* privacyRow = new QHBoxLayout(privacy);
    privacyRow->setContentsMargins(0, 0, 0, 0);
    privacyRow->setSpacing(10);
    // This stretch and its twin at the end centre the symbol and the text.
    privacyRow->addStretch(1);
    privacyRow->addWidget(new DeckSymbol(u"laptopcomputer"_s, 13, DeckColors::role(Theme::textDim())), 0,
                          Qt::AlignVCenter);
    privacy_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    privacyRow->addWidget(privacy_, 0, Qt::AlignVCenter);
    privacyRow->addStretch(1);

    deck_->addCard(source_);
    deck_->addCard(problems_);
    deck_->addCard(new DeckCard(std::nullopt, nullptr, output_));
    deck_->addCard(mode_);
    deck_->addCard(destinationCard_);
    deck_->addCard(privacy);
    deck_->setFooter(footer_);
    follow();
}

void UpscaleDeckPage::follow()
{
    const UpscaleJob& job = sheet_.job();
    DeckHead head;
    head.state = UpscaleDeckText::stateWord(job);
    if (job.running())
        head.stateColor = signalOrange();
    // An equal head is not set again, so the header is left alone when neither word nor colour
    // changed.
    if (!(head == deck_->head()))
        deck_->setHead(head);

    source_->follow();
    problems_->show(job.failures(), job.running());
    output_->follow();
    mode_->follow();
    destination_->follow();
    footer_->follow();
}

// The light counterpart of follow(): head, problems and the other cards stay as they are until the
// next full call.
void UpscaleDeckPage::progressed()
{
    source_->progressed();
    footer_->progressed();
}

bool UpscaleDeckPage::focusNextPrevChild(bool next)
{
    // The window's focus chain runs on into the panes; the page keeps its
    // own round instead, from the focused control to the next one inside.
    QWidget* from = focusWidget();
    // With no focused control inside, the search starts from the page itself.
    if (!from || !isAncestorOf(from))
        from = this;
    QWidget* at = from;
    // Walks the window's chain at most once round, skipping whatever lies outside the page. With
    // A, B and C inside and a pane P after them, Tab on C passes P and arrives at A. The starting
    // control is tested last, so a lone control keeps the focus.
    do {
        at = next ? at->nextInFocusChain() : at->previousInFocusChain();
        if (at != this && isAncestorOf(at) && takesTab(*at)) {
            at->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (at && at != from);
    // A full round found nothing inside that takes Tab, so the focus has not moved.
    return false;
}

} // namespace tarnwick
