#pragma once

#include "checks/brand/GuideImport.h"
#include "checks/brand/LayoutSample.h"

// The visual analysis as the brand check samples layouts with it: page
// swatches, the file sets, and the picture, thumbnail and video analyses
// with their recognised text, colours and a video's duration; and the
// pictures' colours a brand book's import falls back on.
namespace tarnwick::VisualAnalysis {

BrandCheck::VisualReaders layoutReaders();
// The dominant colours of a book's pictures, as a guide is made from a
// brand book that names none.
BrandImport::PictureColours bookColours();

} // namespace tarnwick::VisualAnalysis
