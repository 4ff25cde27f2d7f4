#pragma once

#include <QString>

#include <optional>

namespace tarnwick {

// The word-processor documents that are zip archives of XML parts.
enum class OfficeFormat {
    docx, // Office Open XML: the body is "word/document.xml"
    odt,  // OpenDocument: the body is "content.xml"
};

// The text of the document's body read from the open zip `descriptor` (a
// regular file, read from where it stands), its paragraphs joined by line
// feeds; none when it is no such document or its body does not parse.
// Hostile documents stay bounded: at most `mostXmlBytes` of the unpacked
// body are read (a zip bomb ends there) and the text stops at `mostText`
// UTF-16 units. Any thread.
std::optional<QString> officeText(int descriptor, OfficeFormat format, qint64 mostXmlBytes, qint64 mostText);

} // namespace tarnwick
