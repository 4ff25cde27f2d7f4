/*
 * Fills a button's menu from the state of the index commands and sends each picked entry back to
 * them. The constructor hands the base class a builder that calls the static build, whose entries
 * hold the commands by reference, so the commands must outlive the button and an open menu. The
 * schedule entry is the exception: it goes through setShowSchedule to the popover the constructor
 * makes.
 */
#include "ui/visualsearch/IndexMenu.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "search/indexer/BackgroundIndexer.h"
#include "search/indexer/VisualIndexJob.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/menus/MenuModel.h"
#include "ui/visualsearch/IndexCommands.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/IndexTarget.h"
#include "ui/visualsearch/ScheduleEditorPanel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace tarnwick {

// The builder reads commands_, which is initialised only after the base class, so it must not be
// run from the base's constructor.
IndexMenu::IndexMenu(IndexCommands& commands, QWidget* parent)
    : ThemedMenuButton([this](MenuModel& menu) { build(menu, commands_, [this] { setShowSchedule(true); }); },
                       parent),
      commands_(commands), title_(new ThemeText({.size = 12, .tracking = true}, localized(u"Manage"_s)))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(16, 9, 16, 9);
    row->addWidget(title_);
    setLabel(label);
    popover_ = new ThemedPopover(*this, [this] { return new ScheduleEditorPanel(commands_.background()); });
    // Here the popover has already closed by itself, so only the flag is brought into line.
    connect(popover_, &ThemedPopover::dismissed, this, [this] { showSchedule_ = false; });
}

void IndexMenu::setShowSchedule(bool shown)
{
    // The flag is written before the popover is told, so a dismissal reported from within
    // setPresented has the last word.
    showSchedule_ = shown;
    popover_->setPresented(shown);
}

void IndexMenu::build(MenuModel& menu, IndexCommands& commands, const std::function<void()>& showSchedule)
{
    const bool running = commands.job().running();
    const IndexTarget target = commands.target();
    // A copy, not a reference: the submenu's closure carries it beyond this call, while a refresh
    // may replace the list in the figures.
    const QList<QUrl> roots = commands.figures().roots();
    const BackgroundIndexer& indexer = commands.background();

    // A running job disables this entry but not the background one below it.
    menu.item(localized(u"Index Folders Now…"_s), !running, [&commands] { commands.chooseFolders(false); });
    menu.item(localized(u"Index Folders in the Background…"_s), true, [&commands] { commands.chooseFolders(true); });
    menu.separator();
    menu.item(pseudoMarked(localized(u"Index “%1” now"_s).arg(target.title)), !running && target.canIndex,
              [&commands] { commands.indexCurrentNow(); });
    menu.item(pseudoMarked(localized(u"Index “%1” in the background"_s).arg(target.title)), target.canIndex,
              [&commands] { commands.indexCurrentInBackground(); });
    menu.item(indexer.scheduleEnabled()
                  ? pseudoMarked(localized(u"Schedule: daily at %1…"_s)
                                     .arg(IndexCommands::scheduleTime(indexer.scheduleMinutes())))
                  : localized(u"Schedule…"_s),
              true, showSchedule);
    // Without roots these two entries are left out altogether, whereas the export entry further
    // down stays in place, disabled.
    if (!roots.isEmpty()) {
        menu.separator();
        menu.item(localized(u"Re-index all"_s), !running, [&commands] { commands.reindexAll(); });
        menu.submenu(localized(u"Remove a folder"_s), [&commands, roots](MenuModel& folders) {
            for (const QUrl& folder : roots)
                folders.item(IndexTarget::lastComponent(folder), true, [&commands, folder] { commands.removeRoot(folder); });
        });
    }
    menu.separator();
    menu.item(localized(u"Export Index…"_s), !roots.isEmpty(), [&commands] { commands.exportIndex(); });
    menu.item(localized(u"Import Index…"_s), !running, [&commands] { commands.importIndexes(); });
}

void IndexMenu::paintEvent(QPaintEvent*)
{
    // The base's own painting is not called. The label is a child widget, so Qt draws it over this
    // background.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DeckColors::at(Theme::text().resolve(), 0.07));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace tarnwick
