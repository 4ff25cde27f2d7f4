#pragma once

#include <QString>

#include <array>
#include <optional>

// The photo editor's three choices besides the edit: the side panel shown
// (also the canvas's mode), the crop frame's aspect and the tool of the
// layers' overlay. Each lists its cases in the order the user sees them;
// a case's title is its English name, localised.
namespace tarnwick {

enum class PhotoPanel { markup, adjust, crop, layers };
inline constexpr std::array kPhotoPanels{PhotoPanel::markup, PhotoPanel::adjust, PhotoPanel::crop,
                                         PhotoPanel::layers};

enum class PhotoAspect { free, original, square, portrait, photo, wide, story };
inline constexpr std::array kPhotoAspects{PhotoAspect::free,     PhotoAspect::original, PhotoAspect::square,
                                          PhotoAspect::portrait, PhotoAspect::photo,    PhotoAspect::wide,
                                          PhotoAspect::story};

enum class PhotoLayerTool { move, rect, ellipse, lasso };
inline constexpr std::array kPhotoLayerTools{PhotoLayerTool::move, PhotoLayerTool::rect, PhotoLayerTool::ellipse,
                                             PhotoLayerTool::lasso};

// "Annotate", "Adjust", "Crop", "Layers".
QString title(PhotoPanel panel);
// "Free", "Original", "1:1", "4:5", "3:2", "16:9", "9:16".
QString title(PhotoAspect aspect);
// "Move", "Rectangle", "Ellipse", "Lasso".
QString title(PhotoLayerTool tool);

// The crop frame's width : height in the overlay's units, where the
// picture of `width` × `height` pixels is 1 × 1: none for free and for a
// side not above 0; 1 for original; else the target ratio ÷ (width ÷
// height), so square on 4000 × 2000 is 0.5.
std::optional<double> cropRatio(PhotoAspect aspect, double width, double height);

} // namespace tarnwick
