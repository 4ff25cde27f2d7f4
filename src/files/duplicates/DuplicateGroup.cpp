#include "files/duplicates/DuplicateGroup.h"

#include "platform/files/NativePath.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The code points of path text. A lone surrogate, which stands for a byte
// of a name that is not UTF-8, counts as itself, so two such names never
// compare equal.
std::u32string codePoints(const QString& text)
{
    std::u32string points;
    points.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            points.push_back(c.unicode());
        }
    }
    return points;
}

std::u32string pathKey(const QUrl& url)
{
    return codePoints(localPath(url).normalized(QString::NormalizationForm_C));
}

} // namespace

bool pathPrecedes(const QUrl& first, const QUrl& second)
{
    return pathKey(first) < pathKey(second);
}

bool groupOrder(const DuplicateFile& first, const DuplicateFile& second)
{
    if (first.created != second.created)
        return first.created < second.created;
    return pathPrecedes(first.url, second.url);
}

} // namespace tarnwick
