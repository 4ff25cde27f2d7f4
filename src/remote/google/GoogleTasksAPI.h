#pragma once

#include "platform/Error.h"
#include "platform/network/HttpExchange.h"
#include "remote/google/GoogleTask.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class Defaults;

// The Google Tasks API v1 as requests and replies: the addresses and
// requests of lists and tasks, the reading of replies into records and of
// error replies into one Failure. Sends nothing: every request goes through
// GoogleSession::authorizedData, whose status and body `check` judges.
// Pure functions, any thread.
namespace GoogleTasksAPI {

// A failure of a Tasks request; the message is the user's sentence
// (`failed`'s is the text built from Google's reply, unchanged).
class Failure : public Error {
public:
    enum class Kind { apiDisabled, failed, needsReauth };

    static Failure apiDisabled(const QString& googleSaid);
    static Failure failed(const QString& text);
    static Failure needsReauth();

    Kind kind() const { return kind_; }
    bool operator==(const Failure& other) const { return kind_ == other.kind_ && message() == other.message(); }

private:
    Failure(Kind kind, const QString& message) : Error(message), kind_(kind) {}

    Kind kind_;
};

// The setting naming the API's base address; https, or http on the loopback
// address only (the request carries the bearer token), else the published
// "https://tasks.googleapis.com/tasks/v1".
inline constexpr QLatin1StringView kBaseKey{"googleTasksBase"};
QUrl root(const Defaults& defaults);

// Ids and page tokens as they go into an address: letters, digits and
// "-._~" stay, everything else is percent-encoded as UTF-8.
QByteArray encoded(const QString& text);

// GET: a page of a list's tasks, completed and hidden ones included, 100 at
// most.
QUrl tasksURL(const QUrl& root, const QString& list, const std::optional<QString>& pageToken = std::nullopt);
QUrl listURL(const QUrl& root, const QString& list);
QUrl taskURL(const QUrl& root, const QString& list, const QString& task);

// JSON bodies are compact with sorted keys; every request has 60 seconds.
Http::Request insertRequest(const QUrl& root, const QString& list, const QString& title);
Http::Request reopenRequest(const QUrl& root, const QString& list, const QString& task);
// POST <task>/move, with "parent=" and "previous=" for those given; no body.
Http::Request moveRequest(const QUrl& root, const QString& list, const QString& task,
                          const std::optional<QString>& parent, const std::optional<QString>& previous);
Http::Request renameListRequest(const QUrl& root, const QString& list, const QString& title);

// Passes a 2xx status; else throws Failure: for 403 apiDisabled (the API is
// off in the client's project) or needsReauth (the sign-in lacks the
// tasks scope) when Google's reasons or message say so; otherwise failed,
// "Google Tasks: <message> (HTTP <status>)", the message being Google's or
// the body's first 2,000 bytes, or "HTTP <status>" when there is neither.
void check(int status, const QByteArray& body);

// Replies, which throw Failure failed "Google Tasks sent an unreadable
// reply." when the body is no JSON object. Items that are no tasks or
// lists are skipped; no "items" is none.
QList<GoogleTaskList> parseLists(const QByteArray& body);
// One page's tasks, tree ordered.
QList<GoogleTask> parseTasks(const QByteArray& body);
std::optional<QString> nextPageToken(const QByteArray& body);

// Each top-level task (no parent, or one not in the list) at depth 0, then
// its subtasks in input order at depth 1. A subtask of a subtask is left
// out.
QList<GoogleTask> treeOrdered(const QList<GoogleTask>& tasks);

} // namespace GoogleTasksAPI

} // namespace tarnwick
