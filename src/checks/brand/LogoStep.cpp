/*
 * Compares a layout's pictures with the guide's logo files and reports which logos were recognised
 * and which matched pictures are too narrow. Each picture is decoded small, centred on a grey
 * canvas and reduced to a gray plane. Every readable logo is then searched for on that plane, and
 * the closest one counts if it is within reach. Matches and narrow pictures are gathered in two
 * lists, from which the items are built once the pictures are done. logoDistance takes the same
 * path for a single pair of images.
 */
#include "checks/brand/LogoStep.h"

#include "checks/preflight/ComplianceEngine.h"
#include "checks/safezone/LogoMatch.h"
#include "checks/safezone/SafeZoneScan.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// The canvas's plane is at most this long: what the matcher searches.
constexpr int kPlaneSide = LogoMatch::kGridSide;
// A picture is decoded at most this long, ample for a plane of 512 it
// spans half of.
constexpr int kDecodedSide = 512;

// The two parts fail separately: the width comes from the header, so it can be set although the
// image is null.
struct Decoded {
    QImage image;
    std::optional<qint64> width;  // as the file stores it
};

// The picture decoded once, small (at decode time, within the reader's
// allocation limit); a header that claims more than it allows reads as
// nothing.
Decoded decoded(const Picture& picture)
{
    // The reader keeps only a pointer to its device, so the buffer and the file are declared
    // before it and outlive it.
    QBuffer buffer;
    QFile file;
    QImageReader reader;
    if (picture.member.isEmpty()) {
        // Only a regular file: a pipe put in a picture's place would never
        // end.
        if (openRegularFile(file, nativePath(picture.file)) != ContentOpen::opened)
            return {};
        reader.setDevice(&file);
    } else {
        buffer.setData(picture.bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    reader.setAutoTransform(true);
    Decoded result;
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0)
        result.width = size.width();
    // Only larger pictures are reduced, in proportion: 2000 × 1000 is decoded as 512 × 256, while
    // 300 × 200 stays as it is.
    if (size.isValid() && std::max(size.width(), size.height()) > kDecodedSide)
        reader.setScaledSize(size.scaled(kDecodedSide, kDecodedSide, Qt::KeepAspectRatio));
    result.image = reader.read();
    return result;
}

QString pictureName(const Picture& picture)
{
    if (picture.member.isEmpty())
        return picture.file.fileName();
    return QFileInfo(picture.member).fileName();
}

struct Logo {
    QString name;
    QImage image;
};

QImage canvasFor(const QImage& picture)
{
    // Dividing by the span makes the canvas larger than the picture: one 512 wide gets a canvas of
    // 991 and is drawn from x = 239. The floor of 1 keeps a thin picture's canvas from having no
    // side.
    const int width = std::max(1, int(std::lround(picture.width() / kPictureSpan)));
    const int height = std::max(1, int(std::lround(picture.height() / kPictureSpan)));
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(QColor(128, 128, 128));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
    painter.end();
    return canvas;
}

std::optional<double> distanceOn(const QImage& logo, const QImage& canvas, const TemplateMatch::Plane& plane)
{
    const std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(logo, plane.width, plane.height);
    if (!prepared)
        return std::nullopt;
    const std::optional<TemplateMatch::Peak> peak = LogoMatch::find(*prepared, plane, canvas);
    if (!peak)
        return std::nullopt;
    // Turns the matcher's score into a distance, so smaller is better: a score of 0.6 gives 0.4,
    // which is within kLogoReach.
    return 1.0 - peak->score;
}

} // namespace

std::optional<double> logoDistance(const QImage& logo, const QImage& picture)
{
    if (logo.isNull() || picture.isNull())
        return std::nullopt;
    const QImage canvas = canvasFor(picture);
    const std::optional<TemplateMatch::Plane> plane = TemplateMatch::grayPlane(canvas, kPlaneSide, 0, 0, true);
    if (!plane)
        return std::nullopt;
    return distanceOn(logo, canvas, *plane);
}

QList<Preflight::Item> logoFindings(const QList<QUrl>& logoFiles, const Sample& sample,
                                    std::optional<qint64> minimumWidth)
{
    if (logoFiles.isEmpty())
        return {};
    QList<Logo> logos;
    for (const QUrl& file : logoFiles) {
        if (const std::optional<QImage> image = SafeZoneScan::logoImage(file))
            logos.append({QFileInfo(file.fileName()).completeBaseName(), *image});
    }

    QList<QString> matches;
    QList<QString> small;
    // The cap comes before any decoding, so pictures after the fortieth are neither matched nor
    // measured.
    const QList<Picture> pictures = sample.images.first(std::min(kComparedPictures, sample.images.size()));
    for (const Picture& picture : pictures) {
        // Logo files were given but none could be read: no picture is decoded, and the result is
        // the unknown-logo item rather than an empty list.
        if (logos.isEmpty())
            break;
        const Decoded read = decoded(picture);
        if (read.image.isNull())
            continue;
        // The canvas and its plane depend on the picture alone, so they are made once and shared
        // by all logos.
        const QImage canvas = canvasFor(read.image);
        const std::optional<TemplateMatch::Plane> plane = TemplateMatch::grayPlane(canvas, kPlaneSide, 0, 0, true);
        if (!plane)
            continue;
        std::optional<std::pair<qsizetype, double>> best;
        for (qsizetype index = 0; index < logos.size(); ++index) {
            const std::optional<double> distance = distanceOn(logos[index].image, canvas, *plane);
            // A later logo wins only by being strictly closer.
            if (distance && (!best || *distance < best->second))
                best = std::pair(index, *distance);
        }
        // The bound itself is out: a distance of exactly 0.45 is no match. A picture without a
        // match is passed over and adds no finding of its own.
        if (!best || !(best->second < kLogoReach))
            continue;
        QString match = logos[best->first].name;
        if (sample.images.size() >= 2)
            match += u" ← "_s + pictureName(picture);
        matches.append(match);
        // Compares the stored width, not the decoded one: a logo picture 3000 px wide is decoded
        // at 512 but measured as 3000. With a minimum of 200, a width of 199 is listed and 200 is
        // not; an unknown width is not judged.
        if (minimumWidth && read.width && *read.width < *minimumWidth)
            small.append(pictureName(picture) + u' ' + QString::number(*read.width) + u" px < "_s +
                         QString::number(*minimumWidth) + u" px"_s);
    }

    QList<Preflight::Item> items;
    // An image or video layout is itself a picture, so an empty picture list still warns for these
    // kinds.
    const bool picture = sample.kind == u"image"_s || sample.kind == u"video"_s;
    if (matches.isEmpty()) {
        // A document without pictures has nothing a logo could be found
        // in: that is no warning against the layout.
        const bool none = sample.images.isEmpty();
        items.append(finding(Preflight::Section::brand, u"BRAND_LOGO_UNKNOWN"_s, u"Logo"_s,
                             none ? u"no images to check"_s : u"no approved logo variant recognised"_s,
                             none && !picture ? Status::info : Status::warn));
    } else {
        items.append(finding(Preflight::Section::brand, u"BRAND_LOGO"_s, u"Logo"_s,
                             u"matches "_s + matches.join(u", "_s), Status::pass));
    }
    for (const QString& entry : small)
        items.append(finding(Preflight::Section::brand, u"BRAND_LOGO_SMALL"_s, u"Logo size"_s, entry, Status::fail,
                             {}, u"Scale the logo up to the minimum width"_s));
    return items;
}

} // namespace tarnwick::BrandCheck
