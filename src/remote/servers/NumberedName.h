#pragma once

#include <QSet>
#include <QString>

namespace tarnwick::ServerBrowser {

// `name` when it is not taken, else the first free "base N.ext" from N = 2
// ("report 3.pdf", "archive.tar 2.gz"); a folder's name is never split at a
// dot ("draft.final 2").
QString numberedName(const QString& name, const QSet<QString>& taken, bool isFolder);

} // namespace tarnwick::ServerBrowser
