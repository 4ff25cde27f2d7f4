/*
 * Turns the state of the conversion into the strings and one colour the view shows. The functions
 * keep nothing between calls: some read the model and its job, the others work from their
 * arguments alone, so a caller asks again after a change. Where several states hold at once, the
 * order of the tests decides which one is told.
 */
#include "ui/media/convert/ConvertViewText.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/files/FileResources.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ConvertViewText {
namespace {

// Capital words of the deck go through the table and the pseudo marking.
QString marked(const QString& key) { return pseudoMarked(localized(key)); }

// Matches only the exact upper-case "JPEG", which is why sourceLabel() upper-cases the extension
// before asking.
QString jpegAsJpg(const QString& label) { return label == u"JPEG"_s ? u"JPG"_s : label; }

// For /home/clips/a.mov, removing the file name and the slash left behind gives /home/clips, whose
// last part is "clips".
QString folderName(const QUrl& file)
{
    return lastPathComponent(file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash));
}

} // namespace

// A running job comes first, so a failure midway does not hide the progress: 0.125 gives 12.5 and
// reads "13 %". Failures come before outputs, so three written files and one failed read "FAILED
// 1", not "DONE".
QString statusWord(ConvertSheetModel& model)
{
    const ConversionJob& job = model.job();
    if (job.running())
        return QString::number(std::lround(job.overall() * 100)) + u" %"_s;
    if (!job.failures().isEmpty())
        return pseudoMarked(localizedNumbers(u"FAILED %lld"_s, {qint64(job.failures().size())}));
    if (!job.outputs().isEmpty())
        return marked(u"DONE"_s);
    // Tested before the files, so a list ready to convert still waits while its destination has a
    // problem.
    if (model.destinationProblem())
        return marked(u"WAITING"_s);
    if (!model.filesToConvert().isEmpty())
        return marked(u"READY"_s);
    return marked(u"WAITING"_s);
}

// Tests running and failures in the same order as statusWord(), so word and colour agree; done,
// ready and waiting share the dim colour.
QColor statusColor(ConvertSheetModel& model)
{
    const ConversionJob& job = model.job();
    if (job.running())
        return signalOrange();
    if (!job.failures().isEmpty())
        return Theme::danger();
    return Theme::textDim().resolve();
}

QString eyebrow(qsizetype files)
{
    // Three digits are a minimum: 7 gives "007" and 1234 stays whole. The cast matches %lld where
    // qsizetype is narrower than 64 bits.
    return marked(u"CONVERSION"_s) + u" / "_s + QString::asprintf("%03lld", qint64(files));
}

QString sourceLabel(const QList<QUrl>& files)
{
    if (files.isEmpty())
        return u"—"_s;
    // Upper-casing before the insert lets a.png and b.PNG count as one format. A single empty
    // extension is no format to name, so it falls through to "MIX".
    QSet<QString> extensions;
    for (const QUrl& file : files)
        extensions.insert(pathExtension(file.fileName()).toUpper());
    if (extensions.size() == 1 && !extensions.begin()->isEmpty())
        return jpegAsJpg(*extensions.begin());
    return u"MIX"_s;
}

QString sourceCaption(qint64 totalBytes)
{
    return marked(u"SOURCE"_s) + u" / "_s + formatBytes(totalBytes).toUpper();
}

QString outputLabel(ConvertSheetModel& model)
{
    // The PDF switch counts only in the images group, and it is tested before the choices so that
    // a selected picture format does not win over it.
    if (model.group() == ConvertGroup::images && model.imageToPDF())
        return u"PDF"_s;
    if (model.group() == ConvertGroup::video)
        return model.videoFormat().badge();
    for (const ConvertChoice& choice : model.choices()) {
        if (choice.selected)
            return jpegAsJpg(choice.title);
    }
    return u"—"_s;
}

QString videoCaption(MediaConvert::VideoFormat format)
{
    using F = MediaConvert::VideoFormat;
    // Without a default case, a compiler that warns about unhandled enumerators can point here
    // when a format is added; until it has a case, its caption is empty.
    switch (F::Value(format)) {
    case F::mp4H264: case F::movH264: case F::m4v: return u"H.264"_s;
    case F::mp4HEVC: case F::movHEVC: return u"HEVC"_s;
    case F::movProRes422: return u"PRORES 422"_s;
    case F::movProRes4444: return u"PRORES 4444"_s;
    case F::gif: return u"ANIMATED"_s;
    case F::audioOnly: case F::wav: case F::aiff: case F::mp3: return u"SOUND ONLY"_s;
    case F::pngFrames: case F::jpegFrames: case F::tiffFrames: case F::exrFrames: case F::tgaFrames:
    case F::jp2Frames: return u"FRAME SEQUENCE"_s;
    case F::subtitles: return u"SUBTITLES"_s;
    }
    return {};
}

QString outputCaption(ConvertSheetModel& model)
{
    // Codec captions are returned as written, without the table lookup that the other groups'
    // caption goes through.
    if (model.group() == ConvertGroup::video)
        return videoCaption(model.videoFormat());
    return marked(u"OUTPUT FORMAT"_s);
}

QString groupSegment(ConvertGroup group, qsizetype files)
{
    return group.title() + u" · "_s + QString::number(files);
}

std::optional<QString> combineNote(bool on, qsizetype pictures)
{
    if (!on)
        return std::nullopt;
    return pseudoMarked(localizedFilled(u"%@ · one per image, sized by its dpi"_s, {countPhrase(pictures, u"page"_s)}));
}

QString idleText(qsizetype files, const QString& status)
{
    // The count goes in twice: as the number 3 and as its written form "03". Only the phrase is
    // upper-cased; the status is appended as given.
    const QString number = QString::asprintf("%02lld", qint64(files));
    return countPhrase(files, u"file"_s, std::nullopt, number).toUpper() + u" / "_s + status;
}

QString convertTitle(ConvertGroup group, bool imageToPDF)
{
    return localized(group == ConvertGroup::images && imageToPDF ? u"Make PDF"_s : u"Convert"_s);
}

QString secondaryTitle(bool running, bool hasOutputs)
{
    // Running is asked first, so the button still reads "Stop" when some outputs are already
    // written.
    return localized(running ? u"Stop"_s : hasOutputs ? u"Close"_s : u"Cancel"_s);
}

QString convertingText(const std::optional<QUrl>& current)
{
    return localizedFilled(u"Converting %@…"_s, {current ? current->fileName() : QString()});
}

QString sourceDetails(const QList<QUrl>& files, const std::optional<QString>& details, qint64 totalBytes)
{
    if (files.isEmpty())
        return {};
    if (files.size() == 1) {
        // Collecting the parts first avoids a stray separator: with no details and the folder
        // "clips" the line is just "clips". The total size plays no part for one file.
        QStringList parts;
        if (details && !details->isEmpty())
            parts.append(*details);
        const QString folder = folderName(files.first());
        if (!folder.isEmpty())
            parts.append(folder);
        return parts.join(u" · "_s);
    }
    return pseudoMarked(localizedFilled(u"%@ total · %@"_s, {formatBytes(totalBytes), folderName(files.first())}));
}

QString sourceTitle(ConvertGroup group, const QList<QUrl>& files)
{
    if (files.size() == 1)
        return files.first().fileName();
    return group.countText(files.size());
}

} // namespace tarnwick::ConvertViewText
