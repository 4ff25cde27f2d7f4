#pragma once

class QImageReader;

// Qt keeps one limit on what a picture read may allocate for the whole
// process (QImageReader::setAllocationLimit is static, whatever reader it
// is called on): a reader that set a limit of its own changed it for every
// other read on every thread, so a thumbnail's small limit could refuse a
// large scan being read beside it. The process-wide limit is instead set
// once, before main, to the largest any reader allows, and each reader
// checks its own limit against its picture's header.
namespace tarnwick::PictureReadLimit {

inline constexpr int kProcessMegabytes = 1024;

// Whether what `reader` will allocate for its picture, as its header
// declares it, stays within `megabytes`: the whole picture at the depth of
// its pixel format (32 bits when the header names none), or for a JPEG
// with a scaled size set, which decodes at a reduced scale, at most four
// times that size. A header that declares no size is left to the
// process-wide limit, which Qt checks when it allocates.
bool allows(QImageReader& reader, int megabytes);

} // namespace tarnwick::PictureReadLimit
