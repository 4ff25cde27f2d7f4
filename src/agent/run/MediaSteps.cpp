/*
 * Converts, compresses, resizes and upscales a step's files, one coroutine for each tool. They
 * share one shape: the inputs are taken one after another, the slow work runs on the pool with
 * copied values, and the coroutine alone writes to the report. A file that fails gets its own line
 * and the next one is still tried. Outputs gathers the files found on disk, and its finish must
 * come after the loop, as it sets the result and what the next step is handed.
 */
#include "agent/run/MediaSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/CompressTask.h"
#include "agent/run/ConvertTask.h"
#include "agent/run/DestinationFolder.h"
#include "agent/run/ResizeTask.h"
#include "agent/services/Counted.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/LockResolution.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Whether something is at the URL's path, a final link not followed: a
// status query, never a read of the file.
bool isThere(const QUrl& made) { return entryStatus(nativePath(made)).has_value(); }

// A step's outputs and what it leaves for the run.
class Outputs {
public:
    // Keeps a reference, so the step must outlive this object.
    explicit Outputs(RunStep& in) : in_(in) {}

    void add(const QUrl& made)
    {
        // Journaled as soon as the file is there, not in finish, so the journal already holds it
        // while later files are still being worked on.
        in_.run.report().journal.append(Entry::copied(made));
        made_.append(made);
    }
    qsizetype count() const { return made_.size(); }

    void finish(const QString& summary)
    {
        in_.run.report().result = made_;
        // Also set when nothing was made: the next step then gets an empty list, not the files of
        // an earlier step.
        in_.run.carried().previous = made_;
        in_.run.carried().lastTool = in_.step.tool;
        in_.run.report().lines.append(summary);
    }

private:
    RunStep& in_;
    QList<QUrl> made_;
};

// "<input name>: <text>", the form of failure lines and of a copy's sizes.
QString namedLine(const QUrl& input, const QString& why) { return lastPathComponent(input) + u": "_s + why; }

QCoro::Task<> runConvert(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    const QString word = in.step.options.format;
    const QString shown = word.toUpper();
    const ConvertEngine engine = run.engines().get<ConvertEngine>();
    const QList<QUrl> inputs = in.inputs;
    const QString total = QString::number(inputs.size());
    Outputs outputs(in);
    for (qsizetype index = 0; index < inputs.size(); ++index) {
        // Leaves the loop, not the function, so finish still hands on and counts the files made
        // before the stop.
        if (run.shouldStop())
            break;
        const QUrl file = inputs[index];
        // Named futures: g++ 12 frees a temporary inside a co_await
        // expression while the coroutine still waits on it. The target
        // may read the file's first bytes, so it is judged off the main
        // thread too.
        auto judging = QtConcurrent::run(&workPool(), [=] { return convertTarget(file, word); });
        const std::optional<ConvertTarget> target = co_await judging;
        // No target means the file is passed over without a failure line. It still counts in the
        // total: with the second of three files passed over, progress goes from 1 of 3 to 3 of 3.
        if (!target)
            continue;
        run.progress(localized(u"Converting %1 of %2 to %3: %4"_s)
                         .arg(QString::number(index + 1), total, shown, lastPathComponent(file)));
        // The run's flag reaches the engine: Stop ends the file under way.
        const std::shared_ptr<const CancelFlag> cancel = run.cancelFlag();
        // The init-capture unwraps the optional, so the task holds its own plain target.
        auto converting = QtConcurrent::run(&workPool(), [=, target = *target] {
            return convertTask(file, target, engine, cancel);
        });
        const StepResult<QList<QUrl>> result = co_await converting;
        // A file stopped half-way left nothing; the run's stop line says why.
        if (result.failure() && run.shouldStop())
            break;
        if (const QString* failure = result.failure()) {
            report.failures.append(namedLine(file, *failure));
            continue;
        }
        // One input may give several files. If the count is 4 before and one of two URLs is on
        // disk, it becomes 5 and the input counts as converted; if neither is, it stays at 4 and
        // the failure line is written.
        const qsizetype before = outputs.count();
        for (const QUrl& made : *result.value()) {
            if (isThere(made))
                outputs.add(made);
        }
        if (outputs.count() == before)
            report.failures.append(namedLine(file, localized(u"nothing came out."_s)));
    }
    outputs.finish(localized(u"Converted %1 to %2"_s).arg(counted(outputs.count(), u"file"_s), shown));
}

// What a compress step learns of one input off the main thread.
struct Judged {
    // Empty when the compressor has no group for the file; the step then passes over it without a
    // failure line.
    std::optional<CompressSheet::Group> group;
    qint64 size = 0;  // read only when the target comes from the ratio
};

QCoro::Task<> runCompress(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    const StepOptions options = in.step.options;
    // Read once before the loop, so all files of the step are treated alike even if the setting
    // changes meanwhile.
    const bool lockResolution = Compressor::isLockResolutionOn(Defaults::standard());
    const CompressEngine engine = run.engines().get<CompressEngine>();
    const QList<QUrl> inputs = in.inputs;
    const QString total = QString::number(inputs.size());
    Outputs outputs(in);
    for (qsizetype index = 0; index < inputs.size(); ++index) {
        if (run.shouldStop())
            break;
        const QUrl file = inputs[index];
        // A byte target above zero wins over the ratio, which is then not looked at.
        const bool bySize = options.targetBytes > 0;
        auto judging = QtConcurrent::run(&workPool(), [=] {
            Judged judged{Compressor::group(file)};
            // The size is read in the same pool task as the group, and only for a file that will
            // be compressed by ratio.
            if (judged.group && !bySize)
                judged.size = Compressor::fileSize(file);
            return judged;
        });
        const Judged judged = co_await judging;
        if (!judged.group)
            continue;
        run.progress(localized(u"Compressing %1 of %2: %3"_s)
                         .arg(QString::number(index + 1), total, lastPathComponent(file)));
        // A target of 0 means nothing to a reducer: a file whose size
        // cannot be read has no ratio to be taken of.
        if (!bySize && judged.size <= 0) {
            report.failures.append(namedLine(file, localized(u"its size couldn't be read."_s)));
            continue;
        }
        // A file of 1,001 bytes at a ratio of 0.5 gives 500.5, and the cast drops the fraction:
        // 500.
        const qint64 target = bySize ? options.targetBytes : qint64(double(judged.size) * options.ratio);
        const CompressSheet::Group group = *judged.group;
        // No cancel flag is passed here, so after a stop the file under way runs to its end and
        // its outcome is still recorded; the loop ends at the next check.
        auto reducing = QtConcurrent::run(&workPool(), [=] { return compressTask(file, group, target, lockResolution, engine); });
        const StepResult<Compressor::Outcome> result = co_await reducing;
        if (const QString* failure = result.failure()) {
            report.failures.append(namedLine(file, *failure));
            continue;
        }
        // Refers into result, which lives until the end of this turn of the loop.
        const Compressor::Outcome& outcome = *result.value();
        // Tested before the sizes are reported, so a copy that isn't there gets a failure line and
        // no size line.
        if (!isThere(outcome.url)) {
            report.failures.append(namedLine(file, localized(u"the lighter copy didn't appear."_s)));
            continue;
        }
        outputs.add(outcome.url);
        report.lines.append(namedLine(file, formatBytes(outcome.before) + u" → "_s + formatBytes(outcome.after)));
    }
    outputs.finish(localized(u"Made %1 lighter"_s).arg(counted(outputs.count(), u"file"_s)));
}

QCoro::Task<> runResize(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    // The preview gives a step without a size a problem, so it never gets
    // here without one.
    const ResizeSpec spec = in.step.options.resize.value_or(ResizeSpec{});
    const ResizeEngine engine = run.engines().get<ResizeEngine>();
    const QList<QUrl> inputs = in.inputs;
    const QString total = QString::number(inputs.size());
    Outputs outputs(in);
    for (qsizetype index = 0; index < inputs.size(); ++index) {
        if (run.shouldStop())
            break;
        const QUrl file = inputs[index];
        run.progress(localized(u"Resizing %1 of %2: %3"_s)
                         .arg(QString::number(index + 1), total, lastPathComponent(file)));
        // The engine answers with a StepResult, so a refusal arrives as a value like the others.
        // As with compressing, a stop waits for the picture under way.
        auto resizing = QtConcurrent::run(&workPool(), [=] { return engine.resize(file, spec); });
        const StepResult<QUrl> result = co_await resizing;
        // The failure is tested first because value() may be dereferenced only when there is none.
        if (const QString* failure = result.failure())
            report.failures.append(namedLine(file, *failure));
        else if (!isThere(*result.value()))
            report.failures.append(namedLine(file, localized(u"the copy didn't appear."_s)));
        else
            outputs.add(*result.value());
    }
    outputs.finish(localized(u"Resized %1 to %2"_s).arg(counted(outputs.count(), u"picture"_s), spec.summary()));
}

QCoro::Task<> runUpscale(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    // A step without its own upscale settings is done at factor 4 in photo mode.
    const UpscaleSpec spec = in.step.upscale.value_or(UpscaleSpec{4, Upscaler::Mode::photo});
    // A factor below 1 would make empty pictures.
    if (spec.factor < 1) {
        report.failures.append(localized(u"The upscale factor must be at least 1."_s));
        // This early end skips finish, so the next step's list has to be emptied here; the
        // report's result and the last tool stay as they were.
        run.carried().previous = QList<QUrl>{};
        co_return;
    }
    const std::optional<QUrl> destination = in.preview.destination;
    // Without a destination no folder is made and the engine is handed the empty optional. When
    // the answer is false, the failure line and the empty list are already in place, so returning
    // without finish leaves no "Upscaled" line behind.
    if (destination && !co_await madeDestination(run, *destination, in.preview.destinationLink))
        co_return;
    const UpscaleEngine engine = run.engines().get<UpscaleEngine>();
    const QList<QUrl> inputs = in.inputs;
    const QString total = QString::number(inputs.size());
    const QString factor = QString::number(spec.factor);
    Outputs outputs(in);
    for (qsizetype index = 0; index < inputs.size(); ++index) {
        // A stop takes effect between pictures only, as the engine is given no flag.
        if (run.shouldStop())
            break;
        const QUrl file = inputs[index];
        run.progress(localized(u"Upscaling %1 of %2 ×%3: %4"_s)
                         .arg(QString::number(index + 1), total, factor, lastPathComponent(file)));
        auto upscaling = QtConcurrent::run(&workPool(), [=] { return engine.upscale(file, spec.factor, spec.mode, destination); });
        const StepResult<QUrl> result = co_await upscaling;
        if (const QString* failure = result.failure())
            report.failures.append(namedLine(file, *failure));
        else if (!isThere(*result.value()))
            report.failures.append(namedLine(
                file, localized(u"“%1” didn't appear."_s).arg(lastPathComponent(*result.value()))));
        else
            outputs.add(*result.value());
    }
    // The count is of pictures found on disk, not of inputs: three inputs with one failure at
    // factor 2 report two pictures and ×2.
    outputs.finish(localized(u"Upscaled %1 ×%2"_s).arg(counted(outputs.count(), u"picture"_s), factor));
}

} // namespace

void addMediaBranches(StepBranches& table)
{
    table.set(Tool::convert, runConvert);
    table.set(Tool::compress, runCompress);
    table.set(Tool::resize, runResize);
    table.set(Tool::upscale, runUpscale);
}

} // namespace tarnwick::Agent
