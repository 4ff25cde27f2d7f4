/*
 * Lays out the index counter and five controls, and turns clicks into calls on IndexCommands.
 * State flows one way: render reads the target, figures, job and background indexer afresh and
 * writes the labels, tooltips and enabled flags, once at construction and again when one of those
 * sources signals a change. The click handlers therefore do not touch the labels or flags
 * themselves. Switching between row and stacked arrangement turns the outer layout and moves one
 * spacer inside the nested one.
 */
#include "ui/visualsearch/IndexBar.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "search/indexer/BackgroundIndexer.h"
#include "search/indexer/VisualIndexJob.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/menus/MenuModel.h"
#include "ui/visualsearch/IndexCommands.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/IndexTarget.h"
#include "ui/visualsearch/ScheduleEditorPanel.h"
#include "ui/visualsearch/SheetFace.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick {

IndexBar::IndexBar(IndexCommands& commands, QWidget* parent)
    : QWidget(parent), commands_(commands),
      count_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())})),
      folders_(new SheetFaceMenuButton(u"folder.badge.gearshape"_s,
                                       [this](MenuModel& menu) { foldersMenu(menu, commands_); })),
      choose_(new SheetButton(localized(u"Choose Folders…"_s), SheetButtonStyle::Weight::normal)),
      current_(new SheetButton(localized(u"Index Current Folder"_s), SheetButtonStyle::Weight::normal)),
      background_(new SheetButton(localized(u"Index in Background"_s), SheetButtonStyle::Weight::normal)),
      schedule_(new SheetFaceButton(u"clock"_s))
{
    outer_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(6);
    outer_->addWidget(count_);
    controls_ = new QHBoxLayout;
    controls_->setSpacing(6);
    space_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    controls_->addItem(space_);
    for (QWidget* control : {static_cast<QWidget*>(folders_), static_cast<QWidget*>(choose_),
                             static_cast<QWidget*>(current_), static_cast<QWidget*>(background_),
                             static_cast<QWidget*>(schedule_)}) {
        control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        controls_->addWidget(control);
    }
    // The controls sit in a layout that had no widget until now, so they get the bar as their
    // parent only here. Stretch 1 gives this layout the spare width, which goes to the expanding
    // spacer because the controls have fixed size policies.
    outer_->addLayout(controls_, 1);
    choose_->setToolTip(localized(u"Pick any folders to index — not only the one open in the pane"_s));
    schedule_->setToolTip(localized(u"Index every day at a set time"_s));

    popover_ = new ThemedPopover(*schedule_, [this] { return new ScheduleEditorPanel(commands_.background()); });
    // Without clearing the flag here, the next click after a dismissal would toggle it from true
    // to false and open nothing.
    connect(popover_, &ThemedPopover::dismissed, this, [this] { showSchedule_ = false; });

    connect(choose_, &QAbstractButton::clicked, this, [this] { commands_.chooseFolders(false); });
    connect(current_, &QAbstractButton::clicked, this, [this] { commands_.indexCurrentNow(); });
    connect(background_, &QAbstractButton::clicked, this, [this] {
        // Asked to close only after the notice, which outlives the sheet.
        [](QPointer<IndexBar> bar) -> QCoro::Task<> {
            // The lambda captures nothing because a coroutine frame does not keep its closure
            // alive; the guarded pointer is a parameter and so is copied into the frame. It was
            // just made from this, so it needs no test before the first wait, but it does after
            // it.
            QCoro::Task<> queueing = bar->commands_.indexCurrentInBackground();
            co_await queueing;
            if (bar)
                Q_EMIT bar->dismissRequested();
        }(this);
    });
    connect(schedule_, &QAbstractButton::clicked, this, [this] { setShowSchedule(!showSchedule_); });

    connect(&commands_, &IndexCommands::targetChanged, this, &IndexBar::render);
    connect(&commands_.figures(), &IndexFigures::rootsChanged, this, &IndexBar::render);
    connect(&commands_.job(), &VisualIndexJob::changed, this, &IndexBar::render);
    connect(&commands_.background(), &BackgroundIndexer::changed, this, &IndexBar::render);
    render();
}

void IndexBar::setStacked(bool stacked)
{
    if (stacked == stacked_)
        return;
    stacked_ = stacked;
    outer_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    outer_->setSpacing(stacked ? 8 : 6);
    // The flexible space parts the count from the controls in a row; under
    // the count the controls keep to the leading edge.
    controls_->removeItem(space_);
    if (stacked)
        controls_->addItem(space_);
    else
        controls_->insertItem(0, space_);
    // The spacer moved inside the nested layout, so the outer layout's cached sizes are dropped
    // too.
    outer_->invalidate();
}

// Adds up size hints and not the laid-out width, so the sum does not depend on whether the bar is
// stacked. Each control brings one gap of 6, which must match the spacing of the one-row
// arrangement. With a count of 120 wide and controls of 40, 100, 130, 130 and 80, the result is
// 120 + 480 + 30 = 630.
int IndexBar::rowWidth() const
{
    int width = count_->sizeHint().width();
    for (QWidget* control : {static_cast<QWidget*>(folders_), static_cast<QWidget*>(choose_),
                             static_cast<QWidget*>(current_), static_cast<QWidget*>(background_),
                             static_cast<QWidget*>(schedule_)})
        width += 6 + control->sizeHint().width();
    return width;
}

QString IndexBar::countText(qint64 count)
{
    return countPhrase(count, u"indexed image & video"_s, u"indexed images & videos"_s);
}

QString IndexBar::foldersText(qsizetype roots)
{
    return roots == 0 ? localized(u"No folders indexed"_s) : countPhrase(roots, u"folder"_s, u"folders"_s);
}

// The actions hold the commands by reference, so these must outlive the menu. Each removal keeps
// its own copy of the folder's full URL, since the label carries just the last component.
void IndexBar::foldersMenu(MenuModel& menu, IndexCommands& commands)
{
    const QList<QUrl> roots = commands.figures().roots();
    for (const QUrl& folder : roots)
        menu.item(pseudoMarked(localized(u"Remove %1"_s).arg(IndexTarget::lastComponent(folder))), true,
                  [&commands, folder] { commands.removeRoot(folder); });
    if (!roots.isEmpty())
        menu.separator();
    menu.item(localized(u"Re-index all"_s), !roots.isEmpty() && !commands.job().running(),
              [&commands] { commands.reindexAll(); });
}

void IndexBar::setShowSchedule(bool shown)
{
    showSchedule_ = shown;
    popover_->setPresented(shown);
}

void IndexBar::render()
{
    const bool running = commands_.job().running();
    const IndexTarget& target = commands_.target();
    count_->setText(countText(commands_.figures().count()));
    folders_->label().setTitle(foldersText(commands_.figures().roots().size()));
    // A new title changes the button's size hint, and under a fixed policy the layout gives it the
    // new size only once told that the hint changed.
    folders_->updateGeometry();
    choose_->setEnabled(!running);
    current_->setEnabled(!running && target.canIndex);
    // Unlike the button above, this one stays enabled while the job runs and does not wait for
    // canIndex.
    background_->setEnabled(!target.virtualListing);
    const QString scan = pseudoMarked(localized(u"Scan %1 and its subfolders — labels, text, colours and dates of "
                                                u"images and videos go into the local index"_s)
                                          .arg(target.name));
    current_->setToolTip(scan);
    background_->setToolTip(
        pseudoMarked(localized(u"Index %1 slowly in the background while you work — this window can be closed"_s)
                         .arg(target.name)));
    const BackgroundIndexer& indexer = commands_.background();
    schedule_->label().setTitle(indexer.scheduleEnabled() ? IndexCommands::scheduleTime(indexer.scheduleMinutes())
                                                          : localized(u"Schedule…"_s));
    schedule_->updateGeometry();
}

} // namespace tarnwick
