#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace tarnwick::test {

// Plays the user's browser for Google sign-in: given the authorization
// page's address it loads the page (Google's endpoint stand-in on
// 127.0.0.1) and then "signs in" by requesting the redirect URI the address
// names, with the query Google would send back, as the browser does when
// Google's page redirects it. The requests go out from the event loop, as
// the browser answers in its own time.
class GoogleSignInBrowser {
public:
    // The callback's query for an authorization address's items; by
    // default a code and the state the address carries.
    std::function<QString(const QUrlQuery& authorization)> callbackQuery = [](const QUrlQuery& authorization) {
        return QStringLiteral("code=4%2F0-the-code&scope=email&state=")
               + QString::fromLatin1(QUrl::toPercentEncoding(authorization.queryItemValue(
                   QStringLiteral("state"), QUrl::FullyDecoded)));
    };
    // Whether a browser could be started at all.
    bool starts = true;
    // Whether it goes to the redirect (a user who never finishes does not).
    bool signsIn = true;

    QList<QUrl> opened;
    // The authorization pages' answers' statuses.
    QList<int> pageStatuses;
    int answers = 0;
    int lastStatus = 0;
    QByteArray lastPage;

    // The BrowserLauncher seam.
    std::function<bool(const QUrl&)> launcher()
    {
        return [this](const QUrl& url) {
            opened.append(url);
            if (signsIn)
                loadPageThenRedirect(url);
            return starts;
        };
    }

    void loadPageThenRedirect(const QUrl& authorization)
    {
        QNetworkReply* reply = manager_.get(QNetworkRequest(authorization));
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, authorization] {
            pageStatuses.append(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
            reply->deleteLater();
            visitRedirect(authorization);
        });
    }

    // Requests the redirect URI of `authorization` with its callback query.
    void visitRedirect(const QUrl& authorization)
    {
        const QUrlQuery query(authorization);
        const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        get(QUrl(redirect.toString() + QStringLiteral("/?") + callbackQuery(query)));
    }

    void get(const QUrl& url)
    {
        QNetworkReply* reply = manager_.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            ++answers;
            lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            lastPage = reply->readAll();
            reply->deleteLater();
        });
    }

private:
    QNetworkAccessManager manager_;
};

} // namespace tarnwick::test
