#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// How the document index reads the text of one document, by the
// lower-cased extension of its name. Blocking (text recognition, the
// decoding helper and LibreOffice run on the calling thread); any thread
// but the main one.
namespace tarnwick::DocumentReader {

// The longest head of a text, web page or RTF file that is read.
inline constexpr qint64 kHeadBytes = 16ll << 20;
// How long LibreOffice may take to give an old Word document's text.
inline constexpr int kOfficeSeconds = 60;

// The document's text as the index keeps it (IndexedText::cleaned, cut to
// `maxChars`):
// - pdf, ai: the PDF's pages (pdfText);
// - txt, md, markdown, csv, tsv, json, xml, log, srt, vtt: UTF-8, else
//   ISO Latin 1;
// - docx, odt: the body's XML members (packageText); rtf, and the TXT.rtf
//   of an rtfd folder: the RTF's text; doc: the text LibreOffice exports
//   (none when it is not installed);
// - html, htm: UTF-8 with tags as blanks, empty when it is not UTF-8;
// - pptx, xlsx, odp, ods: packageText.
// None for any other extension and when the file cannot be read.
std::optional<QString> readText(const QUrl& file, qint64 maxChars, int maxOCRPages);

// The text of a PDF's pages joined by blank lines: each page's text layer
// when it holds 20 characters or more, else what recognition reads on the
// page, for at most `maxOCRPages` pages of the document; later pages
// without a text layer add nothing. Empty for a document without pages;
// none when it is no PDF that opens.
std::optional<QString> pdfText(const QUrl& pdf, int maxOCRPages);

// The text of an office package's XML members (PackageMembers.h bounds
// them): the slides and speaker notes of a pptx, the shared strings of an
// xlsx, the body of a docx, the content of an OpenDocument file, in the
// package's order, through IndexedText::plainTextFromXML. None when it is
// no zip archive or holds none of them.
std::optional<QString> packageText(const QUrl& package);

} // namespace tarnwick::DocumentReader
