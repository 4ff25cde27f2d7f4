/*
 * Switches between two stacked pages, an empty state and the results, from a handful of flags the
 * owner sets. The setters only store their value and call render, which derives the whole view
 * again, so they can be called in any order. What the empty page says is worked out by a static
 * function from search flag, file count and explanation, with no widget involved. The result grid
 * is made elsewhere and handed over to this widget.
 */
#include "ui/visualsearch/TabResultsArea.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/IndexFigures.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The rounded square behind the symbol. Fill and radius are read while painting, so an update is
// enough to follow the theme.
class EmptyTile : public QWidget {
public:
    EmptyTile() { setFixedSize(54, 54); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TabResultsArea::tileFill());
        const double radius = Theme::radius(14);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

} // namespace

TabResultsArea::TabResultsArea(IndexFigures& figures, QWidget* parent)
    : QWidget(parent), figures_(figures), pages_(new QStackedLayout(this)), empty_(new QWidget), tile_(new EmptyTile),
      symbol_(new DeckSymbol(u"viewfinder"_s, 18, [] { return DeckColors::at(signalOrange(), 0.85); })),
      headline_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true})),
      detail_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true})),
      results_(new QWidget), verification_(new QWidget)
{
    auto* tileLayout = new QHBoxLayout(tile_);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(symbol_, 0, Qt::AlignCenter);
    detail_->setAlignment(Qt::AlignHCenter);
    detail_->setMaximumWidth(420);
    auto* column = new QVBoxLayout(empty_);
    column->setSpacing(14);
    column->addWidget(tile_, 0, Qt::AlignHCenter);
    column->addWidget(headline_, 0, Qt::AlignHCenter);
    // Centred in a row of its own, so it wraps within its width and takes
    // the height its lines need.
    auto* detailRow = new QHBoxLayout;
    // With stretches of 1, 100 and 1 the text gets nearly all of a narrow row: about 294 of 300.
    // In a wide one it stops at its maximum of 420, and the sides share the rest, about 290 each
    // of 1000.
    detailRow->addStretch(1);
    detailRow->addWidget(detail_, 100);
    detailRow->addStretch(1);
    column->addLayout(detailRow);

    auto* checking = new QHBoxLayout(verification_);
    checking->setContentsMargins(0, 0, 0, 0);
    checking->setSpacing(6);
    auto* spinner = new QProgressBar;
    // An empty range makes the bar show activity without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(16, 6);
    checking->addWidget(spinner);
    checking->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())},
                                      localized(u"Checking the closest matches pixel by pixel…"_s)));
    checking->addStretch(1);
    auto* resultsColumn = new QVBoxLayout(results_);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    resultsColumn->setSpacing(10);
    resultsColumn->addWidget(verification_);

    pages_->addWidget(empty_);
    pages_->addWidget(results_);
    // The file count decides whether the empty page asks for a folder to be indexed first, so it
    // is followed here.
    connect(&figures_, &IndexFigures::rootsChanged, this, &TabResultsArea::render);
    render();
}

// Takes ownership of the grid and deletes the one before it, so the argument must not be the grid
// already in place; null just removes it. The guarded pointer turns null if the grid is destroyed
// elsewhere, which keeps the delete harmless. The page shown does not change; that is up to
// setHasResults.
void TabResultsArea::setGrid(QWidget* grid)
{
    delete grid_;
    grid_ = grid;
    // The cast matches the layout given to results_ in the constructor, and the stretch of 1 gives
    // the grid the height the checking line leaves.
    if (grid_)
        static_cast<QVBoxLayout*>(results_->layout())->addWidget(grid_, 1);
}

void TabResultsArea::setHasResults(bool hasResults)
{
    hasResults_ = hasResults;
    render();
}

void TabResultsArea::setSearching(bool searching)
{
    searching_ = searching;
    render();
}

void TabResultsArea::setVerifying(bool verifying)
{
    verifying_ = verifying;
    render();
}

void TabResultsArea::setCompact(bool compact)
{
    compact_ = compact;
    render();
}

void TabResultsArea::setExplanation(std::optional<Explanation> explanation)
{
    explanation_ = std::move(explanation);
    render();
}

// The first match wins: a running search, then an empty index, then the explanation, then the
// general invitation. An explanation is therefore held back while a search runs or nothing is
// indexed. Searching with 0 files shows the hourglass and its headline, but the detail about
// indexing.
TabResultsArea::Empty TabResultsArea::emptyState(bool searching, qint64 count,
                                                 const std::optional<Explanation>& explanation)
{
    const QString indexFirst = localized(u"Manage ▸ Index — labels, text, colours and dates are stored on this computer."_s);
    const QString generic =
        localized(u"Search for objects, colours or scenes — or use a screenshot to find where it appears."_s);
    if (searching)
        return {u"hourglass"_s, localized(u"Looking through your files…"_s), count == 0 ? indexFirst : generic};
    if (count == 0)
        return {u"viewfinder"_s, localized(u"Index a folder first."_s), indexFirst};
    if (explanation)
        return {u"viewfinder"_s, explanation->first, explanation->second};
    return {u"viewfinder"_s, localized(u"Your files have more than names."_s), generic};
}

QColor TabResultsArea::tileFill()
{
    return Theme::resolved().glass ? Theme::glassElevated().resolve() : Theme::elevated().resolve();
}

bool TabResultsArea::showsResults() const
{
    return pages_->currentWidget() == results_;
}

void TabResultsArea::render()
{
    pages_->setCurrentWidget(hasResults_ ? results_ : empty_);
    // The line sits on the results page, so it is seen only when there are results as well.
    verification_->setVisible(verifying_);
    // The empty page is filled even while results show, so it is up to date when the pages switch
    // back.
    const Empty shown = emptyState(searching_, figures_.count(), explanation_);
    symbol_->setSymbol(shown.symbol);
    headline_->setText(shown.headline);
    detail_->setText(shown.detail);
    const int padding = compact_ ? 20 : 34;
    empty_->layout()->setContentsMargins(0, padding, 0, padding);
    // The tile's fill depends on the theme, not on a property set here, so it has to be told to
    // repaint.
    tile_->update();
}

} // namespace tarnwick
