/*
 * Recognises a CMYK picture by its head, has the decoding helper reduce it to a small grid of ink
 * bytes, and condenses that grid into a few ink mixtures with their shares. isCmyk gates load, so
 * errors are thrown only for files already known to be CMYK. The picture load returns goes through
 * swatches, and the swatches through documentColor, which writes them as the use counts of a
 * one-page document. Nothing is kept between calls.
 */
#include "checks/brand/CmykImage.h"

#include "media/images/PictureColorModel.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/thumbnails/DecodingHelper.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck::CmykImage {
namespace {

// The head that tells a picture's colour model, past the metadata a JPEG
// may carry before its frame header.
constexpr qint64 kHead = 4ll << 20;

// Ink mixtures closer than this on every ink are one colour to the eye.
constexpr double kMergeDistance = 12;

// Byte 128 gives 50.2 and so 50; 254 and 255 both give 100, which is why tens of percent need 11
// steps and not 10.
qint64 percent(double byte)
{
    return qint64(std::round(byte * 100 / 255));
}

struct Cluster {
    qint64 count = 0;
    std::array<double, 4> means{};
};

// The largest difference on a single ink, not a sum: 10/20/0/0 against 15/31/0/0 gives 11, just
// near enough to merge.
double farthestInk(const Cluster& first, const Cluster& second)
{
    double distance = 0;
    for (size_t ink = 0; ink < 4; ++ink)
        distance = std::max(distance, std::abs(first.means[ink] - second.means[ink]));
    return distance;
}

// A picture larger than the sample, as a caller may hand in, sampled the
// way the helper samples what it reads.
CmykPicture sampled(const CmykPicture& picture)
{
    // What load returns already fits and passes through unchanged.
    if (picture.width <= CmykArea::kSide && picture.height <= CmykArea::kSide)
        return picture;
    CmykArea area(picture.width, picture.height);
    // The row offset is widened before it is multiplied, so a large picture cannot overflow an
    // int.
    for (int y = 0; y < picture.height; ++y)
        area.addRow(y, reinterpret_cast<const std::uint8_t*>(picture.pixels.constData()) + qsizetype(y) * picture.width * 4);
    return area.picture();
}

[[noreturn]] void refuse(const QJsonObject& answer)
{
    // A failure word that matches none of the cases ends in the general sentence, so this always
    // throws.
    const QString failure = answer.value(u"failure").toString();
    if (failure == u"large"_s)
        throw ReadError(localized(u"The picture claims %1 × %2 pixels, more than can be read."_s)
                            .arg(qint64(answer.value(u"width").toDouble()))
                            .arg(qint64(answer.value(u"height").toDouble())));
    if (failure == u"broken"_s)
        throw ReadError(localized(u"The picture's data is damaged or breaks off."_s));
    if (failure == u"layout"_s)
        throw ReadError(localized(u"This kind of CMYK picture cannot be read."_s));
    throw ReadError(localized(u"The picture could not be read."_s));
}

} // namespace

bool isCmyk(const QUrl& file)
{
    QFile opened;
    if (openRegularFile(opened, nativePath(file)) != ContentOpen::opened)
        return false;
    return PictureColorModel::of(opened.read(kHead)) == u"CMYK"_s;
}

std::optional<CmykPicture> load(const QUrl& file)
{
    // An unreadable file also ends here, as no picture and not as an error.
    if (!isCmyk(file))
        return std::nullopt;
    const std::optional<QByteArray> output = DecodingHelper::run(
        {u"cmyk"_s, QString::number(CmykArea::kSide), u"--"_s, localPath(file)});
    if (!output)
        throw ReadError(localized(u"The picture could not be decoded."_s));
    const QJsonObject answer = QJsonDocument::fromJson(*output).object();
    // The failure is looked for first; such an answer would otherwise end in the vaguer sentence
    // below.
    if (answer.contains(u"failure"))
        refuse(answer);
    CmykPicture picture{answer.value(u"width").toInt(), answer.value(u"height").toInt(),
                        QByteArray::fromBase64(answer.value(u"pixels").toString().toLatin1())};
    // Output that is no JSON gives an empty object, so width 0, and is refused here. The byte
    // count must fit exactly, four per pixel: 96 × 96 needs 36864.
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != qsizetype(picture.width) * picture.height * 4)
        throw ReadError(localized(u"The picture could not be decoded."_s));
    return picture;
}

QList<Swatch> swatches(const CmykPicture& source, int limit)
{
    // Too few bytes would let the loops read past the end; surplus bytes are ignored.
    if (source.width <= 0 || source.height <= 0 || source.pixels.size() < qsizetype(source.width) * source.height * 4)
        return {};
    const CmykPicture picture = sampled(source);
    // Tens of percent per ink: 11 steps each.
    struct Bin {
        qint64 count = 0;
        std::array<qint64, 4> sums{};
    };
    std::vector<Bin> bins(11 * 11 * 11 * 11);
    const auto* pixel = reinterpret_cast<const std::uint8_t*>(picture.pixels.constData());
    const qint64 pixels = qint64(picture.width) * picture.height;
    for (qint64 index = 0; index < pixels; ++index, pixel += 4) {
        std::array<qint64, 4> inks{};
        for (size_t ink = 0; ink < 4; ++ink)
            inks[ink] = percent(pixel[ink]);
        // The four steps are the digits of a base 11 number: 100/0/50/7 has steps 10, 0, 5, 0 and
        // lands in bin 13365, and 100 on every ink in the last, 14640.
        Bin& bin = bins[size_t(((inks[0] / 10 * 11 + inks[1] / 10) * 121) + inks[2] / 10 * 11 + inks[3] / 10)];
        ++bin.count;
        // Summing the percentages themselves makes a cluster's mean the real average of its
        // pixels, not the middle of a bin.
        for (size_t ink = 0; ink < 4; ++ink)
            bin.sums[ink] += inks[ink];
    }
    std::vector<Cluster> filled;
    for (const Bin& bin : bins) {
        if (bin.count == 0)
            continue;
        Cluster cluster{bin.count, {}};
        for (size_t ink = 0; ink < 4; ++ink)
            cluster.means[ink] = double(bin.sums[ink]) / double(bin.count);
        filled.push_back(cluster);
    }
    // Large bins come first and so found the clusters that smaller ones join; equal counts keep
    // their bin order, so the result is repeatable.
    std::ranges::stable_sort(filled, std::greater<>(), &Cluster::count);

    std::vector<Cluster> clusters;
    for (const Cluster& bin : filled) {
        const auto near = std::ranges::find_if(clusters, [&](const Cluster& cluster) {
            return farthestInk(cluster, bin) < kMergeDistance;
        });
        if (near == clusters.end()) {
            clusters.push_back(bin);
            continue;
        }
        // Means are weighted by pixels: 300 at 80 and 100 at 72 give 78. The old count is needed
        // until all four inks are done.
        const qint64 count = near->count + bin.count;
        for (size_t ink = 0; ink < 4; ++ink)
            near->means[ink] =
                (near->means[ink] * double(near->count) + bin.means[ink] * double(bin.count)) / double(count);
        near->count = count;
    }
    // Merging changes the counts, so the earlier order no longer holds.
    std::ranges::stable_sort(clusters, std::greater<>(), &Cluster::count);

    QList<Swatch> result;
    for (const Cluster& cluster : clusters) {
        if (result.size() >= limit)
            break;
        Swatch swatch;
        for (const double mean : cluster.means)
            swatch.cmyk.append(qint64(std::round(mean)));
        // Measured against all sampled pixels, so the shares add up to less than 1 when the limit
        // cuts clusters off.
        swatch.share = double(cluster.count) / double(pixels);
        result.append(swatch);
    }
    return result;
}

DocumentColor documentColor(const QList<Swatch>& swatches)
{
    DocumentColor color;
    color.cmyk = swatches.isEmpty() ? 0 : 1;
    for (const Swatch& swatch : swatches) {
        if (swatch.share < 0.03)
            continue;
        QStringList inks;
        for (const qint64 ink : swatch.cmyk)
            inks.append(QString::number(ink));
        // Added, not assigned, because two swatches can round to the same key, such as
        // 0/100/100/0. The fraction is cut: a share of 0.0456 counts 45.
        color.cmykUses[inks.join(u'/')] += qint64(swatch.share * 1000);
    }
    return color;
}

} // namespace tarnwick::BrandCheck::CmykImage
