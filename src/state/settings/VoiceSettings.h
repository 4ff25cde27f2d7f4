#pragma once

#include "llm/clients/OllamaClient.h"
#include "platform/network/RequestCancel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {

class SettingsWindow;

// What the AI Agent page works on besides its stored settings: the local
// speech model's download, the local model server's status and its model
// download, and the OpenAI key's save, removal and check. The settings
// window owns one, so a download goes on while another page is shown.
//
// Contract:
// - Every field is written on the main thread; the downloads, the status
//   requests and the key check run as coroutines that hand back there.
// - Each download is a task with a number. Stop cancels it and clears the
//   task at once; when a task ends it clears the running task only while it
//   is still the current one, so a Stop and a new Download never see the
//   old task clear the new one, and an old task's progress is dropped.
// - The speech model is downloaded into its own folder and renamed onto the
//   model's name in one step: until then the installed file stays as it
//   was, and a failed rename leaves it too.
// - A key check writes its message only when no Save or Remove came after
//   it started; the key itself is kept only in the Secret Service and never
//   reaches a log or the settings.
// - `changed` follows every change of what the page shows.
class VoiceSettings : public QObject {
    Q_OBJECT
public:
    // Where the speech model comes from: the file itself on the model hub.
    static constexpr const char* kWhisperSourceKey = "com.moorcrest.voice.whisper.source";
    static QUrl whisperSource(const SettingsWindow& window);

    explicit VoiceSettings(SettingsWindow& window, QObject* parent = nullptr);
    ~VoiceSettings() override;

    // The values in effect.
    static QString languageInEffect(const QString& stored, const QStringList& preferred);
    static QString engineInEffect(const QString& stored);
    // " — 42%": the fraction ×100 cut to a whole number.
    static QString percentSuffix(double fraction);

    QString engineNote() const;

    // The local speech model.
    bool whisperDownloading() const { return whisperCancel_ != nullptr; }
    const std::optional<double>& whisperFraction() const { return whisperFraction_; }
    const std::optional<QString>& whisperError() const { return whisperError_; }
    QString whisperNote() const;
    void startWhisperDownload();
    void stopWhisperDownload();
    QUrl whisperDestination() const;

    // The local model server.
    const std::optional<OllamaClient::Status>& ollamaStatus() const { return ollamaStatus_; }
    void refreshOllamaStatus();
    QString ollamaStatusText() const;
    // The memory this computer counts for local models, and whether it is small.
    static bool smallMemory();
    static qint64 memoryGB();
    static QString recommendedModel();
    // "3.3 GB", "6.1 GB"; none for another name.
    static std::optional<QString> approximateSize(const QString& model);
    QString modelInEffect() const;
    bool choiceIsBlank() const;
    bool suggestsRecommendedModel() const;
    QString modelToOffer() const;
    bool offerIsInstalled() const;
    QString localModelNote() const;
    // "ollama pull " and the model to offer, quoted for the shell when it is
    // no plain name.
    QString pullCommand() const;
    static QString installServerCommand();
    bool pulling() const { return pullCancel_ != nullptr; }
    const std::optional<double>& pullFraction() const { return pullFraction_; }
    const QString& pullStatus() const { return pullStatus_; }
    const std::optional<QString>& pullError() const { return pullError_; }
    void startModelPull();
    void stopModelPull();
    // Status refreshes under way, for tests that wait for them.
    int refreshesRunning() const { return refreshes_; }

    // The OpenAI key and the planner's model.
    QString effectiveOpenAIModel() const;
    static constexpr int kShortestKey = 20;
    bool canSave() const;
    // Saves the trimmed draft; on success empties it, marks the key saved
    // and checks it. A failed write keeps the draft and says so.
    void saveOpenAIKey();
    bool keySaveFailed() const { return keySaveFailed_; }
    bool savingKey() const { return saving_; }
    void removeOpenAIKey();
    void checkOpenAIKey();
    QString openAIModelNote() const;
    // The message of a check whose model the key lacks: at most eight of
    // the models, in list order, that hold "mini" or begin with "gpt-5" or
    // "gpt-4.1".
    static QString missingModelMessage(const QString& model, const QStringList& available);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runWhisperDownload(qint64 task, QPointer<RequestCancel> cancel);
    QCoro::Task<> runStatusRefresh();
    QCoro::Task<> runModelPull(qint64 task, QString model, QPointer<RequestCancel> cancel);
    QCoro::Task<> runSave(QString key);
    QCoro::Task<> runRemove();
    QCoro::Task<> runCheck(qint64 epoch, QString model);
    QString memoryNote() const;
    OllamaClient ollama() const;

    SettingsWindow& window_;
    qint64 whisperTask_ = 0;
    QPointer<RequestCancel> whisperCancel_;
    std::optional<double> whisperFraction_;
    std::optional<QString> whisperError_;

    std::optional<OllamaClient::Status> ollamaStatus_;
    int refreshes_ = 0;
    qint64 pullTask_ = 0;
    QPointer<RequestCancel> pullCancel_;
    std::optional<double> pullFraction_;
    QString pullStatus_;
    std::optional<QString> pullError_;

    // Raised by each Save and Remove; a check remembers the one it began in.
    qint64 keyEpoch_ = 0;
    bool keySaveFailed_ = false;
    bool saving_ = false;
};

} // namespace tarnwick
