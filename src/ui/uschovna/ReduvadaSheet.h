#pragma once

#include "remote/uschovna/ReduvadaJob.h"
#include "remote/uschovna/ReduvadaProblem.h"
#include "state/settings/SettingsWindow.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <optional>

namespace tarnwick {

class AppState;
class ReduvadaDialog;
class ReduvadaPage;
class ToolTab;
class ToolTabJob;

// Sending files to Úschovna: the form's state, the package made from it,
// the job that sends it and the layout of the place that shows it, the
// dialog over the window (no tool) or the page of a tool tab.
//
// Contract:
// - Made with an idle job, empty "To" and message, Czech, and "From" as
//   stored under "reduvadaSender". Each time it comes on screen the files
//   are the tool's (toolSources); only a changed list is surveyed again,
//   on the work pool, and until that answer arrives the size is unknown and
//   nothing can be sent. An empty list needs no disk and is known at once.
// - The check is Reduvada::problem over the latest survey and the package
//   of the form as it stands.
// - send stores "From" trimmed of spaces and tabs (also when that is
//   empty) and starts the job with the files and the package; retry starts
//   it without storing. Neither starts anything while the check fails or
//   the job runs. stop raises the job's flag; close runs the dismiss action
//   that reaches the sheet (SheetDismissKey).
// - When the job reaches done, the link goes to the clipboard once, as
//   plain text; showing the result again copies nothing.
// - In a tool tab the running job marks the tab busy, and the tab's stop
//   action stops the send; the sheet never closes itself.
// Main thread; the state outlives the sheet.
class ReduvadaSheet : public QWidget {
    Q_OBJECT
public:
    struct Language {
        QString code;
        QString title;  // English key
    };
    static const std::array<Language, 3>& languages();
    // The settings window edits the same remembered sender.
    static inline const QString kSenderKey = QString::fromLatin1(SettingsWindow::kReduvadaSenderKey);
    // The mail's subject: "consignment of the service" and its domain.
    static inline const QString kSubject = QStringLiteral("zásilka služby uschovna.cz");

    ReduvadaSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    ~ReduvadaSheet() override;

    const QList<QUrl>& files() const { return files_; }
    const QString& to() const { return to_; }
    void setTo(const QString& text);
    const QString& from() const { return from_; }
    void setFrom(const QString& text);
    const QString& message() const { return message_; }
    void setMessage(const QString& text);
    const QString& language() const { return language_; }
    // The row of the language table showing the code; 0 for another code.
    int languageIndex() const;
    // Sets the code of row `index`; ignores an index outside the table.
    void setLanguageIndex(int index);

    ReduvadaJob& job() const { return *job_; }
    bool busy() const { return job_->phase().isRunning(); }

    Reduvada::Package makePackage() const;
    int recipientCount() const;
    // None until the survey of the current files has answered.
    std::optional<qint64> totalSize() const;
    int folderCount() const;
    // The check's failure; none also while the survey is out.
    std::optional<Reduvada::Failure> problem() const;
    // The survey is in and the check passes.
    bool canSend() const;

    // "under a minute left", "about 5 min left", "about 1.5 h left"; empty
    // for a rate that is not above 0.
    static QString timeLeftText(qint64 sent, qint64 total, double bytesPerSecond);

    void loadFiles();
    void send();
    void retry();
    void stop();
    void close();
    static void copyLink(const QUrl& link);
    static void openLink(const QUrl& link);

    // The layout shown: exactly one of them.
    ReduvadaPage* page() const { return page_; }
    ReduvadaDialog* dialog() const { return dialog_; }

Q_SIGNALS:
    // The text fields or the language.
    void formChanged();
    // The files, their survey or both.
    void filesChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> surveyFiles();
    void followPhase();

    AppState& app_;
    QPointer<ToolTab> tool_;
    QList<QUrl> files_;
    QString to_;
    QString from_;
    QString message_;
    QString language_ = QStringLiteral("cs");
    std::optional<Reduvada::ItemsSurvey> survey_;
    quint64 surveys_ = 0;
    ReduvadaJob* job_;
    ToolTabJob* tabJob_;
    ReduvadaPage* page_ = nullptr;
    ReduvadaDialog* dialog_ = nullptr;
};

} // namespace tarnwick
