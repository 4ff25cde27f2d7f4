#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarnwick {

class Defaults;

// Where the Google Fonts client talks to, from the settings
// "googleFontsHost" (metadata and specimen pages), "googleFontsCSSHost"
// (the CSS API) and "googleFontsFileHosts" (the hosts font files may come
// from). Each is a host with an optional port. Requests go over HTTPS;
// a loopback host is spoken to in plain HTTP, which only a test's own
// server on this machine answers.
struct GoogleHosts {
    QString web = QStringLiteral("fonts.google.com");
    QString css = QStringLiteral("fonts.googleapis.com");
    QStringList files{QStringLiteral("fonts.gstatic.com")};

    static GoogleHosts fromDefaults(const Defaults& defaults);

    QUrl metadataUrl() const;
    // Scheme and host of the CSS API.
    QUrl cssBase() const;
    // "https://<web host>/specimen/Open+Sans".
    QUrl specimenUrl(const QString& family) const;
    // Whether a style sheet's font address may be fetched: HTTPS (or plain
    // HTTP to a loopback host) on one of the file hosts, port included.
    bool allowsFile(const QUrl& url) const;

    static bool isLoopback(const QString& host);
};

} // namespace tarnwick
