#pragma once

#include "actions/tools/AllTools.h"
#include "platform/files/PlaceholderTest.h"

#include <QList>
#include <QUrl>

#include <functional>

// The readiness tests of the tool catalogue that look at a list of file
// URLs alone: each answers true as soon as one URL qualifies, so it stops
// at the first, and false for an empty list. Judged by name, except what
// the media, document and subtitle tests read of a file's head (a ".ts"
// stream's sync bytes, at most 512 bytes) and the preflight test's look at
// whether a URL is a folder. `isPlaceholder` spares cloud-only files those
// reads. No state; any thread.
namespace tarnwick::ToolTests {

// Whether a URL names a folder or a link to one. Without one the preflight
// test asks the disk, which a caller on the main thread must not wait on:
// it answers from what its listing read instead.
using FolderTest = std::function<bool(const QUrl&)>;

// The test on the URLs; the two tests that look at the application state
// instead (comparePair, recorderIdle) answer false here.
bool passes(AllTools::Readiness test, const QList<QUrl>& urls, const PlaceholderTest& isPlaceholder = {},
            const FolderTest& isFolder = {});

// One file the convert tool takes, by the tool's groups in their order:
// a picture image conversion reads, a video, a sound (by extension), a
// document, a font (ttf, otf, woff, woff2, ttc, otc), a subtitle, a 3-D
// model or scene.
bool isConvertible(const QUrl& url, const PlaceholderTest& isPlaceholder = {});

} // namespace tarnwick::ToolTests
