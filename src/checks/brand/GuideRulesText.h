#pragma once

#include "checks/brand/BrandGuide.h"

#include <QImage>
#include <QString>

// What the local model is told of a brand guide before it looks at a
// layout, and the smaller copy of the picture it looks at. Pure; any
// thread.
namespace tarnwick::BrandCheck {

// One line each, where the guide has the data: "Brand: " and the name; the
// primary, secondary and text colours; the typefaces; the type rules
// (case, no capitals, no italics, the subhead range); the logo's clear
// space, least size, positions, one per view and the edge in grid squares;
// and "Rules:" with the first 18 rules, the don'ts first, one "- " line
// each.
QString rulesText(const BrandGuide& guide);

// The picture at its size × `factor`, each side truncated and at least 1,
// smoothly scaled; null for a null picture.
QImage scaled(const QImage& picture, double factor);

} // namespace tarnwick::BrandCheck
