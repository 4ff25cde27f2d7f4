/*
 * Works out the texts and values the AI Agent page shows and runs its slow work: the speech
 * model's download, the Ollama status and model pull, and the save, removal and check of the
 * OpenAI key. Public methods change the state, emit changed and start a coroutine; after a
 * suspension the coroutine looks at a QPointer to this object before it touches a member.
 * Downloads tell a current task from an outdated one by a task number and a cancel pointer, key
 * checks by an epoch. The notes are built from this state on each call, so a listener to changed
 * only has to ask again.
 */
#include "state/settings/VoiceSettings.h"

#include "agent/backends/VoiceCommand.h"
#include "agent/pipeline/SystemPrompt.h"
#include "agent/planner/PlanSchema.h"
#include "llm/clients/OpenAIClient.h"
#include "platform/desktop/TerminalLauncher.h"
#include "platform/files/NativePath.h"
#include "platform/network/FileDownload.h"
#include "platform/network/RequestCancel.h"
#include "platform/store/Defaults.h"
#include "platform/system/MemoryBudget.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/settings/SettingsWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include <stdio.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// A stored language outside this list counts as no choice; "auto" is in it and so passes through
// languageInEffect unchanged.
const QStringList kLanguages{QStringLiteral("auto"), QStringLiteral("ru-RU"), QStringLiteral("en-US"),
                             QStringLiteral("cs-CZ")};
const QStringList kEngines{QStringLiteral("whisper"), QStringLiteral("openai"), QStringLiteral("apple")};

QString keyService() { return QString::fromLatin1(OpenAIClient::kKeyService); }
QString keyAccount() { return QString::fromLatin1(OpenAIClient::kKeyAccount); }

// The message of a failure the user sees after "Download failed: ".
QString described(const std::exception& failure)
{
    // An Error carries its message as a QString; other exceptions only have the bytes of what(),
    // which are decoded in the local encoding.
    if (const auto* error = dynamic_cast<const Error*>(&failure))
        return error->message();
    return QString::fromLocal8Bit(failure.what());
}

// Moves the finished download onto the model's name in one step, so the
// model that was there stays whole until the new one takes its place.
// Empty on success, else the system's words.
QString putInPlace(const QUrl& part, const QUrl& destination)
{
    // rename replaces an existing file atomically but cannot cross file systems, so the part has
    // to be downloaded into the destination's own folder.
    if (::rename(nativePath(part).constData(), nativePath(destination).constData()) == 0)
        return {};
    // The reason is taken before unlink, which may overwrite errno with its own result.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    ::unlink(nativePath(part).constData());
    return reason;
}

} // namespace

QUrl VoiceSettings::whisperSource(const SettingsWindow& window)
{
    return QUrl(window.app().d().text(QString::fromLatin1(kWhisperSourceKey))
                    .value_or(QStringLiteral("https://huggingface.co/ggerganov/whisper.cpp/resolve/main/") +
                              QString::fromLatin1(SettingsWindow::kWhisperModelName)));
}

VoiceSettings::VoiceSettings(SettingsWindow& window, QObject* parent) : QObject(parent), window_(window)
{
    // Changes in the window are passed on as changed, because the notes here also depend on its
    // settings and flags.
    connect(&window_, &SettingsWindow::snapshotsChanged, this, &VoiceSettings::changed);
    connect(&window_, &SettingsWindow::settingChanged, this, &VoiceSettings::changed);
}

VoiceSettings::~VoiceSettings()
{
    // The tasks own their cancels and end by themselves once told.
    if (whisperCancel_)
        whisperCancel_->cancel();
    // A QPointer turns null when its cancel is destroyed, so a task that has already ended is not
    // told again.
    if (pullCancel_)
        pullCancel_->cancel();
}

QString VoiceSettings::languageInEffect(const QString& stored, const QStringList& preferred)
{
    if (kLanguages.contains(stored))
        return stored;
    // The first Russian entry wins wherever it stands: an empty choice with "de-DE", "ru-RU" gives
    // "ru-RU", while "de-DE" alone gives "en-US".
    for (const QString& language : preferred) {
        if (language.startsWith(u"ru"))
            return QStringLiteral("ru-RU");
    }
    return QStringLiteral("en-US");
}

QString VoiceSettings::engineInEffect(const QString& stored)
{
    // Without a choice the engine is Whisper even before its model is
    // there: the system recogniser the choice would fall back to does not
    // exist on Linux, and the page offers the model's download beside it.
    if (kEngines.contains(stored))
        return stored;
    return QStringLiteral("whisper");
}

QString VoiceSettings::percentSuffix(double fraction)
{
    // Rounding down keeps 100% from showing early: 0.999 gives " — 99%".
    return QStringLiteral(" — %1%").arg(qint64(std::floor(fraction * 100)));
}

QString VoiceSettings::engineNote() const
{
    const QString stored = window_.voiceEngine();
    // The order of the tests matters: OpenAI with a saved key first, then OpenAI without one. What
    // remains is "whisper", which an empty or unknown choice also becomes, and last "apple".
    if (stored == u"openai" && window_.openAIKeySaved())
        return pseudoMarked(
            localized(QStringLiteral("OpenAI %1 — better with mixed Russian and English and with folder names. The "
                                     "recording and the names in the open folder are sent to OpenAI; without "
                                     "internet PocketSphinx on this computer takes over."))
                .arg(QStringLiteral("gpt-4o-transcribe")));
    if (stored == u"openai")
        return localized(QStringLiteral(
            "Add the OpenAI API key under Planner below — until then PocketSphinx on this computer is used."));
    // The "whisper" choice is heard on this computer by PocketSphinx: no
    // Whisper build comes with this desktop.
    if (engineInEffect(stored) == u"whisper")
        return localized(
            QStringLiteral("PocketSphinx recognizes English speech on this computer — the recording never leaves it."));
    // No system recogniser answers on this desktop; the choice is kept for
    // where one does.
    return localized(QStringLiteral("Apple’s speech recognition is not available on Linux — choose Whisper, which "
                                    "works on this computer, or OpenAI."));
}

QUrl VoiceSettings::whisperDestination() const
{
    // The file name is the one runWhisperDownload later looks for in the same folder, so a
    // finished rename is what makes the model count as installed.
    return fileURL(nativePath(VoiceCommand::whisperFolder()) + '/' + SettingsWindow::kWhisperModelName);
}

QString VoiceSettings::whisperNote() const
{
    const QString name = QString::fromLatin1(SettingsWindow::kWhisperModelName);
    // The error comes first, so after a failed download it is shown even when an earlier model is
    // still ready; the next start clears it. While a download runs, the percentage stays out until
    // a first fraction is known.
    if (whisperError_)
        return pseudoMarked(localized(QStringLiteral("Download failed: %1")).arg(*whisperError_));
    if (whisperDownloading())
        return pseudoMarked(localized(QStringLiteral("Downloading %1%2…"))
                                .arg(name, whisperFraction_ ? percentSuffix(*whisperFraction_) : QString()));
    if (window_.whisperReady())
        return localized(QStringLiteral("large-v3-turbo is ready — good with Russian and fast."));
    return pseudoMarked(localized(QStringLiteral("large-v3-turbo (%1) from Hugging Face — downloaded once, kept in "
                                                 "Tarnwick’s data folder."))
                            .arg(QStringLiteral("574 MB")));
}

void VoiceSettings::startWhisperDownload()
{
    if (whisperDownloading())
        return;
    whisperError_.reset();
    whisperFraction_.reset();
    auto cancel = std::make_unique<RequestCancel>();
    // Set before changed is emitted, so a listener already sees whisperDownloading() as true and a
    // second start returns early.
    whisperCancel_ = cancel.get();
    // The new number makes every earlier task outdated, even one that was stopped and is still
    // winding down.
    const qint64 task = ++whisperTask_;
    Q_EMIT changed();
    // The task owns its cancel until it ends; it runs on by itself.
    [](VoiceSettings* self, qint64 task, std::unique_ptr<RequestCancel> cancel) -> QCoro::Task<> {
        // The lambda gets what it needs as parameters, since a coroutine copies those into its
        // frame. Captures would live in the temporary closure, which is gone after this statement
        // while the coroutine may still be suspended.
        auto running = self->runWhisperDownload(task, cancel.get());
        co_await running;
    }(this, task, std::move(cancel));
}

void VoiceSettings::stopWhisperDownload()
{
    if (!whisperCancel_)
        return;
    whisperCancel_->cancel();
    // Clearing the pointer now, not when the task ends, ends the downloading state at once and
    // lets a new download start. The old task then fails its current() test and can report neither
    // progress nor an error.
    whisperCancel_ = nullptr;
    Q_EMIT changed();
}

QCoro::Task<> VoiceSettings::runWhisperDownload(qint64 task, QPointer<RequestCancel> cancel)
{
    const QPointer<VoiceSettings> self(this);
    // Folder, destination and source are worked out before the first suspension, while this object
    // surely exists; the steps after it use these copies.
    const QUrl folder = VoiceCommand::whisperFolder();
    const QUrl destination = whisperDestination();
    const QUrl source = whisperSource(window_);
    // Both tests are needed. After Stop the number still matches but the cancel is null; after
    // Stop and a new start the cancel is set again, but the number has moved on, say from 1 to 2.
    auto current = [self, task] { return self && self->whisperTask_ == task && self->whisperCancel_; };
    try {
        // The folder is made on a worker thread, so a slow disk does not hold up the main thread.
        auto making = QtConcurrent::run([folder] { QDir().mkpath(localPath(folder)); });
        co_await making;
        // Stop may have come while the folder was being made; a cancel that no longer exists
        // counts as cancelled too.
        if (!cancel || cancel->isCancelled())
            throw RequestCancelled();
        auto downloading = FileDownload::download(
            {.url = source, .folder = folder},
            [self, current](qint64 written, qint64 expected) {
                // Without a positive expected size there is no fraction to show, and zero would be
                // a divisor. With 574 expected and 287 written the fraction is 0.5, shown as " —
                // 50%".
                if (expected < 1 || !current())
                    return;
                self->whisperFraction_ = double(written) / double(expected);
                Q_EMIT self->changed();
            },
            cancel);
        const QUrl part = co_await downloading;
        // The cancel is not consulted after the download, so a Stop during the rename still leaves
        // the new model in place; the look at the folder below picks that up.
        auto placing = QtConcurrent::run([part, destination] { return putInPlace(part, destination); });
        const QString refused = co_await placing;
        // A refused rename is thrown so that it takes the same path to whisperError_ as a failed
        // download.
        if (!refused.isEmpty())
            throw Error(localized(QStringLiteral("Could not put the model in place: %1")).arg(refused));
    } catch (const RequestCancelled&) {
    } catch (const std::exception& failure) {
        // An outdated task keeps its failure to itself, or it would show an error over a newer
        // download or after a Stop. A cancel is caught separately and leaves no message.
        if (current())
            self->whisperError_ = described(failure);
    }
    // Runs after success, failure and cancel alike: what lies on the disk decides whether a model
    // is ready, so an earlier model still counts after a failed download.
    auto looking = QtConcurrent::run([folder] {
        return VoiceCommand::installedWhisperModel(QString::fromLatin1(SettingsWindow::kWhisperModelName), folder)
            .has_value();
    });
    const bool ready = co_await looking;
    if (!self)
        co_return;
    // A newer task's cancel must stay, since clearing it would make the running download look
    // stopped.
    if (current())
        whisperCancel_ = nullptr;
    // Even an outdated task reports this, because it describes the folder and not the task.
    window_.setWhisperReady(ready);
    Q_EMIT changed();
}

// Built anew on each call, so a changed server address in the settings takes effect with the next
// request.
OllamaClient VoiceSettings::ollama() const { return OllamaClient(OllamaClient::base(window_.app().d())); }

void VoiceSettings::refreshOllamaStatus()
{
    // A count and not a flag, because refreshes may overlap; each one takes back its own step when
    // its answer arrives.
    ++refreshes_;
    runStatusRefresh();
}

QCoro::Task<> VoiceSettings::runStatusRefresh()
{
    const QPointer<VoiceSettings> self(this);
    // The client lives in this frame: its requests keep a pointer to it.
    const OllamaClient client = ollama();
    auto asking = client.installedModels();
    const OllamaClient::Status status = co_await asking;
    // The members belong to an object that may have gone during the request, so the count is
    // lowered only after this test.
    if (!self)
        co_return;
    --refreshes_;
    ollamaStatus_ = status;
    Q_EMIT changed();
}

QString VoiceSettings::ollamaStatusText() const
{
    // Shown only before the first answer; later refreshes keep the last status on the page until
    // the new one arrives.
    if (!ollamaStatus_)
        return localized(QStringLiteral("Checking…"));
    if (!ollamaStatus_->running) {
        const QUrl base = OllamaClient::base(window_.app().d());
        return localized(QStringLiteral("Not running. Start it with “ollama serve” (or its system service), or "
                                        "install it from %1 — Tarnwick talks to it on this computer only (%2)."))
            .arg(QStringLiteral("https://ollama.com"), base.host() + u':' + QString::number(base.port(11434)));
    }
    const QString models = ollamaStatus_->models.isEmpty()
        ? localized(QStringLiteral("no models yet"))
        : pseudoMarked(localized(QStringLiteral("models: %1")).arg(ollamaStatus_->models.join(QStringLiteral(", "))));
    // The version text brings its own leading space, so without a version the line reads "Running
    // · no models yet" with no gap.
    const QString version = ollamaStatus_->version
        ? pseudoMarked(localized(QStringLiteral(" (version %1)")).arg(*ollamaStatus_->version))
        : QString();
    return pseudoMarked(localized(QStringLiteral("Running%1 · %2")).arg(version, models));
}

bool VoiceSettings::smallMemory() { return smallModelMemory(); }

// Counts in units of 2^30 bytes and rounds to the nearest, so a computer that reports 15.6 of them
// shows 16.
qint64 VoiceSettings::memoryGB() { return std::llround(double(effectiveMemoryBytes()) / double(quint64(1) << 30)); }

QString VoiceSettings::recommendedModel()
{
    return QString::fromLatin1(smallMemory() ? VoiceCommand::kSmallModel : VoiceCommand::kLargeModel);
}

std::optional<QString> VoiceSettings::approximateSize(const QString& model)
{
    if (model == QLatin1StringView(VoiceCommand::kSmallModel))
        return QStringLiteral("3.3 GB");
    if (model == QLatin1StringView(VoiceCommand::kLargeModel))
        return QStringLiteral("6.1 GB");
    // Callers must cope with no size: localModelNote drops the "(about …)" part for a model of
    // another name.
    return std::nullopt;
}

bool VoiceSettings::choiceIsBlank() const { return window_.voiceModel().trimmed().isEmpty(); }

QString VoiceSettings::modelInEffect() const
{
    return VoiceCommand::visionModelName(window_.app().d(), smallMemory(), OllamaClient::lastKnownModels());
}

// A model the user typed is never questioned; the suggestion appears only for a blank choice, and
// spaces alone count as blank.
bool VoiceSettings::suggestsRecommendedModel() const { return choiceIsBlank() && modelInEffect() != recommendedModel(); }

QString VoiceSettings::modelToOffer() const
{
    // The pull, the shell command and the installed test all go through this name, so they speak
    // of the same model.
    return suggestsRecommendedModel() ? recommendedModel() : modelInEffect();
}

bool VoiceSettings::offerIsInstalled() const
{
    // Until the first status arrives the answer is false, as nothing is known about the server's
    // models yet.
    return ollamaStatus_ && OllamaClient::isInstalled(modelToOffer(), ollamaStatus_->models);
}

QString VoiceSettings::memoryNote() const
{
    // The text begins with a space because localModelNote appends it to a finished sentence. It is
    // empty when the user chose the model, since memory did not decide then.
    if (!smallMemory() || !choiceIsBlank())
        return {};
    return pseudoMarked(localized(QStringLiteral(" Chosen for this computer’s %1 GB of memory: the 8B version "
                                                 "wouldn’t fit next to other apps and would answer several times "
                                                 "slower."))
                            .arg(memoryGB()));
}

QString VoiceSettings::localModelNote() const
{
    // The states are tested from most to least urgent: a failure, a running pull, a better model
    // to suggest, a ready model, and last the offer to download.
    if (pullError_)
        return pseudoMarked(localized(QStringLiteral("Download failed: %1")).arg(*pullError_));
    if (pulling()) {
        if (pullStatus_.isEmpty())
            return QStringLiteral("Downloading…");
        return pullStatus_ + (pullFraction_ ? percentSuffix(*pullFraction_) : QString());
    }
    const QString model = modelInEffect();
    if (suggestsRecommendedModel()) {
        const QString recommended = recommendedModel();
        // Each arg call fills the lowest placeholder left, so the order of the calls has to follow
        // %1 to %4; the last call fills %3 and %4 together.
        return pseudoMarked(localized(QStringLiteral("Using %1, which is already in Ollama. On this computer (%2 GB of "
                                                     "memory) %3 (about %4) "))
                                .arg(model)
                                .arg(memoryGB())
                                .arg(recommended, approximateSize(recommended).value_or(QString())))
            + QStringLiteral("answers several times faster — download it and Tarnwick switches to it.");
    }
    if (ollamaStatus_ && ollamaStatus_->running && OllamaClient::isInstalled(model, ollamaStatus_->models))
        return model + QStringLiteral(" is ready.") + memoryNote();
    const std::optional<QString> size = approximateSize(model);
    return QStringLiteral("Download ") + model + (size ? QStringLiteral(" (about %1)").arg(*size) : QString())
        + QStringLiteral(" once — it stays in Ollama. Qwen3-VL understands Russian and can also look at pictures.")
        + memoryNote();
}

QString VoiceSettings::pullCommand() const
{
    // A name such as "name:8b" goes in as it is; one with a space, a quote or a semicolon, or an
    // empty one, is quoted so the shell takes it as a single word.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._:/@+-]+$"));
    const QString model = modelToOffer();
    return QStringLiteral("ollama pull ") + (plain.match(model).hasMatch() ? model : TerminalLauncher::quoted(model));
}

QString VoiceSettings::installServerCommand()
{
    // The published script is fetched to a file and shown before it runs,
    // never piped straight into a shell.
    return QStringLiteral("curl -fsSL -o /tmp/ollama-install.sh https://ollama.com/install.sh && less "
                          "/tmp/ollama-install.sh && sh /tmp/ollama-install.sh");
}

void VoiceSettings::startModelPull()
{
    if (pulling())
        return;
    // The name is fixed here and copied into the task, so a change of the setting during the pull
    // does not alter what is being fetched.
    const QString model = modelToOffer();
    pullError_.reset();
    pullFraction_.reset();
    pullStatus_.clear();
    auto cancel = std::make_unique<RequestCancel>();
    pullCancel_ = cancel.get();
    const qint64 task = ++pullTask_;
    Q_EMIT changed();
    [](VoiceSettings* self, qint64 task, QString model, std::unique_ptr<RequestCancel> cancel) -> QCoro::Task<> {
        auto running = self->runModelPull(task, model, cancel.get());
        co_await running;
    }(this, task, model, std::move(cancel));
}

void VoiceSettings::stopModelPull()
{
    if (!pullCancel_)
        return;
    pullCancel_->cancel();
    // As with the speech model, the task stops being current at once. The old fraction may stay,
    // because the note reads it only while pulling and the next start resets it.
    pullCancel_ = nullptr;
    pullStatus_.clear();
    Q_EMIT changed();
}

QCoro::Task<> VoiceSettings::runModelPull(qint64 task, QString model, QPointer<RequestCancel> cancel)
{
    const QPointer<VoiceSettings> self(this);
    auto current = [self, task] { return self && self->pullTask_ == task && self->pullCancel_; };
    // The client has to outlive the pull, which is awaited below, so it is kept in this frame.
    const OllamaClient client = ollama();
    try {
        auto pulling = client.pull(
            model,
            [self, current](std::optional<double> fraction, const QString& status) {
                if (!current())
                    return;
                // A status without a fraction keeps the last one, so the percentage does not
                // vanish between two reports.
                if (fraction)
                    self->pullFraction_ = fraction;
                self->pullStatus_ = status;
                Q_EMIT self->changed();
            },
            cancel);
        co_await pulling;
    } catch (const RequestCancelled&) {
    } catch (const std::exception& failure) {
        if (current())
            self->pullError_ = described(failure);
    }
    if (!self)
        co_return;
    if (current())
        pullCancel_ = nullptr;
    Q_EMIT changed();
    // Asked after every ending, so that a model just pulled appears in the list and the note can
    // turn to ready.
    refreshOllamaStatus();
}

QString VoiceSettings::effectiveOpenAIModel() const
{
    const QString stored = window_.openAIModel();
    return stored.trimmed().isEmpty() ? QStringLiteral("gpt-5-mini") : stored;
}

// Spaces around the draft do not count: 19 characters without them are refused, 20 are accepted.
// While a save runs the answer is false, which keeps a second one from starting.
bool VoiceSettings::canSave() const { return !saving_ && window_.openAIKeyDraft().trimmed().size() >= kShortestKey; }

void VoiceSettings::saveOpenAIKey()
{
    if (!canSave())
        return;
    // A check still running for the previous key becomes stale here, and its message is dropped
    // when it arrives.
    ++keyEpoch_;
    saving_ = true;
    Q_EMIT changed();
    runSave(window_.openAIKeyDraft().trimmed());
}

QCoro::Task<> VoiceSettings::runSave(QString key)
{
    const QPointer<VoiceSettings> self(this);
    auto saving = OpenAIClient::saveKey(key, keyService(), keyAccount());
    const bool saved = co_await saving;
    if (!self)
        co_return;
    saving_ = false;
    keySaveFailed_ = !saved;
    // The draft is emptied only after the store has taken the key; after a failure it stays, so
    // the user can try again without typing it anew.
    if (saved) {
        window_.clearKeyDraft();
        window_.setOpenAICheck({});
        window_.setOpenAIKeySaved(true);
    }
    Q_EMIT changed();
    // The check reads the key back from the store, so it has to follow the finished save.
    if (saved)
        checkOpenAIKey();
}

void VoiceSettings::removeOpenAIKey()
{
    // Without this step a check still under way could put its message back after the key was
    // removed.
    ++keyEpoch_;
    keySaveFailed_ = false;
    window_.setOpenAICheck({});
    window_.setOpenAIKeySaved(false);
    Q_EMIT changed();
    runRemove();
}

QCoro::Task<> VoiceSettings::runRemove()
{
    // No member is used after the wait, so this coroutine needs no guard for a vanished object.
    auto removing = OpenAIClient::deleteKey(keyService(), keyAccount());
    co_await removing;
}

// The epoch and the model are copied at the start, so a later change of either leaves the running
// check with the values it began with.
void VoiceSettings::checkOpenAIKey() { runCheck(keyEpoch_, effectiveOpenAIModel()); }

QCoro::Task<> VoiceSettings::runCheck(qint64 epoch, QString model)
{
    const QPointer<VoiceSettings> self(this);
    auto reading = OpenAIClient::readKey(keyService(), keyAccount());
    const std::optional<QString> key = co_await reading;
    // Without a key the check ends before "Checking…" is set, or that text would stay with no
    // answer to replace it. The test of self comes first because keyEpoch_ is a member.
    if (!self || !key || epoch != keyEpoch_)
        co_return;
    window_.setOpenAICheck(localized(QStringLiteral("Checking…")));
    Q_EMIT changed();
    QElapsedTimer elapsed;
    elapsed.start();
    const OpenAIClient client(OpenAIClient::base(window_.app().d()), *key);
    // From here to the next test of self only this frame and static functions are used, since the
    // object may go away during either request.
    QString message;
    try {
        auto listing = client.models();
        const QStringList models = co_await listing;
        // Looking in the list first lets a missing model be answered with the names the key does
        // offer, without a chat request.
        if (!models.contains(model)) {
            message = missingModelMessage(model, models);
        } else {
            const QString user = QStringLiteral("Context:\n- the open folder is \"Test\" and contains 1 items: "
                                                "a.psd.\n- nothing is selected.\nCommand: выдели все psd");
            // The trial command goes out with the planner's prompt and schema, so it tries more
            // than the key alone. The reply is not read; coming back without an exception is what
            // counts.
            auto asking = client.chat(model, AgentPipeline::basePrompt(false), user, Agent::planSchema(true).toUtf8());
            co_await asking;
            // The time covers the model list and the chat together, with one decimal: 2340 ms is
            // shown as 2.3 s.
            message = QStringLiteral("Works — %1 answered in %2 s.").arg(model).arg(elapsed.elapsed() / 1000.0, 0, 'f', 1);
        }
    } catch (const std::exception& failure) {
        message = described(failure);
    }
    // A Save or a Remove since the start makes this answer stale.
    if (!self || epoch != keyEpoch_)
        co_return;
    window_.setOpenAICheck(message);
    Q_EMIT changed();
}

QString VoiceSettings::missingModelMessage(const QString& model, const QStringList& available)
{
    QStringList offered;
    for (const QString& each : available) {
        if (offered.size() == 8)
            break;
        // "gpt-4o-mini" and "gpt-5" are kept and "gpt-4o" is left out; when nothing matches, the
        // message ends with an empty list.
        if (each.contains(u"mini") || each.startsWith(u"gpt-5") || each.startsWith(u"gpt-4.1"))
            offered.append(each);
    }
    // Both values go in with one call, so a "%2" inside the model's name is not taken for a
    // placeholder.
    return QStringLiteral("This key has no “%1”. Available: %2").arg(model, offered.join(QStringLiteral(", ")));
}

QString VoiceSettings::openAIModelNote() const
{
    // The result of a check, or its "Checking…", stands in place of the general advice until a
    // successful save or a removal empties it.
    if (!window_.openAICheck().isEmpty())
        return window_.openAICheck();
    return pseudoMarked(localized(QStringLiteral("Fast and inexpensive models are enough for commands: %1, "
                                                 "gpt-4.1-mini."))
                            .arg(QStringLiteral("gpt-5-mini")));
}

} // namespace tarnwick
