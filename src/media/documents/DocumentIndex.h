#pragma once

#include "llm/clients/OllamaClient.h"
#include "llm/schemas/VisionDescription.h"
#include "platform/files/PathSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class DocumentIndexStore;

// The index of the text inside documents (PDF with its scanned pages
// recognised, plain text, word-processor and web documents, office
// packages), searchable by the words of a document's name and text, and
// the local model's summaries of them, in one SQLite database. Texts are
// read again only when a file's modification time moved by a second or
// more. Every call may come from any thread; those that read documents or
// the database block, so never call them on the main thread.
class DocumentIndex {
public:
    using Progress = std::function<void(const QString& line)>;

    // What one document keeps of its text, and how many of a PDF's pages
    // without a text layer are recognised.
    static constexpr qint64 kMaxChars = 300000;
    static constexpr int kMaxOCRPages = 8;

    // The database at `databasePath` (path text), opened or created. When
    // it cannot be opened, the index finds nothing and keeps nothing.
    explicit DocumentIndex(const QString& databasePath);
    ~DocumentIndex();
    DocumentIndex(const DocumentIndex&) = delete;
    DocumentIndex& operator=(const DocumentIndex&) = delete;

    // The one index of the program, at defaultPath(), made on first use.
    static std::shared_ptr<DocumentIndex> shared();
    // document-index.sqlite in the application-data folder.
    static QString defaultPath();

    // Whether the index can take text from the file: its lower-cased
    // extension is "pdf" or "ai", or names a plain text (txt, md, markdown,
    // csv, tsv, json, xml, log, srt, vtt), a word-processor document (doc,
    // docx, rtf, rtfd, odt), a web page (html, htm) or an office package
    // (pptx, xlsx, odp, ods). Judged by the extension alone.
    static bool canIndex(const QUrl& file);

    // The folder for documents of one type, as the summaries name the
    // type: "invoice" gives "Invoices", "cv" "CVs", … "other" and every
    // word outside the index's twelve types "Other". Any letter case.
    static QString folderName(const QString& type);

    // Reads and stores the text of every file among `files` that the index
    // can read and whose stored text is not current, in order, telling
    // `progress` "Reading <i> of <n>: <name>" before each; answers n. A file
    // that gives no text is stored with empty text (found by its name).
    int index(const QList<QUrl>& files, const Progress& progress = {}) const;

    // The files among `among` (native paths), in their order, whose indexed
    // name or text holds every word as the start of a word, letter case and
    // diacritics aside. Double quotes in the words are dropped; no word left
    // finds nothing without a query. Reads only the index: index first.
    // Files go by their paths' bytes, as the index keeps them: a URL would
    // cost more to hash than the query takes.
    QList<QByteArray> search(const QStringList& words, const QList<QByteArray>& among) const;
    // The native paths of every indexed document that the words find, as
    // search() judges: a caller that keeps its own candidates tests their
    // paths against these in the one pass it makes anyway.
    PathSet matchingPaths(const QStringList& words) const;

    // The full-text query of the words: each, without its double quotes,
    // quoted as a phrase and searched as a prefix, joined by " AND "; none
    // when no word is left. A word is thus always a phrase of the query,
    // never its syntax.
    static std::optional<QString> query(const QStringList& words);

    // The text recognised on the page `pageIndex` (from 0) of the PDF, drawn
    // at 2000 pixels on its longer side; none when the page cannot be drawn
    // or shows no text.
    static std::optional<QString> recognizeText(const QUrl& pdf, int pageIndex);

    // The stored text of a document; none when it was never indexed.
    std::optional<QString> body(const QUrl& file) const;

    // The local model's summary of the document in language `lang` ("ru",
    // "cs", "en", …): its type key as `name`, one or two sentences as
    // `description`, keywords as `tags`. A stored summary is used while the
    // file is unchanged; otherwise the file is indexed, `model` is asked
    // through `client` and the answer stored. None when the text is too
    // short, the request fails or the answer is no JSON object. Awaited on
    // the calling thread; the disk and database work runs on the work pool.
    QCoro::Task<std::optional<VisionDescription>> summary(QUrl file, QString lang, QString model,
                                                          OllamaClient client) const;

    // The file's modification time in seconds since 1970; 0 when it cannot
    // be read.
    static double modificationTime(const QUrl& file);

private:
    bool isCurrent(const QUrl& file) const;

    std::unique_ptr<DocumentIndexStore> store_;
};

} // namespace tarnwick
