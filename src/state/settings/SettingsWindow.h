#pragma once

#include "platform/RawValues.h"
#include "remote/google/GoogleDrive.h"
#include "state/AppLanguage.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class RcloneCheck;
class RcloneSignIn;
class VoiceSettings;

// What the settings window shows and edits, apart from its widgets: the
// chosen section and the search text, the settings its pages bind to, and
// the snapshots of the keyring and the disk that some pages show (whether
// an OpenAI key is kept, whether the speech model is installed).
//
// Contract:
// - The application state owns one, for its whole life; the window is
//   built over it and, being kept when closed, shows the same section and
//   query when opened again. Nothing of the view state is stored.
// - Stored settings are read from the state's Defaults on every call and
//   written at once; `settingChanged` names a key of them that changed,
//   whoever wrote it.
// - The snapshots start false and fill in when `refreshSnapshots` gets its
//   answers; nothing here waits on the keyring or a disk on the main thread.
// - The key draft (an OpenAI key being typed) lives in memory only: never
//   in the settings, a log or any file; `clearKeyDraft` forgets it.
// Main thread.
class SettingsWindow : public QObject {
    Q_OBJECT
public:
    enum class Category { look, files, sharing, tools, app };
    enum class Section {
        themes,
        view,
        topBar,
        sidebar,
        panes,
        favorites,
        pockets,
        shareShelf,
        googleDrive,
        meetings,
        tools,
        recording,
        voice,
        shortcuts,
        language,
        general,
    };

    static constexpr std::array<Category, 5> allCategories{Category::look, Category::files, Category::sharing,
                                                           Category::tools, Category::app};
    static constexpr std::array<Section, 16> allSections{
        Section::themes,     Section::view,     Section::topBar,    Section::sidebar,   Section::panes,
        Section::favorites,  Section::pockets,  Section::shareShelf, Section::googleDrive, Section::meetings,
        Section::tools,      Section::recording, Section::voice,    Section::shortcuts, Section::language,
        Section::general,
    };

    // The settings keys the model binds to.
    static constexpr const char* kSemanticChoiceKey = "semantic.model";
    static constexpr const char* kDisplayBoostModeKey = "displayBoostMode";
    static constexpr const char* kDisplayBoostAmountKey = "displayBoostAmount";
    static constexpr const char* kVoiceEngineKey = "com.moorcrest.voice.engine";
    static constexpr const char* kPlannerBackendKey = "com.moorcrest.agent.planner";
    static constexpr const char* kOpenAIModelKey = "com.moorcrest.agent.openai.model";
    // The base address of the OpenAI API or of a compatible server.
    static constexpr const char* kOpenAIBaseKey = "com.moorcrest.agent.openai.base";
    static constexpr const char* kReduvadaSenderKey = "reduvadaSender";
    static constexpr const char* kAnimateTabsKey = "animateTabSwitch";
    static constexpr const char* kDriveAccountKey = "googleDriveAccount";
    // The local speech model whose presence the voice page shows.
    static constexpr const char* kWhisperModelName = "ggml-large-v3-turbo-q5_0.bin";

    // The category's title, localized; the application's category is the
    // product's name, never translated.
    static QString title(Category category);
    static QList<Section> sections(Category category);

    static QString title(Section section);
    static QString subtitle(Section section);
    static QString symbol(Section section);
    static QColor tint(Section section);
    static Category category(Section section);
    // Extra search words, lower case, the same in every language.
    static const QStringList& keywords(Section section);

    // The sections a query finds, in section order: all of them for a
    // query blank after trimming spaces and tabs; else those whose
    // localized title or any keyword holds it, ignoring case and marks.
    static QList<Section> matchingSections(const QString& query);

    explicit SettingsWindow(AppState& app, QObject* parent = nullptr);
    ~SettingsWindow() override;

    AppState& app() const { return app_; }

    Section section() const { return section_; }
    void setSection(Section section);
    const QString& query() const { return query_; }
    // A query that finds sections but not the chosen one chooses the first
    // it finds; one that finds nothing leaves the section.
    void setQuery(const QString& query);
    QList<Section> matchingSections() const { return matchingSections(query_); }

    // Turns to the section the state's settingsSection names ("appearance"
    // stands for themes) and empties the query; a text naming no section
    // changes nothing. The request is cleared in every case.
    void applyRequestedSection();

    // Stored settings.
    QString semanticChoice() const;
    void setSemanticChoice(const QString& value);
    QString displayBoostMode() const;
    void setDisplayBoostMode(const QString& value);
    double displayBoostAmount() const;
    void setDisplayBoostAmount(double value);
    QString voiceModel() const;
    void setVoiceModel(const QString& value);
    QString voiceLanguage() const;
    void setVoiceLanguage(const QString& value);
    QString voiceEngine() const;
    void setVoiceEngine(const QString& value);
    QString plannerBackend() const;
    void setPlannerBackend(const QString& value);
    QString openAIModel() const;
    void setOpenAIModel(const QString& value);
    // As stored; empty when none is.
    QString openAIBase() const;
    void setOpenAIBase(const QString& value);
    QString reduvadaSender() const;
    void setReduvadaSender(const QString& value);
    bool animateTabs() const;
    void setAnimateTabs(bool on);
    // As stored; the Pockets page shows shownPockets, the same limited to 1...3.
    qint64 visiblePockets() const;
    void setVisiblePockets(qint64 count);
    int shownPockets() const;

    // View state.
    const QString& openAIKeyDraft() const { return openAIKeyDraft_; }
    void setOpenAIKeyDraft(const QString& draft) { openAIKeyDraft_ = draft; }
    void clearKeyDraft();
    bool openAIKeySaved() const { return openAIKeySaved_; }
    void setOpenAIKeySaved(bool saved);
    const QString& openAICheck() const { return openAICheck_; }
    void setOpenAICheck(const QString& line) { openAICheck_ = line; }
    bool whisperReady() const { return whisperReady_; }
    void setWhisperReady(bool ready);
    // The AI Agent page's downloads, server status and key check, made on
    // first use and kept with the window.
    VoiceSettings& voice();
    AppLanguage languageChoice() const { return languageChoice_; }
    void setLanguageChoice(AppLanguage language) { languageChoice_ = language; }
    // No calendar service answers here: access is never granted.
    bool calendarAccess() const { return calendarAccess_; }
    void refreshCalendarAccess();
    // The Drive snapshot, taken when the window is made and by refreshDrive:
    // the mounted accounts, the chosen account as stored, whether the
    // client runs. The client and the cloud-storage folder are the
    // desktop's unless a test gives others.
    const QList<GoogleDrive::Account>& driveAccounts() const { return driveAccounts_; }
    const std::optional<QString>& driveEmail() const { return driveEmail_; }
    bool driveRunning() const { return driveRunning_; }
    bool driveSignOutHint() const { return driveSignOutHint_; }
    void setDriveSignOutHint(bool shown) { driveSignOutHint_ = shown; }
    void refreshDrive();
    const GoogleDrive::Client& driveClient() const { return driveClient_; }
    void setDriveClient(GoogleDrive::Client client, const QUrl& cloudStorage);
    // Stores the account sharing uses.
    void chooseDriveAccount(const QString& email);

    // What the window last found out about rclone, and its browser sign-in.
    RcloneCheck& rclone() const { return *rclone_; }
    RcloneSignIn& rcloneSignIn() const { return *rcloneSignIn_; }

    // Asks the keyring whether an OpenAI key is kept and the disk whether
    // the speech model is installed; each answer lands when it comes, a
    // refresh already waiting is not asked twice. Finishes with
    // `snapshotsChanged`.
    void refreshSnapshots();
    bool isReadingSnapshots() const { return reading_; }

Q_SIGNALS:
    void sectionChanged();
    void queryChanged();
    void settingChanged(const QString& key);
    void snapshotsChanged();
    void driveChanged();

private:
    QCoro::Task<> readKeyPresence();
    void snapshotAnswered();
    QString text(const char* key, const QString& fallback) const;
    void setText(const char* key, const QString& value);

    AppState& app_;
    Section section_ = Section::themes;
    QString query_;
    QString openAIKeyDraft_;
    bool openAIKeySaved_ = false;
    QString openAICheck_;
    bool whisperReady_ = false;
    AppLanguage languageChoice_;
    bool calendarAccess_ = false;
    GoogleDrive::Client driveClient_ = GoogleDrive::Client::standard();
    QUrl cloudStorage_ = GoogleDrive::cloudStorage();
    QList<GoogleDrive::Account> driveAccounts_;
    std::optional<QString> driveEmail_;
    bool driveRunning_ = false;
    std::unique_ptr<RcloneCheck> rclone_;
    std::unique_ptr<RcloneSignIn> rcloneSignIn_;
    bool driveSignOutHint_ = false;
    bool reading_ = false;
    int pendingReads_ = 0;
    std::unique_ptr<VoiceSettings> voice_;
};

template <>
struct RawValueTable<SettingsWindow::Section> {
    using Section = SettingsWindow::Section;
    static constexpr std::array<RawValue<Section>, 16> entries{{
        {Section::themes, "themes"},
        {Section::view, "view"},
        {Section::topBar, "topBar"},
        {Section::sidebar, "sidebar"},
        {Section::panes, "panes"},
        {Section::favorites, "favorites"},
        {Section::pockets, "pockets"},
        {Section::shareShelf, "shareShelf"},
        {Section::googleDrive, "googleDrive"},
        {Section::meetings, "meetings"},
        {Section::tools, "tools"},
        {Section::recording, "recording"},
        {Section::voice, "voice"},
        {Section::shortcuts, "shortcuts"},
        {Section::language, "language"},
        {Section::general, "general"},
    }};
};

} // namespace tarnwick
