#include "core/files/ResolvedPath.h"

#include "platform/files/NativePath.h"

#include <QDir>
#include <QStringList>

#include <cstdlib>

namespace tarnwick {

namespace {

// The path with every link resolved; empty when it leads nowhere.
QString canonicalPath(const QString& path)
{
    char* resolved = ::realpath(nativePath(path).constData(), nullptr);
    const QString canonical = resolved ? pathText(resolved) : QString();
    std::free(resolved);
    return canonical;
}

} // namespace

QString standardizedPath(const QUrl& url)
{
    return QDir::cleanPath(url.isLocalFile() ? localPath(url) : url.path());
}

QString resolvedPath(const QUrl& url)
{
    const QString standardized = standardizedPath(url);
    QString existing = standardized;
    QStringList missing;
    while (!existing.isEmpty()) {
        const QString canonical = canonicalPath(existing);
        if (!canonical.isEmpty()) {
            if (missing.isEmpty())
                return canonical;
            return (canonical == u'/' ? canonical : canonical + u'/') + missing.join(u'/');
        }
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0 || existing == u'/')
            break;
        missing.prepend(existing.mid(slash + 1));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    return standardized;
}

} // namespace tarnwick
