#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/TextRun.h"
#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QRectF>

// Whether a layout's text keeps the guide's margin from the four edges of
// the page. Pure; any thread.
namespace tarnwick::BrandCheck {

// One "BRAND_MARGINS" item: the margin is edgeGridSquares grid cells (the
// cell the width over gridColumns, or the smaller of that and the height
// over gridRows) or else edgeRatio × the width; a side fails when its text
// (the runs' frames and the boxes, fractions of the page) comes closer than
// 85 % of it. Sizes are in points with runs, in pixels without (a picture).
// Nothing without layout rules, a margin, a width or any text.
QList<Preflight::Item> marginCheck(const QList<TextRun>& runs, const QList<QRectF>& boxes, const BrandGuide& guide,
                                   double width, double height);

} // namespace tarnwick::BrandCheck
