#pragma once

#include "platform/formats/SvgElement.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QTransform>

#include <optional>
#include <vector>

// Measures SVG artwork without drawing it: which elements are shapes, and
// the box their geometry covers in the root's coordinates. A shape is
// reduced to the points that bound it (path control points count like end
// points, an arc counts as a square around its ends), so a box may be
// larger than the drawn outline, never smaller. "clipPath" and "defs"
// subtrees are skipped wherever these functions walk. Nothing throws:
// malformed numbers read as 0 in attributes and end the scan in lists;
// unknown elements are containers, unknown transforms the identity. Pure;
// any thread.
namespace tarnwick::SvgGeometry {

// The shape elements (rect, circle, ellipse, line, polyline, polygon, path)
// below `element`, in document order; a shape's children are not searched.
std::vector<const SvgElement*> shapeElements(const SvgElement& element);

// The attribute read whole as a number in the C locale; 0 when it is
// missing or has blanks or units around it ("12px", "50%").
double number(QStringView attribute, const SvgElement& element);

// The untransformed box of one shape; none for other elements and for
// shapes without points.
std::optional<QRectF> shapeBounds(const SvgElement& element);
std::optional<QRectF> pathBounds(QStringView data);
std::optional<QRectF> pointBounds(const QList<QPointF>& points);

// A "transform" attribute's list; the later function applies first, as SVG
// says. translate, scale, rotate (about a point with three numbers) and
// matrix (six numbers exactly) are understood.
QTransform transform(QStringView text);

// The element's "class" attribute split at spaces, empty parts dropped.
QStringList classes(const SvgElement& element);
// False when one of the element's classes is hidden.
bool isShown(const SvgElement& element, const QSet<QString>& hiddenClasses);

// The box the element's shown shapes cover, mapped through their own
// transforms and `parent`; none when no shape contributes. The class test
// applies to shapes only: a group with a hidden class is still searched.
std::optional<QRectF> bounds(const SvgElement& element, const QTransform& parent,
                             const QSet<QString>& hiddenClasses);

} // namespace tarnwick::SvgGeometry
