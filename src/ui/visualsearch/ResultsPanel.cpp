/*
 * Switches between two stacked pages, the result grid under a verification line and an empty state
 * with a progress bar or a text. Everything shown is worked out again in render from the search
 * state and the index figures; the constructor connects their signals to it and calls it once
 * itself. The panel paints the rounded pane behind both pages.
 */
#include "ui/visualsearch/ResultsPanel.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/ResultGrid.h"
#include "ui/visualsearch/VisualSearchResults.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Hands out a function instead of a colour, so the theme is asked at each call and not just once
// here.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

// A range of 0 to 0 puts QProgressBar in its busy mode, which shows activity without a percentage.
// The bar has no parent yet; the layout it is added to provides one.
QProgressBar* busy(QSize size)
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(size);
    return bar;
}

} // namespace

ResultsPanel::ResultsPanel(VisualSearchState& state, IndexFigures& figures, ResultGrid* grid, QWidget* parent)
    : QWidget(parent), state_(state), figures_(figures), grid_(grid), pages_(new QStackedLayout(this)),
      results_(new QWidget), empty_(new QWidget), verification_(new QWidget), progress_(busy({24, 6})),
      emptyText_(new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true}))
{
    auto* checking = new QHBoxLayout(verification_);
    checking->setContentsMargins(10, 8, 10, 0);
    checking->setSpacing(6);
    checking->addWidget(busy({14, 5}), 0, Qt::AlignVCenter);
    checking->addWidget(new ThemeText({.size = 10, .tracking = true, .ink = dim()},
                                      localized(u"Checking the closest matches pixel by pixel…"_s)),
                        0, Qt::AlignVCenter);
    checking->addStretch(1);
    auto* column = new QVBoxLayout(results_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(verification_);
    // Without a grid the results page holds just the verification line. With one, adding it to the
    // layout makes it a child of that page, which then owns it.
    if (grid_)
        column->addWidget(grid_, 1);

    emptyText_->setAlignment(Qt::AlignHCenter);
    auto* stack = new QVBoxLayout(empty_);
    stack->setContentsMargins(40, 40, 40, 40);
    stack->setSpacing(6);
    stack->addWidget(progress_, 0, Qt::AlignHCenter);
    stack->addWidget(emptyText_);
    stack->addStretch(1);

    pages_->addWidget(empty_);
    pages_->addWidget(results_);
    connect(&state_, &VisualSearchState::changed, this, &ResultsPanel::render);
    connect(&state_.results(), &QAbstractItemModel::modelReset, this, &ResultsPanel::render);
    connect(&figures_, &IndexFigures::rootsChanged, this, &ResultsPanel::render);
    // Comes after both pages are in the stack, since setCurrentWidget needs a widget the stack
    // already holds.
    render();
}

// Each early return is a case where the explanation would not fit what is on screen, such as a
// search by picture, which has no words to explain.
std::optional<ResultsPanel::Explanation> ResultsPanel::noResultsHint(const VisualSearchState& state)
{
    if (!state.matches().isEmpty() || state.searching() || state.queryImage() || state.similarTo())
        return std::nullopt;
    const QString& raw = state.parsed().raw;
    // Compares the field with the words last parsed: "cat " still matches "cat" once trimmed,
    // while "cats" typed after a search for "cat" gives no hint.
    if (raw.isEmpty() || state.query().trimmed() != raw)
        return std::nullopt;
    const VisualQuery::EmptyResultMessage message = state.parsed().emptyResultMessage();
    return Explanation{message.title, message.detail};
}

bool ResultsPanel::showsResults() const { return pages_->currentWidget() == results_; }

// Sets every part on each call, so it does not matter which signal came or in what order. While
// matches exist their page stays up, even during a new search.
void ResultsPanel::render()
{
    const bool any = !state_.matches().isEmpty();
    pages_->setCurrentWidget(any ? results_ : empty_);
    // This line lies on the results page, so without matches it stays out of sight even while
    // verifying.
    verification_->setVisible(state_.verifying());
    progress_->setVisible(!any && state_.searching());
    QString text;
    // During a search the text stays empty, which leaves the progress bar alone on the page. With
    // files indexed and no hint to give, it is empty too and the label is hidden.
    if (!state_.searching()) {
        if (figures_.count() > 0) {
            if (const std::optional<Explanation> hint = noResultsHint(state_))
                text = hint->first + u' ' + hint->second;
        } else {
            text = localized(
                u"Index a folder first — the search runs over labels, text, colours and dates stored locally."_s);
        }
    }
    emptyText_->setText(text);
    emptyText_->setVisible(!text.isEmpty());
}

void ResultsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(6);
    // A pen 1 wide reaches half a point to each side of its path. The inset keeps the whole stroke
    // inside the widget: at a width of 100 the path runs from 0.5 to 99.5.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::stroke().resolve(), 1));
    painter.setBrush(Theme::pane().resolve());
    painter.drawRoundedRect(outer, radius, radius);
}

} // namespace tarnwick
