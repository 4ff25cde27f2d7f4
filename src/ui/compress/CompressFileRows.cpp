/*
 * Shows the sheet's files as painted rows of a list view. The model turns a file and the job's
 * state into a CompressFileRow, and the delegate measures and paints that row. Painting, the
 * tooltip and the failure text all take their boxes from geometry(), so what is drawn and what
 * reacts to the pointer stay in step. The view's follow() refreshes the model first, then the
 * fill, the opened failure texts, the row layout and the height; the model's progressed() covers
 * the running files in between.
 */
#include "ui/compress/CompressFileRows.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/compress/CompressSheetModel.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/strips/StripText.h"

#include <QFileIconProvider>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// These fonts serve both measuring and painting. A row painted in another font than geometry()
// measured would be cut off or leave a gap.
QFont nameFont() { return StripText::tracked(Typography::contentFont(11)); }
QFont statusFont() { return StripText::tracked(Typography::contentFont(10)); }
QFont savingFont() { return StripText::tracked(Typography::contentFont(10, QFont::DemiBold)); }

int textWidth(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }

// The room a failure's lines get: all but the icon, the least name and the
// gaps.
int failureWidth(int width)
{
    using D = CompressFileRowDelegate;
    // Never below 1, so a very narrow view still gives the text measurement a positive width. The
    // 4 is the gap geometry() leaves between name and status.
    return std::max(1, width - D::kIcon - D::kSpacing - D::kNameLeast - 4 - D::kSpacing);
}

// The box is 100000 tall so that only the width limits the text; the result is the size of the
// wrapped lines.
QRect failureBox(int width, const QString& failure)
{
    return QFontMetrics(statusFont())
        .boundingRect(QRect(0, 0, failureWidth(width), 100000), Qt::TextWordWrap | Qt::AlignLeft, failure);
}

} // namespace

// Both closures capture the constructor's argument, since the base is built before sheet_ is set.
// They read the sheet again on each call, so it must outlive the model.
CompressFileRowModel::CompressFileRowModel(const CompressSheetModel& sheet, QObject* parent)
    : FileRowModel([&sheet] { return sheet.files(); },
                   [&sheet](const QUrl& url) { return QVariant::fromValue(rowOf(sheet, url)); }, parent)
    , sheet_(sheet)
{
}

CompressFileRow CompressFileRowModel::row(int index) const { return rowOf(sheet_, files().value(index)); }

// The first match wins: failure, then result, then running, and what remains is idle with an
// estimate. A file with a result therefore shows it even if it is still listed as active.
CompressFileRow CompressFileRowModel::rowOf(const CompressSheetModel& sheet, const QUrl& url)
{
    const CompressionJob& job = sheet.job();
    CompressFileRow shown;
    shown.url = url;
    shown.name = lastPathComponent(shown.url);
    for (const CompressionJob::Failure& failure : job.failures())
        if (failure.first == shown.url) {
            shown.state = CompressFileRow::State::failure;
            shown.failure = failure.second;
            return shown;
        }
    for (const CompressionJob::Result& result : job.outcomes())
        if (result.first == shown.url) {
            const Compressor::Outcome& outcome = result.second;
            // 4,000 bytes down to 1,000 gives 1 − 0.25, so 75; a `before` of 0 gives 0 instead of
            // a division by zero.
            const qint64 saving = outcome.before > 0
                                      ? qint64(std::round((1.0 - double(outcome.after) / double(outcome.before)) * 100))
                                      : 0;
            shown.state = CompressFileRow::State::result;
            shown.sizes = formatBytes(outcome.before) + u" → "_s + formatBytes(outcome.after);
            shown.second = u"−"_s + QString::number(saving) + u"%"_s;
            shown.hitTarget = outcome.hitTarget;
            shown.note = localized(outcome.note);
            return shown;
        }
    if (job.active().contains(shown.url)) {
        shown.state = CompressFileRow::State::progress;
        // A running file the meter has no entry for yet starts at an empty bar.
        shown.fraction = job.meter().files.value(shown.url, 0.0);
        return shown;
    }
    const qint64 size = sheet.fileSize(shown.url);
    shown.sizes = formatBytes(size);
    // The estimate is the file's size times the sheet's ratio, cut to whole bytes: 4,000,000 at
    // 0.25 gives 1,000,000.
    shown.second = u"→ "_s + formatBytes(qint64(sheet.ratio() * double(size)));
    return shown;
}

// Names only the files now active, so a row whose file has left that set needs follow().
void CompressFileRowModel::progressed() { changed(sheet_.job().active()); }

// Lays the row out from both ends: icon and name start from the left, the status is measured and
// set flush right, and the name gets what lies between.
CompressFileRowDelegate::Geometry CompressFileRowDelegate::geometry(const QRect& rect, const CompressFileRow& row)
{
    Geometry parts;
    // Centres the icon on the first line, not on the whole row, so it stays beside the name when a
    // failure takes several lines.
    const int line = rect.top() + (kLineHeight - kIcon) / 2;
    parts.icon = QRect(rect.left(), line, kIcon, kIcon);
    // QRect::right() is the last column inside the box, so the next free one is right() + 1; the
    // same holds for the sums below.
    const int nameLeft = parts.icon.right() + 1 + kSpacing;
    int status = 0;
    switch (row.state) {
    case CompressFileRow::State::failure:
        // One point more than the measured text, but no more than the width it was wrapped to.
        status = std::min(failureBox(rect.width(), row.failure).width() + 1, failureWidth(rect.width()));
        break;
    case CompressFileRow::State::progress:
        status = kBarWidth;
        break;
    case CompressFileRow::State::result:
        status = textWidth(statusFont(), row.sizes) + kSpacing + textWidth(savingFont(), row.second);
        break;
    case CompressFileRow::State::idle:
        status = textWidth(statusFont(), row.sizes) + kSpacing + textWidth(statusFont(), row.second);
        break;
    }
    // The failure has the first claim on the width; the other statuses
    // leave the name its least width.
    if (row.state != CompressFileRow::State::failure)
        status = std::min(status, std::max(0, rect.right() + 1 - nameLeft - kNameLeast - 4));
    // In a row from 0 to 299, a status of 80 starts at 220; with nameLeft at 20 the name is 220 −
    // 4 − 20 = 196 wide.
    const int statusLeft = rect.right() + 1 - status;
    const int height = row.state == CompressFileRow::State::failure ? rect.height() : kLineHeight;
    parts.status = QRect(statusLeft, rect.top(), status, height);
    parts.name = QRect(nameLeft, rect.top(), std::max(0, statusLeft - 4 - nameLeft), kLineHeight);
    // The saving is the right end of the status and gets a box of its own, because it has its own
    // font and ink and is the only part with a tooltip.
    if (row.state == CompressFileRow::State::result) {
        const int saving = textWidth(savingFont(), row.second);
        parts.saving = QRect(parts.status.right() + 1 - saving, rect.top(), saving, kLineHeight);
    }
    return parts;
}

// Lines that measure 36 need 40: paint() starts the text 2 points down, and 2 stay free below.
// Shorter failures still get a full line.
int CompressFileRowDelegate::height(int width, const CompressFileRow& row)
{
    if (row.state != CompressFileRow::State::failure)
        return kLineHeight;
    return std::max(kLineHeight, failureBox(width, row.failure).height() + 4);
}

QColor CompressFileRowDelegate::savingInk(const CompressFileRow& row)
{
    return row.hitTarget ? Theme::accentText() : Theme::warningInk().resolve();
}

void CompressFileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const auto row = index.data(CompressFileRowModel::RowRole).value<CompressFileRow>();
    const Geometry parts = geometry(option.rect, row);
    // The view uses one painter for its rows, so the font, pen and render hint set here are put
    // back at the end.
    painter->save();
    paintFile(*painter, row.url, row.name, parts.icon, parts.name, nameFont());

    const QColor dim = Theme::textDim().resolve();
    switch (row.state) {
    case CompressFileRow::State::failure: {
        // A failure with its selectable text open shows that instead.
        if (!showsEditor(option, index)) {
            painter->setFont(statusFont());
            painter->setPen(Theme::dangerText());
            // The wrap flag, font and width have to agree with failureBox(), or the lines would
            // not fit the height the row was given.
            painter->drawText(parts.status.adjusted(0, 2, 0, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                              row.failure);
        }
        break;
    }
    case CompressFileRow::State::progress: {
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF track(parts.status.left(), parts.status.center().y() - 2, kBarWidth, 4);
        QPainterPath whole;
        whole.addRoundedRect(track, 2, 2);
        QColor faint = dim;
        faint.setAlphaF(0.25f);
        painter->fillPath(whole, faint);
        QPainterPath done;
        // The clamp keeps a share outside 0 to 1 from painting beyond the track; 0.5 fills half of
        // it.
        done.addRoundedRect(QRectF(track.left(), track.top(), track.width() * std::clamp(row.fraction, 0.0, 1.0), 4), 2,
                            2);
        painter->fillPath(done, Theme::accent());
        break;
    }
    case CompressFileRow::State::result: {
        painter->setFont(statusFont());
        painter->setPen(Theme::text().resolve());
        painter->drawText(parts.status, Qt::AlignLeft | Qt::AlignVCenter, row.sizes);
        painter->setFont(savingFont());
        painter->setPen(savingInk(row));
        painter->drawText(parts.saving, Qt::AlignRight | Qt::AlignVCenter, row.second);
        break;
    }
    case CompressFileRow::State::idle: {
        painter->setFont(statusFont());
        painter->setPen(dim);
        // Both texts share the status box, one at each end; geometry() counted kSpacing between
        // them.
        painter->drawText(parts.status, Qt::AlignLeft | Qt::AlignVCenter, row.sizes);
        painter->drawText(parts.status, Qt::AlignRight | Qt::AlignVCenter, row.second);
        break;
    }
    }
    painter->restore();
}

QSize CompressFileRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The list sets rowInset as a property; a view without it reads 0 and uses the full viewport
    // width. With no item view in the option, the option's own width is used.
    const int width = view ? view->viewport()->width() - 2 * view->property("rowInset").toInt() : option.rect.width();
    return {width, height(width, index.data(CompressFileRowModel::RowRole).value<CompressFileRow>())};
}

// Needs `rect` and `point` in the same coordinates. It answers only over the saving of a result
// that has a note.
std::optional<QString> CompressFileRowDelegate::toolTip(const QRect& rect, const CompressFileRow& row,
                                                        const QPoint& point)
{
    if (row.state != CompressFileRow::State::result || row.note.isEmpty() || !geometry(rect, row).saving.contains(point))
        return std::nullopt;
    return row.note;
}

bool CompressFileRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                        const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const auto row = index.data(CompressFileRowModel::RowRole).value<CompressFileRow>();
    if (const std::optional<QString> tip = toolTip(option.rect, row, event->pos())) {
        // Given the saving's box, Qt takes the tip down once the pointer leaves it.
        QToolTip::showText(event->globalPos(), *tip, view->viewport(), geometry(option.rect, row).saving);
        return true;
    }
    // Takes down a tip left from another spot. Returning true marks the event as handled, so the
    // default tooltip does not step in.
    QToolTip::hideText();
    return true;
}

// Hands out the box paint() uses for the reason, so text opened for selection lies where the
// painted text was.
std::optional<FileRowDelegate::Failure> CompressFileRowDelegate::failure(const QRect& rect,
                                                                       const QModelIndex& index) const
{
    const auto row = index.data(CompressFileRowModel::RowRole).value<CompressFileRow>();
    if (row.state != CompressFileRow::State::failure)
        return std::nullopt;
    return Failure{row.failure, geometry(rect, row).status};
}

CompressFileRows::CompressFileRows(const CompressSheetModel& sheet, QWidget* parent)
    : QListView(parent), sheet_(sheet), model_(new CompressFileRowModel(sheet, this))
{
    // A row's 20 points hold its line and the 2 between rows, inside 6 of
    // padding, so the list is as tall as the sheet's fileListHeight says.
    constexpr int inset = 6;
    setProperty("rowInset", inset);
    setModel(model_);
    // A view does not own its delegate, so the list is made its parent to delete it.
    setItemDelegate(new CompressFileRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(inset, inset, inset, inset);
    setSelectionMode(QAbstractItemView::NoSelection);
    // No click or key opens an editor; the failures' texts are opened from follow().
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    follow();
}

void CompressFileRows::follow()
{
    // Must come first: the test given to openFailures below reads the model's rows.
    model_->follow();
    QPalette fill = palette();
    // resolve() yields a plain colour, so the palette is filled again on each call to pick up the
    // current theme.
    fill.setColor(QPalette::Base, Theme::elevated().resolve());
    fill.setColor(QPalette::Window, Theme::elevated().resolve());
    setPalette(fill);
    setAutoFillBackground(true);
    FileRowDelegate::openFailures(*this, [this](const QModelIndex& at) {
        return model_->row(at.row()).state == CompressFileRow::State::failure;
    });
    // A failure's lines change the rows' heights.
    scheduleDelayedItemsLayout();
    // Asks for the height with the wide flag off, whatever the host's width; FormWideKey is not
    // read here.
    setFixedHeight(sheet_.fileListHeight(false));
}

// A new width wraps the failures differently and so changes row heights. The layout is scheduled
// rather than run at once, so it happens after this event.
void CompressFileRows::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
}

} // namespace tarnwick
