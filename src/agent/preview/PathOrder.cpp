#include "agent/preview/PathOrder.h"

#include "agent/services/PreviewTargetGuards.h"
#include "platform/files/NativePath.h"

#include <algorithm>
#include <utility>

namespace tarnwick::Agent {

QList<QUrl> nonLinks(const QList<QUrl>& urls)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (!isSymbolicLink(url))
            kept.append(url);
    }
    return kept;
}

QStringList nonEmptyStrings(const QStringList& texts)
{
    QStringList kept;
    for (const QString& text : texts) {
        if (!text.isEmpty())
            kept.append(text);
    }
    return kept;
}

void sortByPath(QList<QUrl>& urls)
{
    // Each path is composed and widened to code points once, not per
    // comparison: UTF-16 units alone would put characters beyond the basic
    // plane before U+E000 … U+FFFF.
    QList<std::pair<QList<uint>, QUrl>> keyed;
    keyed.reserve(urls.size());
    for (QUrl& url : urls)
        keyed.append({localPath(url).normalized(QString::NormalizationForm_C).toUcs4(), std::move(url)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype index = 0; index < keyed.size(); ++index)
        urls[index] = std::move(keyed[index].second);
}

QList<QUrl> sortedByPath(QList<QUrl> urls)
{
    sortByPath(urls);
    return urls;
}

} // namespace tarnwick::Agent
