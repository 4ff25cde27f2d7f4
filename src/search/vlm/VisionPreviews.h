#pragma once

#include "media/video/ShotSource.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <QImage>
#include <QList>
#include <QUrl>

// The small pictures vision models are shown instead of files: a bounded
// preview of a picture, a PDF or Illustrator page, a video or a cloud-only
// file; one frame of a video; and contact sheets of frames or of any
// pictures. Every failure gives a null image. Blocking (decoding, one PDF
// page in the decoding helper): worker threads only; calls share nothing,
// so any number may run at once. Pictures come out as 8-bit RGBA with
// premultiplied alpha.
namespace tarnwick::VisionLM {

// The gap between the cells of a contact sheet and along its edges.
inline constexpr int kSheetGap = 6;

// A preview whose longer side is at most `maxPixels`: for a cloud-only
// file only the desktop's cached thumbnail (the file is never read), for a
// video the frame at a third of its duration, for a PDF or Illustrator file
// its first page, for anything else the picture decoded upright at that
// size.
QImage previewImage(const QUrl& file, int maxPixels,
                    const CloudSync::CloudPlaceholders& placeholders = *CloudSync::CloudPlaceholders::system());

// The video's frame near `fraction` of its duration, upright, fitted into
// `maxPixels` × `maxPixels`; null when the duration is unknown or not above 0.
QImage videoFrame(const QUrl& file, int maxPixels, double fraction);

// The first page of a PDF (or Illustrator) file on white, its longer side
// `maxPixels`, the crop box's lower-left corner at the picture's.
QImage renderPDFPage(const QUrl& file, int maxPixels);

// Up to `frames` frames of the video taken at its shots' times (spaced 10 s),
// else evenly over it, each within 0.3 s of its time and fitted into
// `cell` × `cell`, drawn numbered by contactSheet. Frames that cannot be
// read are left out.
QImage videoContactSheet(const QUrl& file, int frames, int cell,
                         const ShotSource& shots = *ShotSource::system());

// The pictures in rows of at most three on dark grey, in cells `cell` wide
// and as high as the first picture's shape makes them (never taller than
// wide), each fitted and centred, with kSheetGap between cells and along the
// edges; numbered 1, 2, … on dark squares at their top-left corners when
// asked. One picture is returned as it is; none gives a null image.
QImage contactSheet(const QList<QImage>& pictures, int cell, bool numbered);

} // namespace tarnwick::VisionLM
