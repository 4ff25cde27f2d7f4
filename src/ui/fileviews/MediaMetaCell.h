#pragma once

#include "core/files/FileItem.h"
#include "ui/filelist/FileListCell.h"
#include "ui/fileviews/MediaMetaText.h"
#include "ui/kit/RowEnvironment.h"

#include <QObject>
#include <QString>

#include <variant>

namespace tarnwick {

// One media fact of one row of a media table: the size, resolution or
// colour of a picture, the duration, size or rate of a video, the format,
// colour or page count of a document, read once through MediaInfoCache.
//
// Contract:
// - `show` points the cell at the item; a new load identity (path and
//   modification date) asks the cache: a stored record is shown at once,
//   else the cache reads the file in the background and the cell changes
//   when it answers, if it is still there and still shows that identity.
//   Until then the cell keeps what it showed before.
// - An item the field does not apply to (MediaMetaText::applies) is never
//   read: "—" at once, no tool tip.
// - `valueText`: "…" while waiting, "—" once read without a record, else
//   the fact; `helpText`: the record's details, empty without one.
// - Drawn in the size cells' font at the row's scale and dim ink, lined up
//   on the right for the numeric columns.
// Main thread; `changed` follows each answer the cell took.
class MediaMetaCell : public QObject {
    Q_OBJECT
public:
    explicit MediaMetaCell(MediaField field, QObject* parent = nullptr);

    void show(const FileItem& item);

    const MediaField& field() const { return field_; }
    bool resolved() const { return resolved_; }
    bool hasInfo() const { return !std::holds_alternative<std::monostate>(info_); }
    QString valueText() const;
    QString helpText() const;

    FileListCell cell(const RowContext& row) const;
    void paint(QPainter& painter, const QRectF& rect, const RowContext& row) const;

Q_SIGNALS:
    void changed();

private:
    using Info = std::variant<std::monostate, ImageInfo, VideoInfo, DocInfo>;

    void arrived(const QString& identity, Info info);
    std::optional<MediaMetaText> known() const;

    const MediaField field_;
    FileItem item_;
    QString identity_;
    Info info_;
    bool resolved_ = false;
};

} // namespace tarnwick
