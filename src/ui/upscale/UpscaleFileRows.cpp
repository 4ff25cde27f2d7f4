/*
 * Shows the pictures of the upscale sheet as a scrolling list, each with its name and its state in
 * the job. UpscaleFileRow::of() works a row out from the sheet, the model carries it as a
 * QVariant, and the delegate takes it back out to measure and paint it. Measuring, painting and
 * the failure's text editor share the same geometry helpers, so a change to one part's size must
 * be made there. follow() takes over the whole state, while progressed() touches just the picture
 * being worked on.
 */
#include "ui/upscale/UpscaleFileRows.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/upscale/UpscaleRules.h"
#include "platform/files/NativePath.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/strips/StripText.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Status = UpscaleFileRow::Status;
using D = UpscaleFileRowDelegate;

QFont nameFont() { return StripText::tracked(Typography::contentFont(11)); }
QFont statusFont() { return StripText::tracked(Typography::contentFont(10)); }

// The check mark before a result's name.
constexpr int kMark = 11;

// A failure may take all but the icon and the name's least width.
int widestStatus(int width) { return std::max(1, width - D::kIcon - D::kNameLeast - 2 * D::kSpacing); }

// Measures the reason as it will wrap at this row width. The box is 1 << 20 tall so that only the
// width limits it; the flags match those paint() wraps with.
QRect wrappedFailure(int width, const QString& text)
{
    return QFontMetrics(statusFont())
        .boundingRect(QRect(0, 0, widestStatus(width), 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, text);
}

// The width the trailing part would like. The extra 1 leaves a spare pixel, so that a text
// measured exactly is not cut or wrapped once more. Failures are limited here, the other kinds in
// geometry().
int statusWidth(int width, const UpscaleFileRow& row)
{
    switch (row.status) {
    case Status::none:
        return 0;
    case Status::progress:
        return D::kBarWidth;
    case Status::failure:
        return std::min(wrappedFailure(width, row.text).width() + 1, widestStatus(width));
    case Status::size:
        return QFontMetrics(statusFont()).horizontalAdvance(row.text) + 1;
    case Status::result:
        return kMark + 4 + QFontMetrics(statusFont()).horizontalAdvance(row.text) + 1;
    }
    return 0;
}

// Where the parts of a row go inside `rect`.
struct Geometry {
    QRect icon;
    QRect name;
    QRect status;
};

// Lays out from both ends: icon from the left, status from the right, and the name gets what is
// between. With an icon of 14, gaps of 6 and a row 300 wide at left 0, the name starts at 20; an
// 80-wide bar starts at 220 and leaves the name 220 - 6 - 20 = 194. QRect::right() is the last
// pixel inside, hence each + 1.
Geometry geometry(const QRect& rect, const UpscaleFileRow& row)
{
    Geometry parts;
    parts.icon = QRect(rect.left(), rect.top() + (D::kLineHeight - D::kIcon) / 2, D::kIcon, D::kIcon);
    const int nameLeft = parts.icon.right() + 1 + D::kSpacing;
    int status = statusWidth(rect.width(), row);
    // Only a failure takes its width before the name's least.
    if (row.status != Status::failure)
        status = std::min(status, std::max(0, rect.right() + 1 - nameLeft - D::kNameLeast - D::kSpacing));
    const int statusLeft = rect.right() + 1 - status;
    parts.status = QRect(statusLeft, rect.top(), status, row.status == Status::failure ? rect.height() : D::kLineHeight);
    // Without a status there is no gap either, and the name runs to the row's end.
    const int gap = status > 0 ? D::kSpacing : 0;
    parts.name = QRect(nameLeft, rect.top(), std::max(0, statusLeft - gap - nameLeft), D::kLineHeight);
    return parts;
}

} // namespace

// The order of the tests decides what a row says: a failure or a result recorded for the picture
// wins over its progress, and the plain size comes last. The lists are searched by URL for each
// call, so a row costs a pass over the job's failures and outcomes.
UpscaleFileRow UpscaleFileRow::of(const UpscaleSheetState& sheet, const QUrl& url)
{
    const UpscaleJob& job = sheet.job();
    UpscaleFileRow row;
    row.url = url;
    row.name = lastPathComponent(url);
    for (const UpscaleJob::Failure& failure : job.failures())
        if (failure.first == url) {
            row.status = Status::failure;
            row.text = failure.second;
            return row;
        }
    for (const UpscaleJob::Outcome& outcome : job.outcomes())
        if (outcome.first == url) {
            row.status = Status::result;
            row.text = lastPathComponent(outcome.second);
            return row;
        }
    // The comparison is false while the job has no current picture.
    if (job.current() == url) {
        row.status = Status::progress;
        row.fraction = job.fileProgress();
        return row;
    }
    if (const std::optional<QSize> size = sheet.size(url)) {
        using UpscaleRules::groupedNumber;
        // The sides are held as qint64, so the products below are not worked out in int. A picture
        // of 4000 × 3000 at factor 4 gives 16000 × 12000.
        const int factor = sheet.factor();
        const qint64 width = size->width();
        const qint64 height = size->height();
        row.status = Status::size;
        row.text = groupedNumber(width) + u" × "_s + groupedNumber(height) + u" → "_s + groupedNumber(width * factor)
                   + u" × "_s + groupedNumber(height * factor);
        row.tooLarge = UpscaleRules::isTooLarge(width, height, factor);
    }
    return row;
}

// The added 4 is room around the wrapped text: paint() starts it 2 below the row's top, which
// leaves 2 under it. A reason 30 tall makes a row of 34; a short one still gets the full line
// height.
int UpscaleFileRowDelegate::height(int width, const UpscaleFileRow& row)
{
    if (row.status != Status::failure)
        return kLineHeight;
    return std::max(kLineHeight, wrappedFailure(width, row.text).height() + 4);
}

// Gives the same ink to a result and to the progress bar, so a picture keeps its colour when it
// finishes.
QColor UpscaleFileRowDelegate::statusInk(const UpscaleFileRow& row)
{
    switch (row.status) {
    case Status::failure:
        return Theme::dangerText();
    case Status::result:
    case Status::progress:
        return Theme::accentText();
    case Status::size:
        return row.tooLarge ? Theme::dangerText() : Theme::textDim().resolve();
    case Status::none:
        break;
    }
    return Theme::textDim().resolve();
}

void UpscaleFileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // Work is done on a copy of the row, and the painter's font, pen, brush and render hint are
    // put back by restore() at the end.
    const auto row = index.data(FileRowModel::RowRole).value<UpscaleFileRow>();
    const Geometry parts = geometry(option.rect, row);
    painter->save();
    paintFile(*painter, row.url, row.name, parts.icon, parts.name, nameFont());

    const QColor ink = statusInk(row);
    painter->setFont(statusFont());
    painter->setPen(ink);
    switch (row.status) {
    case Status::none:
        break;
    case Status::failure:
        // The selectable text stands over the row while it is open.
        if (!showsEditor(option, index))
            painter->drawText(parts.status.adjusted(0, 2, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                              row.text);
        break;
    case Status::size:
        // Cut at its start, so the size the picture will have stays readable longest.
        painter->drawText(parts.status, Qt::AlignRight | Qt::AlignVCenter,
                          QFontMetrics(statusFont()).elidedText(row.text, Qt::ElideLeft, parts.status.width()));
        break;
    case Status::result: {
        const QRect mark(parts.status.left(), parts.status.top() + (kLineHeight - kMark) / 2, kMark, kMark);
        GlyphImage::paint(*painter, mark, u"checkmark.circle.fill"_s, ink, false);
        const QRect name = parts.status.adjusted(kMark + 4, 0, 0, 0);
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(statusFont()).elidedText(row.text, Qt::ElideMiddle, name.width()));
        break;
    }
    case Status::progress: {
        painter->setRenderHint(QPainter::Antialiasing);
        // The bar takes the width geometry() gave it, which is less than the wanted one in a
        // narrow row.
        const QRectF track(parts.status.left(), parts.status.center().y() - 1.5, parts.status.width(), 4);
        QColor faint = Theme::text().resolve();
        faint.setAlphaF(0.15f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(faint);
        painter->drawRoundedRect(track, 2, 2);
        // The fraction is clamped, so a value outside 0 to 1 cannot draw past the track.
        painter->setBrush(ink);
        painter->drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * std::clamp(row.fraction, 0.0, 1.0), 4)),
                                 2, 2);
        break;
    }
    }
    painter->restore();
}

// Takes the width from the viewport, because the wrapped height must be measured at the width the
// row is shown at. The option's own rectangle serves when there is no view.
QSize UpscaleFileRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    return {width, height(width, index.data(FileRowModel::RowRole).value<UpscaleFileRow>())};
}

// Hands over the reason together with the rectangle paint() would draw it in, so the selectable
// text lies where the painted one was.
std::optional<FileRowDelegate::Failure> UpscaleFileRowDelegate::failure(const QRect& rect,
                                                                      const QModelIndex& index) const
{
    const auto row = index.data(FileRowModel::RowRole).value<UpscaleFileRow>();
    if (row.status != Status::failure)
        return std::nullopt;
    return Failure{row.text, geometry(rect, row).status};
}

UpscaleFileRows::UpscaleFileRows(const UpscaleSheetState& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , model_(new FileRowModel([&sheet] { return sheet.sources(); },
                              [&sheet](const QUrl& url) { return QVariant::fromValue(UpscaleFileRow::of(sheet, url)); },
                              this))
    , list_(new QListView)
{
    auto* frame = new QVBoxLayout(this);
    // Rows are 20 apart inside 6 of padding.
    frame->setContentsMargins(kInset, kInset, kInset, kInset);
    frame->addWidget(list_);
    // The model's two functions read the sheet by reference at each call, so the sheet has to
    // outlive this widget.
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new UpscaleFileRowDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    list_->setAutoFillBackground(false);
    // The list, its viewport and the palette are all made clear, so the box drawn in paintEvent()
    // shows behind the rows.
    list_->viewport()->setAutoFillBackground(false);
    QPalette clear = list_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    list_->setPalette(clear);
    // A change between the narrow and the wide form alters the height limit, so it goes through
    // follow() too.
    ViewEnvironment::follow<FormWideKey>(*this, [this] { follow(); });
    follow();
}

// Six pictures need 6 × 20 + 12 = 132 and fit; seven would need 152 and are held at 140, or get
// their 152 in a wide form. An empty list keeps the height of one row. The sum is made in qint64
// and limited before it becomes an int.
int UpscaleFileRows::boxHeight(qsizetype count, bool wide)
{
    const qint64 rows = std::max<qint64>(count, 1);
    return int(std::min<qint64>(rows * UpscaleFileRowDelegate::kLineHeight + 2 * kInset, wide ? kWideLimit : kLimit));
}

void UpscaleFileRows::follow()
{
    // Compared before the model follows, since afterwards the two counts would agree and the
    // change would be missed.
    const bool reset = model_->rowCount() != sheet_.sources().size();
    model_->follow();
    // Only failures change the rows' heights and editors.
    const qsizetype failures = sheet_.job().failures().size();
    if (reset || failures != shownFailures_) {
        shownFailures_ = failures;
        FileRowDelegate::openFailures(*list_, [this, failures](const QModelIndex& at) {
            return failures > 0 && row(at.row()).status == UpscaleFileRow::Status::failure;
        });
        // Without a failure every row is one line, so the list need not
        // ask each row its height.
        list_->setUniformItemSizes(failures == 0);
        // Laid out last, once the editors and the uniform-size setting match the new failures.
        list_->doItemsLayout();
    }
    setFixedHeight(boxHeight(model_->rowCount(), ViewEnvironment::value<FormWideKey>(*this)));
}

UpscaleFileRow UpscaleFileRows::row(int index) const { return UpscaleFileRow::of(sheet_, model_->files().value(index)); }

// Lighter than follow(): no layout and no new height, since a moving bar leaves the row's size
// alone. Does nothing between pictures.
void UpscaleFileRows::progressed()
{
    if (const std::optional<QUrl>& current = sheet_.job().current())
        model_->changed({*current});
}

void UpscaleFileRows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    // Moved in by half a point, so the 1-point outline lies wholly inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::stroke().resolve(), 1));
    painter.setBrush(Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
    painter.drawRoundedRect(box, radius, radius);
}

void UpscaleFileRows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width wraps the failures differently, so the row heights have to be asked for again.
    list_->doItemsLayout();
}

} // namespace tarnwick
