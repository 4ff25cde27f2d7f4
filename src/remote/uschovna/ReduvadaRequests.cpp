/*
 * Builds the requests of a send as plain values and sends nothing itself. The form requests share
 * one builder that adds the stamp, the headers and the encoded body, while a chunk carries raw
 * bytes and describes itself in headers. The session is not set here, so the caller has to attach
 * it before sending, or the cookies of the first page are not shared.
 */
#include "remote/uschovna/ReduvadaRequests.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Reduvada {
namespace {

QUrl pageAddress(const QUrl& service) { return Http::appendingPath(service, u"poslat-zasilku"_s); }

// The bare stamp is the whole query: the address ends in "?" and digits.
QUrl stamped(QUrl url, qint64 stamp)
{
    url.setQuery(QString::number(stamp));
    return url;
}

// The referer is built from `service` even when `url` lies on the upload server, so both hosts are
// told of the same page.
Http::Request form(const QUrl& service, const QUrl& url, const Fields& fields, qint64 stamp)
{
    return {.url = stamped(url, stamp),
            .method = "POST",
            .headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"},
                        {"X-Requested-With", "XMLHttpRequest"},
                        {"Accept", "application/json, text/javascript, */*; q=0.01"},
                        {"Referer", pageAddress(service).toString(QUrl::FullyEncoded).toUtf8()}},
            .body = formBody(fields),
            .timeout = kRequestTimeout};
}

} // namespace

Http::Request pageRequest(const QUrl& service)
{
    return {.url = pageAddress(service), .headers = {{"Accept", "text/html"}}, .timeout = kRequestTimeout};
}

Http::Request targetRequest(const QUrl& service, const QStringList& names, qint64 size, qint64 stamp)
{
    Fields fields;
    // One field per file under the same name, which is why Fields is a list and not a map. Files
    // "a" and "b" give "filenames%5B%5D=a&filenames%5B%5D=b" in the body, in that order.
    for (const QString& name : names)
        fields.append({u"filenames[]"_s, name});
    fields.append({u"size"_s, QString::number(size)});
    return form(service, Http::appendingPath(service, u"ajax/package_target/"_s), fields, stamp);
}

Http::Request serverTestRequest(const QUrl& service, const QUrl& server, qint64 stamp)
{
    return form(service, Http::appendingPath(server, u"ajax/test_xss"_s), {{u"test"_s, u"test"_s}}, stamp);
}

Http::Request createRequest(const QUrl& service, const QUrl& base, const Package& package, qint64 stamp)
{
    Fields fields{{u"sender_mail"_s, package.sender}};
    for (const QString& recipient : package.recipients)
        fields.append({u"package_recipients[]"_s, recipient});
    // The two fields with fixed values go out the same for every package; the others come from the
    // user's input.
    fields += Fields{{u"message"_s, package.message},
                     {u"premium_checkbox"_s, u"0"_s},
                     {u"vice_moznosti"_s, u"1"_s},
                     {u"mail_subject"_s, package.subject},
                     {u"language_to"_s, package.language}};
    return form(service, Http::appendingPath(base, u"ajax/zalozeni_zasilky"_s), fields, stamp);
}

Http::Request chunkRequest(const QUrl& service, const QUrl& base, const Chunk& chunk, qint64 stamp)
{
    // Here the stamp is the last part of the path and not the query, unlike in the form requests.
    const QUrl url = Http::appendingPath(Http::appendingPath(base, u"ajax/ajax_upload"_s), QString::number(stamp));
    // With 100 bytes of a 300-byte file at offset 200, X_SIZE is 300, X_USIZE 200 and X_CSIZE 100.
    // X_CSIZE is taken from the data itself, so a short read at the end of a file is still
    // described correctly.
    return {.url = url,
            .method = "POST",
            .headers = {{"X-Requested-With", "XMLHttpRequest"},
                        {"Content-Type", "application/octet-stream"},
                        {"Referer", pageAddress(service).toString(QUrl::FullyEncoded).toUtf8()},
                        {"X_PACKAGE", chunk.package.toUtf8()},
                        {"X_NAME", nameHeader(chunk.name)},
                        {"X_SIZE", QByteArray::number(chunk.size)},
                        {"X_USIZE", QByteArray::number(chunk.offset)},
                        {"X_CSIZE", QByteArray::number(chunk.data.size())},
                        {"X_TMP", chunk.token.toUtf8()}},
            .body = chunk.data,
            .timeout = kChunkTimeout};
}

// Goes to the service even when the chunks went to an upload server. The path is the one that
// creates a package; only the fields tell the two requests apart.
Http::Request finishRequest(const QUrl& service, const QString& code, qint64 stamp)
{
    return form(service, Http::appendingPath(service, u"ajax/zalozeni_zasilky"_s),
                {{u"package_code"_s, code}, {u"dokoncit"_s, u"true"_s}}, stamp);
}

QUrl packageLink(const QUrl& service, const QString& code)
{
    return Http::appendingPath(Http::appendingPath(service, u"zasilka"_s), code);
}

} // namespace tarnwick::Reduvada
