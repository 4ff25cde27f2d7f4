/*
 * Builds the summary of a Maya scene: its node counts, version, renderers, frame range and
 * referenced files. Binary scenes are read twice, independently: one walk over the nested chunks
 * fills the counts and the version, and one sweep over the raw bytes collects readable text. That
 * text is searched joined for renderers and the frame range, and run by run for file paths.
 * Damaged chunks end the level they are in instead of failing the read, so counts cover what was
 * reached. The disk is touched only to see whether a referenced file exists.
 */
#include "media/formats/MayaInfo.h"

#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <charconv>

#include <sys/stat.h>

namespace tarnwick {

namespace {

constexpr qsizetype kMostPathLength = 399;

bool isSpaceSeparator(QChar character)
{
    // Tab is a control character by category, so it needs its own test.
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

// Spaces, tabs and the other space separators off both ends; line breaks stay.
QString trimmedOfSpaces(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && isSpaceSeparator(text[start]))
        ++start;
    while (end > start && isSpaceSeparator(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool isFileExtension(const QString& lowered)
{
    static const QSet<QString> extensions{
        "bgeo", "geo",  "abc", "vdb",  "exr",   "png",   "jpg", "jpeg", "tif", "tiff", "tx",  "hdr", "rat",
        "pic",  "fbx",  "obj", "usd",  "usda",  "usdc",  "usdz", "rs",  "ass", "mov",  "mp4", "wav", "hda",
        "hdanc", "hdalc", "otl", "ies", "csv",  "json",  "ma",  "mb",   "tga", "psd",  "bmp",
    };
    const QStringList pieces = lowered.split(u'.', Qt::SkipEmptyParts);
    const QString extension = pieces.isEmpty() ? lowered : pieces.last();
    // Only the piece after the last dot is looked up, so "cache.bgeo.sc" gives "sc", which is not
    // in the set and needs this check of its own.
    return extensions.contains(extension) || lowered.endsWith(QLatin1String(".bgeo.sc"));
}

bool exists(const QByteArray& path)
{
    struct stat status;
    // Follows symbolic links and accepts directories too; a path that can't be examined counts as
    // not existing.
    return ::stat(path.constData(), &status) == 0;
}

bool isAscii(QByteArrayView bytes)
{
    // Where char is signed, bytes from 128 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return std::uint8_t(byte) <= 127; });
}

bool isGroupTag(QByteArrayView tag)
{
    // Three letters are compared because the fourth differs by header width, as in "FOR4" and
    // "FOR8".
    return tag.startsWith("FOR") || tag.startsWith("LIS") || tag.startsWith("CAT") || tag.startsWith("PRO");
}

bool isControl(QChar character)
{
    return character.category() == QChar::Other_Control;
}

} // namespace

QStringList MayaInfo::renderersIn(QStringView text)
{
    static const std::pair<const char16_t*, const char*> kPlugins[] = {
        {u"Redshift4maya", "Redshift"}, {u"mtoa", "Arnold"},       {u"vrayformaya", "V-Ray"},
        {u"RenderMan_for_Maya", "RenderMan"}, {u"Octane", "Octane"},
    };
    QStringList names;
    // Names come out in the table's order, each at most once, however often or wherever the text
    // mentions the plug-in.
    for (const auto& [plugin, name] : kPlugins) {
        if (text.contains(QStringView(plugin)))
            names.append(QString::fromLatin1(name));
    }
    return names;
}

std::optional<std::pair<double, double>> MayaInfo::frameRangeIn(const QString& text)
{
    static const IcuRegex pattern(QStringLiteral("playbackOptions -min (-?[0-9.]+) -max (-?[0-9.]+)"));
    const std::optional<IcuRegex::Match> match = pattern.firstMatch(text);
    if (!match)
        return std::nullopt;
    std::vector<double> numbers;
    for (const QString& piece : match->groups.front().split(u' ', Qt::SkipEmptyParts)) {
        const QByteArray bytes = piece.toLatin1();
        double value = 0;
        const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
        // A piece counts only when read to its end: "-min" fails at once and "1.2.3" stops after
        // "1.2", so both are dropped. A bound lost this way leaves fewer than two numbers and thus
        // no range.
        if (error == std::errc() && end == bytes.constData() + bytes.size())
            numbers.push_back(value);
    }
    if (numbers.size() < 2 || numbers[1] < numbers[0])
        return std::nullopt;
    return std::pair{numbers[0], numbers[1]};
}

HipScene::Reference::Status MayaInfo::status(const QString& path, const QUrl& folder)
{
    using Status = HipScene::Reference::Status;
    if (path.size() >= 3 && path[1] == u':')
        return Status::elsewhere;
    // Must come before the test for a leading "/", which would otherwise take "//server/share" for
    // a local path.
    if (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")))
        return Status::elsewhere;
    const QByteArray native = path.startsWith(u'/') ? nativePath(path) : nativePath(folder) + '/' + nativePath(path);
    return exists(native) ? Status::found : Status::missing;
}

std::vector<HipScene::Reference> MayaInfo::referencedFiles(const QStringList& texts, const QUrl& folder)
{
    std::vector<HipScene::Reference> references;
    QSet<QString> seen;
    for (const QString& text : texts) {
        const QString trimmed = trimmedOfSpaces(text);
        if (!trimmed.contains(u'/') && !trimmed.contains(u'\\'))
            continue;
        // Text with " -" in it is taken for a command line with options, not a path.
        if (trimmed.contains(QLatin1String(" -")) || trimmed.size() > kMostPathLength)
            continue;
        if (!isFileExtension(trimmed.toLower()) || seen.contains(trimmed))
            continue;
        // Marked before the lookup, so a path repeated across the texts costs one disk check. The
        // comparison is case-sensitive.
        seen.insert(trimmed);
        references.push_back({trimmed, QString(), status(trimmed, folder)});
    }
    std::stable_sort(references.begin(), references.end(), [](const auto& first, const auto& second) {
        return localizedStandardCompare(first.raw, second.raw) < 0;
    });
    return references;
}

bool MayaInfo::isChunkTag(QByteArrayView bytes, qsizetype at, qsizetype end)
{
    if (at + 4 > end)
        return false;
    return std::all_of(bytes.begin() + at, bytes.begin() + at + 4, [](char byte) {
        return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == ' ';
    });
}

void MayaInfo::scanChunks(QByteArrayView bytes, qsizetype from, qsizetype to, bool wide,
                          QHash<QByteArray, qint64>& counts, std::optional<QString>& version, int depth)
{
    const qsizetype header = wide ? 16 : 8;
    qsizetype at = from;
    while (to - at >= 8) {
        const QByteArrayView tag = bytes.sliced(at, 4);
        if (!isAscii(tag) || to - at < header)
            return;
        std::uint64_t size = wide ? qFromBigEndian<std::uint64_t>(bytes.data() + at + 8)
                                  : qFromBigEndian<std::uint32_t>(bytes.data() + at + 4);
        if (wide && (size >> 63))
            return;
        // Checked before the addition below, so the end can neither overflow nor pass this level's
        // end.
        if (size > std::uint64_t(to - at - header))
            return;
        const qsizetype end = at + header + qsizetype(size);
        if (isGroupTag(tag) && to - (at + header) >= 4) {
            const QByteArrayView type = bytes.sliced(at + header, 4);
            if (isAscii(type))
                ++counts[type.toByteArray()];
            // A group nested deeper than any scene does ends this level.
            if (depth >= kMostGroupDepth)
                return;
            scanChunks(bytes, at + header + 4, end, wide, counts, version, depth + 1);
        } else if (tag == "VERS" && !version) {
            QString text = QString::fromUtf8(bytes.sliced(at + header, qsizetype(size)));
            qsizetype first = 0, last = text.size();
            while (first < last && isControl(text[first]))
                ++first;
            while (last > first && isControl(text[last - 1]))
                --last;
            version = text.mid(first, last - first);
        }
        // Chunks are padded, to four bytes or, in some wide files, to eight. With a wide chunk at
        // 0 holding 2 bytes, the end is 18: the next is sought at 20, then at 24 if no tag stands
        // at 20. When neither place has a tag, 20 is kept, and the loop's own checks decide
        // whether to go on.
        const qsizetype byFour = (end + 3) / 4 * 4;
        qsizetype next = byFour;
        if (wide && !isChunkTag(bytes, byFour, to)) {
            const qsizetype byEight = (end + 7) / 8 * 8;
            if (isChunkTag(bytes, byEight, to))
                next = byEight;
        }
        at = next;
    }
}

QStringList MayaInfo::printableRuns(QByteArrayView bytes, qsizetype minimumLength)
{
    QStringList runs;
    qsizetype start = 0;
    // Keeps the run from `start` up to `end` if it is long enough: with a minimum of 4, "ab", a
    // zero byte and "scene" give just "scene".
    const auto close = [&](qsizetype end) {
        if (end - start >= minimumLength)
            runs.append(QString::fromUtf8(bytes.sliced(start, end - start)));
    };
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const auto byte = std::uint8_t(bytes[at]);
        if ((byte >= 32 && byte <= 126) || byte >= 192)
            continue;
        close(at);
        start = at + 1;
    }
    // A run that reaches the last byte has no breaking byte after it to close it.
    close(bytes.size());
    return runs;
}

std::optional<MayaInfo> MayaInfo::fromBinary(QByteArrayView bytes, const QUrl& folder)
{
    if (bytes.size() < 17)
        return std::nullopt;
    const QByteArrayView magic = bytes.first(4);
    if (magic != "FOR4" && magic != "FOR8")
        return std::nullopt;
    MayaInfo info;
    QHash<QByteArray, qint64> counts;
    scanChunks(bytes, 0, bytes.size(), magic == "FOR8", counts, info.version);
    info.meshes = counts.value("DMSH");
    info.locators = counts.value("LCTR");
    info.joints = counts.value("JONT");
    info.transforms = counts.value("XFRM");
    // Every scene holds four cameras of its own: the default views.
    info.cameras = std::max<qint64>(0, counts.value("DCAM") - 4);
    const QStringList runs = printableRuns(bytes, 4);
    // A line break can't occur inside a run, and neither search accepts one, so nothing matches
    // across two unrelated runs.
    const QString text = runs.join(u'\n');
    info.renderers = renderersIn(text);
    info.frameRange = frameRangeIn(text);
    info.files = referencedFiles(runs, folder);
    return info;
}

} // namespace tarnwick
