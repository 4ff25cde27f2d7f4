#include "remote/rclone/RcloneCheck.h"

#include "platform/threads/WorkPool.h"

#include <QPointer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <utility>

namespace tarnwick {

namespace {

struct Answer {
    std::optional<QUrl> tool;
    QList<Rclone::Remote> remotes;
};

} // namespace

RcloneCheck::RcloneCheck(Folders folders, QObject* parent) : QObject(parent), folders_(std::move(folders)) {}

QStringList RcloneCheck::names(const QString& type) const
{
    QStringList names;
    for (const Rclone::Remote& remote : remotes_)
        if (remote.type == type)
            names.append(remote.name);
    return names;
}

QCoro::Task<> RcloneCheck::refresh()
{
    const quint64 generation = ++started_;
    const QStringList folders = folders_();
    const QPointer<RcloneCheck> self(this);
    QFuture<Answer> looking = QtConcurrent::run(&workPool(), [folders] {
        Answer answer{Rclone::toolURL(folders), {}};
        if (answer.tool)
            answer.remotes = Rclone::remotes(*answer.tool);
        return answer;
    });
    Answer answer = co_await looking;
    if (!self || generation <= self->taken_)
        co_return;
    self->taken_ = generation;
    // A look that finds what the last one found changes nothing: the views
    // built from it (an account menu the user has open) stay as they are.
    if (self->checked_ && self->tool_ == answer.tool && self->remotes_ == answer.remotes)
        co_return;
    self->tool_ = std::move(answer.tool);
    self->remotes_ = std::move(answer.remotes);
    self->checked_ = true;
    Q_EMIT self->changed();
}

} // namespace tarnwick
