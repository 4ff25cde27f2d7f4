/*
 * Builds the Tools menu once and then switches its items on and off. An item is recorded as a row
 * with up to two conditions: a rule, mostly on the menu selection, and a check that the tool
 * behind it is built. refresh walks those rows on a new selection and on changes of the share
 * destination or the recorder, so a new item needs nothing beyond its add call. Clicks are passed
 * on to the app state's sheets, tool tabs and command objects, or to static helpers; the menu
 * itself does none of the work.
 */
#include "ui/menubar/ToolsMenu.h"

#include "actions/archives/ArchiveFormat.h"
#include "actions/diskimages/DiskImage.h"
#include "actions/tools/AllTools.h"
#include "actions/tools/ToolTests.h"
#include "capture/recorder/ScreenRecorder.h"
#include "checks/preflight/PreflightKind.h"
#include "core/panes/MenuSelection.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "files/customactions/CustomAction.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/FileResources.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/archives/ArchiveCommands.h"
#include "state/opening/ViewHandlers.h"
#include "state/panes/PaneCommands.h"
#include "state/recording/RecordingSequence.h"
#include "state/selection/SelectionCommands.h"
#include "state/sharing/Sharing.h"
#include "state/tools/ToolTabs.h"
#include "ui/panes/WorkCopyBar.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolLauncher.h"

#include <QAction>
#include <QMenu>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Readiness = AllTools::Readiness;

bool holdsDiskImage(const MenuSelection& selection) { return selection.hasDiskImage; }

bool hasURLs(const MenuSelection& selection) { return !selection.urls.isEmpty(); }

// A rule of the catalogue's tests on the selected URLs.
std::function<bool(const MenuSelection&)> passing(Readiness test)
{
    // Wraps a catalogue test as a rule. The test runs anew at each refresh, on the interface's
    // thread, so it has to stay quick.
    return [test](const MenuSelection& selection) { return ToolTests::passes(test, selection.urls); };
}

// The state's recorder may start a recording; its opposite is busy.
bool recorderReady(const AppState& app) { return app.recorder().canStart(); }

// The name the send item gives the destination.
QString sendName(ShareDestination destination)
{
    return destination == ShareDestination::googleDrive ? u"Google Drive"_s : destination.shortName();
}

// The selection of the active tab, in list order.
QList<QUrl> selectedInOrder(const AppState& app)
{
    QList<QUrl> urls;
    for (const FileItem& item : app.pane(app.activeSide()).activeTab()->selectedItems())
        urls.append(item.url);
    return urls;
}

} // namespace

// buildTop comes first because refresh writes to sendVia_, which buildSend sets. The signals are
// connected next, and the closing refresh gives the new items their first states; until then they
// are enabled, as Qt makes them. The menu is the parent, so this object goes with it.
ToolsMenu::ToolsMenu(AppState& app, QMenu& menu, QWidget& window)
    : QObject(&menu), app_(app), menu_(menu), window_(&window)
{
    buildTop();
    connect(&app_.selection(), &SelectionCommands::menuSelectionChanged, this, &ToolsMenu::refresh);
    connect(&app_.sharing(), &Sharing::shareDestinationChanged, this, &ToolsMenu::refresh);
    // The recording items depend on canStart and not on the selection, so changes of the recorder
    // must bring a refresh of their own.
    connect(&app_.recorder(), &ScreenRecorder::phaseChanged, this, &ToolsMenu::refresh);
    connect(&app_.recorder(), &ScreenRecorder::startInFlightChanged, this, &ToolsMenu::refresh);
    connect(&app_.recorder(), &ScreenRecorder::finishingChanged, this, &ToolsMenu::refresh);
    refresh();
}

// An empty rule or built counts as met, so an item given neither stays enabled, such as Ask…. The
// action is returned so that callers can set shortcuts on it; the row is kept for refresh and
// ruleHolds.
QAction* ToolsMenu::add(QMenu& menu, const QString& title, std::function<void()> run, Rule rule, Built built)
{
    // "&" marks a mnemonic in an action's text; a title's own is doubled.
    QAction* action = menu.addAction(QString(title).replace(u'&', u"&&"_s));
    // triggered passes a checked flag that run does not take, so a lambda drops it. With this
    // object as context, the connection ends when it is destroyed.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    rows_.append({action, std::move(rule), std::move(built)});
    return action;
}

// A rule goes on the submenu's own action, so the whole submenu greys out and its entries need not
// repeat it. Without a rule there is no row, so refresh leaves the submenu alone and it stays
// enabled. The title goes in as it is: a single & in it would mark a mnemonic.
QMenu* ToolsMenu::addSubmenu(QMenu& parent, const QString& title, Rule rule)
{
    QMenu* submenu = parent.addMenu(title);
    if (rule)
        rows_.append({submenu->menuAction(), std::move(rule), {}});
    return submenu;
}

// The order of the calls is the order in the menu. Each submenu is made empty by addSubmenu and
// filled at once by its build method.
void ToolsMenu::buildTop()
{
    QAction* ask = add(menu_, localized(u"Ask…"_s), [this] { app_.selection().askAssistant(); });
    ask->setShortcuts(keySequences(Shortcut::ask));
    QAction* visual = add(
        menu_, localized(u"Visual Search…"_s), [this] { app_.setSheet(SheetKind::visualSearch); }, {},
        [] { return ToolViews::available(SheetKind::visualSearch); });
    visual->setShortcuts(keySequences(Shortcut::visualSearch));
    QAction* convert = add(
        menu_, localized(u"Convert…"_s), [this] { app_.setSheet(SheetKind::convert); }, passing(Readiness::convertible),
        [] { return ToolViews::available(SheetKind::convert); });
    convert->setShortcuts(keySequences(Shortcut::convert));
    menu_.addSeparator();
    buildFind(*addSubmenu(menu_, localized(u"Find"_s)));
    buildCompare(*addSubmenu(menu_, localized(u"Compare"_s)));
    buildCheck(*addSubmenu(menu_, localized(u"Check"_s)));
    buildMake(*addSubmenu(menu_, localized(u"Make"_s)));
    buildSend(*addSubmenu(menu_, localized(u"Send"_s)));
    buildVideo(*addSubmenu(menu_, localized(u"Video and Sound"_s)));
    buildArchive(*addSubmenu(menu_, localized(u"Archive"_s)));
    buildCapture(*addSubmenu(menu_, localized(u"Capture"_s)));
    menu_.addSeparator();
    QAction* all = add(menu_, localized(u"All Tools"_s),
                       [this] { app_.toolTabs().openToolTab(ToolTab::Kind::allTools, QList<QUrl>{}); });
    all->setShortcuts(keySequences(Shortcut::allTools));
    menu_.addSeparator();
    buildCustomActions(*addSubmenu(menu_, localized(u"Custom Actions"_s)));
}

void ToolsMenu::buildFind(QMenu& menu)
{
    add(menu, localized(u"Find Files…"_s), [this] { app_.setSheet(SheetKind::findFiles); }, {},
        [] { return ToolViews::available(SheetKind::findFiles); })
        ->setShortcuts(keySequences(Shortcut::findFiles));
    // Tools with a tab kind are checked through ToolLauncher::builtKind, those with a sheet
    // through ToolViews::available.
    add(menu, localized(u"Find Duplicates…"_s), [this] { app_.paneCommands().findDuplicates(); }, {},
        [] { return ToolLauncher::builtKind(ToolTab::Kind::duplicates); })
        ->setShortcuts(keySequences(Shortcut::findDuplicates));
    add(menu, localized(u"Size Map"_s), [this] { app_.paneCommands().showSizeMap(); }, {},
        [] { return ToolLauncher::builtKind(ToolTab::Kind::sizeMap); })
        ->setShortcuts(keySequences(Shortcut::sizeMap));
    menu.addSeparator();
    add(menu, localized(u"Operation Journal"_s), [this] { app_.selection().showJournal(); })
        ->setShortcuts(keySequences(Shortcut::operationJournal));
}

void ToolsMenu::buildCompare(QMenu& menu)
{
    // One rule for two items; each row gets its own copy. The answer is already in the selection
    // snapshot, so nothing is compared here.
    const Rule comparable = [](const MenuSelection& selection) { return selection.comparable; };
    add(menu, localized(u"Compare Panes…"_s), [this] { app_.setSheet(SheetKind::compare); }, {},
        [] { return ToolViews::available(SheetKind::compare); })
        ->setShortcuts(keySequences(Shortcut::comparePanes));
    add(menu, localized(u"Compare by Content…"_s), [this] { app_.selection().compareFiles(); }, comparable,
        [] { return ToolViews::available(SheetKind::compareFiles); })
        ->setShortcuts(keySequences(Shortcut::compareByContent));
    add(menu, localized(u"Visual Diff…"_s), [this] { app_.selection().visualDiff(); }, comparable,
        [] { return ToolViews::available(SheetKind::visualDiff); })
        ->setShortcuts(keySequences(Shortcut::visualDiff));
    menu.addSeparator();
    add(menu, localized(u"Synchronize Folder…"_s), [this] { WorkCopyBar::synchronizeFolder(app_); });
}

void ToolsMenu::buildCheck(QMenu& menu)
{
    add(menu, localized(u"Preflight…"_s), [this] { app_.setSheet(SheetKind::preflight); },
        [](const MenuSelection& selection) { return Preflight::anyCheckable(selection.urls); },
        [] { return ToolViews::available(SheetKind::preflight); })
        ->setShortcuts(keySequences(Shortcut::preflight));
    add(menu, localized(u"Brand Guardian…"_s), [this] { app_.setSheet(SheetKind::brandGuardian); }, {},
        [] { return ToolViews::available(SheetKind::brandGuardian); })
        ->setShortcuts(keySequences(Shortcut::brandGuardian));
    // hasURLs sits on the submenu, so the entries pass no rule: with nothing selected the submenu
    // cannot be opened, yet ruleHolds still says true for an entry by itself.
    QMenu* checksum = addSubmenu(menu, localized(u"Calculate Checksum"_s), hasURLs);
    // The loop value is captured by copy; a reference would be dead by the time of the click.
    for (const Checksum::Algorithm::Value algorithm : Checksum::Algorithm::allCases) {
        // The menu's own plain names, never translated.
        add(
            *checksum, Checksum::Algorithm(algorithm).title() + u'…',
            [this, algorithm] { app_.selection().showChecksum(algorithm); }, {},
            [] { return ToolViews::available(SheetKind::checksum); });
    }
    add(menu, localized(u"Hex Viewer…"_s), [this] { app_.setSheet(SheetKind::hexViewer); },
        [](const MenuSelection& selection) { return selection.hasFile; },
        [] { return ToolViews::available(SheetKind::hexViewer); });
}

void ToolsMenu::buildMake(QMenu& menu)
{
    add(menu, localized(u"Reduce File Size…"_s), [this] { app_.setSheet(SheetKind::compress); },
        passing(Readiness::compressible), [] { return ToolViews::available(SheetKind::compress); })
        ->setShortcuts(keySequences(Shortcut::reduceFileSize));
    add(menu, localized(u"Upscale…"_s), [this] { app_.setSheet(SheetKind::upscale); }, passing(Readiness::picture),
        [] { return ToolViews::available(SheetKind::upscale); })
        ->setShortcuts(keySequences(Shortcut::upscale));
    add(menu, localized(u"Edit Image…"_s), [this] { app_.selection().editImage(); },
        [](const MenuSelection& selection) { return selection.hasImage; },
        [] { return ToolViews::available(SheetKind::imageEditor); })
        ->setShortcuts(keySequences(Shortcut::editImage));
    add(menu, localized(u"Batch Rename…"_s), [this] { app_.setSheet(SheetKind::batchRename); }, {},
        [] { return ToolViews::available(SheetKind::batchRename); });
}

void ToolsMenu::buildSend(QMenu& menu)
{
    add(menu, localized(u"Direct Transfer…"_s), [this] { app_.setSheet(SheetKind::directTransfer); }, {},
        [] { return ToolViews::available(SheetKind::directTransfer); });
    // The share runs that upload are not part of the program yet.
    sendVia_ = add(
        menu, {}, [this] { app_.sharing().shareSelection(selectedInOrder(app_), std::nullopt); },
        [](const MenuSelection& selection) { return !selection.urls.isEmpty() && !selection.insideArchive; },
        [] { return false; });
}

void ToolsMenu::buildVideo(QMenu& menu)
{
    add(menu, localized(u"Download Video…"_s), [this] { app_.setSheet(SheetKind::downloadVideo); }, {},
        [] { return ToolViews::available(SheetKind::downloadVideo); })
        ->setShortcuts(keySequences(Shortcut::downloadVideo));
    add(menu, localized(u"Split Video…"_s), [this] { app_.setSheet(SheetKind::splitVideo); }, passing(Readiness::video),
        [] { return ToolViews::available(SheetKind::splitVideo); });
    add(menu, localized(u"Studio…"_s), [] {}, passing(Readiness::video),
        [] { return ToolLauncher::builtKind(ToolTab::Kind::studio); });
    add(menu, localized(u"Call Notes…"_s), [this] { app_.setSheet(SheetKind::callNotes); }, {},
        [] { return ToolViews::available(SheetKind::callNotes); })
        ->setShortcuts(keySequences(Shortcut::callNotes));
    menu.addSeparator();
    // Checked against a handler in place of a sheet, and asked at refresh: once a player handler
    // is set, the next refresh can enable the item, if the selection passes.
    add(
        menu, localized(u"Play Sequence…"_s), [this] { app_.selection().playSequence(); },
        passing(Readiness::frameFile), [this] { return bool(app_.handlers().sequencePlayerHandler()); })
        ->setShortcuts(keySequences(Shortcut::playSequence));
    // The catalogue must have an item called slideshow, since the result is dereferenced at once.
    // It is looked up at the click, not while the menu is built.
    add(menu, localized(u"Slideshow"_s),
        [this] { ToolLauncher::run(*AllTools::item(u"slideshow"_s), app_, window_); },
        [](const MenuSelection& selection) { return selection.slideshow; });
}

void ToolsMenu::buildArchive(QMenu& menu)
{
    add(menu, localized(u"Compress to ZIP"_s), [this] { app_.archives().compressToZIP(); }, hasURLs);
    // As with the checksums, the rule on the submenu serves the formats in it, and the entry
    // clicked tells compressSelection its format.
    QMenu* formats = addSubmenu(menu, localized(u"Compress As"_s), hasURLs);
    for (const ArchiveFormat::Value format : ArchiveFormat::allCases) {
        // The formats' plain names, never translated.
        add(*formats, ArchiveFormat(format).label(), [this, format] { app_.selection().compressSelection(format); });
    }
    add(menu, localized(u"Extract Here"_s), [this] { app_.archives().extractHere(); },
        [](const MenuSelection& selection) { return !selection.archives.isEmpty(); });
    menu.addSeparator();
    QMenu& image = *addSubmenu(menu, localized(u"Disk Image"_s));
    add(image, localized(u"New Image from Selection…"_s), [this] { app_.setSheet(SheetKind::diskImage); }, hasURLs,
        [] { return ToolViews::available(SheetKind::diskImage); });
    // Attaching, verifying and converting images come with the recorder
    // controls' subsystem.
    const Built notYet = [] { return false; };
    add(image, localized(u"Attach"_s), [] {}, holdsDiskImage, notYet);
    add(image, localized(u"Verify"_s), [] {}, holdsDiskImage, notYet);
    QMenu* convertTo = addSubmenu(image, localized(u"Convert To"_s), holdsDiskImage);
    for (const DiskImage::Format::Value format : DiskImage::Format::allCases)
        add(*convertTo, DiskImage::Format(format).title(), [] {}, {}, notYet);
}

void ToolsMenu::buildCapture(QMenu& menu)
{
    // Screenshots come with their subsystem; stopping a recording works on
    // the recorder itself.
    const Built notYet = [] { return false; };
    add(menu, localized(u"Capture Region to File"_s), [] {}, {}, notYet);
    add(menu, localized(u"Capture Window to File"_s), [] {}, {}, notYet);
    add(menu, localized(u"Capture Screen to File"_s), [] {}, {}, notYet);
    menu.addSeparator();
    // Takes the selection because a rule must, but asks the recorder; the recorder's signals
    // connected in the constructor keep the answer current.
    const Rule ready = [this](const MenuSelection&) { return recorderReady(app_); };
    // Makes the click handler for a mode: record(RecordMode::region) starts nothing yet, but
    // returns a function that starts a recording of that mode when run.
    const auto record = [this](RecordMode mode) { return [this, mode] { app_.recording().recordScreen(mode); }; };
    add(menu, localized(u"Record Region…"_s), record(RecordMode::region), ready)
        ->setShortcuts(keySequences(Shortcut::recordRegion));
    add(menu, localized(u"Record Full Screen"_s), record(RecordMode::screen), ready)
        ->setShortcuts(keySequences(Shortcut::recordFullScreen));
    add(menu, localized(u"Record Window…"_s), record(RecordMode::window), ready)
        ->setShortcuts(keySequences(Shortcut::recordWindow));
    // The exact opposite of ready, so a refresh enables either the three record items or this one,
    // never both.
    add(menu, localized(u"Stop Recording"_s), [this] { app_.recorder().stop(); },
        [this](const MenuSelection&) { return !recorderReady(app_); })
        ->setShortcuts(keySequences(Shortcut::stopRecording));
}

void ToolsMenu::buildCustomActions(QMenu& menu)
{
    add(menu, localized(u"Edit Custom Actions…"_s), [] {
        // The defaults go in before the file is opened, so that a first use does not open a path
        // with nothing there.
        CustomAction::installDefaultsIfMissing();
        Workspace::open(CustomAction::fileURL());
    });
    add(menu, localized(u"Reload Custom Actions"_s), [] { CustomAction::reload(); });
}

// Sets each row's enabled state from the current snapshot and renames the send item. It adds and
// removes no rows, so it can run any number of times. It needs sendVia_ to be set.
void ToolsMenu::refresh()
{
    const MenuSelection& selection = app_.selection().menuSelection();
    for (const Row& row : std::as_const(rows_)) {
        // Convert… with a fitting selection but no sheet view has holds true and built() false, so
        // it is disabled. When holds is false, built is not asked at all.
        const bool holds = !row.rule || row.rule(selection);
        row.action->setEnabled(holds && (!row.built || row.built()));
    }
    // The & is doubled after the name is put in, so that one inside the name is doubled too: a
    // destination A&B becomes A&&B in the text and shows as A&B.
    sendVia_->setText(
        localized(u"Send via %1"_s).arg(sendName(app_.sharing().shareDestination())).replace(u'&', u"&&"_s));
}

// Answers for the rule alone and leaves built out, so it can say true for an item that refresh has
// disabled. No rule counts as true. nullopt means the action has no row, as for a separator, a
// submenu added without a rule or an action of another menu.
std::optional<bool> ToolsMenu::ruleHolds(const QAction* action) const
{
    for (const Row& row : rows_) {
        if (row.action == action)
            return !row.rule || row.rule(app_.selection().menuSelection());
    }
    return std::nullopt;
}

} // namespace tarnwick
