/*
 * Renders a Blender scene through its own camera and keeps the picture together with the facts the
 * script printed about that camera. renderFrame() follows the same course as convert(): cache,
 * entry turn, cache again, Blender's turn, staging, placing. The facts travel as "VL_" lines in
 * Blender's output; factsText() filters them into "frame.txt", and parseFrameInfo() reads both the
 * live output and that file. A cached picture therefore counts only along with facts that still
 * parse.
 */
#include "media/scene/SceneFrame.h"

#include "media/scene/RunTurn.h"
#include "media/scene/SceneCache.h"
#include "media/scene/SceneRunner.h"
#include "media/scene/SceneScripts.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QTextBoundaryFinder>

#include <charconv>

using namespace Qt::StringLiterals;

namespace tarnwick::SceneConverter {
namespace {

constexpr qint64 kMostFactsBytes = 65'536;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

// The non-empty lines of a text split at every line break (CR LF is one,
// which dropping empty lines makes no matter).
QStringList linesOf(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isLineBreak(text[at]))
            continue;
        if (at > start)
            lines.append(text.sliced(start, at - start));
        start = at + 1;
    }
    return lines;
}

// Drops the rest of Blender's log but keeps the fact lines as they are, joined by line feeds so
// that parseFrameInfo() can split them again.
QString factsText(const QString& output)
{
    QStringList facts;
    for (const QString& line : linesOf(output)) {
        if (line.startsWith(u"VL_"))
            facts.append(line);
    }
    return facts.join(u'\n');
}

// The text's bytes without the one "+" a number may start with, which
// from_chars does not take; none when a sign follows it.
std::optional<QByteArray> withoutPlus(const QString& text)
{
    // "+5" becomes "5" and "-5" stays as it is, while "+-5" and "++5" give none; without that
    // check, removing the plus would let "+-5" pass as −5.
    QByteArray digits = text.toUtf8();
    if (!digits.startsWith('+'))
        return digits;
    digits.remove(0, 1);
    if (digits.startsWith('+') || digits.startsWith('-'))
        return std::nullopt;
    return digits;
}

// The whole text as a number in the C locale's form; none when anything is
// left over.
template <typename Number>
std::optional<Number> wholeNumber(const QString& text)
{
    const std::optional<QByteArray> digits = withoutPlus(text);
    if (!digits || digits->isEmpty())
        return std::nullopt;
    Number value{};
    const char* end = digits->constData() + digits->size();
    const auto [stop, error] = std::from_chars(digits->constData(), end, value);
    // Both tests are needed: from_chars reports success after a valid beginning, so "24.5" read as
    // an integer stops at the point and is refused here. A number too large for the type sets the
    // error.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// A JPEG that decodes and ends with its end-of-image marker: a render the
// time limit cut leaves a file the decoder still fills with grey.
bool isWholeJPEG(const QString& path)
{
    // Reads at most 256 MiB; the cheap look at the last two bytes comes before the costly
    // decoding.
    const WholeFile file = readWholeFile(nativePath(path), qint64(256) << 20);
    if (file.error != 0 || !file.content.endsWith("\xFF\xD9"))
        return false;
    QImageReader reader(path, "jpeg");
    return !reader.read().isNull();
}

std::optional<FrameInfo> cachedFrame(const QUrl& image)
{
    const QString picture = localPath(image);
    if (!QFileInfo(picture).isFile())
        return std::nullopt;
    const QString folder = QFileInfo(picture).path();
    const WholeFile facts = readWholeFile(nativePath(folder + u"/frame.txt"_s), kMostFactsBytes);
    if (facts.error != 0)
        return std::nullopt;
    const std::optional<FrameInfo> info = parseFrameInfo(QString::fromUtf8(facts.content), image);
    // Touched only when the facts parse, so an entry that cannot be used is not kept from pruning.
    if (info)
        touchEntry(folder);
    return info;
}

} // namespace

QString FrameInfo::cameraNodeName() const
{
    QString name;
    // Goes by whole characters as a reader sees them, so an accented letter or an emoji made of
    // several code units yields one "_". "Caméra.001" becomes "Cam_ra_001", and "2nd Cam" becomes
    // "_2nd_Cam".
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, camera);
    qsizetype start = 0;
    while (characters.toNextBoundary() != -1) {
        const qsizetype end = characters.position();
        const QStringView piece = QStringView(camera).sliced(start, end - start);
        const bool plain = piece.size() == 1 && piece[0].unicode() < 128 && piece[0].isLetterOrNumber();
        name += plain ? piece[0] : u'_';
        start = end;
    }
    if (!name.isEmpty() && name[0].isDigit())
        name.prepend(u'_');
    return name;
}

QUrl frameURL(const QUrl& scene)
{
    // The suffix keeps the picture in a folder apart from the converted model, whose entry is the
    // bare key.
    return fileURL(cacheRoot() + u'/' + cacheKey(scene) + u"-frame/frame.jpg"_s);
}

std::optional<FrameInfo> parseFrameInfo(const QString& text, const QUrl& image)
{
    QHash<QString, QString> facts;
    for (const QString& line : linesOf(text)) {
        if (!line.startsWith(u"VL_"))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Skips a line without "=" (−1) or with nothing after it. Since the first "=" splits,
        // "VL_CAMERA=A=B" names the camera "A=B".
        if (equals <= 0 || equals == line.size() - 1)
            continue;
        facts.insert(line.first(equals), line.sliced(equals + 1));
    }
    const auto camera = facts.constFind(u"VL_CAMERA"_s);
    if (camera == facts.cend())
        return std::nullopt;
    // A missing key gives an empty text, which wholeNumber() refuses, so it ends as 0 just like an
    // unreadable number.
    return FrameInfo{.image = image,
                     .camera = *camera,
                     .frame = wholeNumber<std::int64_t>(facts.value(u"VL_FRAME"_s)).value_or(0),
                     .fieldOfView = wholeNumber<double>(facts.value(u"VL_FOV"_s)).value_or(0)};
}

FrameOutcome renderFrame(const QUrl& scene, double timeout, const Request& request)
{
    const QUrl image = frameURL(scene);
    if (std::optional<FrameInfo> hit = cachedFrame(image))
        return FrameOutcome::frame(*hit);
    const std::optional<QUrl> program = appURL(Tool::blender, request.toolFolders);
    if (!program)
        return FrameOutcome::noApp();

    // Must match the folder name in frameURL(), or the placed picture would not be found again. It
    // also gives this run an entry turn apart from the model's; the two still exclude each other
    // through Blender's turn.
    const QString entry = cacheKey(scene) + u"-frame"_s;
    const QString stopped = localized(u"%1 was stopped"_s).arg(displayName(Tool::blender));
    const std::optional<RunTurn> entryTurn = RunTurn::take(u"scene:"_s + entry, request.cancel);
    if (!entryTurn)
        return FrameOutcome::failed(stopped);
    // The run waited for may have made this very frame.
    if (std::optional<FrameInfo> hit = cachedFrame(image))
        return FrameOutcome::frame(*hit);
    pruneCache(kCacheAge);
    const std::optional<RunTurn> programTurn = RunTurn::take(toolTurn(Tool::blender), request.cancel);
    if (!programTurn)
        return FrameOutcome::failed(stopped);

    Staging staging(entry);
    if (staging.path().isEmpty())
        return FrameOutcome::failed(errorReason(staging.error()));
    const QString target = staging.file(u"frame.jpg"_s);
    // Absolute, so a scene whose name starts with "-" is never an option.
    const QString source = QFileInfo(localPath(scene)).absoluteFilePath();
    const QStringList arguments{u"-b"_s, u"--factory-startup"_s, u"--disable-autoexec"_s, source,
                                u"--python-expr"_s, frameScript(), u"--"_s, target};
    const RunResult result =
        run(*program, arguments, timeout, std::nullopt,
            {.addressSpace = kBlenderAddressSpace, .cancel = request.cancel});
    if (result.cancelled)
        return FrameOutcome::failed(stopped);
    // Comes before any look at the picture. Nothing is placed for this answer, so the next request
    // runs Blender again.
    if (result.output.contains(u"VL_NO_CAMERA"))
        return FrameOutcome::noCamera();
    // The decoding test stands last because it costs the most. As in convert(), a complete picture
    // is accepted even when the time limit struck afterwards.
    if (QFileInfo(target).isFile() && parseFrameInfo(result.output, image) && isWholeJPEG(target)) {
        const QString facts = factsText(result.output);
        // Written before placing, so that picture and facts appear in the cache in one move.
        replaceWholeFile(nativePath(staging.file(u"frame.txt"_s)), facts.toUtf8());
        if (const int error = staging.place())
            return FrameOutcome::failed(errorReason(error));
        // Parsed from the filtered text rather than the raw output, so the first answer rests on
        // the same lines a later cache hit reads.
        if (std::optional<FrameInfo> info = parseFrameInfo(facts, image))
            return FrameOutcome::frame(*info);
        return FrameOutcome::failed(localized(u"Blender rendered nothing"_s));
    }
    if (result.timedOut)
        return FrameOutcome::failed(localized(u"Blender took too long to render a frame"_s));
    const QString tail = outputTail(result.output);
    if (tail.isEmpty())
        return FrameOutcome::failed(localized(u"Blender rendered nothing"_s));
    return FrameOutcome::failed(tail);
}

} // namespace tarnwick::SceneConverter
