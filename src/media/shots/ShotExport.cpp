/*
 * Cuts a video into one clip per shot by running ffmpeg once for each, in order, and takes the
 * clips back when a run fails or is stopped. exportShots checks the names, makes the folder, then
 * turns each shot into session settings with clipSetup and runs them. Finished sessions move into
 * a Written, which lists their files at the end or discards them and throws. The new-folder
 * functions first claim an unused name through makeNewFolder and hand that folder to exportShots.
 * As it exists by then, exportShots leaves it standing on failure and its caller removes it.
 */
#include "media/shots/ShotExport.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/ExportRunner.h"
#include "media/convert/FfmpegExportSession.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::ShotDetect {

namespace {

using MediaConvert::ExportFileType;
using MediaConvert::ExportOutcome;
using MediaConvert::FfmpegExportSession;

// Expects a lower-case extension, as clipExtension gives it; whatever is neither mov nor m4v
// counts as MP4.
ExportFileType fileType(const QString& extension)
{
    if (extension == u"mov"_s)
        return ExportFileType::mov;
    if (extension == u"m4v"_s)
        return ExportFileType::m4v;
    return ExportFileType::mp4;
}

// Fixed notation with six decimals, so a tiny value gets no exponent: 0.00001 becomes "0.000010".
QString seconds(double value) { return QString::number(value, 'f', 6); }

// ffmpeg's arguments for one shot: read from its start, for its length.
FfmpegExportSession::Setup clipSetup(const QUrl& source, const Shot& shot, bool reencode, const QString& extension)
{
    FfmpegExportSession::Setup setup;
    setup.source = source;
    setup.program = MediaConvert::toolURL(u"ffmpeg"_s);
    setup.fileType = fileType(extension);
    setup.input = {u"-ss"_s, seconds(shot.start)};
    // A length rather than an end time, because seeking on the input restarts the output's clock
    // at zero: a shot from 12.5 to 20 gives -ss 12.500000 and -t 7.500000. An end before the start
    // gives 0, not a negative length.
    QStringList encoding{u"-t"_s, seconds(std::max(0.0, shot.end - shot.start))};
    if (reencode)
        encoding << u"-c:v"_s << u"libx264"_s << u"-crf"_s << u"12"_s << u"-preset"_s << u"slow"_s << u"-c:a"_s
                 << u"aac"_s << u"-b:a"_s << u"256k"_s;
    else
        encoding << u"-c"_s << u"copy"_s;
    // Reads setup.fileType, so this has to follow the line that sets it.
    setup.encoding = encoding + MediaConvert::containerArguments(setup.fileType);
    return setup;
}

// What one call wrote, removed again when it fails.
class Written {
public:
    Written(QByteArray folder, bool made) : folder_(std::move(folder)), made_(made) {}

    void add(std::unique_ptr<FfmpegExportSession> session) { sessions_.push_back(std::move(session)); }

    QList<QUrl> files() const
    {
        QList<QUrl> urls;
        for (const auto& session : sessions_)
            urls.append(session->outputURL().value_or(QUrl()));
        return urls;
    }

    // Each session removes its own file only while the name still holds it,
    // and rmdir takes the folder only when nothing else is left in it.
    [[noreturn]] void undo(const ShotError& error)
    {
        // The files go before the folder, since rmdir refuses a directory that still has entries.
        for (const auto& session : sessions_)
            session->discardOutput();
        if (made_)
            ::rmdir(folder_.constData());
        throw error;
    }

private:
    QByteArray folder_;
    bool made_;
    // Finished sessions in shot order, which files() keeps; they stay alive because undo needs
    // them to discard their output.
    std::vector<std::unique_ptr<FfmpegExportSession>> sessions_;
};

} // namespace

QString clipExtension(const QUrl& source, bool reencode)
{
    if (reencode)
        return u"mp4"_s;
    const QString name = lastPathComponent(source);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot must not come first: "Holiday.MOV" gives "mov", while ".mov" counts as having no
    // extension and falls back to mp4.
    const QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    return extension == u"mov"_s || extension == u"m4v"_s ? extension : u"mp4"_s;
}

QString clipName(const QString& base, qsizetype k, qsizetype count)
{
    // The width follows the count, so the numbered names of one export sort in shot order: k = 6
    // becomes "0007" of 1200 shots, but "007" of 12.
    const int digits = std::max(3, int(QString::number(count).size()));
    return base + u' ' + QString::number(k + 1).rightJustified(digits, u'0');
}

QList<QUrl> exportShots(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& folder,
                        const std::optional<QStringList>& names, const std::function<void(double)>& progress,
                        const std::function<bool()>& isCancelled)
{
    const QString name = lastPathComponent(source);
    const QString extension = clipExtension(source, reencode);
    if (names)
        for (const QString& given : *names) {
            NameFault fault = nameFault(given);
            // The bare name and the name with its extension must both pass, as the second is what
            // the file is called.
            if (fault == NameFault::none)
                fault = nameFault(given + u'.' + extension);
            if (fault != NameFault::none)
                throw ShotError::failed(name, localized(u"“%1” can’t name a clip: %2"_s).arg(given, nameFaultReason(fault)));
        }

    const QByteArray folderPath = nativePath(folder);
    // Asked before makeFolders, after which the folder exists either way; undo removes it only
    // when it was missing here.
    const bool existed = entryExists(folder);
    if (const int error = makeFolders(folderPath); error != 0)
        throw PosixError(error, localized(u"Couldn't make the folder “%1”: %2"_s)
                                    .arg(displayName(folder), errorReason(error)));
    const auto report = [&](double fraction) {
        if (progress)
            progress(fraction);
    };
    // Comes after the folder is made, so an empty list still leaves a folder, but the source is
    // not probed.
    if (shots.isEmpty()) {
        report(1.0);
        return {};
    }

    Written written(folderPath, !existed);
    const std::optional<MediaProbe::Media> probed = MediaProbe::probe(nativePath(source));
    // Serves progress alone: a failed probe gives 0 and the export goes on, with the session's
    // fractions left unscaled.
    const double sourceSeconds = probed ? probed->duration : 0;
    const QString base = nameWithoutExtension(source);
    const qsizetype count = shots.size();
    for (qsizetype k = 0; k < count; ++k) {
        if (isCancelled())
            written.undo(ShotError::cancelled());
        FfmpegExportSession::Setup setup = clipSetup(source, shots[k], reencode, extension);
        if (!setup.program)
            written.undo(ShotError::failed(name, u"cannot export"_s));
        // The list may be shorter than the shots: with the one name "A" for three shots of
        // clip.mov, the others become "clip 002" and "clip 003".
        const QString stem = names && k < names->size() ? names->at(k) : clipName(base, k, count);
        setup.output = childURL(folder, stem + u'.' + extension);
        auto session = std::make_unique<FfmpegExportSession>(std::move(setup));
        // The session measures against the whole source; the clip is one
        // shot of it.
        const double length = shots[k].end - shots[k].start;
        const auto shotProgress = [&](double whole) {
            // For a 10 s shot of a 100 s source, 0.05 of the whole is 0.5 of the clip; with k = 1
            // of 4 that reports (1 + 0.5) / 4 = 0.375. The cap at 0.99 leaves the full step to the
            // finished case below.
            const double done = length > 0 && sourceSeconds > 0 ? whole * sourceSeconds / length : whole;
            report((double(k) + std::clamp(done, 0.0, 0.99)) / double(count));
        };
        const ExportOutcome outcome = MediaConvert::runExport(*session, shotProgress, isCancelled);
        switch (outcome.kind) {
        case ExportOutcome::Kind::finished:
            written.add(std::move(session));
            report(k + 1 == count ? 1.0 : double(k + 1) / double(count));
            break;
        // undo throws, so control can't fall through into the next case.
        case ExportOutcome::Kind::cancelled:
            written.undo(ShotError::cancelled());
        case ExportOutcome::Kind::failed:
            written.undo(ShotError::failed(name, outcome.message.isEmpty() ? u"export failed"_s : outcome.message));
        }
    }
    return written.files();
}

QList<QUrl> exportShots(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& folder,
                        const std::optional<QStringList>& names, const std::function<void(double)>& progress,
                        const CancelFlag& cancel)
{
    // Capturing the flag by reference is enough, because the call blocks until the export is over.
    return exportShots(source, shots, reencode, folder, names, progress, [&cancel] { return cancel.isCancelled(); });
}

namespace {

QUrl makeNewFolder(const QUrl& parent, const QString& first)
{
    for (qint64 number = 1; number <= maximumNameTries; ++number) {
        const QString name = number == 1 ? first : first + u' ' + QString::number(number);
        const QUrl folder = childURL(parent, name);
        // Checked on each try, because the added number makes the name longer.
        if (const NameFault fault = nameFault(name); fault != NameFault::none)
            throw PosixError(ENAMETOOLONG, localized(u"Couldn't make the folder “%1”: %2"_s)
                                               .arg(name, nameFaultReason(fault)));
        // The making itself tells whether the name is taken, so nothing can slip in between a test
        // and the call. EEXIST moves on to the next number; another error ends the search.
        const int error = makeFolder(nativePath(folder));
        if (error == 0)
            return folder;
        if (error != EEXIST)
            throw PosixError(error, localized(u"Couldn't make the folder “%1”: %2"_s)
                                        .arg(displayName(folder), errorReason(error)));
    }
    throw PosixError(EEXIST, localized(u"Couldn't make the folder “%1”: %2"_s).arg(first, errorReason(EEXIST)));
}

} // namespace

ShotFiles exportIntoNewFolder(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& parent,
                              const QString& stem, const std::function<void(double)>& progress,
                              const std::function<bool()>& isCancelled)
{
    return exportNamedIntoNewFolder(source, shots, reencode, parent, stem + u" shots"_s, std::nullopt, progress,
                                    isCancelled);
}

ShotFiles exportNamedIntoNewFolder(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& parent,
                                   const QString& folderName, const std::optional<QStringList>& names,
                                   const std::function<void(double)>& progress,
                                   const std::function<bool()>& isCancelled)
{
    // Stays outside the try: when this throws, there is no new folder to remove.
    const QUrl folder = makeNewFolder(parent, folderName);
    try {
        return {folder, exportShots(source, shots, reencode, folder, names, progress, isCancelled)};
    } catch (...) {
        // Only an empty folder goes: the export has taken its files back.
        ::rmdir(nativePath(folder).constData());
        throw;
    }
}

} // namespace tarnwick::ShotDetect
