#pragma once

#include "media/photo/Annotation.h"

#include <QPointF>

class QPainter;

namespace tarnwick {

// One mark of the edit drawn over the picture on screen: the saved
// picture's drawing (AnnotationRenderer), placed at the picture's origin
// on screen and scaled by `scale` points per picture pixel, so widths and
// text sizes follow the view; an arrow's head is at least 10 points long
// on screen. The eraser draws nothing. The painter's state is as it was
// afterwards.
void drawAnnotation(const Annotation& annotation, QPainter& painter, double scale, QPointF imageOrigin);

} // namespace tarnwick
