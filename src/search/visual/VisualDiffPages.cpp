/*
 * Compares two PDF files page by page and draws single page pairs for display. Both entry points
 * open the two files through the same helper and give nothing unless both documents load unlocked.
 * The comparison then renders a pair of pages, sends the drawings through compareImages for the
 * changed share, and compares the pages' own text as sets of lines; a page is listed when one of
 * these tests or the width test finds a difference. timeLabel stands apart and only formats
 * seconds.
 */
#include "search/visual/VisualDiffPages.h"

#include "platform/files/NativePath.h"
#include "search/visual/VisualDiff.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarnwick::VisualDiff {
namespace {

// The caller supplies the file because the document goes on reading from it after loading; it must
// stay open and outlive the returned document.
std::unique_ptr<Poppler::Document> opened(const QUrl& url, QFile& file)
{
    const QString path = QFile::decodeName(nativePath(url));
    file.setFileName(path);
    // The isFile test keeps directories and special files such as pipes from being opened.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked())
        return nullptr;
    return document;
}

// The page's lines: split at every line break, empty pieces dropped, the
// rest trimmed of spaces and tabs (a line of blanks stays, as "").
QSet<QString> lines(const Poppler::Page& page)
{
    // A null rectangle asks for the text of the whole page.
    QString text = page.text(QRectF());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QSet<QString> found;
    QString line;
    auto finish = [&] {
        // Tested before trimming: "a", a blank line holding one space and "b" give "a", "" and
        // "b", while two breaks in a row add nothing.
        if (line.isEmpty())
            return;
        qsizetype start = 0, end = line.size();
        while (start < end && (line[start] == u' ' || line[start] == u'\t'))
            ++start;
        while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
            --end;
        found.insert(line.mid(start, end - start));
        line.clear();
    };
    for (const QChar character : std::as_const(text)) {
        switch (character.unicode()) {
        case u'\n': case u'\v': case u'\f': case u'\r': case 0x85: case 0x2028: case 0x2029:
            finish();
            break;
        default:
            line += character;
        }
    }
    // The last line usually has no break after it and would be lost without this call.
    finish();
    return found;
}

} // namespace

std::optional<DocumentDiff> comparePDFs(const QUrl& first, const QUrl& second)
{
    // Declared before the documents, so the files are destroyed after them.
    QFile firstFile, secondFile;
    const std::unique_ptr<Poppler::Document> ours = opened(first, firstFile);
    const std::unique_ptr<Poppler::Document> theirs = opened(second, secondFile);
    if (!ours || !theirs)
        return std::nullopt;
    // The full page counts are kept because pages beyond the shorter document are not compared and
    // show only as a difference between these numbers.
    DocumentDiff diff{{}, ours->numPages(), theirs->numPages()};
    for (int index = 0; index < std::min(ours->numPages(), theirs->numPages()); ++index) {
        const std::unique_ptr<Poppler::Page> page = ours->page(index);
        const std::unique_ptr<Poppler::Page> other = theirs->page(index);
        if (!page || !other)
            continue;
        const std::optional<QImage> drawn = render(*page, kPageDpi);
        const std::optional<QImage> otherDrawn = render(*other, kPageDpi);
        if (!drawn || !otherDrawn)
            continue;
        // Text recognition stays off: the PDF supplies its text directly, which is compared below.
        const ImageResult result = compareImages(*drawn, *otherDrawn, kPageSide, false).result;
        const QSet<QString> text = lines(*page), otherText = lines(*other);
        // Counts lines found on one side only, in both directions, so one edited line counts
        // twice: "Total 5" against "Total 6" gives 1 + 1 = 2.
        const qint64 textChanges = (text - otherText).size() + (otherText - text).size();
        // On an 800 × 600 grid of 480000 pixels, the share limit corresponds to about 240 changed
        // pixels.
        if (result.changedShare > kPageShare || textChanges != 0 || result.width != result.otherWidth)
            diff.pages.append({index + 1, result.changedShare, textChanges});
    }
    return diff;
}

std::optional<std::pair<QImage, QImage>> renderPages(const QUrl& first, const QUrl& second, qint64 page, double dpi)
{
    QFile firstFile, secondFile;
    const std::unique_ptr<Poppler::Document> ours = opened(first, firstFile);
    const std::unique_ptr<Poppler::Document> theirs = opened(second, secondFile);
    // The range is checked on the 64-bit number, so the casts to int below cannot cut it off.
    if (!ours || !theirs || page < 1 || page > std::min(ours->numPages(), theirs->numPages()))
        return std::nullopt;
    const std::unique_ptr<Poppler::Page> one = ours->page(int(page - 1));
    const std::unique_ptr<Poppler::Page> other = theirs->page(int(page - 1));
    if (!one || !other)
        return std::nullopt;
    std::optional<QImage> drawn = render(*one, dpi);
    // The second page is drawn only once the first has succeeded, so one test covers both.
    std::optional<QImage> otherDrawn = drawn ? render(*other, dpi) : std::nullopt;
    if (!otherDrawn)
        return std::nullopt;
    return std::pair{std::move(*drawn), std::move(*otherDrawn)};
}

QString timeLabel(double seconds)
{
    // An unknown length (a broken container's NaN or infinity) has no
    // minutes to show, and its cast to an integer would be undefined.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e15)
        return QStringLiteral("--:--");
    // The cast drops the fraction: 3725.9 becomes 3725, shown as "62:05".
    const qint64 whole = qint64(seconds);
    return QString::asprintf("%02lld:%02lld", whole / 60, whole % 60);
}

} // namespace tarnwick::VisualDiff
