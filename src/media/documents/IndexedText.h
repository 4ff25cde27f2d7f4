#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The text the document index keeps and how it is made from what the
// readers give. Nothing touches the disk; any thread.
namespace tarnwick::IndexedText {

// The number of characters as a person counts them (grapheme clusters: an
// "e" with its combining accent is one).
qint64 characterCount(const QString& text);

// What the index stores of a document's text: NUL characters deleted, each
// run of spaces and tabs one space, three or more line feeds two, white
// space trimmed at both ends, then the first `maxChars` characters
// (counted as characterCount counts them).
QString cleaned(QString text, qint64 maxChars);

// The text of an office package's XML: the ends of paragraphs, shared
// strings and headings and the line breaks of slides become line feeds,
// every tag goes, then the five entities are read, "&amp;" last (so text
// escaped twice keeps one level of escaping).
QString plainTextFromXML(const QString& xml);

// A web page's bytes as UTF-8 with every tag turned into one space; empty
// when they are not UTF-8.
QString htmlText(QByteArrayView bytes);

// A plain text file's bytes as UTF-8, else as ISO Latin 1.
QString plainText(QByteArrayView bytes);

} // namespace tarnwick::IndexedText
