#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace tarnwick {

// The names of the path bar's crumbs: "/", then each folder of the
// standardised path. A path through a saved-server file shows as a server
// path instead: "/", the server's name (ServerBrowser::serverName), then the
// folders inside the server.
QStringList crumbNames(const QUrl& url);

// The folder crumb `index` of `url` stands for: the root at 0 or below, the
// folder with the first `index` components after it, the folder itself at
// or beyond its last crumb. On a server, crumbs 0 and 1 stand for the
// saved-server file, later ones for the folders inside it.
QUrl crumbURL(qsizetype index, const QUrl& url);

// Which crumbs the path bar draws when its row is `available` wide: the
// first and the last index. `widths` holds the folder's crumbs, then the
// deeper trail crumbs; `current` is the tab's own folder crumb, which is
// always drawn. Crumbs before the first fold into a leading control, trail
// crumbs after the last into a trailing one, each `control` wide and kept
// `gap` apart like the crumbs.
std::pair<qsizetype, qsizetype> fitCrumbs(const QList<double>& widths, qsizetype current,
                                          double available, double gap, double control);

} // namespace tarnwick
