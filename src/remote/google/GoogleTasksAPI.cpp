/*
 * Builds the addresses and requests for Google Tasks and turns replies into lists, tasks, page
 * tokens or a thrown Failure. Addresses start from the API's root, with ids percent-encoded before
 * they are joined into the path, and requests are returned unsent. `check` judges a reply's status
 * and body; the parsers then read a body that passed, throw when it is no JSON object and skip
 * single items they can't use. Tasks go through `treeOrdered` last, which sets their depth. No
 * state is shared between calls.
 */
#include "remote/google/GoogleTasksAPI.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "remote/google/GoogleAddress.h"
#include "remote/google/GoogleJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace tarnwick::GoogleTasksAPI {

namespace {

// The most of an error body quoted in its message.
constexpr qsizetype kQuotedBytes = 2000;

QByteArray rootText(const QUrl& root)
{
    QByteArray text = root.toEncoded();
    while (text.endsWith('/'))
        text.chop(1);
    return text;
}

QUrl address(const QByteArray& text)
{
    // The text is percent-encoded already; reading it as such keeps a "%2F" inside an id from
    // turning into a path separator.
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

Http::Request jsonRequest(const QUrl& url, const QByteArray& method, const QJsonObject& body)
{
    return {.url = url,
            .method = method,
            .headers = {{"Content-Type", "application/json"}},
            .body = QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

QString unreadable()
{
    return localized(u"Google Tasks sent an unreadable reply."_s);
}

QJsonObject replyObject(const QByteArray& body)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parsing);
    // An array is valid JSON but no reply, so it is refused like broken text.
    if (parsing.error != QJsonParseError::NoError || !document.isObject())
        throw Failure::failed(unreadable());
    return document.object();
}

// The reply's "items" when it is an array of objects; anything else is none.
QList<QJsonObject> items(const QByteArray& body)
{
    return GoogleJson::objects(replyObject(body).value(u"items"_s));
}

using GoogleJson::text;

// The first bytes of a body that is not Google's JSON, as text; a character
// the cut splits is left out, and bytes that are no UTF-8 give nothing.
QString quoted(const QByteArray& body)
{
    // Stateful: an incomplete last sequence waits for bytes that never come
    // instead of counting as an error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body.left(kQuotedBytes));
    return decoder.hasError() ? QString() : text;
}

bool containsAny(const QStringList& reasons, std::initializer_list<QLatin1StringView> wanted)
{
    // Whole reasons are compared, with upper and lower case told apart.
    for (const QLatin1StringView each : wanted)
        if (reasons.contains(QString(each)))
            return true;
    return false;
}

} // namespace

Failure Failure::apiDisabled(const QString& googleSaid)
{
    return Failure(Kind::apiDisabled,
                   localized(u"Google Tasks API is off. Enable the Google Tasks API in the same Google Cloud project as "
                             "your OAuth client ID (APIs & Services ▸ Library ▸ Google Tasks API ▸ Enable), then "
                             "refresh.\n\nGoogle said: %1"_s)
                       .arg(googleSaid));
}

Failure Failure::failed(const QString& text)
{
    return Failure(Kind::failed, text);
}

Failure Failure::needsReauth()
{
    return Failure(Kind::needsReauth, localized(u"Sign in again to allow Google Tasks."_s));
}

QUrl root(const Defaults& defaults)
{
    const std::optional<QUrl> base = safeGoogleAddress(defaults.text(QString(kBaseKey)).value_or(QString()));
    return base.value_or(QUrl(u"https://tasks.googleapis.com/tasks/v1"_s));
}

QByteArray encoded(const QString& text)
{
    // A slash or "&" in an id becomes "%2F" or "%26", so it can neither split the path nor start
    // another query item.
    return QUrl::toPercentEncoding(text);
}

QUrl tasksURL(const QUrl& root, const QString& list, const std::optional<QString>& pageToken)
{
    // Hidden tasks are asked for along with completed ones, because tasks completed in Google's
    // own apps become hidden and would be missing otherwise.
    QByteArray text = rootText(root) + "/lists/" + encoded(list) + "/tasks?showCompleted=true&showHidden=true&maxResults=100";
    if (pageToken)
        text += "&pageToken=" + encoded(*pageToken);
    return address(text);
}

QUrl listURL(const QUrl& root, const QString& list)
{
    // The list itself is addressed under "users/@me", while its tasks hang under plain "lists".
    return address(rootText(root) + "/users/@me/lists/" + encoded(list));
}

QUrl taskURL(const QUrl& root, const QString& list, const QString& task)
{
    return address(rootText(root) + "/lists/" + encoded(list) + "/tasks/" + encoded(task));
}

Http::Request insertRequest(const QUrl& root, const QString& list, const QString& title)
{
    return jsonRequest(address(rootText(root) + "/lists/" + encoded(list) + "/tasks"), "POST",
                       QJsonObject{{u"title"_s, title}});
}

Http::Request reopenRequest(const QUrl& root, const QString& list, const QString& task)
{
    // The null clears the completion time; in a PATCH a key that is left out would keep its old
    // value.
    return jsonRequest(taskURL(root, list, task), "PATCH",
                       QJsonObject{{u"completed"_s, QJsonValue::Null}, {u"status"_s, u"needsAction"_s}});
}

Http::Request moveRequest(const QUrl& root, const QString& list, const QString& task,
                          const std::optional<QString>& parent, const std::optional<QString>& previous)
{
    // Without a parent the task goes to the top level, and without a previous sibling it goes
    // first. Parent "p" and previous "q" end the address in "/move?parent=p&previous=q"; with
    // neither there is no question mark.
    QByteArrayList items;
    if (parent)
        items.append("parent=" + encoded(*parent));
    if (previous)
        items.append("previous=" + encoded(*previous));
    QByteArray text = taskURL(root, list, task).toEncoded() + "/move";
    if (!items.isEmpty())
        text += '?' + items.join('&');
    return {.url = address(text), .method = "POST"};
}

Http::Request renameListRequest(const QUrl& root, const QString& list, const QString& title)
{
    return jsonRequest(listURL(root, list), "PATCH", QJsonObject{{u"title"_s, title}});
}

void check(int status, const QByteArray& body)
{
    if (status >= 200 && status <= 299)
        return;
    // A body that is no JSON leaves `error` empty, so the lookups below find nothing and the
    // body's own text serves as the message.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue errorValue = document.object().value(u"error"_s);
    const QJsonObject error = errorValue.toObject();
    // Only an "error" object can hold a message; for {"error":"denied"} the body is quoted
    // instead.
    const std::optional<QString> googleMessage =
        errorValue.isObject() ? text(error, u"message"_s) : std::optional<QString>();
    const QString message = googleMessage.value_or(quoted(body));
    QStringList reasons;
    // Google's error replies give reasons under "errors" or under "details", depending on their
    // shape. Both are gathered, and a missing array reads as empty.
    for (const QString& array : {u"errors"_s, u"details"_s})
        for (const QJsonValue entry : error.value(array).toArray())
            if (const std::optional<QString> reason = text(entry.toObject(), u"reason"_s))
                reasons.append(*reason);
    const QString shown = message.isEmpty() ? u"HTTP %1"_s.arg(status) : message;
    if (status == 403) {
        // The disabled API is tested first: such a reply can also carry the status
        // PERMISSION_DENIED, and the next test would then ask for a new sign-in that changes
        // nothing. The wording is searched too, for replies without a known reason.
        if (containsAny(reasons, {"accessNotConfigured"_L1, "SERVICE_DISABLED"_L1})
            || shown.contains(u"has not been used"_s, Qt::CaseInsensitive)
            || shown.contains(u"is disabled"_s, Qt::CaseInsensitive))
            throw Failure::apiDisabled(shown);
        if (containsAny(reasons, {"insufficientPermissions"_L1, "ACCESS_TOKEN_SCOPE_INSUFFICIENT"_L1})
            || text(error, u"status"_s) == u"PERMISSION_DENIED"_s
            || shown.contains(u"insufficient"_s, Qt::CaseInsensitive))
            throw Failure::needsReauth();
    }
    // Reached by other statuses and by a 403 that neither test recognised. A 404 with the message
    // "Not found" reads "Google Tasks: Not found (HTTP 404)" in English.
    throw Failure::failed(localized(u"Google Tasks: %1 (HTTP %2)"_s).arg(shown).arg(status));
}

QList<GoogleTaskList> parseLists(const QByteArray& body)
{
    QList<GoogleTaskList> lists;
    for (const QJsonObject& item : items(body)) {
        const std::optional<QString> id = text(item, u"id"_s);
        if (!id)
            continue;
        const QString title = text(item, u"title"_s).value_or(QString()).trimmed();
        // The service's own name for a list it holds untitled.
        lists.append({*id, title.isEmpty() ? u"Tasks"_s : title});
    }
    return lists;
}

QList<GoogleTask> parseTasks(const QByteArray& body)
{
    QList<GoogleTask> tasks;
    for (const QJsonObject& item : items(body))
        if (std::optional<GoogleTask> task = GoogleTask::fromJson(item))
            tasks.append(std::move(*task));
    // The ordering knows this page's tasks only, so a subtask whose parent is on another page
    // counts as top level here.
    return treeOrdered(tasks);
}

std::optional<QString> nextPageToken(const QByteArray& body)
{
    const std::optional<QString> token = text(replyObject(body), u"nextPageToken"_s);
    // An empty token reads as none, so a caller that follows the pages stops there.
    return token && !token->isEmpty() ? token : std::nullopt;
}

QList<GoogleTask> treeOrdered(const QList<GoogleTask>& tasks)
{
    // The ids are gathered in a pass of their own because a subtask may come before its parent in
    // the input.
    QSet<QString> ids;
    ids.reserve(tasks.size());
    for (const GoogleTask& task : tasks)
        ids.insert(task.id);
    QHash<QString, QList<qsizetype>> children;
    QList<qsizetype> tops;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const std::optional<QString>& parent = tasks[i].parent;
        if (parent && ids.contains(*parent))
            children[*parent].append(i);
        else
            tops.append(i);
    }
    QList<GoogleTask> ordered;
    ordered.reserve(tasks.size());
    // Take A, C under A, B, D under C, and E under an unknown X. The tops are A, B and E, and the
    // result is A 0, C 1, B 0, E 0. D is grouped under C, but only the children of tops are looked
    // up, so it drops out, as does a task that names itself as parent.
    for (const qsizetype top : tops) {
        ordered.append(tasks[top]);
        // Written even though it is 0, since the input may carry a depth from an earlier ordering.
        ordered.last().depth = 0;
        for (const qsizetype child : children.value(tasks[top].id)) {
            ordered.append(tasks[child]);
            ordered.last().depth = 1;
        }
    }
    return ordered;
}

} // namespace tarnwick::GoogleTasksAPI
