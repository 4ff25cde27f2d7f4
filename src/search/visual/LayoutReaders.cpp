/*
 * Adapts the visual analysis to the callbacks that the brand check and the brand import take,
 * converting its results to their own types. layoutReaders fills a table of functions and
 * bookColours returns a single one. The functions capture nothing, so each call runs the analysis
 * directly and keeps no result.
 */
#include "search/visual/LayoutReaders.h"

#include "search/visual/PictureAnalysis.h"
#include "search/visual/VideoAnalysis.h"
#include "search/visual/VisualAnalysis.h"

#include <QStringList>

namespace tarnwick::VisualAnalysis {
namespace {

QList<BrandCheck::Swatch> brandSwatches(const QList<VisualAsset::Swatch>& swatches)
{
    QList<BrandCheck::Swatch> colors;
    for (const VisualAsset::Swatch& swatch : swatches)
        colors.append({swatch.hex, swatch.share, swatch.name});
    return colors;
}

// Boxes are joined with spaces in their stored order, so "NEW" and "SALE" become "NEW SALE"; their
// positions are lost.
BrandCheck::Seen seen(const VisualAsset& asset)
{
    QStringList lines;
    for (const VisualAsset::TextBox& box : asset.text)
        lines.append(box.text);
    return {lines.join(u' '), brandSwatches(asset.colors), asset.duration};
}

} // namespace

BrandCheck::VisualReaders layoutReaders()
{
    // Designated initialisers must follow the order in which the members are declared.
    return {
        .swatches = [](const QImage& picture, int limit) { return brandSwatches(swatches(picture, limit)); },
        .canAnalyze = isSupported,
        .isVideo = [](const QUrl& file) { return videoExtensions().contains(lowerExtension(file)); },
        .analyzeImage = [](const QUrl& file) { return seen(analyzeImage(file)); },
        .analyzePlaceholder = [](const QUrl& file) { return seen(analyzeThumbnail(file)); },
        .analyzeVideo = [](const QUrl& file) { return seen(analyzeVideo(file)); },
    };
}

BrandImport::PictureColours bookColours()
{
    return [](const QImage& picture, int limit) {
        QList<BrandImport::PictureColour> colours;
        for (const VisualAsset::Swatch& swatch : swatches(picture, limit))
            colours.append({swatch.hex, swatch.share, swatch.name});
        return colours;
    };
}

} // namespace tarnwick::VisualAnalysis
