#pragma once

#include "core/files/FileItem.h"
#include "platform/thumbnails/ThumbnailGenerator.h"

#include <QImage>
#include <QString>
#include <QUrl>

namespace tarnwick {

// What a quick look at one file shows, read from the disk: a picture (an
// image, a PDF's first page, a video's poster frame, through the thumbnail
// generator), the start of a text, or else only a card of the file's icon,
// name, kind and size.
//
// Contract:
// - Blocking; any thread but the main one.
// - A text is a code file by its extension, or one whose content type is plain text by its name
//   (office packages such as .docx and .odt get a card); at most kTextLimit bytes of it are read,
//   decoded as UTF-8 (a character cut at the limit is dropped), and only
//   from a regular file: a pipe, a device or a link to one gets a card.
// - A picture fits in `edge` × `edge` pixels, turned by its orientation. A
//   file the generator gives no picture for (gone, damaged, no preview
//   here) gets a card.
// - Folders and packages get a card without reading their content.
struct QuickLookContent {
    enum class Kind { picture, text, card };

    static constexpr qint64 kTextLimit = 256 * 1024;

    FileItem item;
    Kind kind = Kind::card;
    QImage picture;
    QString text;
    bool textCut = false; // the file goes on past kTextLimit

    static QuickLookContent read(const QUrl& url, int edge, const ThumbnailGenerator& generator);
};

} // namespace tarnwick
