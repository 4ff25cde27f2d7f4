#pragma once

#include <QUrl>

namespace tarnwick {

// The index of the text inside documents. So far the test of which files it
// reads, which the agent's previews ask; judged by the extension alone,
// nothing reads the disk, any thread.
class DocumentIndex {
public:
    // Whether the index can take text from the file: its lower-cased
    // extension is "pdf" or "ai", or names a plain text (txt, md, markdown,
    // csv, tsv, json, xml, log, srt, vtt), a word-processor document (doc,
    // docx, rtf, rtfd, odt), a web page (html, htm) or an office package
    // (pptx, xlsx, odp, ods).
    static bool canIndex(const QUrl& file);
};

} // namespace tarnwick
