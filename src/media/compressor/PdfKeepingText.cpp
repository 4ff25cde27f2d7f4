/*
 * Reduces a PDF by having its pictures recompressed at falling levels until the file fits the
 * target. The ladder writes each level over one work file; if the first fit leaves much room, a
 * short search writes to a second file and moves better results over the first. Through both
 * stages the work file, `size` and `result` must describe the same level, because the size check,
 * the note and the published copy all rely on them.
 */
#include "media/compressor/PdfKeepingText.h"

#include "core/files/FileFormatting.h"
#include "core/jobs/CancelFlag.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/FilteredPdf.h"
#include "media/compressor/PdfFeatures.h"
#include "media/compressor/PdfImageBytes.h"
#include "media/compressor/PdfOpening.h"
#include "media/compressor/ReducedCopy.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <poppler-qt6.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// A fit below 85 % of the target is refined: with a target of 10 MB, 8 MB is refined (8.5 > 8) and
// 9 MB is kept as it is.
constexpr double kRefineBelow = 0.85;
constexpr int kRefineTries = 3;
// The source is read again for its pictures' bytes only to explain a
// failure; a larger one is not read for that.
constexpr qint64 kLargestExplained = qint64(1) << 30;

qint64 sizeAt(const QByteArray& path)
{
    return entryStatus(path).value_or(EntryStatus{}).size;
}

QString percent(double quality)
{
    return QString::number(quality * 100, 'f', 0);
}

QString levelNote(const PDFLevel& level)
{
    // The longest side is not applied here (Ghostscript has no such
    // limit), so the note names only the resolution.
    if (level.resolution > 0)
        return u"images JPEG %1%, %2 dpi"_s.arg(percent(level.quality), QString::number(level.resolution));
    return u"images JPEG %1%, full resolution"_s.arg(percent(level.quality));
}

// Null when the copy cannot be read whole or loaded; the caller then leaves out the comparison of
// features instead of failing the reduction.
std::unique_ptr<Poppler::Document> openedCopy(const QByteArray& path)
{
    const WholeFile file = readWholeFile(path, kLargestExplained);
    return file.error == 0 ? Poppler::Document::loadFromData(file.content) : nullptr;
}

// Builds the error for a result that is no smaller than the source. The source is read a second
// time to tell how much of it is pictures, and `lock` changes only the closing hint.
CompressError cannotBeLighter(const QUrl& source, const QString& name, qint64 before, qint64 result, bool lock)
{
    const WholeFile file = readWholeFile(nativePath(source), kLargestExplained);
    const qint64 images = file.error == 0 ? pdfImageBytes(file.content) : 0;
    const QString opening =
        images < 1 ? localized(u"there are no pictures in it to shrink — it’s all text and vector graphics"_s)
                   : localized(u"only %1 of %2 is pictures — the rest is text and vector graphics"_s)
                         .arg(formatBytes(images), formatBytes(before));
    const QString hint = lock ? localized(u"For a preview, turn off Lock resolution, then choose “Pages as images”."_s)
                              : localized(u"For a preview, choose “Pages as images”."_s);
    return CompressError::failed(name, opening
                                           + localized(u", already packed tightly; Ghostscript re-saves them bigger "
                                                       "(%1), so this PDF can’t be made lighter this way. "_s)
                                                 .arg(formatBytes(result))
                                           + hint);
}

} // namespace

Outcome reducePDF(const QUrl& source, qint64 target, const std::optional<QUrl>& destination, bool lockResolution,
                  const CancelFlag* cancel, const FilteredPDFWriter& write)
{
    const FilteredPDFWriter writer = write ? write : FilteredPDFWriter(writeFilteredPDF);
    const OpenedPDF opened = openPDF(source, destination);
    const ReductionFolder work(opened.folder, opened.name);
    const QByteArray output = work.file("level.pdf");
    const QByteArray trial = work.file("refinement.pdf");
    const QByteArray from = nativePath(source);
    // A null `cancel` means the reduction cannot be cancelled. The same question is handed to the
    // writer, so it can also stop in the middle of a write.
    const std::function<bool()> cancelled = [cancel] { return cancel && cancel->isCancelled(); };
    const auto writeLevel = [&](const PDFLevel& level, const QByteArray& into) {
        if (cancelled())
            throw CompressError::cancelled();
        writer(from, level, into, opened.name, cancelled);
        return sizeAt(into);
    };

    const QList<PDFLevel>& ladder = lockResolution ? PDFLevel::lockedLadder() : PDFLevel::ladder();
    qsizetype step = 0;
    qint64 size = 0;
    // Levels run from best to smallest, so the first fit is the best on the ladder, and stopping
    // there leaves exactly that level in `output`.
    for (; step < ladder.size(); ++step) {
        size = writeLevel(ladder[step], output);
        if (size <= target)
            break;
    }
    // When nothing fits, `step` has run one past the end; the last level is both the one named
    // here and the one still in `output`.
    step = std::min(step, ladder.size() - 1);
    PDFLevel result = ladder[step];

    if (size <= target && double(target) * kRefineBelow > double(size)) {
        // The level above has already proved too big, or, when the very first level fits, is one
        // beyond the ladder that has not been tried.
        const PDFLevel upper = step == 0 ? PDFLevel::above(lockResolution) : ladder[step - 1];
        const PDFLevel fitting = result;
        double low = 0;
        double high = 1;
        // Fraction 0 is the better level and 1 the one that fits. A miss moves towards the fit and
        // a hit towards the better level: 0.5 too big, then 0.75 fitting, makes the third try
        // 0.625.
        for (int attempt = 0; attempt < kRefineTries; ++attempt) {
            const double mid = (low + high) / 2;
            const PDFLevel level = PDFLevel::interpolated(upper, fitting, mid);
            const qint64 tried = writeLevel(level, trial);
            if (tried > target) {
                low = mid;
                continue;
            }
            high = mid;
            // A fitting try replaces the result only when it is larger, so a level that happens to
            // pack smaller does not displace a fuller one.
            if (tried > size) {
                // Both files are this reduction's own, in its own folder.
                if (const int error = renameItem(trial, output, false))
                    throw CompressError::failed(opened.name, errorReason(error));
                result = level;
                size = tried;
            }
        }
    }

    // This comes before publishing, so a result that is no smaller never reaches the destination.
    if (size >= opened.before)
        throw cannotBeLighter(source, opened.name, opened.before, size, lockResolution);

    QString note = levelNote(result);
    if (lockResolution && size > target)
        note += u" · kept full resolution — target not reached"_s;
    note += u" · text and vectors kept"_s;
    // The copy has to be opened before publishing, which moves the file away from `output`.
    const std::unique_ptr<Poppler::Document> copy = openedCopy(output);
    if (copy && lostFeatures(pdfFeatures(*opened.document), pdfFeatures(*copy)))
        note += u"; links, bookmarks and form fields dropped"_s;
    // openPDF turns away locked documents, so one that is encrypted here opened without a
    // password.
    if (opened.document->isEncrypted())
        note += u"; its owner password and permissions were not kept"_s;
    const QUrl published = publishCopy(output, source, destination, opened.name);
    return {published, opened.before, size, note, size <= target};
}

} // namespace tarnwick::Compressor
