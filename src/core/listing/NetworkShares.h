#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The network shares the desktop's GIO mounted (through the connect sheet or
// any other program of the session), as GVfs shows them: one folder per
// mount in its FUSE folder. The cloud drives GVfs mounts there are
// CloudDisks', not shares.
//
// Contract: nothing fails, nothing keeps state; any thread.
namespace tarnwick::NetworkShares {

struct Share {
    QUrl url;
    QString title;

    friend bool operator==(const Share&, const Share&) = default;
};

// Every folder in `gvfsMounts` that is no cloud drive, by ascending mount
// name, titled by shareTitle. Blocking: it lists the FUSE folder, which
// waits on the GVfs daemons, so callers ask it off the main thread.
QList<Share> sharesAt(const QUrl& gvfsMounts);

// What a GVfs mount name stands for: "photos on nas" for
// "smb-share:server=nas,share=photos" (an AFP volume alike), else the host
// ("127.0.0.1" for "dav:host=127.0.0.1,port=8080,ssl=false"), else the name
// as it is. Values are unescaped.
QString shareTitle(const QString& mountName);

} // namespace tarnwick::NetworkShares
