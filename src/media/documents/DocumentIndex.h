#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick {

// The index of the text inside documents. So far what the agent's previews
// ask of it: which files it reads (judged by the extension alone) and the
// folder names of its document types. Nothing reads the disk; any thread.
class DocumentIndex {
public:
    // Whether the index can take text from the file: its lower-cased
    // extension is "pdf" or "ai", or names a plain text (txt, md, markdown,
    // csv, tsv, json, xml, log, srt, vtt), a word-processor document (doc,
    // docx, rtf, rtfd, odt), a web page (html, htm) or an office package
    // (pptx, xlsx, odp, ods).
    static bool canIndex(const QUrl& file);

    // The folder for documents of one type, as the summarizer names the
    // type: "invoice" gives "Invoices", "cv" "CVs", … "other" and every
    // word outside the index's twelve types "Other". Any letter case.
    static QString folderName(const QString& type);
};

} // namespace tarnwick
