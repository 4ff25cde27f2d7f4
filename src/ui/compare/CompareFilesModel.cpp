/*
 * Compares two files byte by byte on a worker pool and words the result for the views. run starts
 * the reading and take receives its outcome on the main thread; the cancel flag they share both
 * stops the reading and tells the current run from a replaced one. The other queries derive phase,
 * titles and notes from `running_`, `error_` and `report_` without changing them, so a view can
 * simply ask again after each changed signal.
 */
#include "ui/compare/CompareFilesModel.h"

#include "core/files/FileFormatting.h"
#include "platform/Error.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick {

CompareFilesModel::CompareFilesModel(QUrl left, QUrl right, QObject* parent)
    : QObject(parent), left_(std::move(left)), right_(std::move(right))
{
}

CompareFilesModel::~CompareFilesModel()
{
    // Nobody is left to show the outcome: the reading stops at the next
    // block rather than going on to the end of two large files.
    flag_->cancel();
}

void CompareFilesModel::run()
{
    // Starting again also ends a run still under way. Its flag is then no longer `flag_`, which is
    // how take recognises its late outcome.
    flag_->cancel();
    const auto flag = std::make_shared<CancelFlag>();
    flag_ = flag;
    running_ = true;
    error_.reset();
    Q_EMIT changed();
    // The outcome comes back through the application object, so a model
    // closed meanwhile is simply not told.
    answerOnMainThread(
        workPool(),
        [left = left_, right = right_, flag] {
            Outcome outcome;
            try {
                outcome.report = FileDiff::compare(left, right, kMaxSamples, *flag);
            } catch (const Error& failure) {
                outcome.error = QString::fromUtf8(failure.what());
            }
            return outcome;
        },
        [self = QPointer<CompareFilesModel>(this), flag](Outcome outcome) {
            if (self)
                self->take(flag, std::move(outcome));
        });
}

void CompareFilesModel::take(const std::shared_ptr<CancelFlag>& flag, Outcome outcome)
{
    // A run that another one replaced has nothing more to say.
    if (flag != flag_)
        return;
    // Asked before the outcome is looked at, so whatever a stopped run brings back is dropped and
    // an earlier report stays in place.
    if (flag->isCancelled()) {
        error_ = localized(u"Stopped before the end."_s);
    } else if (outcome.report) {
        report_ = std::move(outcome.report);
    } else {
        error_ = outcome.error;
    }
    running_ = false;
    Q_EMIT changed();
}

void CompareFilesModel::stop()
{
    flag_->cancel();
}

bool CompareFilesModel::identical(const FileDiff::Report& report)
{
    // The sizes have to be compared too: when one file is the beginning of the other, no shared
    // byte differs and yet the files are not the same.
    return report.differingBytes == 0 && report.leftSize == report.rightSize;
}

std::optional<CompareFilesModel::Phase> CompareFilesModel::phase() const
{
    // The order matters because a report outlives later runs: running and failure must win, or an
    // old result would be shown as the current one.
    if (running_)
        return Phase::comparing;
    if (error_)
        return Phase::failed;
    if (report_)
        return identical(*report_) ? Phase::identical : Phase::different;
    return std::nullopt;
}

QString CompareFilesModel::phaseWord(Phase phase)
{
    switch (phase) {
    case Phase::comparing: return pseudoMarked(localized(u"COMPARING"_s));
    case Phase::failed: return pseudoMarked(localized(u"FAILED"_s));
    case Phase::different: return pseudoMarked(localized(u"DIFFERENT"_s));
    case Phase::identical: return pseudoMarked(localized(u"IDENTICAL"_s));
    }
    return {};
}

CompareFilesModel::Status CompareFilesModel::status() const
{
    using Kind = Status::Kind;
    const Status comparing{Kind::comparing, localized(u"Comparing…"_s),
                           {localized(u"Reading both files byte by byte."_s)}};
    if (error_)
        return {Kind::failed, localized(u"Couldn't compare"_s), {*error_}};
    // During a repeated run the old report is still there, so `running_` has to be tested as well.
    if (!report_ || running_)
        return comparing;
    const FileDiff::Report& report = *report_;
    if (identical(report)) {
        return {Kind::identical, localized(u"Identical"_s),
                {pseudoMarked(localized(u"Every byte matches · %1"_s).arg(formatBytes(report.leftSize)))}};
    }
    QStringList lines;
    if (report.firstDifference) {
        lines.append(pseudoMarked(localized(u"First difference at %1 (byte %2)"_s)
                                      .arg(offsetText(*report.firstDifference))
                                      .arg(*report.firstDifference)));
    }
    if (report.differingBytes >= 1) {
        lines.append(pseudoMarked(
            localized(u"%1 differ in the shared part"_s).arg(countPhrase(report.differingBytes, u"byte"_s))));
    }
    if (report.leftSize != report.rightSize) {
        lines.append(pseudoMarked(
            localized(u"Sizes differ: %1 vs %2"_s).arg(formatBytes(report.leftSize), formatBytes(report.rightSize))));
        // For files of 100 and 120 bytes whose first 100 agree, the sizes line is followed by this
        // sentence; with a differing byte among them it is left out.
        if (report.differingBytes == 0)
            lines.append(localized(u"The shared part is identical; the longer file simply continues."_s));
    }
    return {Kind::different, localized(u"Different"_s), lines};
}

QString CompareFilesModel::footerHint() const
{
    if (running_)
        return localized(u"Comparing…"_s);
    return localized(error_ ? u"Check that both files are readable"_s : u"Read-only — files are not changed"_s);
}

QString CompareFilesModel::badgeText() const
{
    return pseudoMarked(localizedNumbers(u"%lld shown"_s, {report_ ? report_->samples.size() : 0}));
}

std::optional<QString> CompareFilesModel::footnote() const
{
    // Seven samples give no note, eight do: below the limit the list was not cut.
    if (!report_ || report_->samples.size() < kMaxSamples)
        return std::nullopt;
    return pseudoMarked(localizedNumbers(u"Only the first %lld differences are shown."_s, {report_->samples.size()}));
}

std::optional<QString> CompareFilesModel::sharedPartNote() const
{
    if (!report_ || !report_->samples.isEmpty() || report_->differingBytes != 0
        || report_->leftSize == report_->rightSize)
        return std::nullopt;
    return localized(u"The shared part is identical; the longer file simply continues."_s);
}

QString CompareFilesModel::offsetText(qint64 offset)
{
    // Larger offsets are not cut to eight digits: 4294967296 becomes "100000000". The cast gives
    // the argument the type that the format expects.
    return QString::asprintf("%08llX", static_cast<unsigned long long>(offset));
}

QString CompareFilesModel::hexLine(QByteArrayView bytes)
{
    QString line;
    // Three characters per byte is one more than needed: eight bytes take 16 digits and 7 spaces,
    // 23 in all.
    line.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            line += u' ';
        // A plain char may be signed; without the inner cast the byte FF would be widened to a
        // negative number and print as "FFFFFFFF".
        line += QString::asprintf("%02X", unsigned(static_cast<unsigned char>(bytes[i])));
    }
    return line;
}

} // namespace tarnwick
