/*
 * Takes the service's hosts from the settings and builds or checks addresses with them. The web
 * and CSS hosts keep their built-in values when the setting is missing or blank. A scheme is not
 * configured: it follows from isLoopback, both for the addresses built here and for the font
 * addresses allowsFile is asked about.
 */
#include "fonts/google/GoogleHosts.h"

#include "platform/store/Defaults.h"

#include <QHostAddress>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// "host" or "host:port" as an address with the scheme its host gets.
QUrl hostUrl(const QString& host)
{
    // The leading "//" marks the text as a host; without it "localhost:8080" would be read as the
    // scheme "localhost".
    QUrl url(u"//"_s + host.trimmed());
    url.setScheme(GoogleHosts::isLoopback(url.host()) ? u"http"_s : u"https"_s);
    return url;
}

} // namespace

GoogleHosts GoogleHosts::fromDefaults(const Defaults& defaults)
{
    GoogleHosts hosts;
    if (const auto web = defaults.text(u"googleFontsHost"_s); web && !web->trimmed().isEmpty())
        hosts.web = *web;
    if (const auto css = defaults.text(u"googleFontsCSSHost"_s); css && !css->trimmed().isEmpty())
        hosts.css = *css;
    // A list replaces the built-in file hosts even when no usable entry is left in it, and
    // allowsFile then refuses every address. A single text stands for a list of one.
    if (const auto files = defaults.list(u"googleFontsFileHosts"_s)) {
        QStringList named;
        for (const QVariant& file : *files)
            if (file.typeId() == QMetaType::QString && !file.toString().trimmed().isEmpty())
                named.append(file.toString());
        hosts.files = named;
    } else if (const auto file = defaults.text(u"googleFontsFileHosts"_s); file && !file->trimmed().isEmpty()) {
        hosts.files = {*file};
    }
    return hosts;
}

QUrl GoogleHosts::metadataUrl() const
{
    QUrl url = hostUrl(web);
    url.setPath(u"/metadata/fonts"_s);
    return url;
}

QUrl GoogleHosts::cssBase() const { return hostUrl(css); }

QUrl GoogleHosts::specimenUrl(const QString& family) const
{
    QUrl url = hostUrl(web);
    url.setPath(u"/specimen/"_s + QString(family).replace(u' ', u'+'));
    return url;
}

bool GoogleHosts::allowsFile(const QUrl& url) const
{
    if (!url.isValid() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == u"https"_s;
    if (!secure && !(scheme == u"http"_s && isLoopback(url.host())))
        return false;
    // A port left out counts as the scheme's own on both sides: over HTTPS the entry "host"
    // matches "host:443" but not "host:8443".
    const int defaultPort = secure ? 443 : 80;
    return std::any_of(files.cbegin(), files.cend(), [&](const QString& file) {
        const QUrl allowed(u"//"_s + file.trimmed());
        return allowed.isValid() && !allowed.host().isEmpty()
            && allowed.host().compare(url.host(), Qt::CaseInsensitive) == 0
            && allowed.port(defaultPort) == url.port(defaultPort);
    });
}

bool GoogleHosts::isLoopback(const QString& host)
{
    const QHostAddress address(host);
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback());
}

} // namespace tarnwick
