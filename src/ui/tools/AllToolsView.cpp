/*
 * Shows the tool catalogue as a searchable grid of cards and starts the tool whose row is pressed.
 * Each change of the search text goes through rebuild(), which makes new cards and rows, lets
 * placeCards() lay them out and refreshRows() set their state. Selection and recorder signals only
 * refresh the rows that exist, and a resize only places the cards again. rows_ and cards_ hold
 * plain pointers to widgets of the last rebuild, so nothing may keep one of them across a change
 * of the search.
 */
#include "ui/tools/AllToolsView.h"

#include "capture/recorder/ScreenRecorder.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/TabSelection.h"
#include "core/panes/ToolTab.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/selection/SelectionCommands.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/AllToolsRow.h"
#include "ui/tools/ToolLauncher.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Spaces and tabs off both ends; line breaks stay.
QString trimmed(const QString& text)
{
    // The text kept is the half-open range from start to end. For a space, a tab, "zip" and a
    // space, start stops at 2 and end at 5, which gives three characters; a text of blanks only
    // ends with start equal to end and gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QColor dim() { return Theme::textDim().resolve(); }

// The search card's surface: the glass card colour while the theme shows
// glass, the elevated colour otherwise.
QColor searchFill()
{
    return Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
}

} // namespace

// The grid's layout is built on grid_, so grid_ has to be declared, and thus initialised, before
// it.
AllToolsView::AllToolsView(AppState& app, ToolTab* tool, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , grid_(new QWidget)
    , gridLayout_(new QGridLayout(grid_))
    , deck_(new ToolDeckScaffold(nullptr, DeckHead{.count = AllTools::count()}, spacing(false), spacing(true),
                                 [](double) {}, this))
    , search_(new QLineEdit)
    , nothing_(new ThemeText({.size = 12, .tracking = true, .ink = dim, .wraps = true}))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);

    auto* searchCard = new DeckCardBackground({.fill = searchFill, .outline = true, .padded = false});
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(14, 10, 14, 10);
    searchRow->setSpacing(8);
    searchRow->addWidget(new DeckSymbol(u"magnifyingglass"_s, 13, dim), 0, Qt::AlignVCenter);
    search_->setFrame(false);
    search_->setPlaceholderText(localized(u"Find a tool"_s));
    search_->setFont(Typography::contentFont(13));
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    search_->setStyleSheet(u"QLineEdit { background: transparent; }"_s);
    searchRow->addWidget(search_, 1);
    searchCard->body().addLayout(searchRow);
    deck_->addCard(searchCard);
    deck_->addCard(nothing_);
    nothing_->hide();
    gridLayout_->setContentsMargins(0, 0, 0, 0);
    gridLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    deck_->addCard(grid_);

    // The slot drops the signal's text and rebuild() reads the field itself, so the constructor
    // can call it in the same way.
    connect(search_, &QLineEdit::textChanged, this, &AllToolsView::rebuild);
    connect(&app_.selection(), &SelectionCommands::menuSelectionChanged, this, &AllToolsView::refreshRows);
    connect(&app_.recorder(), &ScreenRecorder::phaseChanged, this, &AllToolsView::refreshRows);
    connect(&app_.recorder(), &ScreenRecorder::startInFlightChanged, this, &AllToolsView::refreshRows);
    connect(&app_.recorder(), &ScreenRecorder::finishingChanged, this, &AllToolsView::refreshRows);
    if (tool_)
        connect(tool_, &ToolTab::sourceTabChanged, this, &AllToolsView::watchSource);
    // The compact form alters both the gap and the side inset, so the number of columns that fit
    // has to be worked out again.
    DeckFlags::watch(*this, [this] {
        deck_->column().setSpacing(int(spacing(DeckFlags::compact(*this))));
        placeCards();
    });
    // This first call finds no rows and only sets up the connection; rebuild() then makes the rows
    // and refreshes them.
    watchSource();
    rebuild();
}

QList<AllTools::Group> AllToolsView::filteredGroups(const QString& query)
{
    const QString wanted = trimmed(query).toLower();
    if (wanted.isEmpty())
        return AllTools::groups();
    QList<AllTools::Group> kept;
    for (const AllTools::Group& group : AllTools::groups()) {
        // A match on the group's title keeps all its entries, even those whose own texts lack the
        // query.
        const bool groupMatches = localized(group.id).toLower().contains(wanted);
        // The kept entries go into a new group with an empty list, so the catalogue's own group is
        // left as it is.
        AllTools::Group found{group.id, group.symbol, {}};
        for (const AllTools::Item& item : group.items) {
            if (localized(item.id).toLower().contains(wanted) || localized(item.note).toLower().contains(wanted)
                || groupMatches)
                found.items.append(item);
        }
        if (!found.items.isEmpty())
            kept.append(found);
    }
    return kept;
}

QList<QUrl> AllToolsView::selectedURLs() const
{
    const TabModel* source = tool_ ? tool_->sourceTab() : nullptr;
    if (!source)
        return {};
    return source->selectedURLs().values();
}

void AllToolsView::run(const AllTools::Item& item)
{
    // Closing the tab takes this page with it: what the run needs is taken
    // first.
    AppState& app = app_;
    QWidget* over = window();
    // The argument is usually a reference into a row of this page, so it is copied before the tab
    // closes. From here on only the locals are used, not members.
    const AllTools::Item entry = item;
    if (tool_) {
        // Serves only for comparison after this point and is not dereferenced, since the tool may
        // be gone once its tab is closed.
        const ToolTab* hosting = tool_;
        const PaneSide source = tool_->sourceSide();
        for (const PaneSide side : PaneSide::allCases) {
            for (TabModel* tab : app.pane(side).tabs()) {
                if (tab->toolTab().get() == hosting) {
                    app.toolTabs().closeToolTab(tab);
                    // Closing may change the list of tabs being walked, so this pane's loop ends
                    // at once; the next side is still searched.
                    break;
                }
            }
        }
        app.setActiveSide(source);
    }
    ToolLauncher::run(entry, app, over);
}

// Gives null when the search has filtered the entry out. The pointer holds until the next
// rebuild().
AllToolsRow* AllToolsView::row(const QString& id) const
{
    const auto found = std::ranges::find_if(rows_, [&id](const AllToolsRow* row) { return row->item().id == id; });
    return found == rows_.end() ? nullptr : *found;
}

void AllToolsView::watchSource()
{
    // The old source's connection goes first, or its selection would keep refreshing rows that now
    // follow another tab. On the first call the handle is empty and this does nothing.
    disconnect(sourceWatch_);
    if (TabModel* source = tool_ ? tool_->sourceTab() : nullptr)
        sourceWatch_ = connect(&source->selectionState(), &TabSelection::selectionChanged, this,
                               &AllToolsView::refreshRows);
    refreshRows();
}

void AllToolsView::rebuild()
{
    // The old cards are deleted later, from the event loop, but leave both lists now, so no later
    // step here touches them.
    for (QWidget* card : std::as_const(cards_))
        card->deleteLater();
    cards_.clear();
    rows_.clear();
    hovered_.reset();
    const QString query = search_->text();
    const QList<AllTools::Group> groups = filteredGroups(query);
    nothing_->setText(localized(u"Nothing called “%1”."_s).arg(query));
    nothing_->setVisible(groups.isEmpty());
    for (const AllTools::Group& group : groups) {
        auto* card = new DeckCardBackground(deckCardBackground(true));
        card->body().setSpacing(4);
        auto* header = new QHBoxLayout;
        header->setSpacing(7);
        header->addWidget(new DeckSymbol(group.symbol, 11, dim), 0, Qt::AlignVCenter);
        header->addWidget(new Mono(localized(group.id).toUpper()), 1);
        card->body().addLayout(header);
        card->body().addSpacing(6);
        for (const AllTools::Item& item : group.items) {
            auto* row = new AllToolsRow(item, [this](const QString& id, bool entered) { hover(id, entered); });
            connect(row, &QAbstractButton::clicked, this, [this, row] { run(row->item()); });
            card->body().addWidget(row);
            rows_.append(row);
        }
        card->body().addStretch(1);
        cards_.append(card);
    }
    // placeCards() works out at least one column, so zero can't match and the layout is redone.
    // Without this, a search that swaps three cards for three others would keep both counts equal
    // and leave the new cards out of the grid.
    columns_ = 0;
    placeCards();
    refreshRows();
}

void AllToolsView::placeCards()
{
    const bool compact = DeckFlags::compact(*this);
    const int gap = int(spacing(compact));
    const double width = std::max(1.0, double(this->width()) - 2 * ToolDeckScaffold::sideInset(compact));
    // n columns need n * 300 plus n - 1 gaps, so adding one gap to the width makes it a plain
    // division. With a gap of 20, a width of 940 gives 960 / 320 = 3 columns and 939 gives 2; a
    // narrower pane than one card still gets one.
    const int columns = std::max(1, int(std::floor((width + gap) / (kColumnWidth + gap))));
    // Set before the early return, because the gap can change while the number of columns stays
    // the same.
    gridLayout_->setHorizontalSpacing(gap);
    gridLayout_->setVerticalSpacing(gap);
    if (columns == columns_ && gridLayout_->count() == cards_.size())
        return;
    columns_ = columns;
    // takeAt() hands over only the layout item; deleting it leaves the card itself alive.
    while (gridLayout_->count() > 0)
        delete gridLayout_->takeAt(0);
    // A grid layout keeps its column count when it is emptied. Going from three columns to two,
    // the third would still claim its share of the width if its stretch stayed at 1.
    for (int column = 0; column < gridLayout_->columnCount(); ++column)
        gridLayout_->setColumnStretch(column, 0);
    for (qsizetype index = 0; index < cards_.size(); ++index)
        gridLayout_->addWidget(cards_[index], int(index / columns), int(index % columns), Qt::AlignTop);
    for (int column = 0; column < columns; ++column)
        gridLayout_->setColumnStretch(column, 1);
}

void AllToolsView::refreshRows()
{
    // Read once, so all rows are judged by the same selection.
    const QList<QUrl> urls = selectedURLs();
    for (AllToolsRow* row : std::as_const(rows_))
        row->setState(app_.toolTabs().isToolReady(row->item(), urls), ToolLauncher::built(row->item(), app_));
}

void AllToolsView::hover(const QString& id, bool entered)
{
    if (entered)
        hovered_ = id;
    else if (hovered_ == id)
        hovered_.reset();
    // An empty hovered_ equals no id, so clearing it takes the highlight off every row.
    for (AllToolsRow* row : std::as_const(rows_))
        row->setHighlighted(hovered_ == row->item().id);
}

void AllToolsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

} // namespace tarnwick
