/*
 * Puts one size map on screen, in a pane with a bar and crumbs or in a tool tab with a header,
 * around the same canvas, list and status line. Tree, zoom, scan and hover signals of the model
 * end in one refresh that derives the texts from its present state; clicks, crumbs and keys write
 * zoom or selection back. In a tool tab opened from a pane, the zoom and that pane's active tab
 * follow each other. Trashing is a chain of coroutines that may outlast the view and holds it
 * weakly. Showing starts the first scan; hiding stops it.
 */
#include "ui/sizemap/SizeMapView.h"

#include "agent/services/PreviewTargetGuards.h"
#include "core/fileops/ConfirmationQuestion.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/fileops/Prompter.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/EntryUndo.h"
#include "state/OneShotAction.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/sizemap/SizeMapCanvas.h"
#include "ui/sizemap/SizeMapList.h"
#include "ui/sizemap/SizeMapListModel.h"
#include "ui/strips/StripButton.h"
#include "ui/tools/ShowInPane.h"
#include "ui/tools/ToolHero.h"
#include "ui/tools/ToolTabJob.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QString filesPhrase(qint64 count)
{
    return countPhrase(count, u"file"_s, u"files"_s);
}

// Whether what is at the path now is the item the scan measured: a link
// put in its place, a folder where a file was (or the reverse) or a file
// of another size is something else, which the user did not see.
bool stillShown(const EntryStatus& status, const SizeNode& node)
{
    switch (status.type) {
    // A package is a folder on disk though the tree may hold it as a single item, so its name is
    // accepted in place of the folder mark.
    case EntryStatus::Type::folder: return node.isFolder || isPackageName(node.name);
    // The size has to match to the byte, and it is the allocated size that is compared, not the
    // length of the contents.
    case EntryStatus::Type::file: return !node.isFolder && status.allocatedSize == node.size;
    case EntryStatus::Type::link:
    case EntryStatus::Type::other: return false;
    }
    return false;
}

// A trail entry above the shown folder: its name in the accent colour,
// zooming out to it when clicked.
class CrumbLink : public ThemeText {
public:
    CrumbLink(const QString& name, std::function<void()> action)
        : ThemeText({.size = 12, .face = Face::interface, .tracking = true,
                     .ink = [] { return Theme::accentInk().resolve(); }},
                    name),
          action_(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(localizedFilled(u"Zoom out to %@"_s, {name}));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        ThemeText::mouseReleaseEvent(event);
        // Letting go outside the link cancels the click, as with a button.
        if (rect().contains(event->position().toPoint()))
            action_();
    }

private:
    std::function<void()> action_;
};

} // namespace

// The pane bar and the status line: the glass bar's fill on glass themes,
// else the elevated colour.
class SizeMapView::Bar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::resolved().glass ? Theme::glassBarFill().resolve()
                                                         : Theme::elevated().resolve());
    }
};

SizeMapView::SizeMapView(AppState& app, const QUrl& folder, PaneModel& pane, std::optional<PaneSide> source,
                         bool inTab, std::function<void()> close, SizeMapModel::Setup setup, QWidget* parent)
    : QWidget(parent), app_(app), pane_(pane), source_(source), inTab_(inTab), close_action_(std::move(close)),
      model_(new SizeMapModel(folder, std::move(setup), this))
{
    // The list model is made before the list widget that takes a reference to it, and as a child
    // of the view it goes with it.
    rows_ = new SizeMapListModel(*model_, this);
    setFocusPolicy(Qt::ClickFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(inTab_ ? makeToolHeader() : makePaneBar());
    column->addWidget(new ThemeDivider(Qt::Horizontal));

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    // Canvas and list share the same two handlers, so a click or double-click means the same in
    // both.
    canvas_ = new SizeMapCanvas(
        *model_, inTab_, [this](const std::shared_ptr<SizeNode>& node) { clickNode(node); },
        [this](const std::shared_ptr<SizeNode>& node) { openNode(node); });
    middle->addWidget(canvas_, 1);
    themedContextMenuAt(*canvas_, [this](MenuModel& menu, QPoint at) {
        // The menu is of the tile under the pointer, as the hover says.
        const std::optional<SizeTile> tile = model_->tile(at, canvas_->width(), canvas_->height());
        // Has to come before the menu is filled, because tileMenu finds its item through the
        // hover. A point over no tile clears the hover and the menu stays empty.
        model_->setHovered(tile ? std::optional(tile->id) : std::nullopt);
        tileMenu(menu, canvas_->width(), canvas_->height());
    });
    middle->addWidget(new ThemeDivider(Qt::Vertical));
    list_ = new SizeMapList(
        *rows_, inTab_, [this](const std::shared_ptr<SizeNode>& node) { clickNode(node); },
        [this](const std::shared_ptr<SizeNode>& node) { openNode(node); });
    list_->setFixedWidth(kListWidth);
    middle->addWidget(list_);
    column->addLayout(middle, 1);
    column->addWidget(new ThemeDivider(Qt::Horizontal));

    auto* statusBar = new Bar;
    statusBar->setFixedHeight(28);
    auto* statusRow = new QHBoxLayout(statusBar);
    statusRow->setContentsMargins(12, 0, 12, 0);
    status_ = new ThemeText({.size = inTab_ ? 12.0 : 11.0,
                             .face = inTab_ ? ThemeText::Face::content : ThemeText::Face::interface,
                             .ink = [] { return Theme::textDim().resolve(); },
                             .elide = Qt::ElideMiddle});
    // Ignoring the text's own width lets a long path be elided in the middle instead of widening
    // the whole view.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusRow->addWidget(status_, 1);
    column->addWidget(statusBar);

    // One handler serves these signals because refresh reads the whole state anew. During a rescan
    // it runs several times on half-changed state, and the last signal leaves the right result.
    for (const auto changed :
         {&SizeMapModel::rootChanged, &SizeMapModel::zoomURLChanged, &SizeMapModel::scanningChanged,
          &SizeMapModel::filesTextChanged, &SizeMapModel::stalledChanged, &SizeMapModel::skippedFoldersChanged,
          &SizeMapModel::revisionChanged})
        connect(model_, changed, this, [this] {
            refresh();
            canvas_->update();
        });
    // The canvas repaints the tiles a hover moves between itself.
    connect(model_, &SizeMapModel::hoveredChanged, this, [this] { refresh(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        // The symbol exists in the pane bar alone, and it was given a resolved colour instead of a
        // function, so a change of theme has to hand it a new one.
        if (symbol_)
            symbol_->setInk(Theme::isCalm()
                                ? Theme::adaptive(Theme::secondaryTextDarkRGB(), Theme::secondaryTextLightRGB()).resolve()
                                : Theme::accent());
        update();
    });

    if (inTab_) {
        // The job's stop action holds the model weakly, since it may be called when the model has
        // already gone.
        job_ = new ToolTabJob(*this, false, [] { return false; }, [model = QPointer(model_)] {
            if (model)
                model->stop();
        });
        connect(model_, &SizeMapModel::scanningChanged, this, [this] { job_->setBusy(model_->scanning()); });
        if (source_) {
            PaneModel& followed = app_.pane(*source_);
            connect(&followed, &PaneModel::activeIndexChanged, this, [this] { watchSourceTab(); });
            connect(&followed, &PaneModel::tabsChanged, this, [this] { watchSourceTab(); });
            connect(model_, &SizeMapModel::zoomURLChanged, this, [this] { moveSource(); });
            // Recorded before the first watch, so followSource sees no change and the map stays on
            // the folder it was opened with instead of jumping to the pane's.
            sourceFolder_ = sourceFolder();
            watchSourceTab();
        }
    }
    // Comes last because refresh writes to the widgets created above without testing most of them.
    refresh();
}

SizeMapView::~SizeMapView() = default;

// Creates the shared labels and buttons that refresh fills, and with them the crumbs. The hero and
// the stall text belong to the tool header, which is why refresh tests for those before using
// them.
QWidget* SizeMapView::makePaneBar()
{
    auto* bar = new Bar;
    bar->setFixedHeight(32);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    symbol_ = new GlyphImage(u"square.grid.3x3.square"_s, 14,
                             Theme::isCalm()
                                 ? Theme::adaptive(Theme::secondaryTextDarkRGB(), Theme::secondaryTextLightRGB()).resolve()
                                 : Theme::accent());
    row->addWidget(symbol_);
    title_ = new ThemeText({.size = 12,
                            .weight = Theme::isBauhaus() ? QFont::Bold : Theme::emphasisWeight(),
                            .face = ThemeText::Face::interface,
                            .tracking = true},
                           localized(u"Size Map"_s));
    row->addWidget(title_);
    crumbs_ = new QWidget;
    crumbRow_ = new QHBoxLayout(crumbs_);
    crumbRow_->setContentsMargins(0, 0, 0, 0);
    crumbRow_->setSpacing(4);
    row->addWidget(crumbs_);
    summary_ = new ThemeText({.size = 12, .face = ThemeText::Face::interface, .tracking = true,
                              .ink = [] { return Theme::textDim().resolve(); }});
    row->addWidget(summary_);
    scanText_ = new ThemeText({.size = 12, .face = ThemeText::Face::interface, .tracking = true,
                               .ink = [] { return Theme::warningInk().resolve(); }, .elide = Qt::ElideMiddle});
    scanText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(scanText_, 1);
    skipped_ = new ThemeText({.size = 12, .face = ThemeText::Face::interface, .tracking = true,
                              .ink = [] { return Theme::textDim().resolve(); }, .elide = Qt::ElideMiddle});
    skipped_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(skipped_, 1);
    row->addStretch(0);
    auto* stop = new StripButton(u"Stop"_s, [this] { model_->stop(); });
    auto* rescan = new StripButton(u"Rescan"_s, [this] { model_->rescan(); });
    close_ = new StripButton(u"Close"_s, [this] { close_action_(); });
    close_->setToolTip(localized(u"Back to the files (Esc)"_s));
    stop_ = stop;
    rescan_ = rescan;
    row->addWidget(stop);
    row->addWidget(rescan);
    row->addWidget(close_);
    return bar;
}

// The counterpart of the pane bar: it sets the same summary, scan, skipped, stop and rescan
// members, and adds the hero and a wrapping stall text, but no crumbs. The hero's eyebrow and
// state start empty and get their text from refresh.
QWidget* SizeMapView::makeToolHeader()
{
    auto* header = new QWidget;
    auto* stack = new QVBoxLayout(header);
    stack->setContentsMargins(24, 16, 24, 14);
    stack->setSpacing(12);
    hero_ = new ToolHero(QString(), QString(), Theme::textDim().resolve(), u"Where the space goes."_s);
    stack->addWidget(hero_);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    summary_ = new ThemeText({.size = 12, .ink = [] { return Theme::textDim().resolve(); }});
    row->addWidget(summary_);
    scanText_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return signalOrange(); },
                               .elide = Qt::ElideMiddle});
    scanText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(scanText_, 1);
    skipped_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                              .elide = Qt::ElideMiddle});
    skipped_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(skipped_, 1);
    row->addSpacing(8);
    auto* stop = new SheetButton(localized(u"Stop"_s), SheetButtonStyle::Weight::normal);
    connect(stop, &QAbstractButton::clicked, this, [this] { model_->stop(); });
    auto* rescan = new SheetButton(localized(u"Rescan"_s), SheetButtonStyle::Weight::normal);
    connect(rescan, &QAbstractButton::clicked, this, [this] { model_->rescan(); });
    stop_ = stop;
    rescan_ = rescan;
    row->addWidget(stop);
    row->addWidget(rescan);
    stack->addLayout(row);
    stall_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return signalOrange(); }, .wraps = true});
    stall_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(stall_);
    return header;
}

const std::shared_ptr<SizeNode>& SizeMapView::lastClicked() const
{
    return canvas_->lastClicked();
}

void SizeMapView::clickNode(const std::shared_ptr<SizeNode>& node)
{
    if (node->isFolder) {
        model_->setZoomURL(node->url);
        // After the zoom the pointer is over a different tile, so the old id would describe
        // something no longer under it. A plain file changes the selection and leaves zoom and
        // hover alone.
        model_->setHovered(std::nullopt);
    } else {
        model_->setSelected(node->url);
    }
}

void SizeMapView::openNode(const std::shared_ptr<SizeNode>& node)
{
    // A folder's double-click did its work with the first click's zoom.
    if (!node->isFolder)
        showInPane(node->url);
}

void SizeMapView::showInPane(const QUrl& url)
{
    // Both are held in locals so that nothing after the call into the pane reads this view, which
    // that call may be closing.
    const std::optional<PaneSide> source = source_;
    AppState& app = app_;
    // In a pane this closes the map itself, which goes once this returns.
    tarnwick::showInPane(source ? app.pane(*source) : pane_, url);
    if (source)
        app.setActiveSide(*source);
}

std::shared_ptr<SizeNode> SizeMapView::nodeForTileID(const QString& id, const std::shared_ptr<SizeNode>& shown)
{
    if (!shown)
        return nullptr;
    // Ids of item tiles are local paths and can be turned back into a URL. If the tree does not
    // find that URL, the direct children are compared by path; the id of a grouped tile matches
    // neither and gives null.
    if (const std::shared_ptr<SizeNode> found = shown->find(fileURL(id)))
        return found;
    for (const std::shared_ptr<SizeNode>& child : shown->children) {
        if (localPath(child->url) == id)
            return child;
    }
    return nullptr;
}

QString SizeMapView::statusText() const
{
    const std::shared_ptr<SizeNode> current = model_->currentNode();
    const auto path = [this](const QUrl& url) {
        return Agent::homeAbbreviated(displayText(nativePath(url)), model_->home());
    };
    // The hover wins over the shown folder. An id that matches no node, for example one left from
    // before the tree changed, falls through to the folder's path.
    if (const std::optional<QString>& hovered = model_->hovered()) {
        if (const std::shared_ptr<SizeNode> node = current ? nodeForTileID(*hovered, current) : nullptr) {
            QString text = path(node->url) + u" — "_s + formatBytes(node->size);
            // The count is left out for a single file, where it would say nothing; an item that is
            // not a folder but holds several files, as a package can, does get it.
            if (node->isFolder || node->files > 1)
                text += u" · "_s + filesPhrase(node->files);
            return text;
        }
        if (hovered->startsWith(u"small:"_s))
            return localized(u"Items smaller than 0.3 % of the area"_s);
    }
    return current ? path(current->url) : u" "_s;
}

QString SizeMapView::summaryText() const
{
    const std::shared_ptr<SizeNode> current = model_->currentNode();
    if (!current)
        return {};
    return localizedFilled(u"%@ · %@"_s, {formatBytes(current->size), filesPhrase(current->files)});
}

QString SizeMapView::skippedNote() const
{
    return pseudoMarked(localizedFilled(u"%@ not counted: online-only or on another disk"_s,
                                        {countPhrase(model_->skippedFolders(), u"folder"_s, u"folders"_s)}));
}

// Derives every text and visibility from the model, so it can be called at any time and in any
// order of signals. It keeps no state of its own apart from the trail last shown.
void SizeMapView::refresh()
{
    const SizeMapModel& model = *model_;
    const bool scanning = model.scanning();
    summary_->setText(summaryText());
    summary_->setVisible(model.currentNode() != nullptr);
    const bool skipped = !scanning && model.skippedFolders() >= 1;
    // A stalled scan in a tool tab moves its text from this line to the wrapping stall text. The
    // pane bar has no such text, so there the line stays and carries the message itself.
    const bool showScan = scanning && (!inTab_ || !model.stalled());
    scanText_->setText(model.filesText());
    scanText_->setToolTip(model.filesText());
    scanText_->setVisible(showScan);
    skipped_->setText(skipped ? skippedNote() : QString());
    skipped_->setToolTip(skipped_->text());
    skipped_->setVisible(skipped);
    stop_->setVisible(scanning);
    rescan_->setEnabled(!scanning);
    if (hero_) {
        const QUrl zoom = model.zoomURL();
        hero_->setEyebrow(pseudoMarked(localized(u"SIZE MAP"_s)) + u" / "_s + lastPathComponent(zoom).toUpper());
        hero_->setState(pseudoMarked(localized(scanning ? u"SCANNING"_s : u"READY"_s)),
                        scanning ? signalOrange() : Theme::textDim().resolve());
    }
    if (stall_) {
        stall_->setText(model.filesText());
        stall_->setVisible(scanning && model.stalled());
    }
    status_->setText(statusText());
    if (crumbs_)
        rebuildTrail();
}

void SizeMapView::rebuildTrail()
{
    const QList<std::shared_ptr<SizeNode>> trail = model_->trail();
    QList<QString> paths;
    for (const std::shared_ptr<SizeNode>& node : trail)
        paths.append(localPath(node->url));
    // Refresh also runs on each change of hover, and without this test the links would be deleted
    // and made again while the pointer moves, losing a press that is under way.
    if (paths == trailShown_)
        return;
    trailShown_ = paths;
    // takeAt hands the layout item over but does not delete its widget, so both are deleted here.
    while (QLayoutItem* item = crumbRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype at = 0; at < trail.size(); ++at) {
        const std::shared_ptr<SizeNode>& node = trail[at];
        if (at > 0)
            crumbRow_->addWidget(new GlyphImage(u"chevron.right"_s, 8, Theme::textDim().resolve()));
        // The last entry is where the map already is, so it is plain text. Three nodes give link,
        // chevron, link, chevron, text.
        if (at + 1 == trail.size()) {
            crumbRow_->addWidget(
                new ThemeText({.size = 12, .face = ThemeText::Face::interface, .tracking = true}, node->name));
        } else {
            const QUrl url = node->url;
            // Queued: the click's own widget goes when the trail is rebuilt.
            crumbRow_->addWidget(new CrumbLink(node->name, [this, url] {
                QMetaObject::invokeMethod(this, [this, url] { model_->setZoomURL(url); }, Qt::QueuedConnection);
            }));
        }
    }
}

std::optional<QUrl> SizeMapView::sourceFolder() const
{
    if (!source_)
        return std::nullopt;
    const TabModel* tab = app_.pane(*source_).activeTab();
    // A tool tab shows no folder to follow, so it counts the same as having no active tab.
    if (!tab || tab->toolTab())
        return std::nullopt;
    return tab->url();
}

void SizeMapView::watchSourceTab()
{
    TabModel* tab = app_.pane(*source_).activeTab();
    // Connects only when the active tab is another one. This runs on each change of the pane's
    // tabs, and connecting again to the same tab would call followSource twice for one move.
    if (tab != watchedTab_.data()) {
        if (watchedTab_)
            disconnect(watchedTab_, nullptr, this, nullptr);
        watchedTab_ = tab;
        if (tab) {
            connect(tab, &TabModel::urlChanged, this, [this] { followSource(); });
            connect(tab, &TabModel::toolTabChanged, this, [this] { followSource(); });
        }
    }
    // Runs even when the tab is the same, because a switch of tabs can change the folder without
    // any signal from the tab itself. Needs source_ to be set.
    followSource();
}

void SizeMapView::followSource()
{
    const std::optional<QUrl> folder = sourceFolder();
    if (folder == sourceFolder_)
        return;
    // A switch to a tool tab stores "no folder" and leaves the map as it is. On the way back the
    // folder counts as changed, so the map returns to it even if it was zoomed elsewhere
    // meanwhile.
    sourceFolder_ = folder;
    if (folder)
        model_->show(*folder);
}

void SizeMapView::moveSource()
{
    TabModel* tab = app_.pane(*source_).activeTab();
    if (!tab || tab->toolTab() || tab->virtualTitle())
        return;
    const QUrl zoom = model_->zoomURL();
    // Ends the circle between map and tab: once the tab is at the zoomed folder, a zoom that came
    // from the tab does not send it there again. The paths are standardised first, so a different
    // spelling of the same folder is not a move.
    if (standardizedFileURL(tab->url()) != standardizedFileURL(zoom))
        tab->navigate(zoom, true);
}

void SizeMapView::tileMenu(MenuModel& menu, double width, double height)
{
    const std::optional<QString> hovered = model_->hovered();
    if (!hovered)
        return;
    std::shared_ptr<SizeNode> node;
    // The id is looked up among the tiles of the canvas size, which the model usually has cached.
    // A tile without a node gets no menu.
    for (const SizeTile& tile : model_->tiles(width, height)) {
        if (tile.id == *hovered) {
            node = tile.node;
            break;
        }
    }
    if (!node)
        return;
    menu.item(localized(u"Show in Pane"_s), true, [this, url = node->url] { showInPane(url); });
    if (node->isFolder) {
        menu.item(localized(u"Zoom In"_s), true, [this, url = node->url] {
            model_->setZoomURL(url);
            model_->setHovered(std::nullopt);
        });
    }
    menu.separator();
    // Captures the node itself, not its URL, so that name, size and kind stay those the user saw
    // even if a newer tree replaces this one.
    menu.item(localized(u"Move to Trash"_s), true, [this, node] { askToTrash(node); });
}

QCoro::Task<> SizeMapView::askToTrash(std::shared_ptr<SizeNode> node)
{
    // The work is done in a function that gets the view as a QPointer and tests it after its wait.
    // A coroutine relying on `this` would go on with a deleted view if the map is closed while the
    // question is open.
    return ask(this, std::move(node));
}

QCoro::Task<> SizeMapView::trashNode(std::shared_ptr<SizeNode> node)
{
    return move(this, std::move(node));
}

QCoro::Task<> SizeMapView::undoTrash(JournalEntry entry)
{
    return undo(&app_, model_, std::move(entry));
}

QCoro::Task<> SizeMapView::ask(QPointer<SizeMapView> view, std::shared_ptr<SizeNode> node)
{
    // One question at a time: confirmTrash_ is set from here until the answer, and a move under
    // way blocks a new question as well.
    if (!view || view->moving_ || view->confirmTrash_ || !node)
        co_return;
    view->confirmTrash_ = node;
    FileOps::ConfirmationQuestion question;
    question.message = localizedFilled(u"Move “%@” to the Trash?"_s, {node->name});
    question.informativeText =
        localizedFilled(u"%@ will be freed. You can put it back from the Operation Journal."_s, {formatBytes(node->size)});
    question.confirmTitle = localized(u"Move to Trash"_s);
    QCoro::Task<bool> asking = view->app_.prompter().ask(question);
    const bool confirmed = co_await asking;
    if (!view)
        co_return;
    // Cleared before the answer is looked at, so a refusal also frees the way for the next
    // question.
    view->confirmTrash_ = nullptr;
    if (!confirmed)
        co_return;
    QCoro::Task<> moving = move(view, node);
    co_await moving;
}

QCoro::Task<> SizeMapView::move(QPointer<SizeMapView> view, std::shared_ptr<SizeNode> node)
{
    // Tested again because a move can be started without the question, through trashNode.
    if (!view || view->moving_ || !node)
        co_return;
    view->moving_ = true;
    // The app is held apart from the view, since the journal and the notices are still needed when
    // the view is gone. URL, name and size are copied for the same reason, ahead of the wait.
    const QPointer<AppState> app(&view->app_);
    const QUrl url = node->url;
    const QString name = node->name;
    const qint64 size = node->size;

    struct Done {
        bool changed = false;
        FileOps::TrashMoves moves;
        bool left = false;
    };
    // The look, the move and the look after wait on the item's disk. What
    // is there is checked against what the scan saw right before it moves.
    QFuture<Done> moving = QtConcurrent::run(&workPool(), [url, shown = SizeNode(*node)] {
        Done done;
        const QByteArray path = nativePath(url);
        const std::optional<EntryStatus> before = entryStatus(path);
        if (!before)
            return done;
        if (!stillShown(*before, shown)) {
            done.changed = true;
            done.left = true;
            return done;
        }
        done.moves = FileOps::trashEach({url});
        // Success is judged by whether something is still at the path afterwards, not by what the
        // move reported.
        done.left = entryStatus(path).has_value();
        return done;
    });
    Done done = co_await moving;
    if (!app)
        co_return;
    // The journal learns of the move whether or not the view is still there.
    const FileOps::TrashOutcome outcome = FileOps::settleTrashed(std::move(done.moves), true, app->journal());
    // Reset ahead of the early returns below; otherwise a failed move would block further ones for
    // as long as the view lives.
    if (view)
        view->moving_ = false;
    const QString title = localized(u"Size Map"_s);
    // Tested before `left`, which is set in this case too: the user is told that the item changed,
    // not that the move failed.
    if (done.changed) {
        app->showNotice(
            AppNotice{.title = title,
                      .text = pseudoMarked(localizedFilled(
                          u"“%@” changed after the scan and was left where it is. Rescan to see it as it is."_s,
                          {name})),
                      .action = std::nullopt,
                      .failed = true},
            kNoticeSeconds);
        co_return;
    }
    if (done.left) {
        app->showNotice(AppNotice{.title = title,
                                  .text = pseudoMarked(localizedFilled(u"Couldn't move “%@” to the Trash."_s, {name})),
                                  .action = std::nullopt,
                                  .failed = true},
                        kNoticeSeconds);
        co_return;
    }
    // Without the view there is no map to update, but the panes are still refreshed and the notice
    // is still shown.
    QPointer<SizeMapModel> model = view ? view->model_ : nullptr;
    if (model)
        model->remove(url);
    app->refreshAll();
    AppNotice notice{.title = title,
                     .text = pseudoMarked(localizedFilled(u"“%@” moved to the Trash (%@)."_s, {name, formatBytes(size)})),
                     .action = std::nullopt,
                     .failed = false};
    // Undo is offered when the journal recorded the move, since the entry is what it works from.
    // The action holds app and model weakly because the notice can be clicked after the map has
    // closed.
    if (outcome.recorded) {
        notice.action = oneShotAction(
            localized(u"Undo"_s), [app, model, entry = *outcome.recorded] { undo(app, model, entry); });
    }
    app->showNotice(notice, kNoticeSeconds);
}

QCoro::Task<> SizeMapView::undo(QPointer<AppState> app, QPointer<SizeMapModel> model, JournalEntry entry)
{
    QCoro::Task<bool> undoing = undoEntry(app, std::move(entry), false);
    if (!co_await undoing)
        co_return;
    // A rescan is needed, not just a refresh: the model filters the item out of its trees until a
    // new run clears its list of removed items. If the undo fails the map is left alone.
    if (model)
        model->rescan();
}

bool SizeMapView::event(QEvent* event)
{
    // Ahead of the window's shortcuts: these keys belong to the map while
    // it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys carry the keypad modifier on macOS, so it is masked out before the
        // comparison.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Up && mods == Qt::ControlModifier) ||
            (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) ||
            (!inTab_ && key->key() == Qt::Key_Escape && mods == Qt::NoModifier)) {
            // Accepting the override makes Qt send the key as an ordinary key press instead of
            // firing a shortcut. The keys listed here must therefore match those handled in
            // keyPressEvent, or a claimed key would do nothing.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SizeMapView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Up && mods == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Delete && mods == Qt::NoModifier)) {
        model_->zoomOut();
        return;
    }
    // In a tool tab Escape is neither claimed above nor handled here and goes on to the base
    // class.
    if (!inTab_ && event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        close_action_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SizeMapView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and must not start a scan.
    if (event->spontaneous())
        return;
    // Scans when there is no tree. Since hiding keeps what was counted, a map shown again displays
    // that partial tree; if it was hidden before the first tree arrived, it starts over.
    if (!model_->root() && !model_->scanning())
        model_->rescan();
}

void SizeMapView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden map stops reading the disk, while minimising the window lets the scan go on.
    if (!event->spontaneous())
        model_->stop();
}

void SizeMapView::paintEvent(QPaintEvent*)
{
    // Glass themes get no fill, so what lies behind the view shows through.
    if (Theme::resolved().glass)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::pane().resolve());
}

} // namespace tarnwick
