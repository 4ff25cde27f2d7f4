// The half of FileListController that fills cells: what each column shows
// of a row, the media facts and thumbnails cells wait for, and the hovered
// cell.

#include "ui/filelist/FileListController.h"

#include "core/columns/ListColumnValues.h"
#include "core/files/FinderTags.h"
#include "core/files/FolderPaths.h"
#include "core/files/ThumbnailCache.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/info/MediaInfoCache.h"
#include "platform/text/Localization.h"
#include "ui/fileviews/FieldCell.h"
#include "ui/fileviews/MediaMetaText.h"
#include "ui/fileviews/NameCell.h"
#include "ui/kit/RowEnvironment.h"

#include <QPointer>

#include <cmath>

namespace tarnwick {
namespace {

using Kind = FileListColumn::Kind;

// The dash stands for a value that will not come, either because the column does not apply to the
// file or because its read has ended without facts. The ellipsis stands for a read still under
// way.
const QString kDash = QStringLiteral("—");
const QString kLoading = QStringLiteral("…");

// The size and the media columns whose numbers line up on the right.
bool trailing(const FileListColumn& column)
{
    if (column.kind == Kind::size)
        return true;
    if (const auto* image = std::get_if<ImageField>(&column.payload))
        return MediaMetaText::trailing(*image);
    if (const auto* video = std::get_if<VideoField>(&column.payload))
        return MediaMetaText::trailing(*video);
    if (const auto* doc = std::get_if<DocField>(&column.payload))
        return MediaMetaText::trailing(*doc);
    return false;
}

// A tracking of zero leaves the font as it came. Otherwise the spacing is absolute, so it adds the
// same amount between letters at every font size.
QFont tracked(QFont font)
{
    if (const double tracking = Theme::resolved().tracking; tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// The emptiness test comes first so that the usual case, nothing cut, does not standardise a URL
// for each name cell. A URL that is not local is compared as it stands.
bool isCut(const FileListState& state, const FileItem& item)
{
    // Marks are kept standardised; an item counts by its standardised URL.
    return !state.cut.isEmpty()
        && state.cut.contains(item.url.isLocalFile() ? standardizedFileURL(item.url) : item.url);
}

// One field, the format, answers for all document columns, so they agree on which files have facts
// to read.
bool readsDocFacts(const FileItem& item)
{
    return MediaMetaText::applies(item, DocField::format);
}

// Runs by itself; the pointer is how it learns the controller is gone.
template <typename Load>
QCoro::Task<> awaitLoad(QPointer<FileListController> controller, Load load, std::function<void()> then)
{
    // The callable and the callback are taken by value, so they live in the coroutine's frame
    // across the wait. The pointer is tested only after the wait, which is why callbacks passed
    // here may use the controller without testing it again.
    auto loading = load();
    co_await loading;
    if (controller)
        then();
}

} // namespace

// Reads the scale from the state, so it has to run after a new state is stored and before cells
// are drawn from it. Without a state the fonts keep their former values.
void FileListController::makeCellFonts()
{
    if (!state_)
        return;
    const double size = state_->scale.font;
    fonts_.name = tracked(Typography::contentFont(size));
    fonts_.detail = tracked(Typography::font(size));
    fonts_.plain = Typography::font(size);
    fonts_.content = Typography::contentFont(size);
    // The hint is half as large again as the text, in whole points: a font size of 13 gives 19.5,
    // rounded to 20.
    fonts_.hint = Typography::font(std::round(1.5 * size));
}

FileListCell FileListController::cell(const QModelIndex& index, const RowContext& row) const
{
    FileListCell cell;
    // An index that no longer fits the rows or columns yields a default cell, so the look-ups
    // below stay in range.
    if (!state_ || !index.isValid() || index.row() >= items_.size() || index.column() >= columns_.size())
        return cell;
    const FileItem& item = items_[index.row()];
    const FileListColumn& column = columns_[index.column()];
    // The line box follows the scale the list hands its rows.
    cell.scale = row.scale;
    cell.radius = Theme::cornerRadius();
    const QColor detail = row.textInk(true);

    // Fills the parts that text columns share. The alignment comes from the column and not from
    // the value, so a placeholder lines up with the numbers around it. The tool tip is left for
    // the caller to set.
    const auto text = [&](const QString& value, const QFont& font, const QColor& ink) {
        cell.mode = FileListCell::Mode::text;
        cell.text = value;
        cell.font = font;
        cell.ink = ink;
        cell.trailing = trailing(column);
    };

    switch (column.kind) {
    case Kind::name:
        nameCell(cell, item, row);
        break;
    case Kind::tag:
        cell.mode = FileListCell::Mode::tags;
        for (const QString& tag : item.tags)
            cell.tagColors.append(tagColor(tag));
        if (!item.tags.isEmpty())
            cell.toolTip = item.tagText();
        break;
    case Kind::extra:
        // The value is looked for in two places that need no wait, and a load starts only when
        // both have none. The parent row never starts one. The payload of an extra column must
        // hold its id, since std::get throws on another type.
        if (const QString& id = std::get<QString>(column.payload);
            !item.isParentLink && !columnText(id, item) && !cachedColumnText(id, item))
            loadExtraValue(id, item);
        // The load only prepares a later redraw. The cell still needs its text for now, so it goes
        // on to the branch that writes it.
        [[fallthrough]];
    case Kind::size:
    case Kind::modified:
        text(displayText(item, column), column.kind == Kind::size ? fonts_.detail : fonts_.plain, detail);
        break;
    case Kind::comment:
        commentCell(cell, item, index.column(), row);
        break;
    case Kind::field:
        fieldCell(cell, item, column, index.column(), row);
        break;
    case Kind::image:
    case Kind::video:
    case Kind::doc: {
        // Drawing a cell is what starts the read of its facts, hence the true.
        const MediaValue value = mediaValue(item, column, true);
        text(value.text, fonts_.detail, detail);
        cell.toolTip = value.toolTip;
        break;
    }
    }
    return cell;
}

void FileListController::nameCell(FileListCell& cell, const FileItem& item, const RowContext& row) const
{
    const double iconSize = state_->iconSize;
    QImage thumbnail;
    // At 20 points and below no thumbnail is looked up or requested, and the name cell is
    // described with a null image.
    if (iconSize > 20)
        thumbnail = ThumbnailCache::shared().cachedImage(item, iconSize).value_or(QImage());
    // This assignment replaces the whole cell, with the scale and radius that cell() had set.
    // Changes such as the fading of cut items must therefore come after it.
    cell = NameCell::describe(item, iconSize, row, fonts_.name, thumbnail, state_->renaming == item.url);
    // Multiplying keeps any fading already there: 1.0 becomes 0.7, and 0.5 becomes 0.35.
    if (isCut(*state_, item))
        cell.alpha *= 0.7;
    // This runs on each drawing while the image is absent. requestThumbnail remembers what it
    // asked for, so repeats cost only a set look-up.
    if (iconSize > 20 && thumbnail.isNull())
        requestThumbnail(item, iconSize);
}

// Also serves for a blank cell: with `shown` false the text is empty, while mode, font and ink are
// set the same way.
void FileListController::showAddHint(FileListCell& cell, bool shown) const
{
    cell.mode = FileListCell::Mode::text;
    cell.trailing = false;
    cell.text = shown ? QStringLiteral("+") : QString();
    cell.font = fonts_.hint;
    // The tertiary text of the platform: the text colour, faint.
    QColor ink = Theme::text().resolve();
    ink.setAlphaF(0.26f);
    cell.ink = ink;
}

void FileListController::commentCell(FileListCell& cell, const FileItem& item, int section,
                                     const RowContext& row) const
{
    cell.mode = FileListCell::Mode::text;
    // Editing is tested before the stored comment, so the old text is not drawn under the inline
    // editor.
    if (state_->editingComment == item.url && tab_) {
        cell.editing = true;
        return;
    }
    if (!item.comment.isEmpty()) {
        cell.text = item.comment;
        cell.font = fonts_.plain;
        cell.ink = row.textInk(false);
        cell.toolTip = item.comment;
        return;
    }
    // The row number is not passed in, so the hovered row is recognised by its URL. The bounds are
    // tested first because the hovered position may outlast the rows it was taken from.
    const bool hovered = hovered_.first >= 0 && hovered_.first < items_.size()
                         && items_[hovered_.first].url == item.url && hovered_.second == section
                         && !item.isParentLink;
    showAddHint(cell, hovered);
    if (!item.isParentLink)
        cell.toolTip = localized(QStringLiteral("Double-click to add a comment"));
}

void FileListController::fieldCell(FileListCell& cell, const FileItem& item, const FileListColumn& column,
                                   int section, const RowContext& row) const
{
    const auto* definition = std::get_if<FieldDefinition>(&column.payload);
    if (!definition || item.isParentLink || !tab_) {
        showAddHint(cell, false);
        return;
    }
    // A file without values and a file without this field both give an empty string, so the two
    // look alike below.
    const QString value = state_->fieldValues.value(item.url).value(definition->id);
    const bool hovered = hovered_.first >= 0 && hovered_.first < items_.size()
                         && items_[hovered_.first].url == item.url && hovered_.second == section;
    // Set before the branches, so a pill, an edited cell and an empty one all carry the name.
    cell.accessibleName = FieldCell::accessibleName(*definition, value);
    // Choice fields return from this branch in both cases, so they never reach the test for inline
    // editing.
    if (definition->kind == FieldDefinition::Kind::choice) {
        if (value.isEmpty()) {
            showAddHint(cell, hovered);
            return;
        }
        cell.mode = FileListCell::Mode::pill;
        cell.pill = FieldCell::pill(*definition, value);
        return;
    }
    // Both the file and the field id must match, so only one cell of the row makes room for the
    // editor.
    const bool editing = state_->editingField
                         && *state_->editingField == TabFields::FieldEdit{item.url, definition->id};
    if (editing) {
        cell.mode = FileListCell::Mode::text;
        cell.editing = true;
        return;
    }
    if (value.isEmpty()) {
        showAddHint(cell, hovered);
        return;
    }
    cell.mode = FileListCell::Mode::text;
    cell.text = value;
    cell.font = fonts_.content;
    cell.ink = row.textInk(false);
}

void FileListController::setHovered(int row, int column)
{
    if (std::pair(row, column) == hovered_)
        return;
    // The new position is stored before any cell is refreshed, because the redrawn cells read it
    // to decide on their hint.
    const int was = std::exchange(hovered_, {row, column}).first;
    std::vector<qsizetype> rows;
    if (was >= 0)
        rows.push_back(was);
    // A move within one row lists that row once: from (3, 2) to (3, 4) gives row 3, from (3, 2) to
    // (5, 2) gives rows 3 and 5, and leaving for (−1, −1) gives row 3 alone.
    if (row >= 0 && row != was)
        rows.push_back(row);
    const auto hoverable = [](const FileListColumn& entry) {
        return entry.kind == Kind::comment || entry.kind == Kind::field;
    };
    if (!rows.empty() && std::ranges::any_of(columns_, hoverable))
        refreshCells(rows, hoverable);
}

// The type held in the payload picks the reader, not the column's kind. A payload of another type
// gives the dash.
FileListController::MediaValue FileListController::mediaValue(const FileItem& item, const FileListColumn& column,
                                                              bool load) const
{
    if (const auto* field = std::get_if<ImageField>(&column.payload))
        return imageValue(item, *field, load);
    if (const auto* field = std::get_if<VideoField>(&column.payload))
        return videoValue(item, *field, load);
    if (const auto* field = std::get_if<DocField>(&column.payload))
        return docValue(item, *field, load);
    return {kDash, {}};
}

FileListController::MediaValue FileListController::unknownMedia(const FileItem& item, FileListColumn::Kind kind,
                                                                bool load) const
{
    // Callers come here after finding nothing in the cache. A key already resolved gets the dash
    // and is not read again, which keeps a file without facts from being read at each drawing.
    if (metaResolved_.contains(MediaInfoCache::key(item)))
        return {kDash, {}};
    if (load)
        loadMediaInfo(item, kind);
    return {kLoading, {}};
}

FileListController::MediaValue FileListController::imageValue(const FileItem& item, ImageField field,
                                                              bool load) const
{
    // Files that are not images stop here, before the cache is asked or a read is started.
    if (!item.isImage)
        return {kDash, {}};
    const std::optional<ImageInfo> info = MediaInfoCache::shared().cachedImage(item);
    if (!info)
        return unknownMedia(item, Kind::image, load);
    const MediaMetaText text = MediaMetaText::image(*info, field);
    return {text.value, text.toolTip};
}

FileListController::MediaValue FileListController::videoValue(const FileItem& item, VideoField field,
                                                              bool load) const
{
    // A frame sequence is answered before the video test, since its duration comes from its frame
    // counts and needs no read. With 120 frames and 3 missing the cell says "120 f" and the tool
    // tip "120 frames, 3 missing"; with none missing the tip is "120 frames".
    if (item.sequence) {
        const qint64 frames = item.sequence->frameCount;
        const qint64 missing = item.sequence->missing;
        switch (field) {
        case VideoField::duration: {
            QString toolTip = localized(QStringLiteral("%1 frames")).arg(frames);
            if (missing >= 1)
                toolTip = localized(QStringLiteral("%1 frames, %2 missing")).arg(frames).arg(missing);
            return {localized(QStringLiteral("%1 f")).arg(frames), toolTip};
        }
        // The size of a sequence is that of an image, so the image reader answers, with its own
        // test, cache and placeholder.
        case VideoField::dimensions: return imageValue(item, ImageField::dimensions, load);
        case VideoField::fps: return {kDash, {}};
        }
    }
    if (!item.isVideo)
        return {kDash, {}};
    const std::optional<VideoInfo> info = MediaInfoCache::shared().cachedVideo(item);
    if (!info)
        return unknownMedia(item, Kind::video, load);
    const MediaMetaText text = MediaMetaText::video(*info, field);
    return {text.value, text.toolTip};
}

FileListController::MediaValue FileListController::docValue(const FileItem& item, DocField field, bool load) const
{
    if (!readsDocFacts(item))
        return {kDash, {}};
    const std::optional<DocInfo> info = MediaInfoCache::shared().cachedDoc(item);
    if (!info)
        return unknownMedia(item, Kind::doc, load);
    const MediaMetaText text = MediaMetaText::doc(*info, field);
    return {text.value, text.toolTip};
}

// Looks only in the cache and starts no read, so measuring columns can call it for many rows. The
// tests on the file are those the value readers use.
bool FileListController::hasMediaInfo(const FileItem& item, const FileListColumn& column) const
{
    switch (column.kind) {
    case Kind::image: return item.isImage && MediaInfoCache::shared().cachedImage(item).has_value();
    case Kind::video: return item.isVideo && MediaInfoCache::shared().cachedVideo(item).has_value();
    case Kind::doc: return readsDocFacts(item) && MediaInfoCache::shared().cachedDoc(item).has_value();
    default: return false;
    }
}

void FileListController::loadMediaInfo(const FileItem& item, FileListColumn::Kind kind) const
{
    const QString key = MediaInfoCache::key(item);
    if (metaResolved_.contains(key) || metaLoading_.contains(key))
        return;
    // The key must be in the set before the load starts. A load that finishes at once would
    // otherwise remove it before it was inserted, and the file would count as loading from then
    // on. It also stops other cells of the row from starting a second read.
    metaLoading_.insert(key);
    // Cells are worked out in const calls; the load ends on the controller
    // itself, if it is still there.
    QPointer<FileListController> self(const_cast<FileListController*>(this));
    // The key and URL are captured as copies because the rows may be replaced while the read runs.
    const auto then = [self, key, url = item.url] { self->mediaInfoArrived(key, url); };
    MediaInfoCache& cache = MediaInfoCache::shared();
    switch (kind) {
    case Kind::image:
        awaitLoad(self, [&cache, item] { return cache.image(item); }, then);
        break;
    case Kind::video:
        awaitLoad(self, [&cache, item] { return cache.video(item); }, then);
        break;
    default:
        awaitLoad(self, [&cache, item] { return cache.doc(item); }, then);
        break;
    }
}

void FileListController::mediaInfoArrived(const QString& key, const QUrl& url)
{
    metaLoading_.remove(key);
    // The key has to be marked as resolved before the row is refreshed. A redrawn cell that found
    // it in neither set would start the read again.
    metaResolved_.insert(key);
    // The row is looked up again by URL, since the listing may have changed during the read. When
    // the file is no longer listed, no cell is refreshed.
    const std::vector<qsizetype> rows = rowIndexes({url});
    if (!rows.empty())
        refreshCells({rows.front()});
    // A new media column waits for the facts of the rows on screen.
    fitPendingColumns();
}

void FileListController::requestThumbnail(const FileItem& item, double size) const
{
    const ThumbnailCache::Key key = ThumbnailCache::key(item, size);
    // The token joins path, size bucket and modification time, so a changed file or an icon size
    // in another bucket is asked for anew.
    const QString token = key.path + QString::number(key.bucket) + QString::number(key.mtime, 'f', 3);
    if (thumbnailsAsked_.contains(token))
        return;
    // Unlike a media key, the token stays when the load ends. A file that yields no image is thus
    // not asked for again at each drawing.
    thumbnailsAsked_.insert(token);
    QPointer<FileListController> self(const_cast<FileListController*>(this));
    awaitLoad(
        self, [item, size] { return ThumbnailCache::shared().thumbnail(item, size); },
        [self, url = item.url] { self->thumbnailArrived(url); });
}

// Only the row is redrawn here; nameCell then takes the image from the cache.
void FileListController::thumbnailArrived(const QUrl& url)
{
    const std::vector<qsizetype> rows = rowIndexes({url});
    if (!rows.empty())
        refreshCells({rows.front()});
}

} // namespace tarnwick
