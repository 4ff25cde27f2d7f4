#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarnwick {

// The maximal runs of the characters (whole code points) of `text` that
// `belongs` accepts, in order; every other character separates them.
QStringList characterRuns(const QString& text, bool (*belongs)(char32_t));

// The same runs as views into `text`, for callers that only compare them.
QList<QStringView> characterRunViews(QStringView text, bool (*belongs)(char32_t));

} // namespace tarnwick
