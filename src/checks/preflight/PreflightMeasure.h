#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <QString>
#include <QUrl>

namespace tarnwick::Preflight {

// The measurements of the still picture at the file `url`, from the file
// system and the picture's head alone (ImageProbe), nothing decoded: the
// name, lower-case extension and size of the file, and the facts of its
// first image. A file no reader knows, or whose head is damaged, is
// `readable` false with no image record; a size that cannot be read is 0.
// Never fails; blocking, on any thread but the main one.
Measurements measure(const QUrl& url);

// The format's name in a report: the type identifier without its first
// "public.", "com.adobe.", "com.microsoft." and "org.webmproject." in that
// order, in capitals ("public.jpeg" JPEG, "com.adobe.photoshop-image"
// PHOTOSHOP-IMAGE).
QString formatName(const QString& typeIdentifier);

} // namespace tarnwick::Preflight
