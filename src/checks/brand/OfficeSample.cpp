/*
 * Builds a layout sample from an office package in two passes over its zip members. The first pass
 * reads the XML parts and gathers text, fonts and colour counts; it also settles whether the file
 * is a package at all. The second collects the pictures' bytes, under a size limit of its own. The
 * colour counts become shares only after all parts are read, since the total is needed first.
 */
#include "checks/brand/OfficeSample.h"

#include "media/documents/PackageMembers.h"
#include "media/images/ImageFormat.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"

#include <QMap>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// Parts and pictures looked at in one package.
constexpr int kMembers = 2000;

// Bytes that are not valid UTF-8 give none, so such a part adds no text, font or colour.
std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isXml(const QByteArray& name)
{
    return name.toLower().endsWith(".xml");
}

bool isMediaPicture(const QByteArray& name)
{
    // "media" must be one of the folders, not the file's own name: "ppt/media/image1.png"
    // qualifies if its extension is a known picture format, a bare "media" does not. Splitting
    // gives at least one component, so last() is valid.
    const QList<QByteArray> components = name.split('/');
    const QByteArray& last = components.last();
    return components.first(components.size() - 1).contains("media") && last.contains('.')
           && ImageFormat::fromExtension(QString::fromUtf8(last.sliced(last.lastIndexOf('.') + 1)));
}

void readPart(const QString& text, Sample& sample, QMap<QString, qint64>& counts)
{
    static const IcuRegex tag(u"<[^>]+>"_s);
    static const IcuRegex font(u"typeface=\"([^\"]+)\"|w:ascii=\"([^\"]+)\""_s);
    static const IcuRegex colour(u"srgbClr val=\"([0-9A-Fa-f]{6})\""_s);
    sample.text += tag.blankingMatches(text) + u'\n';
    font.visitMatches(text, [&](const QList<IcuRegex::Range>& ranges) {
        for (const qsizetype group : {1, 2}) {
            // The pattern has two alternatives with a group each; the one that did not match has a
            // negative start and must not be sliced.
            if (ranges[group].start < 0)
                continue;
            const QString name = text.sliced(ranges[group].start, ranges[group].length);
            // "+mn-lt" and its kind name the theme's fonts, not one of their own.
            if (!name.startsWith(u'+') && !sample.fonts.contains(name))
                sample.fonts.append(name);
        }
    });
    colour.visitMatches(text, [&](const QList<IcuRegex::Range>& ranges) {
        // Upper case makes "e30613" and "E30613" count as the same colour.
        ++counts[u'#' + text.sliced(ranges[1].start, ranges[1].length).toUpper()];
    });
}

} // namespace

std::optional<Sample> officeSample(const QUrl& file, const QString& kind)
{
    Sample sample;
    sample.kind = kind;
    QMap<QString, qint64> counts;
    const QByteArray path = nativePath(file);
    const bool isPackage = PackageMembers::read(
        path, isXml,
        [&](const QByteArray&, const QByteArray& bytes) {
            if (const std::optional<QString> text = utf8Text(bytes))
                readPart(*text, sample, counts);
            return true;
        },
        {.memberBytes = kXmlPartBytes, .totalBytes = kXmlBytes, .members = kMembers});
    if (!isPackage)
        return std::nullopt;
    // The result is not checked: a package without pictures still gives its text, fonts and
    // colours.
    PackageMembers::read(
        path, isMediaPicture,
        [&](const QByteArray& name, const QByteArray& bytes) {
            sample.images.append({file, QString::fromUtf8(name), bytes});
            return true;
        },
        {.memberBytes = kPictureBytes, .totalBytes = kPictureBytes, .members = kMembers});

    qint64 total = 0;
    for (const qint64 count : counts)
        total += count;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        sample.colors.append({count.key(), double(count.value()) / double(std::max<qint64>(total, 1)), {}});
    // The map runs in key order and the sort is stable, so colours with equal shares stay ordered
    // by their hex. Counts of 3 and 1 give shares of 0.75 and 0.25.
    std::ranges::stable_sort(sample.colors, std::greater<>(), &Swatch::share);
    return sample;
}

} // namespace tarnwick::BrandCheck
