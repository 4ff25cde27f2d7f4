#pragma once

#include "checks/brand/LayoutSample.h"

// The visual analysis as the brand check samples layouts with it: page
// swatches, the file sets, and the picture, thumbnail and video analyses
// with their recognised text, colours and a video's duration.
namespace tarnwick::VisualAnalysis {

BrandCheck::VisualReaders layoutReaders();

} // namespace tarnwick::VisualAnalysis
