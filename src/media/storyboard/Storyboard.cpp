/*
 * Builds the storyboard in three stages that follow one another. A first pass on the work pool
 * picks the moments, reads each frame and writes it as a JPEG, leaving its results in one record.
 * The coroutine then asks the describer about the written stills, and a second pass on the pool
 * writes the text and draws the sheet. Times, captions and stills are matched by index throughout,
 * so a still without a description still takes its place in the list. Failures travel as
 * exceptions out of whichever stage meets them.
 */
#include "media/storyboard/Storyboard.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "media/images/ImageConvert.h"
#include "media/shots/ShotDetector.h"
#include "media/storyboard/ContactSheet.h"
#include "media/storyboard/StoryboardTimes.h"
#include "media/video/VideoFrames.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <cerrno>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Storyboard {

namespace {

constexpr int kLargestStill = 1920;
constexpr double kTolerance = 0.05;

// What the reading pass leaves for the rest of the run.
struct Taken {
    // Empty until the first still has been read, which is also the sign that the folder has yet to
    // be made.
    QUrl folder;
    QList<QUrl> stills;
    // Grows together with the stills above, so the same index means the same still in both.
    QList<SheetStill> kept;
    // None when the detector gave no list, which differs from a list of no shots.
    std::optional<qint64> shots;
};

void write(const QUrl& file, const QByteArray& content)
{
    if (const int error = createWholeFile(nativePath(file), content); error != 0)
        throw PosixError(error, localized(u"Couldn't write “%1”: %2"_s).arg(displayName(file), errorReason(error)));
}

void writeJpeg(const QUrl& file, const QImage& image)
{
    write(file, ImageConvert::encode(image, ImageFormat::jpeg, std::nullopt, lastPathComponent(file), 0.9));
}

// A new folder for this storyboard alone: made by a call that fails when
// anything holds the name, the next number then.
QUrl makeFolder(const QUrl& parent, const QString& stem)
{
    if (const int error = makeFolders(nativePath(parent)); error != 0)
        throw PosixError(error, localized(u"Couldn't make the folder “%1”: %2"_s)
                                    .arg(displayName(parent), errorReason(error)));
    const QUrl wanted = childURL(parent, stem + u" — storyboard"_s);
    // Another program can take the free name before the folder is made. EEXIST then leads to a
    // fresh name, while any other error ends the loop, as a new number would not cure it.
    while (true) {
        const QUrl folder = FileOps::numberedURL(wanted, false);
        // Qualified because the function being defined hides the outer one of the same name.
        const int error = tarnwick::makeFolder(nativePath(folder));
        if (error == 0)
            return folder;
        if (error != EEXIST)
            throw PosixError(error, localized(u"Couldn't make the folder “%1”: %2"_s)
                                        .arg(displayName(folder), errorReason(error)));
    }
}

Taken takeStills(const QUrl& video, qint64 count, const QUrl& parent)
{
    const QString name = lastPathComponent(video);
    const QByteArray path = nativePath(video);
    const std::optional<VideoFrames::Facts> facts = VideoFrames::facts(path);
    // The finite test is needed beside the comparison: NaN is not <= 0 and would pass, as would
    // infinity.
    if (!facts || !std::isfinite(facts->duration) || facts->duration <= 0)
        throw ConvertError::failed(name);
    Taken taken;
    // Having no shots is not a failure; the moments are then spread over the whole duration.
    const std::optional<QList<ShotDetector::Shot>> shots = ShotDetector::detect(path);
    if (shots)
        taken.shots = shots->size();
    for (const double time : frameTimes(shots, count, facts->duration)) {
        const QImage still = VideoFrames::frameAt(path, time, kTolerance, kLargestStill);
        if (still.isNull())
            continue;
        // The folder comes with the first still, so a video that gives none
        // leaves nothing behind.
        if (taken.folder.isEmpty())
            taken.folder = makeFolder(parent, nameWithoutExtension(video));
        // Numbered by the stills written, not the moments tried: if the second of three moments
        // gives no frame, the third becomes still 02 and the numbers have no gap.
        const QUrl file = childURL(taken.folder, stillName(int(taken.stills.size()) + 1, time));
        writeJpeg(file, still);
        taken.stills.append(file);
        taken.kept.append(sheetStill(time, still));
    }
    if (taken.stills.isEmpty())
        throw ConvertError::failed(name);
    return taken;
}

} // namespace

ConvertError ConvertError::failed(const QString& name)
{
    return ConvertError(localized(u"Couldn't take frames from “%1”."_s).arg(name));
}

QString title(const QString& videoName, qint64 wanted, const std::optional<qint64>& shots, qint64 frames)
{
    QString counted;
    // Shots are named only for an automatic count with at least as many frames as shots. With 3
    // shots and 2 frames, because one could not be read, the title says frames alone.
    if (wanted <= 0 && shots && *shots > 0 && frames >= *shots) {
        counted = countPhrase(*shots, u"shot"_s);
        if (frames > *shots)
            counted += u", "_s + countPhrase(frames, u"frame"_s);
    } else {
        counted = countPhrase(frames, u"frame"_s);
    }
    return videoName + u" · "_s + counted;
}

QString captionText(const QList<double>& times, const QStringList& captions)
{
    QStringList lines;
    // The times decide the number of lines; value() gives an empty string where the captions are
    // fewer, so a short list is no error.
    for (qsizetype i = 0; i < times.size(); ++i)
        lines.append(QString::number(i + 1).rightJustified(2, u'0') + u"  "_s + timecode(times[i]) + u"  "_s
                     + captions.value(i));
    return lines.join(u'\n');
}

// The parameters are taken by value because the coroutine uses them after it has been suspended,
// when a caller's own objects may be gone.
QCoro::Task<Made> make(QUrl video, qint64 count, QUrl parent, Describer describer)
{
    auto reading = [video, count, parent] { return takeStills(video, count, parent); };
    QCoro::Task<Taken> taking = onWorkPool(std::move(reading));
    Taken taken = co_await taking;

    QList<double> times;
    for (const SheetStill& still : taken.kept)
        times.append(still.time);
    QStringList captions;
    if (describer) {
        for (const QUrl& still : taken.stills) {
            QCoro::Task<std::optional<QString>> asking = describer(still);
            const std::optional<QString> said = co_await asking;
            // An empty string holds the place of a still without a description; leaving it out
            // would shift the later captions to the wrong stills.
            captions.append(said.value_or(QString()));
        }
    }

    Made made{taken.folder, taken.stills, taken.shots};
    const QString heading = title(lastPathComponent(video), count, taken.shots, taken.stills.size());
    // The captured references point into this coroutine's frame, which stays alive while it awaits
    // the work below. The describer itself is not captured, only whether there is one.
    auto finishing = [&made, &taken, &times, &captions, heading, hasText = bool(describer)] {
        if (hasText) {
            const QUrl text = childURL(made.folder, u"storyboard.txt"_s);
            write(text, captionText(times, captions).toUtf8());
            made.files.append(text);
        }
        // The width has no effect here, as the last argument lets the sheet choose its tiles by
        // the number of stills.
        const QImage drawn = sheet(taken.kept, heading, captions, kWidestTile, true);
        if (!drawn.isNull()) {
            const QUrl file = childURL(made.folder, u"storyboard.jpg"_s);
            writeJpeg(file, drawn);
            // Put in front, while the text was appended, which gives the order sheet, stills,
            // text.
            made.files.prepend(file);
        }
    };
    QCoro::Task<> writing = onWorkPool(std::move(finishing));
    co_await writing;
    co_return made;
}

} // namespace tarnwick::Storyboard
