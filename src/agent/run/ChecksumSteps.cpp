/*
 * Hashes the input files of a checksum step on the work pool and gathers the digests for the
 * clipboard and the report. The coroutine starts one background task, waits for its result and
 * then goes to the next file, so hashing doesn't overlap within a step. The blocking work sits
 * behind ChecksumEngine, whose standard form is checksumTask, where exceptions turn into failed
 * results.
 */
#include "agent/run/ChecksumSteps.h"

#include "agent/run/AgentRun.h"
#include "core/files/FolderPaths.h"
#include "files/checksum/ChecksumDigest.h"
#include "platform/Error.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// With these two callbacks a digest under way runs to its end, so a stop takes effect between
// files, at the loop's own check.
void noProgress(double) {}
bool neverCancelled() { return false; }

Checksum::Algorithm algorithmOf(const Step& step)
{
    // Raw values are matched exactly, so an unknown format falls to SHA-256 instead of failing the
    // step.
    return Checksum::Algorithm::fromRawValue(step.options.format).value_or(Checksum::Algorithm::sha256);
}

QCoro::Task<> runChecksum(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    const Checksum::Algorithm algorithm = algorithmOf(in.step);
    const ChecksumEngine engine = run.engines().get<ChecksumEngine>();
    const QList<QUrl> inputs = in.inputs;
    const QString total = QString::number(inputs.size());
    QStringList lines;
    for (qsizetype index = 0; index < inputs.size(); ++index) {
        if (run.shouldStop())
            break;
        // A copy, not a reference: the lambda below captures the file, engine and algorithm by
        // value, so the pool thread holds nothing that belongs to the coroutine.
        const QUrl file = inputs[index];
        const QString name = displayName(file);
        run.progress(localized(u"%1 %2 of %3: %4"_s).arg(algorithm.title(), QString::number(index + 1), total, name));
        // Named future: g++ 12 frees a temporary inside a co_await
        // expression while the coroutine still waits on it.
        auto hashing = QtConcurrent::run(&workPool(), [=] { return engine.digest(file, algorithm); });
        const StepResult<QString> result = co_await hashing;
        // A null value pointer marks a failed result, and failure() then holds the sentence.
        if (const QString* digest = result.value())
            lines.append(*digest + u"  "_s + lastPathComponent(file));
        else
            report.failures.append(name + u": "_s + *result.failure());
    }
    if (!lines.isEmpty()) {
        // QClipboard belongs to the GUI thread, so this stays in the coroutine and out of the pool
        // task.
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(lines.join(u'\n'));
        report.lines.append(localized(u"%1 — copied to the clipboard:"_s).arg(algorithm.title()));
        report.lines.append(lines);
    }
    in.leaveInputs();
}

} // namespace

StepResult<QString> checksumTask(const QUrl& file, Checksum::Algorithm algorithm)
{
    try {
        return StepResult<QString>::ok(Checksum::digest(file, algorithm, noProgress, neverCancelled));
    } catch (const Error& failure) {
        return StepResult<QString>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<QString>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

void addChecksumBranches(StepBranches& table) { table.set(Tool::checksum, runChecksum); }

} // namespace tarnwick::Agent
