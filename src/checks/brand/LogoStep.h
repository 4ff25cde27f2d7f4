#pragma once

#include "checks/brand/LayoutSample.h"
#include "checks/preflight/PreflightReport.h"

#include <QImage>
#include <QList>
#include <QUrl>

#include <optional>

// Whether a layout's pictures show one of the guide's logo files, by the
// one logo matcher (checks/safezone/LogoMatch): its outline, confirmed by
// its colours. Blocking (files are decoded): worker threads only.
namespace tarnwick::BrandCheck {

// The pictures compared with the logos, at most.
inline constexpr qsizetype kComparedPictures = 40;
// A logo is this far from a picture at most to be recognised in it;
// distance is 1 − the matcher's score.
inline constexpr double kLogoReach = 0.45;
// The share of the canvas's width a picture spans when it is searched: the
// matcher's 19th width, so that a picture that is the logo and a logo
// somewhere inside a picture are both within its widths.
inline constexpr double kPictureSpan = 0.51677;

// How far `logo` is from `picture` (0 alike, 1 unrelated): the picture is
// drawn centred on a mid-grey canvas it spans kPictureSpan of, the logo
// looked for there. None when the matcher finds no place (or either cannot
// be drawn).
std::optional<double> logoDistance(const QImage& logo, const QImage& picture);

// The logo findings: "BRAND_LOGO" naming each picture's best logo (" ← "
// and the picture's name when there are two pictures or more) closer than
// kLogoReach, else "BRAND_LOGO_UNKNOWN" (a warning; for a document without
// pictures an info, as a PDF holds none to show a logo in); then a
// "BRAND_LOGO_SMALL" failure for each matched picture narrower than
// `minimumWidth`. Logo files that cannot be read take no part. Nothing
// without logo files.
QList<Preflight::Item> logoFindings(const QList<QUrl>& logoFiles, const Sample& sample,
                                    std::optional<qint64> minimumWidth);

} // namespace tarnwick::BrandCheck
