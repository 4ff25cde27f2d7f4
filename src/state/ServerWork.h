#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

#include <sys/types.h>

// What the saved-server actions share: running the server's part off the
// main thread, telling a stop from a failure, the failed notice, the facts
// of a local item a question shows, and when "update" copies.
namespace tarnwick {

class AppState;

// How a server's part ended when it did not succeed.
struct ServerFailure {
    QString text;           // the error's sentence
    bool cancelled = false; // the user stopped it: nothing is said
};

// Runs the work on the work pool; its failure, or none.
QCoro::Task<std::optional<ServerFailure>> onServer(std::function<void()> work);

// A failed notice for 6 seconds: `title` localised with the server's name
// for "%1", and the text as given.
void showServerFailure(AppState& state, const char* title, const QString& server, const QString& text);

// A local item as lstat sees it (the path itself, links not followed).
struct LocalFacts {
    bool exists = false;
    bool isFolder = false;
    qint64 size = 0;
    std::optional<QDateTime> modified; // the content's modification time
};
LocalFacts localFacts(const QUrl& url);

// Whether "update" copies the source over the target: never without the
// source's date, always without the target's, else only when the source is
// newer by at least 2 seconds (closer dates count as the same age, which
// file systems that keep coarse times need).
bool updateCopies(const std::optional<QDateTime>& source, const std::optional<QDateTime>& target);

} // namespace tarnwick
