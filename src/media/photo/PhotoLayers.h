#pragma once

#include "media/photo/PhotoAssets.h"
#include "media/photo/PhotoEdit.h"
#include "media/photo/PhotoLayer.h"
#include "media/photo/PhotoSelection.h"
#include "media/photo/SubjectMasker.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSizeF>

#include <optional>
#include <vector>

// What the photo editor puts over and around the photo: the background
// (hidden, or kept through a grey mask), the layers with their masks,
// opacity and blend modes, and the grey masks of selections. Layers are
// placed by their centre, turned clockwise by their rotation and drawn at
// their box size × scale; text and shapes are drawn in sRGB at that size,
// and everything is blended in linear light. Masks are grey pictures
// (white keeps, black removes) stretched over the whole canvas. Stateless;
// any thread; the assets are read under their lock.
namespace tarnwick::PhotoRenderer {

// A visible layer drawn where it sits on the canvas, ready to be blended:
// the part of the canvas it covers and its pixels there (linear float,
// straight alpha, its mask applied).
struct PlacedLayer {
    QRect area;
    QImage top;
    float opacity = 1;
    PhotoLayer::Blend blend = PhotoLayer::Blend::normal;
};

// Every visible layer of the edit, first lowest, placed on a canvas of
// `canvas` size. Nothing of it depends on the photo's pixels, so it may be
// made while they are being adjusted.
std::vector<PlacedLayer> placedLayers(const PhotoEdit& edit, QSize canvas, const PhotoAssets& assets,
                                      double scale);

// The background and the placed layers, first lowest, over `base` (linear
// float, as adjust gives it); the canvas keeps base's size.
QImage composite(const PhotoEdit& edit, QImage base, const std::vector<PlacedLayer>& layers,
                 const PhotoAssets& assets);

// A layer's content at its box size × scale (at least a pixel a side),
// not yet placed: a picture stretched to the box, text or a shape. None
// for a lost picture or a bitmap that cannot be made.
std::optional<QImage> layerImage(const PhotoLayer& layer, const PhotoAssets& assets, double scale);

// The text as one line centred in a W × H box, its font scaled by `scale`
// and by what fits the text's natural size into the box.
std::optional<QImage> renderText(const PhotoLayer::TextStyle& style, double width, double height, double scale);

// The rectangle (corners rounded, each radius at most half its side) or
// ellipse filling a W × H box, its outline inset by half its width so it
// stays inside.
std::optional<QImage> renderShape(const PhotoLayer::ShapeStyle& style, double width, double height, double scale);

// The text's natural size at scale 1 with 2 pixels around it; an empty
// text is measured as a space.
QSizeF textSize(const PhotoLayer::TextStyle& style);

// The style's face at size × factor canvas pixels (at least 1), bold when
// asked; the system's face when no face has the style's name.
QFont font(const PhotoLayer::TextStyle& style, double factor);

// A transparent sRGB picture to draw a layer in: each side rounded, at
// least 1; a point a pixel.
std::optional<QImage> bitmapContext(double width, double height);

// The picture (linear float) with its alpha multiplied by the mask's grey,
// the mask stretched over it.
QImage masked(const QImage& image, const QImage& mask);

// The subject of `bitmap` as `masker` finds it, as a grey mask of the
// bitmap's size (a mask of another size stretched to it); none when it
// finds none.
std::optional<QImage> subjectMask(const QImage& bitmap, const SubjectMasker& masker = SubjectMasker());

} // namespace tarnwick::PhotoRenderer
