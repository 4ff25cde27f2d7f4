/*
 * Joins a base folder and a relative path purely as text.
 */
#include "remote/servers/RemotePath.h"

namespace tarnwick {

QString remotePath(const QString& base, const QString& relative)
{
    QString folder = base;
    // One slash goes at most: "/a//" and "x" give "/a//x".
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (relative.isEmpty())
        return folder;
    if (folder.isEmpty())
        return relative;
    if (folder == u"/")
        return u'/' + relative;
    return folder + u'/' + relative;
}

} // namespace tarnwick
