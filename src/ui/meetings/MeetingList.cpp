/*
 * Splits the centre's meetings into days and feeds them to two row models, each shown by its own
 * list view inside a card. The three cards exist for the widget's whole life; an evaluation only
 * swaps rows, text and visibility. It then fixes each list's height to its rows and measures the
 * visible cards, so that the one outer scroll area does the scrolling. A click on a row's button
 * comes back from the delegate as a row number and is looked up in the model of that list.
 */
#include "ui/meetings/MeetingList.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "remote/google/MeetingCenter.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/ClockTimeline.h"
#include "ui/meetings/MeetingDays.h"
#include "ui/meetings/MeetingRowDelegate.h"
#include "ui/meetings/MeetingRowModel.h"
#include "ui/meetings/SectionCard.h"

#include <QListView>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

// Members are initialised in the header's order, which this list relies on: the models come before
// the lists made from them, and column_ before the cards that take it as parent.
MeetingList::MeetingList(MeetingCenter& center, std::shared_ptr<Clock> clock, std::function<void()> close,
                         QWidget* parent)
    : QWidget(parent),
      center_(center),
      clock_(std::move(clock)),
      close_(std::move(close)),
      todayRows_(new MeetingRowModel(this)),
      tomorrowRows_(new MeetingRowModel(this)),
      scroll_(new QScrollArea(this)),
      column_(new QWidget),
      emptyText_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                                .wraps = true})),
      emptyCard_(new SectionCard(u"Today"_s, emptyText_, column_)),
      todayList_(makeList(todayRows_)),
      todayCard_(new SectionCard(u"Today"_s, todayList_, column_)),
      tomorrowList_(makeList(tomorrowRows_)),
      tomorrowCard_(new SectionCard(u"Tomorrow"_s, tomorrowList_, column_))
{
    emptyText_->setContentsMargins(4, 6, 4, 6);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and the wrapped text and the
    // height limit would go unheeded.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* stack = new QVBoxLayout(column_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kSpacing);
    stack->addWidget(emptyCard_);
    stack->addWidget(todayCard_);
    stack->addWidget(tomorrowCard_);
    stack->addStretch(1);
    column_->setAutoFillBackground(false);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    // The scroll area takes ownership of column_, which was made without a parent.
    scroll_->setWidget(column_);
    scroll_->viewport()->setAutoFillBackground(false);
    connect(&center_, &MeetingCenter::changed, this, &MeetingList::evaluate);
    // Run once directly, so the cards are filled before the first tick or change arrives.
    evaluate();
    new ClockTimeline(clock_, kTick, [this] { evaluate(); }, this);
}

QListView* MeetingList::makeList(MeetingRowModel* rows)
{
    auto* list = new QListView;
    auto* delegate = new MeetingRowDelegate(list);
    list->setModel(rows);
    list->setItemDelegate(delegate);
    // Holds because the delegate gives the same height for each row.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMouseTracking(true);
    list->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    // The lambda captures this list's own model, since the signal carries only a row number.
    connect(delegate, &MeetingRowDelegate::joinClicked, this, [this, rows](int row) { join(*rows, row); });
    return list;
}

void MeetingList::evaluate()
{
    // One reading of the clock serves the split into days and both models, so they cannot disagree
    // about what has begun.
    const QDateTime now = clock_->date();
    const MeetingDays days = MeetingDays::of(center_.meetings(), now);
    emptyText_->setText(center_.isRefreshing() ? localized(u"Loading…"_s)
                                               : localized(u"No more meetings today or tomorrow."_s));
    emptyCard_->setVisible(days.upcoming.isEmpty());
    todayRows_->show(days.today, now);
    tomorrowRows_->show(days.tomorrow, now);
    for (QListView* list : {todayList_, tomorrowList_}) {
        // Full height leaves the list nothing to scroll. The gap under the last row is taken off:
        // three rows give 3 * 42 - 2 = 124, and no rows give -2, raised to 0.
        const int count = list->model()->rowCount();
        list->setFixedHeight(std::max(0, count * MeetingRowDelegate::kPitch - (MeetingRowDelegate::kPitch - MeetingRowDelegate::kRowHeight)));
    }
    todayCard_->setVisible(!days.today.isEmpty());
    tomorrowCard_->setVisible(!days.tomorrow.isEmpty());
    fitColumn();
}

void MeetingList::join(const MeetingRowModel& rows, int row)
{
    if (row < 0 || row >= rows.rowCount())
        return;
    // A copy, so it stays whole should the centre's change signal replace the model's rows during
    // the call.
    const Meeting meeting = rows.meeting(row);
    center_.join(meeting);
    if (close_)
        close_();
}

// The cards' heights at `width`, summed here: the cards' layouts answer
// only once their own requests have run.
int MeetingList::needed(int width) const
{
    int total = 0;
    int shownCards = 0;
    for (SectionCard* card : {emptyCard_, todayCard_, tomorrowCard_}) {
        // isHidden tells the card's own flag; isVisible would be false for all cards until the
        // window is shown.
        if (card->isHidden())
            continue;
        QLayout* layout = card->layout();
        // Drops cached sizes, so rows or text set just before are measured.
        layout->invalidate();
        total += layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
        ++shownCards;
    }
    // Gaps lie only between shown cards: two cards add one gap of 10, one or none adds nothing.
    return total + std::max(0, shownCards - 1) * kSpacing;
}

int MeetingList::heightForWidth(int width) const
{
    return std::min(needed(width), kMaxHeight);
}

QSize MeetingList::sizeHint() const
{
    const int width = scroll_->sizeHint().width();
    return QSize(width, heightForWidth(width));
}

void MeetingList::fitColumn()
{
    // As the column's minimum this is the whole height, without the limit of heightForWidth; where
    // it exceeds the viewport, the scroll area scrolls.
    column_->setMinimumHeight(needed(std::max(1, scroll_->viewport()->width())));
    updateGeometry();
}

// The scroll area fills the list by hand: a layout of the list would
// answer its height for a width in place of the list's own answer.
void MeetingList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scroll_->setGeometry(rect());
    fitColumn();
}

} // namespace tarnwick
