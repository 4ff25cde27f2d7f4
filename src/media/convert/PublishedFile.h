#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QUrl>

#include <functional>

// Moving a finished file out of a conversion's private temporary folder
// onto the user's side. Blocking; any thread but the main one.
namespace tarnwick::MediaConvert {

struct PublishedFile {
    QUrl url;  // where it went
    // The file, held open so that its inode cannot be handed to another
    // file: a later discard removes only the entry that still is this file.
    FileDescriptor file;
};

// Renames `written` (a native path) to `wanted` without ever replacing
// anything: when the name was taken meanwhile, the next free name by
// `nextFreeName` (empty: the copy rule, "clip (copy).mp4"), a few times
// over. Throws Error with the reason when it cannot.
PublishedFile publishWithoutReplacing(const QByteArray& written, const QUrl& wanted,
                                      const std::function<QUrl(const QUrl&)>& nextFreeName = {});

// Removes `published` when its entry still is the file held; a failure is
// ignored.
void discardPublished(PublishedFile published);

} // namespace tarnwick::MediaConvert
