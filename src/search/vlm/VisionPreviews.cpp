/*
 * Makes the small pictures by choosing a decoder for the kind of file and bringing the result to
 * one pixel format. previewImage settles first whether the file's content is on this machine, then
 * branches to videoFrame, renderPDFPage or the plain picture decoder. videoContactSheet picks
 * times, reads a frame at each and hands the frames to contactSheet, which paints the grid. A
 * failed step travels on as a null QImage or an empty optional, so there is no error text to pass
 * along.
 */
#include "search/vlm/VisionPreviews.h"

#include "core/files/FileKind.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "search/visual/PictureAnalysis.h"
#include "search/visual/VideoAnalysis.h"
#include "search/visual/VisionFiles.h"
#include "media/video/VideoFrames.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick::VisionLM {
namespace {

// The spacing of the shot times a sheet samples.
constexpr double kShotSpacing = 10;
// Passed to frameAt where videoFrame passes the whole duration: a sheet's frames have to stay
// close to their own times.
constexpr double kSheetTolerance = 0.3;

// A null picture is returned before the conversion, so a failure reaches the caller still null.
QImage asSheetFormat(QImage picture)
{
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// NaN, infinite, zero and negative durations count as unknown, so callers can compute frame times
// from the result without testing it again.
std::optional<double> duration(const QByteArray& path)
{
    const std::optional<VideoFrames::Facts> facts = VideoFrames::facts(path);
    if (!facts || !std::isfinite(facts->duration) || facts->duration <= 0)
        return std::nullopt;
    return facts->duration;
}

QString extensionOf(const QUrl& file) { return pathExtension(file.fileName()).toLower(); }

} // namespace

QImage previewImage(const QUrl& file, int maxPixels, const CloudSync::CloudPlaceholders& placeholders)
{
    if (maxPixels < 1)
        return {};
    // This must come before the tests of the file's kind: a cloud-only video or PDF would
    // otherwise go to a branch that reads its content.
    if (placeholders.isDataless(file))
        return asSheetFormat(VisualAnalysis::quickLookThumbnail(file, maxPixels).value_or(QImage()));
    if (isVideo(file))
        return videoFrame(file, maxPixels, 1.0 / 3);
    // The extension comes back in lower case, so a file ending in "AI" takes the page branch too.
    const QString extension = extensionOf(file);
    if (FileKind::fromExtension(extension) == FileKind::pdf || extension == u"ai")
        return renderPDFPage(file, maxPixels);
    const std::optional<VisualAnalysis::DecodedPicture> decoded = VisualAnalysis::decodePicture(file, maxPixels);
    return asSheetFormat(decoded ? decoded->picture : QImage());
}

QImage videoFrame(const QUrl& file, int maxPixels, double fraction)
{
    const QByteArray path = nativePath(file);
    // A 90 s video with a fraction of 1/3 is asked for its frame at 30 s with a tolerance of 90 s,
    // which puts the whole video within reach.
    const std::optional<double> seconds = duration(path);
    if (!seconds || maxPixels < 1)
        return {};
    // Any frame near the time will do: the one the decoder meets first.
    return asSheetFormat(VideoFrames::frameAt(path, *seconds * fraction, *seconds, maxPixels));
}

QImage renderPDFPage(const QUrl& file, int maxPixels)
{
    // The document renderer takes an SVG by its name; this is for pages only.
    if (extensionOf(file) == u"svg")
        return {};
    const std::optional<VisualAnalysis::Rendering> rendering = VisualAnalysis::renderDocument(file, maxPixels);
    return asSheetFormat(rendering ? rendering->picture : QImage());
}

QImage videoContactSheet(const QUrl& file, int frames, int cell, const ShotSource& shots)
{
    const QByteArray path = nativePath(file);
    const std::optional<double> seconds = duration(path);
    if (!seconds || frames < 1 || cell < 1)
        return {};
    const std::optional<QList<ShotSource::Shot>> found = shots.analysis(path);
    // An analysis that exists but holds no shots is treated like a missing one and gives evenly
    // spread times.
    QList<double> times = found && !found->isEmpty() ? ShotSource::sampleTimes(*found, frames, kShotSpacing)
                                                     : VisualAnalysis::sampleTimes(frames, *seconds);
    QList<QImage> pictures;
    // first() must not be asked for more than the list holds, so the count is cut to the number of
    // times that came back.
    for (const double time : times.first(std::min<qsizetype>(frames, times.size()))) {
        QImage frame = VideoFrames::frameAt(path, time, kSheetTolerance, cell);
        if (!frame.isNull())
            pictures.append(std::move(frame));
    }
    // The numbers follow the list, not the times: if the third of six frames cannot be read, the
    // fourth is drawn as number 3.
    return contactSheet(pictures, cell, true);
}

QImage contactSheet(const QList<QImage>& pictures, int cell, bool numbered)
{
    if (pictures.isEmpty() || cell < 1)
        return {};
    if (pictures.size() == 1)
        return pictures.first();
    const QImage& first = pictures.first();
    // Height over width, capped at 1. A first picture of 1920 × 1080 gives 0.5625, so cells 320
    // wide are 180 high; one of 1080 × 1920 gives 1.78, cut to 1. The inner max keeps a width of 0
    // out of the division.
    const double shape = std::min(double(first.height()) / std::max(first.width(), 1), 1.0);
    const int cellHeight = std::max(int(cell * shape), 1);
    const int columns = int(std::min<qsizetype>(pictures.size(), 3));
    // Division rounded up: seven pictures in three columns give (7 + 2) / 3 = 3 rows, the last
    // holding one.
    const int rows = int((pictures.size() + columns - 1) / columns);
    // There is one gap more than there are cells in each direction. Three columns of 320 and three
    // rows of 180 make 984 × 564.
    QImage sheet(columns * cell + (columns + 1) * kSheetGap, rows * cellHeight + (rows + 1) * kSheetGap,
                 QImage::Format_RGBA8888_Premultiplied);
    // QImage is null when its memory cannot be had, and a painter cannot begin on a null image.
    if (sheet.isNull())
        return {};
    sheet.fill(QColor::fromRgbF(0.1f, 0.1f, 0.1f));

    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    for (int index = 0; index < pictures.size(); ++index) {
        const QImage& picture = pictures[index];
        // Picture 4 of three columns sits in column 1 of row 1: with cells of 320 × 180 its corner
        // is at 332, 192.
        const int left = (index % columns) * (cell + kSheetGap) + kSheetGap;
        const int top = (index / columns) * (cellHeight + kSheetGap) + kSheetGap;
        // An empty picture would divide by zero below. It is not drawn, but its cell and number
        // stay.
        if (picture.width() > 0 && picture.height() > 0) {
            // The smaller ratio makes both sides fit, and it enlarges small pictures as well. A
            // 1080 × 1920 picture in a 320 × 180 cell is scaled by 0.09375 to 101.25 × 180 and
            // starts 109.375 from the cell's left.
            const double scale = std::min(double(cell) / picture.width(), double(cellHeight) / picture.height());
            const QSizeF drawn(picture.width() * scale, picture.height() * scale);
            painter.drawImage(QRectF(QPointF(left + (cell - drawn.width()) / 2, top + (cellHeight - drawn.height()) / 2),
                                     drawn),
                              picture);
        }
        if (!numbered)
            continue;
        painter.fillRect(QRectF(left + 6, top + 6, 28, 28), QColor::fromRgbF(0, 0, 0, 0.7f));
        painter.setPen(Qt::white);
        painter.drawText(QPointF(left + 13, top + 27), QString::number(index + 1));
    }
    // The painter has to let go of the sheet before the sheet is handed out.
    painter.end();
    return sheet;
}

} // namespace tarnwick::VisionLM
