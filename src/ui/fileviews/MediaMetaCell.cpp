/*
 * Fetches one media record for a table row and turns it into a drawable text cell. Showing an item
 * compares its cache key with the current one, tries the stored records, and otherwise starts a
 * coroutine whose answer comes back through `arrived`. The key travels with the read, so an answer
 * for an item the row has left is dropped. The record and the resolved flag together choose
 * between the fact, a dash and the waiting sign.
 */
#include "ui/fileviews/MediaMetaCell.h"

#include "media/info/MediaInfoCache.h"
#include "ui/fileviews/SizeCell.h"

#include <QPointer>

#include <QCoro/QCoroTask>

namespace tarnwick {
namespace {

using Info = std::variant<std::monostate, ImageInfo, VideoInfo, DocInfo>;

template <typename Value>
Info toInfo(const std::optional<Value>& value)
{
    // A missing record becomes the empty alternative, which by itself does not tell "not read yet"
    // from "read, nothing found"; `resolved_` makes that difference.
    return value ? Info(*value) : Info();
}

// What the cache holds of the item for the field's kind; nothing for an
// entry stored as empty too.
Info stored(const FileItem& item, const MediaField& field)
{
    const MediaInfoCache& cache = MediaInfoCache::shared();
    if (std::holds_alternative<ImageField>(field))
        return toInfo(cache.cachedImage(item));
    if (std::holds_alternative<VideoField>(field))
        return toInfo(cache.cachedVideo(item));
    return toInfo(cache.cachedDoc(item));
}

// Runs by itself: the read goes on to its end and into the cache even when
// the cell has gone, which the pointer tells.
QCoro::Task<> load(QPointer<MediaMetaCell> cell, FileItem item, MediaField field, QString identity,
                   std::function<void(MediaMetaCell&, const QString&, Info)> then)
{
    // The parameters are values because the coroutine outlives the call that started it;
    // references could dangle across the awaits.
    MediaInfoCache& cache = MediaInfoCache::shared();
    Info info;
    // Picture and video reads may answer without a record, which leaves the variant empty; a
    // document's read yields a record directly.
    if (std::holds_alternative<ImageField>(field))
        info = toInfo(co_await cache.image(item));
    else if (std::holds_alternative<VideoField>(field))
        info = toInfo(co_await cache.video(item));
    else
        info = Info(co_await cache.doc(item));
    if (cell)
        then(*cell, identity, std::move(info));
}

} // namespace

MediaMetaCell::MediaMetaCell(MediaField field, QObject* parent)
    : QObject(parent), field_(field)
{
}

void MediaMetaCell::show(const FileItem& item)
{
    // The item is replaced even when its key is unchanged, so the flags that decide whether the
    // field applies stay current, while the record shown or awaited is kept.
    item_ = item;
    const QString identity = MediaInfoCache::key(item);
    if (identity == identity_)
        return;
    // Set before the read starts, because `arrived` compares against it, even if the answer should
    // come before this method returns.
    identity_ = identity;
    if (!MediaMetaText::applies(item, field_)) {
        info_ = {};
        resolved_ = true;
        return;
    }
    // An entry stored as empty falls through to the read as well, whose answer then sets the
    // resolved flag.
    if (Info found = stored(item, field_); !std::holds_alternative<std::monostate>(found)) {
        info_ = std::move(found);
        resolved_ = true;
        return;
    }
    load(QPointer<MediaMetaCell>(this), item, field_, identity,
         [](MediaMetaCell& cell, const QString& answered, Info info) { cell.arrived(answered, std::move(info)); });
}

void MediaMetaCell::arrived(const QString& identity, Info info)
{
    // A read of an earlier version of the file answers too late to count.
    if (identity != identity_)
        return;
    info_ = std::move(info);
    resolved_ = true;
    // Emitted for answers to reads only; a stored record taken in `show` is there when that call
    // returns and sends no signal.
    Q_EMIT changed();
}

std::optional<MediaMetaText> MediaMetaCell::known() const
{
    if (!MediaMetaText::applies(item_, field_))
        return std::nullopt;
    // The reads pick the record's kind by the constant `field_`, so the std::get of the matching
    // field kind cannot throw.
    if (const auto* image = std::get_if<ImageInfo>(&info_))
        return MediaMetaText::image(*image, std::get<ImageField>(field_));
    if (const auto* video = std::get_if<VideoInfo>(&info_))
        return MediaMetaText::video(*video, std::get<VideoField>(field_));
    if (const auto* doc = std::get_if<DocInfo>(&info_))
        return MediaMetaText::doc(*doc, std::get<DocField>(field_));
    return std::nullopt;
}

QString MediaMetaCell::valueText() const
{
    if (const std::optional<MediaMetaText> text = known())
        return text->value;
    // `show` does not reset the resolved flag, so the waiting sign appears only until the cell
    // first resolves; a reused cell keeps its dash during a new read.
    if (!MediaMetaText::applies(item_, field_) || resolved_)
        return QStringLiteral("—");
    return QStringLiteral("…");
}

QString MediaMetaCell::helpText() const
{
    const std::optional<MediaMetaText> text = known();
    return text ? text->toolTip : QString();
}

FileListCell MediaMetaCell::cell(const RowContext& row) const
{
    FileListCell cell;
    cell.mode = FileListCell::Mode::text;
    cell.scale = row.scale;
    cell.text = valueText();
    cell.font = SizeCell::font(row.scale);
    cell.ink = row.textInk(true);
    cell.trailing = MediaMetaText::trailing(field_);
    cell.toolTip = helpText();
    cell.accessibleName = cell.toolTip;
    return cell;
}

void MediaMetaCell::paint(QPainter& painter, const QRectF& rect, const RowContext& row) const
{
    cell(row).paint(painter, rect);
}

} // namespace tarnwick
