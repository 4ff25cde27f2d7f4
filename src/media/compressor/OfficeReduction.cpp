/*
 * Makes a lighter copy of an Office package by shrinking the media inside it. The package is
 * unpacked to a temporary folder, its files are sorted by kind, and the pictures and videos share
 * a byte budget in proportion to their size. Each pass overwrites files under their old names and
 * zips the whole folder again, so the list from unpackPackage stays good for packPackage and the
 * next pass starts from what the last one left. A picture or video that can't be made smaller
 * stays as it is and doesn't end the run; the packed result is published only when it is smaller
 * than the source.
 */
#include "media/compressor/OfficeReduction.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "media/compressor/CarriedMetadata.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/Destination.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/ImageReduction.h"
#include "media/compressor/OfficePackage.h"
#include "media/compressor/PictureFitting.h"
#include "media/compressor/ReducedCopy.h"
#include "media/compressor/VideoReduction.h"
#include "media/images/ImageConvert.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <unistd.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

constexpr double kOtherShare = 0.5;
constexpr double kBudgetFloor = 0.05;
constexpr double kFurtherPass = 0.7;
// Passes 0, 1 and 2 run with 1, 0.7 and 0.49 of the first budget.
constexpr int kMostPasses = 3;
constexpr double kProgressCap = 0.95;
constexpr double kJPEGFloor = 0.35;

enum class Kind { picture, video, vector, other };

struct Member {
    QByteArray path;  // native, in the unpacked folder
    Kind kind = Kind::other;
};

// Looks at the folder parts only, since the last part is the file's own name:
// "word/media/image1.png" passes, a file "word/media" does not. Splitting gives at least one part,
// so stepping back from the end is valid for an empty path too.
bool inMediaFolder(const QByteArray& relative)
{
    const QList<QByteArray> parts = relative.split('/');
    return std::find(parts.begin(), parts.end() - 1, QByteArray("media")) != parts.end() - 1;
}

// The folder decides first: a picture outside a media folder, such as "docProps/thumbnail.jpeg",
// is other and stays untouched. An extension that ImageFormat knows makes a picture before the
// video and vector lists are looked at.
Kind kindOf(const QByteArray& relative)
{
    if (!inMediaFolder(relative))
        return Kind::other;
    const QString file = pathText(relative.sliced(relative.lastIndexOf('/') + 1));
    if (ImageFormat::fromExtension(pathExtension(file)))
        return Kind::picture;
    const QString ext = pathExtension(file).toLower();
    if (ext == u"mp4"_s || ext == u"m4v"_s || ext == u"mov"_s)
        return Kind::video;
    if (ext == u"emf"_s || ext == u"wmf"_s || ext == u"svg"_s)
        return Kind::vector;
    return Kind::other;
}

qint64 sizeAt(const QByteArray& path)
{
    return entryStatus(path).value_or(EntryStatus{}).size;
}

// Asks the encoded data itself for its size, without decoding the pixels; QImageReader opens the
// buffer on its own. None when the format can't tell, which the Lock resolution check takes as not
// kept.
std::optional<QSize> pixelSizeOf(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() ? std::optional(size) : std::nullopt;
}

// The picture re-encoded within `target`, or none when it is to stay.
std::optional<QByteArray> smallerPicture(const QByteArray& path, qint64 target, bool lockResolution)
{
    const QUrl url = fileURL(path);
    ImageConvert::LoadedImage loaded;
    try {
        loaded = ImageConvert::loadImage(url);
    } catch (const std::exception&) {
        // A picture that can't be loaded is left as it is, so one odd file doesn't fail the whole
        // package.
        return std::nullopt;
    }
    const QString ext = pathExtension(lastPathComponent(url)).toLower();
    const std::optional<ImageFormat> format = ImageFormat::fromURL(url);
    const bool jpegName = ext == u"jpg"_s || ext == u"jpeg"_s;
    // With the lock only quality may fall, so a format other than JPEG and HEIC has nothing to
    // give: a PNG stays as it is even when the target is missed.
    if (lockResolution) {
        std::optional<ImageFormat> lossy;
        if (jpegName || format == ImageFormat::jpeg)
            lossy = ImageFormat::jpeg;
        else if (format == ImageFormat::heic)
            lossy = ImageFormat::heic;
        if (!lossy)
            return std::nullopt;
        const QualityFit fit = fitQuality(loaded.image, *lossy, target, loaded.dpi, 0.2, 0.95, CarriedMetadata());
        // Under Lock resolution only data that verifiably keeps every pixel
        // is taken.
        if (!fit.data || pixelSizeOf(*fit.data) != loaded.image.size())
            return std::nullopt;
        return fit.data;
    }
    // Without the lock pixels may go too. A "jpg" or "jpeg" name is encoded as JPEG whatever
    // format was found, so that the member's content goes on matching its name; other names need
    // one of the formats listed below.
    if (jpegName) {
        const std::optional<JPEGFit> fit = fitJPEG(loaded.image, target, loaded.dpi, kJPEGFloor);
        return fit ? std::optional(fit->data) : std::nullopt;
    }
    static const QList<ImageFormat> lossless{ImageFormat::png, ImageFormat::tiff, ImageFormat::psd, ImageFormat::heic,
                                             ImageFormat::avif, ImageFormat::bmp, ImageFormat::ico};
    if (!format || !lossless.contains(*format))
        return std::nullopt;
    const std::optional<LosslessFit> fit = fitLossless(loaded.image, *format, target, loaded.dpi);
    return fit ? std::optional(fit->data) : std::nullopt;
}

// The video reduced within `target` into its own folder and moved over
// itself; whether that happened.
bool replacedVideo(const QByteArray& path, qint64 size, qint64 target, VideoCodec codec, bool lockResolution,
                   const std::function<bool()>& isCancelled)
{
    const QUrl url = fileURL(path);
    // The video keeps its name inside the package, so the container must go on matching the
    // extension: mov for "mov", mp4 for "mp4" and "m4v".
    const VideoContainer container =
        pathExtension(lastPathComponent(url)).toLower() == u"mov"_s ? VideoContainer::mov : VideoContainer::mp4;
    std::optional<Outcome> outcome;
    try {
        // The copy is made in the video's own folder, so the rename below stays within one file
        // system.
        outcome = reduceVideo(url, target, codec, fileURL(parentPath(url)), container, lockResolution, {},
                              isCancelled);
    } catch (const Error&) {
        // A video that cannot be made lighter stays as it is.
        return false;
    }
    const QByteArray copy = nativePath(outcome->url);
    // The size is tested before the rename, so a copy that is no lighter never takes the video's
    // place.
    if (outcome->after >= size || renameItem(copy, path, false) != 0) {
        // A copy that did not take the video's place is not packed.
        ::unlink(copy.constData());
        return false;
    }
    return true;
}

// The counts are of distinct files, however many passes rewrote them. Only with Lock resolution
// does the text say whether the target was met; otherwise a miss shows only in the flag
// reduceOffice returns beside it.
QString note(int pictures, int videos, qsizetype vectors, bool lockResolution, bool hitTarget)
{
    QString text;
    if (pictures == 0 && videos == 0) {
        text = localized(u"package re-zipped tighter; images left as is"_s);
    } else {
        QStringList phrases;
        if (pictures > 0)
            phrases << countPhrase(pictures, u"image"_s, u"images"_s);
        if (videos > 0)
            phrases << countPhrase(videos, u"video"_s, u"videos"_s);
        text = phrases.join(u", "_s) + localized(u" recompressed inside the package"_s);
    }
    if (vectors > 0)
        text += u", "_s + countPhrase(vectors, u"vector graphic"_s, u"vector graphics"_s) + localized(u" left as is"_s);
    if (lockResolution)
        text += hitTarget ? localized(u" · full resolution kept"_s)
                          : localized(u" · kept full resolution — target not reached"_s);
    return text;
}

} // namespace

// With a target of 10,000,000 and 4,000,000 of other bytes the budget is 8,000,000. With
// 30,000,000 of other bytes the difference is -5,000,000, so the floor of 500,000 is answered,
// which keeps the shares of the media above zero. reduceOffice passes unpacked sizes, not what the
// files take in the zip.
double officeBudget(qint64 targetBytes, qint64 otherBytes)
{
    const double budget = double(targetBytes) - kOtherShare * double(otherBytes);
    const double floor = kBudgetFloor * double(targetBytes);
    return budget <= floor ? floor : budget;
}

Outcome reduceOffice(const QUrl& source, qint64 targetBytes, const std::optional<QUrl>& folder, VideoCodec codec,
                     bool lockResolution, const std::function<void(double)>& progress,
                     const std::function<bool()>& isCancelled)
{
    const QString name = lastPathComponent(source);
    const qint64 before = fileSize(source);
    const QUrl into = folder ? *folder : fileURL(parentPath(source));
    // Asked before the unpacking, so a folder that can't take the result fails before the long
    // work.
    ensureWritable(into, name);
    // The caller's function may be empty; the wrapper answers false then and can be called without
    // a check.
    const std::function<bool()> cancelled = [&] { return isCancelled && isCancelled(); };

    const ReductionFolder work(fileURL(QDir::tempPath()), name);
    const QByteArray unpacked = work.file("package");
    if (const int error = makeFolder(unpacked, 0700))
        throw CompressError::failed(name, errorReason(error));
    const QList<QByteArray> files = unpackPackage(nativePath(source), unpacked, name, cancelled);

    QList<Member> pictures;
    QList<Member> videos;
    qint64 vectorBytes = 0;
    qsizetype vectors = 0;
    qint64 totalBytes = 0;
    for (const QByteArray& relative : files) {
        const Member member{unpacked + '/' + relative, kindOf(relative)};
        const qint64 size = sizeAt(member.path);
        totalBytes += size;
        if (member.kind == Kind::picture)
            pictures.append(member);
        else if (member.kind == Kind::video)
            videos.append(member);
        else if (member.kind == Kind::vector) {
            ++vectors;
            vectorBytes += size;
        }
    }
    // Measured once, before anything is recompressed. The shares of all passes and the message at
    // the end refer to this total.
    qint64 mediaBytes = 0;
    for (const QList<Member>* list : {&pictures, &videos})
        for (const Member& member : *list)
            mediaBytes += sizeAt(member.path);
    // Vector graphics stay among the other bytes, since nothing here recompresses them; their own
    // total serves only to choose the message below.
    const qint64 otherBytes = totalBytes - mediaBytes;
    if (mediaBytes < 1) {
        if (vectorBytes < 1)
            throw CompressError::failed(name, localized(u"there are no images or video inside to compress — only text "
                                                        "and layout, which are already zipped. It can’t be made "
                                                        "lighter here."_s));
        throw CompressError::failed(name, localized(u"no bitmap images or video inside — %1 is vector graphics "
                                                    "(EMF/WMF), which can’t be compressed here."_s)
                                              .arg(formatBytes(vectorBytes)));
    }

    double budget = officeBudget(targetBytes, otherBytes);
    // Three visits are planned for each media file. With 4 files there are 12 steps: the first
    // pass ends at 4/12, and the last step of a third pass is held at 0.95, since packing and
    // publishing still follow.
    const double steps = double(std::max<qsizetype>(3 * (pictures.size() + videos.size()), 1));
    double step = 0;
    // Sets of paths, so a file rewritten in several passes is counted once in the note.
    QSet<QByteArray> rewrittenPictures;
    QSet<QByteArray> rewrittenVideos;
    // Made in the result's folder rather than the temporary one, so the package is built where it
    // is to be published.
    const ReductionFolder packing(into, name);
    const QByteArray packed = packing.file("package");
    qint64 after = 0;
    for (int pass = 0;; ++pass) {
        for (const QList<Member>* list : {&pictures, &videos}) {
            for (const Member& member : *list) {
                if (cancelled())
                    throw CompressError::cancelled();
                step += 1;
                if (progress)
                    progress(std::min(step / steps, kProgressCap));
                const qint64 size = sizeAt(member.path);
                // Of a budget of 8,000,000 and media of 20,000,000, a picture of 5,000,000 gets
                // 2,000,000. The size is read anew in each pass while the total stays the first
                // one: if the picture came to 2,000,000, the second pass, with 5,600,000, asks for
                // 560,000.
                const qint64 target = qint64(double(size) * budget / double(mediaBytes));
                // A budget above the media total gives each file a target of at least its own
                // size, so none is touched and the pass only zips again.
                if (size <= target)
                    continue;
                if (member.kind == Kind::picture) {
                    const std::optional<QByteArray> data = smallerPicture(member.path, target, lockResolution);
                    // Only smaller data replaces the file, so a further pass can't make a picture
                    // grow.
                    if (!data || data->size() >= size)
                        continue;
                    if (const int error = replaceWholeFile(member.path, *data))
                        throw CompressError::failed(name, errorReason(error));
                    rewrittenPictures.insert(member.path);
                } else if (replacedVideo(member.path, size, target, codec, lockResolution, cancelled)) {
                    rewrittenVideos.insert(member.path);
                }
            }
        }
        ::unlink(packed.constData());
        // Takes the list from the unpacking as it is: rewritten files kept their paths, so order
        // and names match the source's.
        packPackage(unpacked, files, packed, name, cancelled);
        after = sizeAt(packed);
        const bool rewritten = !rewrittenPictures.isEmpty() || !rewrittenVideos.isEmpty();
        // Ends after the third pass, at the target, or when no file has been rewritten in the
        // passes so far.
        if (pass == kMostPasses - 1 || after <= targetBytes || !rewritten)
            break;
        budget *= kFurtherPass;
    }

    // The test is against the source, not the target: a copy that misses the target but is smaller
    // is still published, and the outcome's flag tells the miss.
    if (after >= before)
        throw CompressError::failed(
            name, localized(u"media inside is already compact (%1 of images/video, %2 of slides and fonts)"_s)
                          .arg(formatBytes(mediaBytes), formatBytes(otherBytes))
                      + (lockResolution ? localized(u". With Lock resolution, PNG and TIFF inside stay untouched — "
                                                    "turn it off to scale them down."_s)
                                        : u"."_s));
    const QUrl output = publishCopy(packed, source, folder, name);
    if (progress)
        progress(1.0);
    const bool hit = after <= targetBytes;
    return {output, before, after,
            note(int(rewrittenPictures.size()), int(rewrittenVideos.size()), vectors, lockResolution, hit), hit};
}

} // namespace tarnwick::Compressor
