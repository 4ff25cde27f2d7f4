#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

// Which files are pictures: what image conversion reads, so a tool that
// opens pictures (the image editor, the slideshow) knows its files. Judged
// by the extension alone; nothing reads the disk. Any thread.
namespace tarnwick {

// The picture extensions image conversion reads beyond those of the
// ImageFormat cases (HDR, vector, medical, camera raw …), lower case.
const QSet<QString>& furtherPictureExtensions();

// Whether the file's lower-cased extension is one of an ImageFormat case
// or one of the further picture extensions.
bool isPicture(const QUrl& url);
// The same for an extension the caller has read and lower-cased already, so
// a caller trying several kinds of file reads the name once.
bool isPictureExtension(const QString& lowerExtension);

} // namespace tarnwick
