#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarnwick::FileOps {

// Copies items: forgets a previous Cut through `clearCutMark` (the shared cut
// mark's clear), empties the clipboard and puts the file URLs on it in the
// given order, with `text` beside them when there is one. An empty list
// leaves the clipboard empty. Main thread only.
void copyToPasteboard(const QList<QUrl>& urls, const std::function<void()>& clearCutMark,
                      const QString& text = {});

} // namespace tarnwick::FileOps
