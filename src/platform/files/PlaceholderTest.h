#pragma once

#include <QUrl>

#include <functional>

namespace tarnwick {

// Whether a file is a cloud placeholder whose content is not on the disk, so
// that reading it would start a download. Linux volumes keep no such
// dataless files, so the built-in test (an empty function) says no for every
// file; a caller that knows of files not yet present (the plan preview)
// passes its own.
using PlaceholderTest = std::function<bool(const QUrl&)>;

inline bool isPlaceholder(const PlaceholderTest& test, const QUrl& url)
{
    return test && test(url);
}

} // namespace tarnwick
