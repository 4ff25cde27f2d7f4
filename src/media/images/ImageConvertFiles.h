#pragma once

#include "media/images/ImageFormat.h"

#include <QList>
#include <QUrl>

// Which files image conversion takes, and where a converted picture goes.
// Any thread.
namespace tarnwick::ImageConvert {

// The files among `urls` that image conversion reads (isPicture: an
// ImageFormat extension or a further picture extension), in their order.
// Judged by name; nothing reads the disk.
QList<QUrl> images(const QList<QUrl>& urls);

// The file a conversion of `url` into `format` writes in `folder`: the name
// of `url` less its extension, with the format's first extension; when an
// entry of that name is on disk, the copy rule (" (copy)", then " (copy 2)" …
// before the extension). Only the disk is asked (lstat). Throws
// FileOps::NoFreeName when every name the rule tries is taken.
QUrl outputURL(const QUrl& url, ImageFormat format, const QUrl& folder);

// Whether something is at the URL's path (links followed), is a folder, and
// may be written into by this process, asked of the system (AccessTest.h,
// so faults that tests install count). Reads the disk.
bool isWritableFolder(const QUrl& url);

} // namespace tarnwick::ImageConvert
