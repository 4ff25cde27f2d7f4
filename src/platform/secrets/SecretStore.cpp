/*
 * Reads, writes and deletes keychain items as coroutines over QtKeychain jobs. Each call builds
 * its job with job(), awaits it through run(), and only then may look at the job's error or data.
 * The calling coroutine owns the job throughout.
 */
#include "platform/secrets/SecretStore.h"

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace tarnwick::SecretStore {
namespace {

// The job finishes inside its own signal, where the awaiting coroutine
// resumes, so it may only go once control is back in the event loop.
struct LaterDeleter {
    void operator()(QObject* job) const { job->deleteLater(); }
};

template<typename Job>
std::unique_ptr<Job, LaterDeleter> job(const QString& service, const QString& account)
{
    std::unique_ptr<Job, LaterDeleter> made(new Job(service));
    // Ownership stays with the unique_ptr: a job that deleted itself on finishing would be gone
    // before its error and data are read.
    made->setAutoDelete(false);
    made->setInsecureFallback(false);
    made->setKey(account);
    return made;
}

QCoro::Task<> run(QKeychain::Job& job)
{
    // The wait is set up before start(), so an early finish is not missed.
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await finished;
}

} // namespace

QCoro::Task<std::optional<QByteArray>> read(QString service, QString account)
{
    auto reading = job<QKeychain::ReadPasswordJob>(service, account);
    // Declared after the job, so the task that refers to it is destroyed first.
    auto done = run(*reading);
    co_await done;
    if (reading->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return reading->binaryData();
}

QCoro::Task<bool> write(QString service, QString account, QByteArray secret)
{
    auto writing = job<QKeychain::WritePasswordJob>(service, account);
    writing->setBinaryData(secret);
    auto done = run(*writing);
    co_await done;
    co_return writing->error() == QKeychain::NoError;
}

QCoro::Task<> remove(QString service, QString account)
{
    auto removing = job<QKeychain::DeletePasswordJob>(service, account);
    auto done = run(*removing);
    co_await done;
}

} // namespace tarnwick::SecretStore
