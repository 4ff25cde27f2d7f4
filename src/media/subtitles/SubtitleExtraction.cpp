#include "media/subtitles/SubtitleExtraction.h"

#include "core/files/FolderPaths.h"
#include "media/subtitles/SubtitleFailure.h"
#include "media/subtitles/SubtitleOutput.h"
#include "media/subtitles/SubtitleReading.h"
#include "media/subtitles/SubtitleTracks.h"
#include "media/subtitles/SubtitleWriters.h"
#include "platform/files/NativePath.h"
#include "platform/text/StrictDecoding.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

// Cue boxes inside cue boxes are looked into this deep at most, so a
// sample nesting them endlessly cannot exhaust the stack.
constexpr int kDeepestBox = 8;

// How long a sample shows when its container gives no duration.
constexpr double kShownWithoutDuration = 3;

quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16
           | quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

void collectPayloads(QByteArrayView bytes, qsizetype from, qsizetype to, QStringList& into, int depth)
{
    qsizetype at = from;
    while (to - at >= 8) {
        const qint64 size = bigEndian32(bytes, at);
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        // 0 (to the end) and 1 (a 64-bit size follows) are below 8 too.
        if (size < 8 || size > to - at)
            return;
        if (type == "vttc" && depth < kDeepestBox)
            collectPayloads(bytes, at + 8, at + qsizetype(size), into, depth + 1);
        else if (type == "payl")
            into.append(QString::fromUtf8(bytes.sliced(at + 8, qsizetype(size) - 8)));
        at += qsizetype(size);
    }
}

// The text of one sample as its track's layout holds it.
std::optional<QString> textOf(const SubtitleTracks::Sample& sample, SubtitleTracks::Layout layout)
{
    switch (layout) {
    case SubtitleTracks::Layout::webVTTBoxes: return sampleText(sample.bytes, "wvtt");
    case SubtitleTracks::Layout::timedText: return sampleText(sample.bytes, "tx3g");
    case SubtitleTracks::Layout::plainText: return QString::fromUtf8(sample.bytes);
    case SubtitleTracks::Layout::assEvent: {
        // ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV, Effect, Text.
        const QString event = QString::fromUtf8(sample.bytes);
        qsizetype textStart = 0;
        for (int field = 0; field < 8; ++field) {
            textStart = event.indexOf(u',', textStart);
            if (textStart < 0)
                return std::nullopt;
            ++textStart;
        }
        return assText(QStringView(event).sliced(textStart));
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> sampleText(QByteArrayView bytes, QByteArrayView subType)
{
    if (subType == "wvtt") {
        QStringList payloads;
        collectPayloads(bytes, 0, bytes.size(), payloads);
        if (payloads.isEmpty())
            return std::nullopt;
        return payloads.join(u'\n');
    }
    if (bytes.size() < 2)
        return std::nullopt;
    const qsizetype length = qsizetype(quint8(bytes[0])) << 8 | quint8(bytes[1]);
    if (length == 0 || bytes.size() < length + 2)
        return std::nullopt;
    const QByteArrayView text = bytes.sliced(2, length);
    if (text.startsWith("\xFE\xFF")) {
        std::optional<QString> decoded = strictlyDecoded(text, "UTF-16BE");
        if (decoded)
            decoded->remove(0, 1);
        return decoded;
    }
    return QString::fromUtf8(text);
}

QList<Cue> trackCues(const SubtitleTracks::Track& track)
{
    QList<Cue> found;
    for (const SubtitleTracks::Sample& sample : track.samples) {
        std::optional<QString> text = textOf(sample, track.layout);
        if (!text || text->trimmed().isEmpty())
            continue;
        // Matroska keeps SubRip lines apart by CR LF and QuickTime text by
        // CR; the files written end their lines with LF alone.
        if (text->contains(u'\r')) {
            text->replace(u"\r\n"_s, u"\n"_s);
            text->replace(u'\r', u'\n');
        }
        const double shown
            = sample.duration > 0 && std::isfinite(sample.duration) ? sample.duration : kShownWithoutDuration;
        addCue(found, sample.start, sample.start + shown, std::move(*text));
    }
    return found;
}

void collectPayloads(QByteArrayView bytes, qsizetype from, qsizetype to, QStringList& into)
{
    collectPayloads(bytes, from, to, into, 0);
}

QList<QUrl> extract(const QUrl& movie, const QUrl& folder, const std::function<bool()>& isCancelled)
{
    const QString name = lastPathComponent(movie);
    const QList<SubtitleTracks::Track> tracks = SubtitleTracks::read(nativePath(movie), name, isCancelled);
    QList<QUrl> written;
    QSet<QString> suffixes;
    for (const SubtitleTracks::Track& track : tracks) {
        const QList<Cue> found = trackCues(track);
        if (found.isEmpty())
            continue;
        // A single track, or one of no language, takes no suffix.
        QString suffix = tracks.size() < 2 || track.language == u"und" ? QString() : u'.' + track.language;
        while (suffixes.contains(suffix))
            suffix += u'.' + QString::number(written.size() + 1);
        suffixes.insert(suffix);
        written.append(writeSubtitleFile(render(found, Format::srt, QString()), nameWithoutExtension(movie) + suffix,
                                         u"srt"_s, folder));
    }
    if (written.isEmpty())
        throw Failure::noSubtitles(name);
    return written;
}

} // namespace tarnwick::SubtitleConvert
