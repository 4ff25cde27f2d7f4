/*
 * Supplies the localised names of the editor's panels, crop aspects and layer tools, and turns a
 * crop aspect into a ratio for the overlay. The title() overloads are told apart by the enum they
 * are given. Nothing here keeps state.
 */
#include "media/photo/PhotoEditorChoices.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString title(PhotoPanel panel)
{
    switch (panel) {
    case PhotoPanel::markup: return localized(u"Annotate"_s);
    case PhotoPanel::adjust: return localized(u"Adjust"_s);
    case PhotoPanel::crop: return localized(u"Crop"_s);
    case PhotoPanel::layers: return localized(u"Layers"_s);
    }
    // A new panel needs a case above, as reaching this line is undefined behaviour; the same holds
    // for the other switches here.
    Q_UNREACHABLE();
}

QString title(PhotoAspect aspect)
{
    switch (aspect) {
    case PhotoAspect::free: return localized(u"Free"_s);
    case PhotoAspect::original: return localized(u"Original"_s);
    case PhotoAspect::square: return localized(u"1:1"_s);
    case PhotoAspect::portrait: return localized(u"4:5"_s);
    case PhotoAspect::photo: return localized(u"3:2"_s);
    case PhotoAspect::wide: return localized(u"16:9"_s);
    case PhotoAspect::story: return localized(u"9:16"_s);
    }
    Q_UNREACHABLE();
}

QString title(PhotoLayerTool tool)
{
    switch (tool) {
    case PhotoLayerTool::move: return localized(u"Move"_s);
    case PhotoLayerTool::rect: return localized(u"Rectangle"_s);
    case PhotoLayerTool::ellipse: return localized(u"Ellipse"_s);
    case PhotoLayerTool::lasso: return localized(u"Lasso"_s);
    }
    Q_UNREACHABLE();
}

std::optional<double> cropRatio(PhotoAspect aspect, double width, double height)
{
    // A picture without area has no proportions (a width of 0 would give
    // an endless ratio).
    if (!(height > 0) || !(width > 0))
        return std::nullopt;
    // The frame's own width : height in pixels, over the picture's.
    const double picture = width / height;
    // The overlay stretches the picture to a unit square, so dividing by its proportions undoes
    // that stretch. For 16:9 on 4000 × 3000 the result is 1.778 ÷ 1.333 = 1.333: a frame 1 wide
    // and 0.75 high, which is 4000 × 2250 pixels. The original aspect is 1 because the unit square
    // is the picture itself.
    switch (aspect) {
    case PhotoAspect::free: return std::nullopt;
    case PhotoAspect::original: return 1.0;
    case PhotoAspect::square: return 1.0 / picture;
    case PhotoAspect::portrait: return 0.8 / picture;
    case PhotoAspect::photo: return 1.5 / picture;
    case PhotoAspect::wide: return 16.0 / 9.0 / picture;
    case PhotoAspect::story: return 0.5625 / picture;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
