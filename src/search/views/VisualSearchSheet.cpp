/*
 * Builds one of two widget trees over a VisualSearchState, chosen by whether a tool tab was
 * passed, and keeps it in step with that state. Pieces the chosen form lacks stay null, and later
 * methods test those pointers or the tool to tell the forms apart. The constructor builds first
 * and only then connects the state's change signal to refresh, which rewrites the note, the
 * summary and the tab's chips and header. Each show reads the roots again, schedules the focus and
 * then searches a waiting seed, which is cleared so that it runs once.
 */
#include "search/views/VisualSearchSheet.h"

#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "search/views/HistoryChips.h"
#include "search/views/MediaRow.h"
#include "search/views/QuerySummary.h"
#include "search/views/TabQueryCard.h"
#include "search/views/VisualSearchResults.h"
#include "search/views/WindowActionBar.h"
#include "search/views/WindowQueryRow.h"
#include "search/views/WordsField.h"
#include "state/AppState.h"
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

// Gives a function instead of a colour, so the theme is asked at each call and the ink is not
// fixed when the label is built.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

std::function<QColor()> warning()
{
    return [] { return Theme::warning(); };
}

// Runs in the constructor's initialiser list, so the state is created with its settings already
// filled in. The pointer refers to the application's own settings, so `app` must outlive the
// state.
VisualSearchState::Services withSettings(VisualSearchState::Services services, AppState& app)
{
    if (!services.settings)
        services.settings = &app.d();
    return services;
}

} // namespace

VisualSearchSheet::VisualSearchSheet(AppState& app, ToolTab* tool, VisualSearchState::Services services,
                                     QWidget* parent)
    : QWidget(parent), app_(app), tool_(tool), state_(new VisualSearchState(withSettings(std::move(services), app), this))
{
    // The pieces must exist before the first refresh below, which uses the note, its row and the
    // summary without a null check.
    if (tool_)
        buildTab();
    else
        buildWindow();
    connect(state_, &VisualSearchState::changed, this, &VisualSearchSheet::refresh);
    if (tool_) {
        // Queued, as a seed handed over while the tab is being set up is
        // taken once the view is in place.
        connect(tool_, &ToolTab::seedRevisionChanged, this, &VisualSearchSheet::seedFromTool, Qt::QueuedConnection);
    }
    refresh();
}

VisualSearchSheet::~VisualSearchSheet() = default;

// Adds an empty nested layout at the current end of `into` and records it under `which`. The order
// of the calls is therefore the order on screen.
QVBoxLayout* VisualSearchSheet::newSlot(Slot which, QVBoxLayout& into, int stretch)
{
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    // The results take the height left over; until their view is placed a
    // stretch holds it, so the rows above keep their own heights.
    if (which == Slot::results)
        holder->addStretch(1);
    // The parent layout takes ownership; the map only borrows the pointer. The stretch given here
    // shares height among the rows of `into`, apart from the stretch item inside the holder.
    into.addLayout(holder, stretch);
    slots_[which] = holder;
    return holder;
}

QVBoxLayout* VisualSearchSheet::slot(Slot which) const
{
    // Looked up with find, so asking for a slot this form lacks does not create an empty entry.
    const auto found = slots_.find(which);
    return found == slots_.end() ? nullptr : found->second;
}

// Exactly one of the two query pieces exists once the constructor has built its form, so the card
// needs no check of its own.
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
    header->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                     .tracking = true},
                                    localized(QStringLiteral("Visual Search"))));
    auto* indexBar = new QVBoxLayout;
    indexBar->setContentsMargins(0, 0, 0, 0);
    header->addLayout(indexBar, 1);
    // Registered by hand because newSlot adds to a vertical layout, while this slot sits beside
    // the title in a horizontal one.
    slots_[Slot::indexBar] = indexBar;
    column->addLayout(header);

    queryRow_ = new WindowQueryRow(*state_);
    column->addWidget(queryRow_);

    note_ = new ThemeText({.size = 11, .tracking = true, .ink = warning(), .wraps = true});
    // Here the note is its own row; in the tab the row also holds a symbol. Refresh can hide
    // noteRow_ in either form without knowing which it has.
    noteRow_ = note_;
    column->addWidget(note_);

    media_ = new MediaRow(*state_);
    column->addWidget(media_);
    newSlot(Slot::outOfIndexNotice, *column);
    summary_ = new QuerySummary(*state_);
    column->addWidget(summary_);
    newSlot(Slot::results, *column, 1);
    newSlot(Slot::semanticStatus, *column);
    actionBar_ = new WindowActionBar(*state_, [this] { close(); });
    column->addWidget(actionBar_);
}

void VisualSearchSheet::buildTab()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea;
    // Lets the content grow to fill the viewport, so that on a short page the stretch of the body
    // and of the results slot has spare height to take.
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

    noteRow_ = new QWidget;
    auto* noteLine = new QHBoxLayout(noteRow_);
    noteLine->setContentsMargins(0, 0, 0, 0);
    noteLine->setSpacing(6);
    noteLine->addWidget(new GlyphImage(QStringLiteral("exclamationmark.triangle.fill"), 12, Theme::warning()), 0,
                        Qt::AlignTop);
    note_ = new ThemeText({.size = 12, .ink = warning(), .wraps = true});
    noteLine->addWidget(note_, 1);
    body->addWidget(noteRow_);

    newSlot(Slot::semanticStatus, *body);
    newSlot(Slot::scopeCard, *body);
    newSlot(Slot::results, *body, 1);
    column->addWidget(body_, 1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    newSlot(Slot::footer, *outer);

    // Follows later changes of the compact setting; the direct call after it applies the present
    // value. Both need body_ and queryCard_, so they come last.
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { applyCompact(); });
    applyCompact();
}

// For the tab form only: the window form has neither a body nor a query card.
void VisualSearchSheet::applyCompact()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    const int side = compact ? 12 : 24;
    body_->layout()->setContentsMargins(side, 0, side, 24);
    // The cast holds because buildTab gives body_ a QVBoxLayout; a different layout there needs a
    // change here.
    static_cast<QVBoxLayout*>(body_->layout())->setSpacing(compact ? 14 : 18);
    queryCard_->setCompact(compact);
}

void VisualSearchSheet::refresh()
{
    const std::optional<QString>& note = state_->imageNote();
    note_->setText(note.value_or(QString()));
    noteRow_->setVisible(note.has_value());
    // Only the tab has chips, so this also tells the forms apart. Chips and summary are never
    // visible together: an idle state shows the chips, any other the summary if it has something
    // to say.
    if (history_) {
        history_->setVisible(state_->idle());
        summary_->setVisible(!state_->idle() && state_->showsSummary());
    } else {
        summary_->setVisible(state_->showsSummary());
    }
    if (header_) {
        // Starts empty on every refresh, so the searching text and colour vanish by themselves
        // once the search ends.
        DeckHead head;
        if (state_->searching()) {
            head.state = pseudoMarked(localized(state_->verifying() ? QStringLiteral("CHECKING")
                                                                    : QStringLiteral("SEARCHING")));
            head.stateColor = signalOrange();
        }
        head.count = int(state_->matches().size());
        header_->showHead(paneWidth_, head);
    }
}

void VisualSearchSheet::takePendingSeed()
{
    if (tool_)
        return;
    const std::optional<ToolTab::Seed> seed = app_.pendingToolSeed();
    // A seed meant for another tool is left in place for that tool to take.
    if (!seed || seed->kind != ToolTab::Kind::visualSearch)
        return;
    // Cleared before the search so that showing the view again does not repeat it. `seed` is a
    // local copy, so its text outlives the clearing.
    app_.setPendingToolSeed(std::nullopt);
    state_->search(seed->text);
}

// One seed can arrive twice, through showEvent and through the queued revision signal. Whichever
// comes first clears it, and the other finds none and returns.
void VisualSearchSheet::seedFromTool()
{
    if (!tool_ || !tool_->seedQuery())
        return;
    // Copied out first, as the next line empties the seed.
    const QString text = *tool_->seedQuery();
    tool_->setSeedQuery(std::nullopt);
    state_->search(text);
}

// Asks the surrounding view to dismiss the sheet through the callback in its environment.
// QWidget::close is not virtual, so a call through a QWidget pointer does not come here.
void VisualSearchSheet::close() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void VisualSearchSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    state_->refreshRoots();
    // Removes the task object of an earlier show, so that at most one exists; on the first show
    // the pointer is null and nothing happens.
    delete focusTask_;
    focusTask_ = new QObject(this);
    // The callback runs later, when the field may already be gone, so it holds a guarded pointer
    // and tests it.
    delayedFocus(focusTask_, [field = QPointer<WordsField>(&words())] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
    if (tool_)
        seedFromTool();
    else
        takePendingSeed();
}

void VisualSearchSheet::paintEvent(QPaintEvent*)
{
    if (tool_)
        return;
    QPainter(this).fillRect(rect(), Theme::base().resolve());
}

void VisualSearchSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the sheet, as its Close button does; a tool tab has its
    // own keys.
    if (!tool_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    // The base class ignores keys it has no use for, which lets them travel on to the parent
    // widget.
    QWidget::keyPressEvent(event);
}

void VisualSearchSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a new width matters to the header, so a change of height alone causes no refresh. Until
    // the first resize the tab uses the initial 800.
    if (tool_ && width() != paneWidth_) {
        paneWidth_ = width();
        refresh();
    }
}

} // namespace tarnwick
