#include "ui/photoeditor/AnnotationDrawing.h"

#include "media/photo/AnnotationRenderer.h"

#include <QPainter>

namespace tarnwick {

void drawAnnotation(const Annotation& annotation, QPainter& painter, double scale, QPointF imageOrigin)
{
    // The eraser is a tool, never a mark; a view without scale shows none.
    if (annotation.tool == DrawTool::eraser || !(scale > 0))
        return;
    painter.save();
    painter.translate(imageOrigin);
    painter.scale(scale, scale);
    // The head stays at least 10 points long on screen.
    AnnotationRenderer::draw({annotation}, painter, 10 / scale);
    painter.restore();
}

} // namespace tarnwick
