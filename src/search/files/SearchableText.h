#pragma once

#include "core/jobs/CancelFlag.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The outside programs text extraction may run.
struct TextTools {
    std::optional<QString> catdoc; // reads .doc; none: such documents give no text

    // The programs installed where the system looks for outside programs.
    static TextTools installed();
};

// The text the file search looks in, by the file's lower-cased extension:
// - "pdf": the text layer of every page (PdfText.h);
// - "docx", "odt": the body of the document (OfficeText.h);
// - "rtf": the document's text (RtfText.h);
// - "doc": what `tools.catdoc` writes (WordDocText.h);
// - anything else: at most `maxBytes` bytes read and decoded (PlainText.h).
// A document larger than kDocumentScanFactor × `maxBytes` is not opened,
// so no document far past the limit of plain files is read whole; a zipped
// body is unpacked that far at most, and its text keeps `maxBytes` UTF-16
// units at most. Only a regular file is read, also where a link leads to
// one, as the previews read it; a pipe or a device, behind a link or not,
// gives none without waiting. None when the file cannot be read or holds no
// text. A set `cancel` stops the outside program early. Blocks; any thread
// but the main one.
std::optional<QString> searchableText(const QUrl& file, qint64 maxBytes, const TextTools& tools,
                                      const CancelFlag* cancel = nullptr);

inline constexpr qint64 kDocumentScanFactor = 4;

} // namespace tarnwick
