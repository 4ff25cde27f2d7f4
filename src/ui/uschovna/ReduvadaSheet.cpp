/*
 * Holds the form's state and drives one send from file list to link. Showing the sheet loads the
 * files, a survey on the work pool measures them, and the check over survey and form decides
 * whether send or retry may start the job. Setters and surveys report through signals, from which
 * the page or dialog refreshes itself. The job's phase then feeds back into the tab's busy mark
 * and, at the end, the clipboard. The survey counter ties an answer to the list it was made for,
 * so any new list must raise it.
 */
#include "ui/uschovna/ReduvadaSheet.h"

#include "core/jobs/CancelFlag.h"
#include "core/panes/ToolTab.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/text/TimeLeftPhrase.h"
#include "platform/text/Trimming.h"
#include "platform/threads/OnWorkPool.h"
#include "state/AppState.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabJob.h"
#include "ui/uschovna/ReduvadaDialog.h"
#include "ui/uschovna/ReduvadaPage.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {

// The row order is what languageIndex and setLanguageIndex count by, and titles are shown in it.
// Czech at row 0 is both the starting language and the fallback for an unlisted code.
const std::array<ReduvadaSheet::Language, 3>& ReduvadaSheet::languages()
{
    static const std::array<Language, 3> table{{
        {QStringLiteral("cs"), QStringLiteral("Czech")},
        {QStringLiteral("sk"), QStringLiteral("Slovak")},
        {QStringLiteral("en"), QStringLiteral("English")},
    }};
    return table;
}

ReduvadaSheet::ReduvadaSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , from_(app.d().text(kSenderKey).value_or(QString()))
    , job_(new ReduvadaJob(Reduvada::serviceAddress(app.d()), app.sharedClock(), fileURL(QDir::tempPath()), this))
    , tabJob_(new ToolTabJob(*this, false, [] { return false; }, [this] { stop(); }))
{
    // Connected before the page is made, so on a phase change this slot runs ahead of the page's:
    // the link is copied before the page says that it is on the clipboard.
    connect(job_, &ReduvadaJob::phaseChanged, this, &ReduvadaSheet::followPhase);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (tool) {
        page_ = new ReduvadaPage(app, *tool, *this);
        column->addWidget(page_);
    } else {
        dialog_ = new ReduvadaDialog(*this);
        column->addWidget(dialog_);
        // The dialog dictates the size: the sheet is held at its layout's size hint and cannot be
        // resized. In a tab the page fills the space instead.
        column->setSizeConstraint(QLayout::SetFixedSize);
    }
}

ReduvadaSheet::~ReduvadaSheet() = default;

// Like the other setters, it stays silent for an unchanged value; a field that writes back what it
// was just given therefore starts no endless round of signals.
void ReduvadaSheet::setTo(const QString& text)
{
    if (text == to_)
        return;
    to_ = text;
    Q_EMIT formChanged();
}

void ReduvadaSheet::setFrom(const QString& text)
{
    if (text == from_)
        return;
    from_ = text;
    Q_EMIT formChanged();
}

void ReduvadaSheet::setMessage(const QString& text)
{
    if (text == message_)
        return;
    message_ = text;
    Q_EMIT formChanged();
}

int ReduvadaSheet::languageIndex() const
{
    for (int row = 0; row < int(languages().size()); ++row)
        if (languages()[row].code == language_)
            return row;
    return 0;
}

void ReduvadaSheet::setLanguageIndex(int index)
{
    if (index < 0 || index >= int(languages().size()) || languages()[index].code == language_)
        return;
    language_ = languages()[index].code;
    Q_EMIT formChanged();
}

// Built anew from the form on each call. The check and the job both use it, so what was checked is
// what gets sent, including the trimmed sender.
Reduvada::Package ReduvadaSheet::makePackage() const
{
    return {trimmedOfSpacesAndTabs(from_), Reduvada::recipients(to_), message_, kSubject, language_};
}

int ReduvadaSheet::recipientCount() const { return int(Reduvada::recipients(to_).size()); }

std::optional<qint64> ReduvadaSheet::totalSize() const
{
    return survey_ ? std::optional<qint64>(survey_->total) : std::nullopt;
}

int ReduvadaSheet::folderCount() const { return survey_ ? survey_->folders : 0; }

// No failure does not yet mean ready: the result is also empty while the survey is out, which is
// why canSend tests the survey separately.
std::optional<Reduvada::Failure> ReduvadaSheet::problem() const
{
    if (!survey_)
        return std::nullopt;
    return Reduvada::problem(files_, *survey_, makePackage());
}

bool ReduvadaSheet::canSend() const { return survey_ && !problem(); }

QString ReduvadaSheet::timeLeftText(qint64 sent, qint64 total, double bytesPerSecond)
{
    // A rate that is not a number fails this test too.
    if (!(bytesPerSecond > 0))
        return {};
    // With 300 of 1500 bytes sent at 20 bytes per second, 1200 remain and the phrase is made for
    // 60 seconds.
    return timeLeftPhrase(double(total - sent) / bytesPerSecond);
}

void ReduvadaSheet::loadFiles()
{
    const QList<QUrl> files = toolSources(app_, tool_);
    // The same list keeps its survey, done or under way.
    if (files == files_ && surveys_ > 0)
        return;
    files_ = files;
    survey_.reset();
    if (files_.isEmpty()) {
        // Raising the counter discards a survey still running for the previous list.
        ++surveys_;
        survey_ = Reduvada::ItemsSurvey{};
    } else {
        surveyFiles();
    }
    Q_EMIT filesChanged();
}

// Runs on the main thread except for the survey itself, which gets its own copy of the list and
// does not touch the sheet.
QCoro::Task<> ReduvadaSheet::surveyFiles()
{
    const QPointer<ReduvadaSheet> self(this);
    const quint64 survey = ++surveys_;
    const QList<QUrl> files = files_;
    QCoro::Task<Reduvada::ItemsSurvey> surveying = onWorkPool([files] { return Reduvada::survey(files); });
    const Reduvada::ItemsSurvey found = co_await surveying;
    // The sheet may be gone after the wait, so self is tested before any member is read. A late
    // answer is dropped too: if survey 1 returns after a new list has started survey 2, 1 is not 2
    // and nothing is stored.
    if (!self || survey != surveys_)
        co_return;
    survey_ = found;
    Q_EMIT filesChanged();
}

void ReduvadaSheet::send()
{
    // Checked here and not just through the button's state, so a call from elsewhere cannot start
    // a second job or skip the check.
    if (busy() || !canSend())
        return;
    app_.d().set(kSenderKey, trimmedOfSpacesAndTabs(from_));
    job_->start(files_, makePackage());
}

void ReduvadaSheet::retry()
{
    if (busy() || !canSend())
        return;
    job_->start(files_, makePackage());
}

// Only raises the flag; the page changes when the job reports its next phase.
void ReduvadaSheet::stop() { job_->cancelFlag()->cancel(); }

void ReduvadaSheet::close() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void ReduvadaSheet::copyLink(const QUrl& link)
{
    QGuiApplication::clipboard()->setText(link.toString(QUrl::FullyEncoded));
}

void ReduvadaSheet::openLink(const QUrl& link) { Workspace::open(link); }

void ReduvadaSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loading waits for the first show, so until then nothing can be sent. Coming back with the
    // same list costs no new survey.
    loadFiles();
}

void ReduvadaSheet::followPhase()
{
    tabJob_->setBusy(busy());
    // Once per send: a result shown again (the tab brought back) leaves
    // whatever the user copied since on the clipboard.
    if (job_->phase().kind == ReduvadaJob::Phase::Kind::done)
        copyLink(job_->phase().link);
}

} // namespace tarnwick
