#pragma once

#include "media/photo/Annotation.h"

#include <vector>

class QPainter;

// Paints annotations and measures the distances the eraser's hit test
// uses. The painter works in canvas pixels (origin top left, y down);
// antialiased, with round caps and joins. Synchronous, no shared state.
namespace tarnwick::AnnotationRenderer {

// Every annotation in list order, later ones over earlier ones. An arrow's
// head is 4 × its width long, at least `leastHead` (in the painter's
// units: a view scaling the canvas down asks for more pixels). The
// painter's state is as it was afterwards.
void draw(const std::vector<Annotation>& annotations, QPainter& painter, double leastHead = 10);

// The annotation's text with its baseline starting at (x, y), in its colour,
// in the system's face, semibold, max(12, 4 × width) canvas pixels high.
void drawText(const Annotation& annotation, QPainter& painter, double x, double y);

// The distance from (x, y) to the closed segment between the two points.
double distance(double x, double y, double fromX, double fromY, double toX, double toY);

} // namespace tarnwick::AnnotationRenderer
