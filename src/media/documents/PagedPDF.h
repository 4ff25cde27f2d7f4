#pragma once

#include "media/documents/OfficeExport.h"

#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <memory>

// Text documents laid out on fixed-size pages into a PDF: plain text in
// Helvetica 11 pt (the font fontconfig puts in its place), HTML and
// Markdown pages with their local pictures, and word-processing documents
// through LibreOffice's HTML. Blocking; any thread but the main one.
namespace tarnwick::DocumentConvert {

inline constexpr QSizeF kA4Portrait{595.28, 841.89};
inline constexpr QSizeF kA4Landscape{841.89, 595.28};
inline constexpr int kMaxPages = 5000;

// A document ready to lay out. Pictures are read from the disk only while
// it is drawn, so the folder of a converted document's pictures lives as
// long as it does.
struct AttributedText {
    std::unique_ptr<QTextDocument> document;
    std::unique_ptr<QTemporaryDir> resources{};
};

// The document in the file, by its extension: "md"/"markdown" as its
// Markdown page, "txt"/"xml" as plain text, "html"/"htm" as HTML, and
// anything else converted to HTML by LibreOffice first. Throws `unreadable`
// with the file's name, or LibreOffice's failures (OfficeExport.h).
AttributedText attributedText(const QUrl& url, const OfficeRun& run = {});

// The Markdown file's page (MarkdownHTML.h), titled with its name without
// the extension. Throws as readText does.
QString markdownPage(const QUrl& url);

// The folder holding `file`, as a URL that relative links resolve against.
QUrl folderOf(const QUrl& file);

// `html` as a document whose relative links resolve against `baseFolder`.
// Only local regular files are ever loaded as its pictures.
std::unique_ptr<QTextDocument> attributedHTML(const QString& html, const QUrl& baseFolder);

// Lays `text` out on pages of `pageSize` points with 2-cm margins and
// writes them to the PDF at `outputPath`; answers the number of pages, at
// most kMaxPages (text beyond them is left out); an empty text is one
// page. Throws `failed` ("<outputName>: couldn't create a PDF in this
// folder.") when the file cannot be made.
int renderPDF(QTextDocument& text, const QString& outputPath, const QString& outputName, QSizeF pageSize);

} // namespace tarnwick::DocumentConvert
