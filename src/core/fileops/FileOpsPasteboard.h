#pragma once

#include <QList>
#include <QUrl>

#include <functional>

namespace tarnwick::FileOps {

// Copies items: forgets a previous Cut through `clearCutMark` (the shared cut
// mark's clear), empties the clipboard and puts the file URLs on it in the
// given order. An empty list leaves the clipboard empty. Main thread only.
void copyToPasteboard(const QList<QUrl>& urls, const std::function<void()>& clearCutMark);

} // namespace tarnwick::FileOps
