/*
 * Reports on the file as a whole: readability, container, size, streams, decode errors and origin.
 * An unreadable file gets one failure and nothing more from this group. Otherwise container, size
 * and streams yield one finding each, as info when the profile has no rule for them and as a
 * verdict when it has, while decode errors, encoder and creation date appear only when there is
 * something to show.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/PreflightNumbers.h"
#include "core/files/FileFormatting.h"
#include "platform/text/FixedDecimals.h"
#include "platform/text/Localization.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Section;
using Preflight::Status;

namespace {

QString streamsText(const Preflight::FileInfo& file)
{
    QString text = QString::number(file.videoStreams) + u" video \u00B7 "_s + QString::number(file.audioStreams) +
                   u" audio"_s;
    // Timecode and other streams are named when present; the video and audio counts are written
    // even at zero.
    if (file.timecodeStreams > 0)
        text += u" \u00B7 "_s + QString::number(file.timecodeStreams) + u" timecode"_s;
    if (file.otherStreams > 0)
        text += u" \u00B7 "_s + QString::number(file.otherStreams) + u" other"_s;
    return text;
}

} // namespace

QString remuxFix(const Preflight::FileInfo& file, const QList<QString>& allowed)
{
    // The extension is lowered before the lookup but the entries are not, so the list has to hold
    // lower-case extensions.
    if (allowed.isEmpty() || allowed.contains(file.ext.toLower()))
        return {};
    return u"Remux or re-export as "_s + allowed.first().toUpper();
}

void ComplianceEngine::checkFile()
{
    const Preflight::FileInfo& file = m.file;
    const std::optional<PreflightProfile::FileRules>& rules = profile.file;
    if (!file.readable) {
        add(finding(Section::file, u"FILE_CORRUPTED"_s, u"File"_s, u"cannot be read"_s, Status::fail, {},
                     u"Re-export the file; the container or stream index is damaged"_s));
        // Ends this group alone; run() still goes on to the others.
        return;
    }

    const QString container = file.container.toUpper();
    if (!rules || !rules->containers) {
        add(finding(Section::file, u"FILE_CONTAINER"_s, u"Container"_s, container, Status::info));
    } else {
        QStringList allowed;
        for (const QString& entry : *rules->containers)
            allowed.append(entry.toUpper());
        // The verdict rests on the extension of the file, while the value shown is the container
        // that was read. The upper-case copy of the list serves the expected text alone.
        const bool passes = rules->containers->contains(file.ext.toLower());
        add(finding(Section::file, u"FILE_CONTAINER"_s, u"Container"_s, container, passes ? Status::pass : Status::fail,
                     allowed.join(u" / "_s), passes ? QString() : remuxFix(file, *rules->containers)));
    }

    const QString size = formatBytes(file.sizeBytes);
    if (!rules || !rules->maxSizeMB) {
        add(finding(Section::file, u"FILE_SIZE"_s, u"Size"_s, size, Status::info));
    } else {
        const double limitMB = *rules->maxSizeMB;
        // A limit whose byte count does not fit 64 bits is still compared,
        // in megabytes; it is only shown as a number of megabytes.
        const std::optional<qint64> limitBytes = Preflight::wholeNumber(limitMB * 1'000'000);
        const QString expected =
            u"\u2264 "_s + (limitBytes ? formatBytes(*limitBytes) : fixedDecimals(limitMB, 0) + u" MB"_s);
        // Megabytes are decimal and the limit itself is allowed: with a limit of 100, a file of
        // 100,000,000 bytes passes and one byte more fails.
        const bool passes = limitMB >= double(file.sizeBytes) / 1'000'000;
        add(finding(Section::file, u"FILE_SIZE"_s, u"Size"_s, size, passes ? Status::pass : Status::fail, expected,
                     passes ? QString() : u"Lower the bitrate or shorten the cut"_s));
    }

    const QString streams = streamsText(file);
    if (!rules) {
        add(finding(Section::file, u"FILE_STREAMS"_s, u"Streams"_s, streams, Status::info));
    } else if (rules->maxVideoStreams && *rules->maxVideoStreams < file.videoStreams) {
        // Too many video streams are reported first and take the place of a data stream finding,
        // since this chain adds a single item.
        add(finding(Section::file, u"MULTIPLE_VIDEO_STREAMS"_s, u"Streams"_s, streams, Status::fail, {},
                     u"Export with a single video track"_s));
    } else if (rules->allowDataStreams == false && file.otherStreams > 0) {
        // An unset `allowDataStreams` does not equal false and so forbids nothing. Timecode
        // streams are counted apart and do not trigger this warning.
        add(finding(Section::file, u"UNEXPECTED_DATA_STREAMS"_s, u"Streams"_s, streams, Status::warn, {},
                     u"Remove subtitle/metadata tracks before delivery"_s));
    } else {
        // Having either rule set is enough for a pass; a profile that sets neither has judged
        // nothing, so the finding stays info.
        const bool ruled = rules->maxVideoStreams || rules->allowDataStreams;
        add(finding(Section::file, u"FILE_STREAMS"_s, u"Streams"_s, streams, ruled ? Status::pass : Status::info));
    }

    if (file.decodeErrors > 0)
        add(finding(Section::file, u"DECODE_ERRORS"_s, u"Decode errors"_s, countPhrase(file.decodeErrors, u"frame"_s),
                     Status::fail, {}, u"Re-export from the source project"_s));
    if (file.encoder)
        add(finding(Section::file, u"FILE_ENCODER"_s, u"Encoder"_s, *file.encoder, Status::info));
    if (file.created)
        add(finding(Section::file, u"FILE_CREATED"_s, u"Created"_s, *file.created, Status::info));
}

} // namespace tarnwick
