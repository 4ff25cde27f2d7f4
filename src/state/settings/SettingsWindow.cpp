#include "state/settings/SettingsWindow.h"

#include "agent/backends/VoiceCommand.h"
#include "llm/clients/OpenAIClient.h"
#include "platform/store/Defaults.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "remote/rclone/RcloneCheck.h"
#include "remote/rclone/RcloneSignIn.h"
#include "state/AppState.h"
#include "state/settings/VoiceSettings.h"

#include <QPointer>

#include <algorithm>

namespace tarnwick {
namespace {

const QStringList& storedKeys()
{
    static const QStringList keys{
        QString::fromLatin1(SettingsWindow::kSemanticChoiceKey),
        QString::fromLatin1(SettingsWindow::kDisplayBoostModeKey),
        QString::fromLatin1(SettingsWindow::kDisplayBoostAmountKey),
        QString::fromLatin1(VoiceCommand::kModelKey),
        QString::fromLatin1(VoiceCommand::kLanguageKey),
        QString::fromLatin1(SettingsWindow::kVoiceEngineKey),
        QString::fromLatin1(SettingsWindow::kPlannerBackendKey),
        QString::fromLatin1(SettingsWindow::kOpenAIModelKey),
        QString::fromLatin1(SettingsWindow::kOpenAIBaseKey),
        QString::fromLatin1(SettingsWindow::kReduvadaSenderKey),
        QString::fromLatin1(SettingsWindow::kAnimateTabsKey),
        QStringLiteral("visiblePockets"),
    };
    return keys;
}

} // namespace

SettingsWindow::SettingsWindow(AppState& app, QObject* parent)
    : QObject(parent)
    , app_(app)
    , languageChoice_(AppLanguage::stored(app.d()))
    , rclone_(std::make_unique<RcloneCheck>())
    , rcloneSignIn_(std::make_unique<RcloneSignIn>())
{
    // The accounts and the client are read when the Drive page is shown, not
    // while the program starts.
    driveEmail_ = app_.d().text(QString::fromLatin1(kDriveAccountKey));
    connect(&app_.d(), &Defaults::changed, this, [this](const QString& key) {
        if (storedKeys().contains(key))
            Q_EMIT settingChanged(key);
    });
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::setSection(Section section)
{
    if (section == section_)
        return;
    section_ = section;
    Q_EMIT sectionChanged();
}

void SettingsWindow::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    Q_EMIT queryChanged();
    const QList<Section> found = matchingSections();
    if (!found.isEmpty() && !found.contains(section_))
        setSection(found.first());
}

void SettingsWindow::applyRequestedSection()
{
    const std::optional<QString> requested = app_.settingsSection();
    if (!requested)
        return;
    const QString name = *requested == QLatin1StringView("appearance") ? QStringLiteral("themes") : *requested;
    if (const std::optional<Section> section = fromRawValue<Section>(name)) {
        setSection(*section);
        setQuery({});
    }
    app_.setSettingsSection(std::nullopt);
}

QString SettingsWindow::text(const char* key, const QString& fallback) const
{
    return app_.d().text(QString::fromLatin1(key)).value_or(fallback);
}

void SettingsWindow::setText(const char* key, const QString& value) { app_.d().set(QString::fromLatin1(key), value); }

QString SettingsWindow::semanticChoice() const { return text(kSemanticChoiceKey, {}); }
void SettingsWindow::setSemanticChoice(const QString& value) { setText(kSemanticChoiceKey, value); }
QString SettingsWindow::displayBoostMode() const { return text(kDisplayBoostModeKey, QStringLiteral("auto")); }
void SettingsWindow::setDisplayBoostMode(const QString& value) { setText(kDisplayBoostModeKey, value); }

double SettingsWindow::displayBoostAmount() const
{
    return app_.d().storedNumber(QString::fromLatin1(kDisplayBoostAmountKey)).value_or(1.0);
}

void SettingsWindow::setDisplayBoostAmount(double value)
{
    app_.d().set(QString::fromLatin1(kDisplayBoostAmountKey), value);
}

QString SettingsWindow::voiceModel() const { return text(VoiceCommand::kModelKey, {}); }
void SettingsWindow::setVoiceModel(const QString& value) { setText(VoiceCommand::kModelKey, value); }
QString SettingsWindow::voiceLanguage() const { return text(VoiceCommand::kLanguageKey, {}); }
void SettingsWindow::setVoiceLanguage(const QString& value) { setText(VoiceCommand::kLanguageKey, value); }
QString SettingsWindow::voiceEngine() const { return text(kVoiceEngineKey, {}); }
void SettingsWindow::setVoiceEngine(const QString& value) { setText(kVoiceEngineKey, value); }
QString SettingsWindow::plannerBackend() const { return text(kPlannerBackendKey, QStringLiteral("local")); }
void SettingsWindow::setPlannerBackend(const QString& value) { setText(kPlannerBackendKey, value); }
QString SettingsWindow::openAIModel() const { return text(kOpenAIModelKey, {}); }
void SettingsWindow::setOpenAIModel(const QString& value) { setText(kOpenAIModelKey, value); }
QString SettingsWindow::openAIBase() const { return text(kOpenAIBaseKey, {}); }
void SettingsWindow::setOpenAIBase(const QString& value) { setText(kOpenAIBaseKey, value); }
QString SettingsWindow::reduvadaSender() const { return text(kReduvadaSenderKey, {}); }
void SettingsWindow::setReduvadaSender(const QString& value) { setText(kReduvadaSenderKey, value); }

bool SettingsWindow::animateTabs() const
{
    return app_.d().boolean(QString::fromLatin1(kAnimateTabsKey)).value_or(true);
}

void SettingsWindow::setAnimateTabs(bool on) { app_.d().set(QString::fromLatin1(kAnimateTabsKey), on); }

qint64 SettingsWindow::visiblePockets() const
{
    return app_.d().storedInteger(QStringLiteral("visiblePockets")).value_or(3);
}

void SettingsWindow::setVisiblePockets(qint64 count) { app_.d().set(QStringLiteral("visiblePockets"), count); }

int SettingsWindow::shownPockets() const { return int(std::clamp<qint64>(visiblePockets(), 1, 3)); }

void SettingsWindow::clearKeyDraft() { openAIKeyDraft_.clear(); }

void SettingsWindow::setOpenAIKeySaved(bool saved)
{
    if (saved == openAIKeySaved_)
        return;
    openAIKeySaved_ = saved;
    Q_EMIT snapshotsChanged();
}

void SettingsWindow::setWhisperReady(bool ready)
{
    if (ready == whisperReady_)
        return;
    whisperReady_ = ready;
    Q_EMIT snapshotsChanged();
}

VoiceSettings& SettingsWindow::voice()
{
    if (!voice_)
        voice_ = std::make_unique<VoiceSettings>(*this);
    return *voice_;
}

void SettingsWindow::refreshCalendarAccess() { calendarAccess_ = false; }

void SettingsWindow::refreshDrive()
{
    // A handful of entries in the home folder and /proc, read as the page is
    // shown, like the other checks a page makes while it is drawn.
    driveAccounts_ = GoogleDrive::accounts(cloudStorage_);
    driveEmail_ = app_.d().text(QString::fromLatin1(kDriveAccountKey));
    driveRunning_ = driveClient_.isRunning();
    Q_EMIT driveChanged();
}

void SettingsWindow::setDriveClient(GoogleDrive::Client client, const QUrl& cloudStorage)
{
    driveClient_ = std::move(client);
    cloudStorage_ = cloudStorage;
    refreshDrive();
}

void SettingsWindow::chooseDriveAccount(const QString& email)
{
    app_.d().set(QString::fromLatin1(kDriveAccountKey), email);
    driveEmail_ = email;
    Q_EMIT driveChanged();
}

void SettingsWindow::refreshSnapshots()
{
    if (reading_)
        return;
    reading_ = true;
    pendingReads_ = 2;
    answerOnMainThread(
        workPool(),
        [] {
            return VoiceCommand::installedWhisperModel(QString::fromLatin1(kWhisperModelName),
                                                       VoiceCommand::whisperFolder())
                .has_value();
        },
        [self = QPointer<SettingsWindow>(this)](bool ready) {
            if (!self)
                return;
            self->whisperReady_ = ready;
            self->snapshotAnswered();
        });
    // The task runs on by itself; its answer comes back to this object.
    readKeyPresence();
}

QCoro::Task<> SettingsWindow::readKeyPresence()
{
    const QPointer<SettingsWindow> self(this);
    auto reading = OpenAIClient::readKey(QString::fromLatin1(OpenAIClient::kKeyService),
                                         QString::fromLatin1(OpenAIClient::kKeyAccount));
    // Only whether a key is kept is recorded; its text goes at once.
    const bool saved = (co_await reading).has_value();
    if (!self)
        co_return;
    openAIKeySaved_ = saved;
    snapshotAnswered();
}

void SettingsWindow::snapshotAnswered()
{
    if (--pendingReads_ == 0)
        reading_ = false;
    Q_EMIT snapshotsChanged();
}

} // namespace tarnwick
