#pragma once

#include "core/files/FileItem.h"
#include "media/info/DocInfo.h"
#include "media/info/ImageInfo.h"
#include "media/info/VideoInfo.h"
#include "ui/filelist/FileListColumn.h"

#include <QString>

#include <variant>

namespace tarnwick {

// One fact of a picture, video or document as a column shows it.
using MediaField = std::variant<ImageField, VideoField, DocField>;

// What a media column shows of a known record and its tool tip; shared by
// the table file list and the media tables, so both read the same.
//
// Contract:
// - Pictures and videos give every column of a row the same tool tip
//   ("4000 × 3000 px · 12.0 MP · 72 dpi · RGB · Display P3",
//   "1:05.3 · 1920 × 1080 px · 29.97 fps · avc1"); a document's differs
//   per column (its size in mm, in and pt; "" for the colour, which is not
//   measured yet, "—" in the cell; "3 pages").
// - Unknown facts show "—"; megapixels below 0.1, the resolution, the
//   profile and the codec are left out of the tool tips when unknown.
struct MediaMetaText {
    QString value;
    QString toolTip;

    static MediaMetaText image(const ImageInfo& info, ImageField field);
    static MediaMetaText video(const VideoInfo& info, VideoField field);
    static MediaMetaText doc(const DocInfo& info, DocField field);

    // Whether the facts of the field's kind are read of the item: pictures,
    // videos, documents that are files or packages.
    static bool applies(const FileItem& item, const MediaField& field);
    // Whether the column lines its numbers up on the right.
    static bool trailing(const MediaField& field);
};

} // namespace tarnwick
