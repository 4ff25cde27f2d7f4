/*
 * Builds the visual search view in one of two layouts and keeps it in step with a single
 * VisualSearchState. The constructor makes the state, the figures, the commands and the grid
 * first, since the layouts take them, then builds one layout and puts the picture search's pieces
 * into its slots. From then on changes of the state, resets of the result list and new pane widths
 * lead to refresh(), which pushes the state into the widgets. The figures go their own way and are
 * read again on showing and after changes of the job or the installer. Widgets of the form not
 * built stay null.
 */
#include "ui/visualsearch/VisualSearchSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticInstaller.h"
#include "ui/visualsearch/HistoryChips.h"
#include "ui/visualsearch/IndexBar.h"
#include "ui/visualsearch/IndexScopeLine.h"
#include "ui/visualsearch/MediaRow.h"
#include "ui/visualsearch/OutOfIndexNotice.h"
#include "ui/visualsearch/PasteMonitor.h"
#include "ui/visualsearch/PictureButton.h"
#include "ui/visualsearch/QuerySummary.h"
#include "ui/visualsearch/ResultActions.h"
#include "ui/visualsearch/ResultGrid.h"
#include "ui/visualsearch/ResultsPanel.h"
#include "ui/visualsearch/SemanticStatusLine.h"
#include "ui/visualsearch/TabQueryCard.h"
#include "ui/visualsearch/TabResultsArea.h"
#include "ui/visualsearch/TabResultsFooter.h"
#include "ui/visualsearch/VisualSearchResults.h"
#include "ui/visualsearch/WindowActionBar.h"
#include "state/chrome/WindowBars.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/visualsearch/WindowQueryRow.h"
#include "ui/visualsearch/WordsField.h"
#include "state/AppState.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckHead.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/DelayedFocus.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabHeader.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Hands over a function and not a colour, so that the theme's colour is resolved when the text
// asks for it, not once at building.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

std::function<QColor()> warning()
{
    return [] { return Theme::warning(); };
}

// Fills the gaps from what the state was given: the figures and commands fall back to the state's
// index and job, so one given there serves all three. The settings must be filled here, as the
// constructor dereferences them for chosenInstaller().
VisualSearchSheet::Services completed(VisualSearchSheet::Services services, AppState& app)
{
    if (!services.state.settings)
        services.state.settings = &app.d();
    if (!services.figures.index)
        services.figures.index = services.state.index;
    if (!services.commands.index)
        services.commands.index = services.state.index;
    if (!services.commands.job)
        services.commands.job = services.state.job;
    return services;
}

// The installer of the model the settings name, read from the stored
// choice alone so that nothing waits on the disk here; the base model's
// when the choice names none of the catalogue.
SemanticInstaller& chosenInstaller(const Defaults& settings)
{
    const QList<SemanticInstaller*>& all = SemanticInstaller::all();
    if (const std::optional<QString> chosen = settings.text(QStringLiteral("semantic.model"))) {
        for (SemanticInstaller* installer : all) {
            if (installer->manifest().id == *chosen)
                return *installer;
        }
    }
    for (SemanticInstaller* installer : all) {
        if (installer->manifest().id == SemanticModel::base().id)
            return *installer;
    }
    // The last resort when even the base model is not listed; it needs a list with at least one
    // installer.
    return *all.front();
}

} // namespace

VisualSearchSheet::VisualSearchSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : VisualSearchSheet(app, tool, Services(), parent)
{
}

VisualSearchSheet::VisualSearchSheet(AppState& app, ToolTab* tool, Services services, QWidget* parent)
    : QWidget(parent), app_(app), tool_(tool)
{
    services = completed(std::move(services), app);
    state_ = new VisualSearchState(services.state, this);
    // Set before the layouts are built, since the status line and the tab's footer take it by
    // reference.
    installer_ = services.installer ? services.installer : &chosenInstaller(*services.state.settings);
    figures_ = new IndexFigures(services.figures, this);
    commands_ = new IndexCommands(app, tool, *figures_, services.commands, this);
    // Made before the grid, which is handed the bare pointer; the sheet keeps the ownership.
    actions_ = std::make_unique<ResultActions>(app, tool, *state_, *figures_, [this] { close(); });
    grid_ = new ResultGrid(state_->results(), tool_ ? ResultGrid::Form::tab : ResultGrid::Form::window,
                           actions_.get(), services.thumbs);
    if (tool_)
        buildTab();
    else
        buildWindow();
    // Has to follow the layouts: it fills the notice slot and the picture button's place in the
    // query row or card, which exist only now.
    buildPictureSearch(std::move(services.picture));
    connect(state_, &VisualSearchState::changed, this, &VisualSearchSheet::refresh);
    // The results may come as a list of their own (the picture search's).
    connect(&state_->results(), &QAbstractItemModel::modelReset, this, &VisualSearchSheet::refresh);
    // Only the end of a job changes what the figures count: its start is
    // the commands' to show.
    jobRunning_ = state_->job().running();
    connect(&state_->job(), &VisualIndexJob::changed, this, [this] {
        const bool running = state_->job().running();
        // A start reads false then true and progress true then true; only true then false is an
        // end.
        const bool ended = jobRunning_ && !running;
        jobRunning_ = running;
        if (ended)
            refreshFigures();
    });
    // The installer reports its progress too; only an installed model
    // that appears or goes changes what the model can describe.
    installed_ = installer_->installed();
    connect(installer_, &SemanticInstaller::changed, this, [this] {
        if (installer_->installed() == installed_)
            return;
        installed_ = installer_->installed();
        figures_->refreshSemantic();
    });
    if (tool_) {
        // Queued, as a seed handed over while the tab is being set up is
        // taken once the view is in place.
        connect(tool_, &ToolTab::seedRevisionChanged, this, &VisualSearchSheet::seedFromTool, Qt::QueuedConnection);
    }
    // No signal has come yet, so this first call settles which rows show and what the header says.
    refresh();
}

// Defined here, where ResultActions is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
VisualSearchSheet::~VisualSearchSheet() = default;

// Adds an empty layout to the column and records it under its name for slot(). The column owns the
// layout; the map only points at it.
QVBoxLayout* VisualSearchSheet::newSlot(Slot which, QVBoxLayout& into, int stretch)
{
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    // The results take the height left over; until their view is placed a
    // stretch holds it, so the rows above keep their own heights.
    if (which == Slot::results)
        holder->addStretch(1);
    into.addLayout(holder, stretch);
    slots_[which] = holder;
    return holder;
}

QVBoxLayout* VisualSearchSheet::slot(Slot which) const
{
    const auto found = slots_.find(which);
    return found == slots_.end() ? nullptr : found->second;
}

// Works only once a layout is built, as exactly one of the query row and the query card then
// exists.
WordsField& VisualSearchSheet::words() const
{
    return queryRow_ ? queryRow_->words() : queryCard_->words();
}

void VisualSearchSheet::buildWindow()
{
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    title_ = new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                            .tracking = true},
                           localized(QStringLiteral("Visual Search")));
    header->addWidget(title_, 0, Qt::AlignTop);
    indexBar_ = new IndexBar(*commands_);
    connect(indexBar_, &IndexBar::dismissRequested, this, &VisualSearchSheet::close);
    header->addWidget(indexBar_, 1);
    // The two pieces must both exist by now, because arrangeHeader() measures the title and the
    // bar together.
    column->addLayout(header);
    // The count's words change with the figures, and with them the room.
    connect(figures_, &IndexFigures::rootsChanged, this, &VisualSearchSheet::arrangeHeader);
    arrangeHeader();

    queryRow_ = new WindowQueryRow(*state_);
    column->addWidget(queryRow_);

    note_ = new ThemeText({.size = 11, .tracking = true, .ink = warning(), .wraps = true});
    // In this form the note is its own row, so refresh() can show or hide noteRow_ without asking
    // which form it has.
    noteRow_ = note_;
    column->addWidget(note_);

    media_ = new MediaRow(*state_);
    column->addWidget(media_);
    newSlot(Slot::outOfIndexNotice, *column);
    summary_ = new QuerySummary(*state_);
    column->addWidget(summary_);
    QVBoxLayout* results = newSlot(Slot::results, *column, 1);
    // The panel takes the place the slot's stretch held.
    delete results->takeAt(0);
    resultsPanel_ = new ResultsPanel(*state_, *figures_, grid_);
    results->addWidget(resultsPanel_, 1);
    status_ = new SemanticStatusLine(*figures_, state_->job(), *installer_);
    column->addWidget(status_);
    actionBar_ = new WindowActionBar(*state_, [this] { close(); });
    column->addWidget(actionBar_);
}

// The room is 860 - 24 = 836. With a title 100 wide and the gap of 6, the bar may take up to 730
// before it is stacked. The size hint also holds while the title is hidden, so the title can come
// back when the count gets shorter. The 12 and the 6 repeat the margins and spacing of
// buildWindow() and must change with them.
void VisualSearchSheet::arrangeHeader()
{
    const int room = kWidth - 2 * 12;
    const bool fits = title_->sizeHint().width() + 6 + indexBar_->rowWidth() <= room;
    title_->setVisible(fits);
    indexBar_->setStacked(!fits);
}

// Two columns are nested: the outer one holds the scroll area and the footer, the inner one the
// header and the body. The body is a widget of its own so that applyCompact() can change its
// margins without moving the header.
void VisualSearchSheet::buildTab()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new ToolTabHeader(app_, *tool_, true);
    column->addWidget(header_);

    body_ = new QWidget;
    auto* body = new QVBoxLayout(body_);
    auto* caption = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true},
                                  localized(QStringLiteral("Describe a scene. Or start with a screenshot.")));
    caption->setContentsMargins(0, 0, 0, 4);
    body->addWidget(caption);
    queryCard_ = new TabQueryCard(*state_);
    body->addWidget(queryCard_);
    media_ = new MediaRow(*state_);
    body->addWidget(media_);
    newSlot(Slot::outOfIndexNotice, *body);
    history_ = new HistoryChips(*state_);
    body->addWidget(history_);
    summary_ = new QuerySummary(*state_);
    body->addWidget(summary_);

    // The symbol and the text share one row widget, so that hiding it takes both away together.
    noteRow_ = new QWidget;
    auto* noteLine = new QHBoxLayout(noteRow_);
    noteLine->setContentsMargins(0, 0, 0, 0);
    noteLine->setSpacing(6);
    noteLine->addWidget(new GlyphImage(QStringLiteral("exclamationmark.triangle.fill"), 12, Theme::warning()), 0,
                        Qt::AlignTop);
    note_ = new ThemeText({.size = 12, .ink = warning(), .wraps = true});
    noteLine->addWidget(note_, 1);
    body->addWidget(noteRow_);

    // The line hides itself when it has nothing to say; the holder is the
    // sheet's, shown only while a picture is searched by.
    statusHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(statusHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    status_ = new SemanticStatusLine(*figures_, state_->job(), *installer_);
    // Set once and for good: the holder shows only while there is a picture, so refresh() switches
    // the holder here and not the line.
    status_->setPictureQuery(true);
    holder->addWidget(status_);
    body->addWidget(statusHolder_);

    scopeLine_ = new IndexScopeLine(*commands_);
    scopeCard_ = new DeckCard(std::nullopt, nullptr, scopeLine_);
    body->addWidget(scopeCard_);
    resultsArea_ = new TabResultsArea(*figures_);
    resultsArea_->setGrid(grid_);
    body->addWidget(resultsArea_, 1);
    column->addWidget(body_, 1);
    // Comes after the content has its layout, which QScrollArea requires for the content to show.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    footer_ = new TabResultsFooter(*figures_, state_->job(), *installer_);
    connect(footer_, &TabResultsFooter::closeRequested, this, &VisualSearchSheet::close);
    connect(footer_, &TabResultsFooter::settingsRequested, this,
            [this] { SettingsFrame::shared().show(app_, QStringLiteral("tools")); });
    outer->addWidget(footer_);

    ViewEnvironment::follow<FormCompactKey>(*this, [this] { applyCompact(); });
    // Gives the body its first margins and spacing; the line above serves later changes of the
    // compact setting.
    applyCompact();
}

// Shared by both forms, which differ only in where the button goes and when a paste counts. Each
// layout must have made the notice slot before, as its pointer is used unchecked.
void VisualSearchSheet::buildPictureSearch(PictureSearch::Services services)
{
    pictureSearch_ = new PictureSearch(*state_, std::move(services));
    // A tool tab behind another one is not where Ctrl+V was meant for.
    paste_ = new PasteMonitor(words(), *state_, [this] {
        if (!tool_)
            return true;
        // Only the front tab of the active side counts, so this tab leaves a paste alone while the
        // other pane is the active one. That pane may have no tab at all, hence the check of
        // `front`.
        const TabModel* front = app_.pane(app_.activeSide()).activeTab();
        return front && front->toolTab().get() == tool_.data();
    }, this);
    outOfIndex_ = new OutOfIndexNotice(*state_, *commands_);
    slot(Slot::outOfIndexNotice)->addWidget(outOfIndex_);
    auto* button = new PictureButton(tool_ ? PictureButton::Form::tab : PictureButton::Form::window);
    connect(button, &QAbstractButton::clicked, pictureSearch_, [this] { pictureSearch_->choosePicture(); });
    (queryRow_ ? queryRow_->pictureButtonSlot() : queryCard_->pictureButtonSlot()).addWidget(button);
    pictureButton_ = button;
}

// For the tab form only, as the widgets used here are null in the other. Compact gives sides of 12
// and a spacing of 14, otherwise 24 and 18; the 24 below stays in both.
void VisualSearchSheet::applyCompact()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    const int side = compact ? 12 : 24;
    body_->layout()->setContentsMargins(side, 0, side, 24);
    // The cast relies on buildTab() having given the body a QVBoxLayout.
    static_cast<QVBoxLayout*>(body_->layout())->setSpacing(compact ? 14 : 18);
    queryCard_->setCompact(compact);
    scopeLine_->setTileSide(compact ? IndexScopeLine::kCompactTile : IndexScopeLine::kTile);
    resultsArea_->setCompact(compact);
}

// Reads both halves again, the folders and the model's figures; a change of the installer alone
// needs just the second.
void VisualSearchSheet::refreshFigures()
{
    figures_->refreshRoots();
    figures_->refreshSemantic();
}

// Writes the whole state out each time, so it may be called more than once for one change. When a
// words search ends, the list's reset comes here while searching() is still true, and the changed
// signal that follows brings the final look.
void VisualSearchSheet::refresh()
{
    const std::optional<QString>& note = state_->imageNote();
    note_->setText(note.value_or(QString()));
    // The presence of a note decides, not its text: a note that is set but empty would still show
    // the row.
    noteRow_->setVisible(note.has_value());
    // The chips exist in the tab form alone. There the chips and the summary share one place: idle
    // shows the chips, otherwise the summary may show, never both.
    if (history_) {
        history_->setVisible(state_->idle());
        summary_->setVisible(!state_->idle() && state_->showsSummary());
    } else {
        summary_->setVisible(state_->showsSummary());
    }
    const bool picture = state_->queryImage().has_value();
    if (statusHolder_)
        statusHolder_->setVisible(picture);
    else
        status_->setPictureQuery(picture);
    if (resultsArea_) {
        resultsArea_->setHasResults(!state_->matches().empty());
        resultsArea_->setSearching(state_->searching());
        resultsArea_->setVerifying(state_->verifying());
        resultsArea_->setExplanation(ResultsPanel::noResultsHint(*state_));
    }
    if (header_) {
        DeckHead head;
        if (state_->searching()) {
            head.state = pseudoMarked(localized(state_->verifying() ? QStringLiteral("CHECKING")
                                                                    : QStringLiteral("SEARCHING")));
            head.stateColor = signalOrange();
        }
        // Counts the list as it stands. A words search keeps the earlier matches until its answer
        // comes, so the earlier count stays beside the searching mark; Find Similar empties the
        // list first and shows 0.
        head.count = int(state_->matches().size());
        header_->showHead(paneWidth_, head);
    }
}

// The local seed is a copy, so its text is still there after the pending one is cleared. Clearing
// comes before the search, so that showing the sheet again does not repeat it.
void VisualSearchSheet::takePendingSeed()
{
    if (tool_)
        return;
    const std::optional<ToolTab::Seed> seed = app_.bars().pendingToolSeed();
    if (!seed || seed->kind != ToolTab::Kind::visualSearch)
        return;
    app_.bars().setPendingToolSeed(std::nullopt);
    state_->search(seed->text);
}

// Reached from both the queued signal and showEvent(). Whichever comes first takes the seed and
// clears it; the other then finds none and returns. The text is copied first, as clearing would
// take it away.
void VisualSearchSheet::seedFromTool()
{
    if (!tool_ || !tool_->seedQuery())
        return;
    const QString text = *tool_->seedQuery();
    tool_->setSeedQuery(std::nullopt);
    state_->search(text);
}

// Looks up the dismiss action at the time of the call and leaves the closing to it; the widget
// does not hide itself.
void VisualSearchSheet::close() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void VisualSearchSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshFigures();
    // Each show replaces the task object of the one before; on the first show the pointer is null,
    // which delete accepts.
    delete focusTask_;
    focusTask_ = new QObject(this);
    // The field is held by a QPointer because it may be gone by the time the delayed call runs.
    delayedFocus(focusTask_, [field = QPointer<WordsField>(&words())] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
    if (tool_)
        seedFromTool();
    else
        takePendingSeed();
}

// Only the window form paints a ground of its own; in a tab whatever lies behind shows through.
void VisualSearchSheet::paintEvent(QPaintEvent*)
{
    if (tool_)
        return;
    QPainter(this).fillRect(rect(), Theme::base().resolve());
}

// Keys get here from a focused child only when that child has ignored them, so one that uses
// Escape itself comes first.
void VisualSearchSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the sheet, as its Close button does; a tool tab has its
    // own keys.
    if (!tool_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VisualSearchSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header is laid out for the pane's width, so a change of height alone is skipped. The
    // constructor's refresh() used the initial 800, so a first resize to just that width needs no
    // other.
    if (tool_ && width() != paneWidth_) {
        paneWidth_ = width();
        refresh();
    }
}

} // namespace tarnwick
