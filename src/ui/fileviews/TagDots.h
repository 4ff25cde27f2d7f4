#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QStringList>

namespace tarnwick {

// The tag mark in front of a grid cell's name: the first three tags as
// 10-point dots in their colours, each overlapping the one before by 4
// points and lying under it (the first on top), each ringed inside its edge
// by 1 point of the pane colour so neighbours stay apart. Main thread.
namespace TagDots {

constexpr double kDiameter = 10;
constexpr double kSpacing = -4;

// The row of dots for `tags`, its top left at `origin`; empty without tags.
QRectF frame(const QStringList& tags, QPointF origin);
void paint(QPainter& painter, QPointF origin, const QStringList& tags);
// All the names joined with ", ".
QString accessibleName(const QStringList& tags);

} // namespace TagDots

} // namespace tarnwick
