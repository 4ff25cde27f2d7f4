/*
 * Composes the short texts shown beside the conversion options, from the chosen target, the file
 * names and, for documents, a callback that tells which programs are installed. The functions keep
 * no changing state, so the same input and the same answers from the callback give the same text.
 * Extensions are compared in lower case through one helper. The document note is a chain of rules
 * in which the first match returns, so the order of its tests decides what the user reads; the
 * image, audio and font notes are put together from parts instead.
 */
#include "media/convert/ConvertNotes.h"

#include "core/files/FileFormatting.h"
#include "media/convert/AudioTargets.h"
#include "media/convert/ConvertSheetModel.h"
#include "media/documents/AppRoute.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ConvertNotes {
namespace {

const QString kJoin = u" · "_s;

QString extensionOf(const QUrl& file)
{
    return pathExtension(file.fileName()).toLower();
}

// Whether a picture may hold see-through pixels: a known format that keeps
// them, or one of the read-only formats that do.
bool mayCarryTransparency(const QUrl& file)
{
    // A format that ImageFormat recognises is decided here alone; the extension list below is
    // reached only for files it doesn't recognise.
    if (const std::optional<ImageFormat> format = ImageFormat::fromURL(file))
        return *format != ImageFormat::jpeg && *format != ImageFormat::bmp && *format != ImageFormat::eps;
    static const QSet<QString> transparent{u"gif"_s, u"icns"_s, u"svg"_s, u"tga"_s,
                                           u"exr"_s, u"jp2"_s,  u"heics"_s};
    return transparent.contains(extensionOf(file));
}

bool isTableFile(const QUrl& file)
{
    const QString extension = extensionOf(file);
    return extension == u"csv"_s || extension == u"tsv"_s;
}

} // namespace

// Either part can stand alone, and the separator appears only when both are present. An SVG going
// to JPEG gets the flattening remark; without any such file only the target's own note is left.
std::optional<QString> imageNote(ImageFormat target, bool toPDF, const QList<QUrl>& files)
{
    if (toPDF)
        return std::nullopt;
    QStringList parts;
    if (const std::optional<QString> note = target.note())
        parts.append(*note);
    const bool flattens = target == ImageFormat::jpeg || target == ImageFormat::bmp || target == ImageFormat::eps;
    if (flattens && std::any_of(files.begin(), files.end(), mayCarryTransparency))
        parts.append(u"transparency is flattened on white"_s);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(kJoin);
}

bool showsQuality(ImageFormat target, bool toPDF)
{
    return target.hasQuality() && !toPDF;
}

QString qualityText(double quality)
{
    // Rounding matters because the product can fall just short of a whole number: 0.29 * 100 comes
    // out slightly below 29, and a plain cast would show 28%.
    return localizedNumbers(u"%lld%"_s, {qint64(std::lround(quality * 100))});
}

QString fpsTitle(double fps)
{
    return QString::number(std::lround(fps)) + u" fps"_s;
}

QString scaleTitle(double scale)
{
    return QString::number(std::lround(scale * 100)) + u"%"_s;
}

QString bitrateTitle(int bitsPerSecond)
{
    // Integer division drops any remainder; 192000 gives "192 kbit/s".
    return QString::number(bitsPerSecond / 1000) + u" kbit/s"_s;
}

QString dpiTitle(double dpi)
{
    return QString::number(std::lround(dpi));
}

QString totalText(qint64 bytes)
{
    return localizedFilled(u"≈ %@ total"_s, {formatBytes(bytes)});
}

std::optional<QString> audioNote(MediaConvert::AudioFormat target)
{
    using Format = MediaConvert::AudioFormat;
    // The switch has no default, so a format added later needs its own case here; without one,
    // control would reach Q_UNREACHABLE, which is undefined behaviour in a release build.
    switch (target) {
    case Format::aac: return u"Up to 48 kHz and 8 channels — higher rates are converted"_s;
    case Format::alac: return u"Apple Lossless in .m4a"_s;
    case Format::mp3: return u"Stereo at most — surround sound is mixed down"_s;
    case Format::ogg: return u"Opus in Ogg — plays in browsers, VLC, Android and Telegram"_s;
    case Format::opus: return u"The same Opus sound with the .opus name — voice messages, browsers"_s;
    case Format::wav: case Format::aiff: case Format::flac: case Format::caf: return std::nullopt;
    }
    Q_UNREACHABLE();
}

QString audioSourceSummary(const QList<QUrl>& files)
{
    QStringList labels;
    for (const QUrl& file : files) {
        const std::optional<MediaConvert::AudioFormat> format = MediaConvert::audioFormat(file);
        // The extension stands in when the format isn't known, so a file of an unrecognised type
        // still shows up in the summary.
        const QString label = format ? format->rawValue().toUpper() : pathExtension(file.fileName()).toUpper();
        if (!labels.contains(label))
            labels.append(label);
    }
    std::sort(labels.begin(), labels.end());
    // The labels are distinct by now, so this counts formats and not files: ten MP3 and two WAV
    // files still read "MP3, WAV".
    if (labels.size() >= 4)
        return QString::number(labels.size()) + u" formats"_s;
    return labels.join(u", "_s);
}

QString audioLine(const QList<QUrl>& files, MediaConvert::AudioFormat target)
{
    QString line = u"From "_s + audioSourceSummary(files);
    if (const std::optional<QString> note = audioNote(target))
        line += kJoin + *note;
    return line;
}

// The rules run from the most specific to the most general and the first match returns. Moving one
// changes the note for mixed selections, not just for its own kind of file.
std::optional<QString> documentNote(DocumentConvert::Format target, const QList<QUrl>& files,
                                    const std::function<bool(const QString&)>& isInstalled)
{
    using Format = DocumentConvert::Format;
    using Kind = DocumentConvert::Kind;
    QList<QUrl> appFiles;
    QSet<Kind> kinds;
    for (const QUrl& file : files) {
        // Table files are kept out of both lists, so they neither add a kind nor bring in
        // programs. That lets a CSV going to PDF pass the export rule and reach the "Drawn as a
        // table" note.
        if (isTableFile(file))
            continue;
        appFiles.append(file);
        if (const std::optional<Kind> kind = DocumentConvert::kind(file))
            kinds.insert(*kind);
    }
    const bool pagePictures = target.imageFormat().has_value();
    const bool slides = pagePictures && kinds.contains(Kind::presentation);
    // Two cases lead to an export by another program: a PDF made from a presentation, spreadsheet
    // or Pages document, and page pictures made from a presentation. Only the second one adds the
    // "one image per slide" ending.
    const bool appExport = (target == Format::pdf
                            && (kinds.contains(Kind::presentation) || kinds.contains(Kind::spreadsheet)
                                || kinds.contains(Kind::pages)))
                           || slides;
    if (appExport) {
        QStringList names;
        QHash<QString, QString> programOf;
        for (const QUrl& file : appFiles) {
            // The routes are asked for with PDF even when the target is a picture format. Several
            // files often share a program, so each name is taken once, with the identifier it was
            // first seen with.
            for (const DocumentConvert::AppRoute& route : DocumentConvert::appRoutes(file, Format::pdf)) {
                if (!programOf.contains(route.name)) {
                    programOf.insert(route.name, route.bundleID);
                    names.append(route.name);
                }
            }
        }
        // Sorting makes the text independent of the order in which the files were selected.
        std::sort(names.begin(), names.end());
        QStringList installed;
        for (const QString& name : names) {
            if (isInstalled(programOf.value(name)))
                installed.append(name);
        }
        if (!installed.isEmpty())
            return u"Exported by "_s + installed.join(u" / "_s) + (slides ? u", one image per slide"_s : QString());
        // When the files have no route at all, nothing is returned here and the rules below still
        // get their turn.
        if (!names.isEmpty())
            return u"Needs "_s + names.join(u" or "_s) + u" — nothing built in reads these"_s;
    }
    const auto hasExtension = [&](std::initializer_list<QString> extensions) {
        return std::any_of(files.begin(), files.end(), [&](const QUrl& file) {
            return std::find(extensions.begin(), extensions.end(), extensionOf(file)) != extensions.end();
        });
    };
    // One Markdown file is enough, whatever the target. This has to come before the text rule,
    // which could otherwise claim such a file first when the target is PDF.
    if (hasExtension({u"md"_s, u"markdown"_s}))
        return u"Markdown is formatted — headings, lists, bold, links, tables"_s;
    // Tested before the table rule, so a selection of a text document and a CSV gets the layout
    // note.
    if (target == Format::pdf && kinds.contains(Kind::text))
        return u"A4 layout with pictures and tables; text stays selectable"_s;
    if (target == Format::pdf && std::any_of(files.begin(), files.end(), isTableFile))
        return u"Drawn as a table — no LibreOffice needed"_s;
    if (pagePictures)
        return u"One image per page, as the default viewer shows it"_s;
    if (target == Format::xlsx || target == Format::csv || target == Format::tsv) {
        static const QStringList tables{u"xlsx"_s, u"xlsm"_s, u"csv"_s, u"tsv"_s};
        // A single file outside the list decides it: with a.xlsx and b.xls the note speaks of
        // LibreOffice, and the callback picks between "go through" and "need".
        const bool needsOffice = std::any_of(files.begin(), files.end(),
                                             [](const QUrl& file) { return !tables.contains(extensionOf(file)); });
        if (needsOffice)
            return isInstalled(DocumentConvert::libreOffice(Kind::spreadsheet).bundleID)
                       ? u"XLS and Numbers files go through LibreOffice"_s
                       : u"XLS and Numbers files need LibreOffice"_s;
        return target == Format::xlsx ? u"No LibreOffice needed"_s : u"No LibreOffice needed — one file per sheet"_s;
    }
    if (target == Format::txt && kinds.contains(Kind::pdf))
        return u"Scanned pages are read by text recognition"_s;
    return std::nullopt;
}

// LibreOffice comes first unconditionally, because the table rule of documentNote asks about it
// without looking at routes. Table files aren't skipped here, so the list can hold more than the
// note asks about, but not less.
QStringList documentPrograms(const QList<QUrl>& files)
{
    QStringList programs{DocumentConvert::libreOffice(DocumentConvert::Kind::spreadsheet).bundleID};
    for (const QUrl& file : files) {
        for (const DocumentConvert::AppRoute& route : DocumentConvert::appRoutes(file, DocumentConvert::Format::pdf)) {
            if (!programs.contains(route.bundleID))
                programs.append(route.bundleID);
        }
    }
    return programs;
}

QString fontLabel(FontConvert::Format format)
{
    return FontConvert::label(format);
}

QString fontNote(FontConvert::Format target, const QList<QUrl>& files)
{
    QString note;
    switch (target) {
    case FontConvert::Format::desktop: note = u"TTF or OTF — whichever matches the font's outlines"_s; break;
    case FontConvert::Format::woff2: note = u"For the web — smallest, every current browser"_s; break;
    case FontConvert::Format::woff: note = u"For the web — older browsers"_s; break;
    }
    const qsizetype already = std::count_if(files.begin(), files.end(), [&](const QUrl& file) {
        return ConvertSheetModel::ownFontFormat(file) == target;
    });
    // The test for more than zero also covers an empty list, where zero would equal the size and
    // the note would claim that all files match.
    if (already > 0 && already == files.size())
        note += pseudoMarked(localizedFilled(u" · all are %@ already"_s, {fontLabel(target)}));
    else if (already > 0)
        note += pseudoMarked(localizedNumbers(u" · %lld already %@, skipped"_s, {qint64(already)})
                                 .replace(u"%@"_s, fontLabel(target)));
    // Collections have no format of their own in ownFontFormat, so they are not part of the count
    // above and get this separate remark.
    const bool collection = std::any_of(files.begin(), files.end(), [](const QUrl& file) {
        const QString extension = extensionOf(file);
        return extension == u"ttc"_s || extension == u"otc"_s;
    });
    if (collection)
        note += u" · a collection (TTC) becomes one file per style"_s;
    return note;
}

QString subtitlesNote()
{
    return u"Timing and text carry over; colours and positions don't. Saved as UTF-8."_s;
}

QString modelsNote()
{
    return u"Meshes, normals and textures where the format keeps them; FBX, glTF and Maya files are read by Tarnwick itself."_s;
}

QString menuItemText(const ConvertChoice& choice)
{
    return choice.subtitle ? choice.title + u" — "_s + *choice.subtitle : choice.title;
}

QString formatMenuTitle(qsizetype count)
{
    return formatMenuHasChevron(count) ? u"Select format"_s : u"Format"_s;
}

// The one place for the limit; formatMenuTitle asks here, so the wording and the chevron change
// together between four and five choices.
bool formatMenuHasChevron(qsizetype count)
{
    return count >= 5;
}

QString createdText(qsizetype outputs)
{
    return localizedFilled(u"%@ created"_s, {countPhrase(outputs, u"file"_s, u"files"_s)});
}

QString failedText(qsizetype failures)
{
    return localizedNumbers(u"%lld failed"_s, {qint64(failures)});
}

} // namespace tarnwick::ConvertNotes
