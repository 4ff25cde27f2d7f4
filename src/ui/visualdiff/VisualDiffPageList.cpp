/*
 * Shows the PDF pages that differ, taken from the shared sheet state, and hands a page number to a
 * callback when a row's button is clicked. Every changed signal runs follow(), which passes the
 * pages to Model and rewrites the two texts above the list. Delegate paints each row from Model's
 * own records and hit tests the mouse itself, so the buttons are drawn shapes and not widgets.
 * Painting, clicking and buttonRect() share one geometry function and so agree on where a button
 * is.
 */
#include "ui/visualdiff/VisualDiffPageList.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/ThemeText.h"
#include "ui/strips/StripText.h"
#include "ui/visualdiff/VisualDiffCards.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

constexpr int kSidePadding = 12;
constexpr int kSpacing = 8;
// Gives the page number stored in the record, which is not the row index: the list holds only the
// pages that differ.
constexpr int kPageRole = Qt::UserRole + 1;

QString buttonTitle()
{
    return localized(u"Compare page"_s);
}

} // namespace

class VisualDiffPageList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Runs on every changed signal, also when something other than the pages changed. An equal
    // list returns early, since a model reset would make the view drop its scroll position.
    void setPages(const QList<VisualDiff::PageDiff>& pages)
    {
        if (pages == pages_)
            return;
        beginResetModel();
        pages_ = pages;
        endResetModel();
    }

    // Unlike data(), this has no range check: the row must come from a valid index. The reference
    // holds until the next setPages().
    const VisualDiff::PageDiff& page(int row) const { return pages_[row]; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(pages_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= pages_.size())
            return {};
        if (role == kPageRole)
            return pages_[index.row()].page;
        if (role == Qt::DisplayRole)
            return localized(u"Page %1"_s).arg(pages_[index.row()].page);
        return {};
    }

private:
    QList<VisualDiff::PageDiff> pages_;
};

class VisualDiffPageList::Delegate : public QStyledItemDelegate {
public:
    Delegate(const Model& model, std::function<void(qint64)> comparePage, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), comparePage_(std::move(comparePage))
    {
    }

    // QRect::right() and center() are inclusive pixel positions, hence the + 1 in both
    // coordinates. In a row 400 wide and 36 high at the origin, a 100 × 24 button gets x = 399 -
    // 12 - 100 + 1 = 288 and y = 17 - 12 + 1 = 6, which leaves 12 pixels on the right and 6 above
    // and below.
    static QRect button(const QRect& row)
    {
        const QSize size = SheetButtonStyle(SheetButtonStyle::Weight::normal).sizeFor(buttonTitle());
        return QRect(row.right() - kSidePadding - size.width() + 1, row.center().y() - size.height() / 2 + 1,
                     size.width(), size.height());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const VisualDiff::PageDiff& page = model_.page(index.row());
        const QRect row = option.rect;
        const QRect pressable = button(row);
        painter->save();
        painter->setPen(Theme::text().resolve());
        painter->setFont(StripText::tracked(Typography::contentFont(13)));
        painter->drawText(row.adjusted(kSidePadding, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
        painter->setPen(Theme::textDim().resolve());
        painter->setFont(StripText::tracked(Typography::contentFont(11)));
        // The items are placed from the button leftwards, last one first, so they still read in
        // their own order. With right at 280 and widths 60 and 70, the second item starts at 210,
        // right becomes 202, and the first starts at 142.
        int right = pressable.left() - kSpacing;
        const QStringList shown = items(page);
        for (auto text = shown.crbegin(); text != shown.crend(); ++text) {
            const int width = painter->fontMetrics().horizontalAdvance(*text);
            painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignVCenter, *text);
            right -= width + kSpacing;
        }
        SheetButtonStyle(SheetButtonStyle::Weight::normal)
            .paint(*painter, pressable, buttonTitle(), pressed_ == index.row(), true);
        painter->restore();
    }

    // A click is a left press and a release inside the button of the same row. Returning true
    // tells the view that the event was used.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
            return false;
        // The cast relies on the type test above, which lets only mouse events through.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool inside = mouse->button() == Qt::LeftButton && button(option.rect).contains(mouse->position().toPoint());
        if (event->type() == QEvent::MouseButtonPress) {
            // A press outside the button clears the row, so a later release over a button does not
            // count as a click.
            pressed_ = inside ? index.row() : -1;
            return inside;
        }
        // Pressing on row 2 and releasing on row 3's button gives inside but a different row, so
        // nothing is called.
        const bool clicked = inside && pressed_ == index.row();
        pressed_ = -1;
        if (clicked)
            comparePage_(model_.page(index.row()).page);
        return clicked;
    }

private:
    const Model& model_;
    std::function<void(qint64)> comparePage_;
    // The row whose button holds the press, or -1 for none.
    int pressed_ = -1;
};

// The delegate is built from *model_, so model_ must stay declared before delegate_ in the class.
VisualDiffPageList::VisualDiffPageList(VisualDiff::SheetState& state, std::function<void(qint64)> comparePage,
                                       QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , summary_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true}))
    , warning_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); }}))
    , list_(new QListView)
    , model_(new Model(this))
    , delegate_(new Delegate(*model_, std::move(comparePage), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(summary_);
    column->addWidget(warning_);
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setMouseTracking(true);
    // Holds because sizeHint() gives every row the same height.
    list_->setUniformItemSizes(true);
    // The card behind shows through the list.
    QPalette clear = list_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    list_->setPalette(clear);
    list_->viewport()->setAutoFillBackground(false);
    column->addWidget(list_, 1);
    connect(&state_, &VisualDiff::SheetState::changed, this, &VisualDiffPageList::follow);
    follow();
}

QRect VisualDiffPageList::buttonRect(int row) const
{
    return Delegate::button(list_->visualRect(model_->index(row)));
}

// The total is the shorter document's count: one changed page with counts 3 and 5 reads "1 of 3
// pages changed".
QString VisualDiffPageList::summaryText(const QList<VisualDiff::PageDiff>& pages, std::pair<qint64, qint64> counts)
{
    if (pages.isEmpty())
        return localized(u"All %1 pages identical"_s).arg(counts.first);
    return localized(u"%1 of %2 pages changed"_s).arg(pages.size()).arg(std::min(counts.first, counts.second));
}

// changedShare is a fraction, so 0.1234 becomes "12.3% pixels".
QStringList VisualDiffPageList::items(const VisualDiff::PageDiff& page)
{
    QStringList shown{QString::asprintf("%.1f%% pixels", page.changedShare * 100)};
    if (page.textChanges >= 1)
        shown.append(localized(u"· %1 text lines"_s).arg(page.textChanges));
    return shown;
}

void VisualDiffPageList::follow()
{
    model_->setPages(state_.pages);
    summary_->setText(summaryText(state_.pages, state_.pageCounts));
    const auto [first, second] = state_.pageCounts;
    warning_->setVisible(first != second);
    warning_->setText(localized(u"Page count differs: %1 → %2"_s).arg(first).arg(second));
}

void VisualDiffPageList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VisualDiffCards::paint(painter, list_->geometry(), Theme::pane(), false);
}

} // namespace tarnwick
