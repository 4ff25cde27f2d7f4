#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The browsers whose saved sign-in yt-dlp can borrow ("--cookies-from-
// browser"), and which of them are installed: a browser is installed when
// one of its desktop entries is in the applications folder of an XDG data
// folder. Asked afresh on every call; reads only file facts.
namespace tarnwick::VideoDownload {

struct SignInBrowser {
    QString id;     // the name yt-dlp knows it by
    QString title;  // shown as it is
    QStringList desktopEntries;  // its ".desktop" names, without the extension

    friend bool operator==(const SignInBrowser&, const SignInBrowser&) = default;

    // Chrome, Chromium, Brave, Edge, Vivaldi, Opera, Firefox, in this order.
    static const QList<SignInBrowser>& all();
    // The rows of all() that are installed now, in the same order.
    static QList<SignInBrowser> installed();
    // The title of the browser with exactly this id; an unknown id itself.
    static QString titleFor(const QString& id);

    bool isInstalled() const;
};

} // namespace tarnwick::VideoDownload
