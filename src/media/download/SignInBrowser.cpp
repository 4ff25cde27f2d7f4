/*
 * Keeps a fixed table of browsers and filters it by looking for desktop entries on disk. The table
 * is built once, on the first call of all(), and the other functions walk it; what is installed is
 * not cached.
 */
#include "media/download/SignInBrowser.h"

#include "platform/store/XdgFolders.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {

const QList<SignInBrowser>& SignInBrowser::all()
{
    static const QList<SignInBrowser> browsers{
        {u"chrome"_s, u"Chrome"_s, {u"google-chrome"_s}},
        {u"chromium"_s, u"Chromium"_s, {u"chromium"_s, u"chromium-browser"_s}},
        {u"brave"_s, u"Brave"_s, {u"brave-browser"_s}},
        {u"edge"_s, u"Edge"_s, {u"microsoft-edge"_s}},
        {u"vivaldi"_s, u"Vivaldi"_s, {u"vivaldi-stable"_s}},
        {u"opera"_s, u"Opera"_s, {u"opera"_s}},
        {u"firefox"_s, u"Firefox"_s, {u"firefox"_s, u"firefox-esr"_s}},
    };
    return browsers;
}

QList<SignInBrowser> SignInBrowser::installed()
{
    QList<SignInBrowser> found;
    for (const SignInBrowser& browser : all())
        if (browser.isInstalled())
            found << browser;
    return found;
}

QString SignInBrowser::titleFor(const QString& id)
{
    // The match is exact and case-sensitive: "firefox" gives "Firefox", but "FireFox" comes back
    // unchanged.
    for (const SignInBrowser& browser : all())
        if (browser.id == id)
            return browser.title;
    return id;
}

bool SignInBrowser::isInstalled() const
{
    QStringList folders{XdgFolders::dataHome()};
    folders << XdgFolders::dataDirs();
    // One hit is enough, in whichever folder: Firefox counts as installed with either
    // firefox.desktop or firefox-esr.desktop. isFile() follows symbolic links, so a dangling link
    // does not count.
    for (const QString& folder : folders)
        for (const QString& entry : desktopEntries)
            if (QFileInfo(folder + u"/applications/"_s + entry + u".desktop"_s).isFile())
                return true;
    return false;
}

} // namespace tarnwick::VideoDownload
