#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/BrandStore.h"
#include "checks/preflight/PreflightFileCheck.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"
#include "checks/safezone/SafeZoneScan.h"
#include "checks/specs/SpecCheckRun.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class CancelFlag;
class Defaults;
class SpecSheetModel;

// The state of the preflight sheet, shown as the window's sheet or in a
// tool tab: the profiles and the chosen one, the media files to check and
// their reports, the run's progress and stop, the shown file and result
// page, the brand guide whose logo the safe-zone check looks for, the
// mode (files against a profile, or a folder against a delivery sheet,
// whose state is the SpecSheetModel it owns), and the texts of its summary
// and of the tool tab's state word.
//
// Contract:
// - Main thread: every property is written there, and its signal follows
//   only a write that changes it (reports compare by value).
// - `prepare` runs once (later calls do nothing). It takes the host's
//   files and the active folder at once, then reads the profiles, the
//   brand guides, which files are checkable, their sizes and whether they
//   are all images, and whether each file is a folder, on the work pool (a dead network
//   folder never holds the window), and then publishes in this order:
//   profiles, sources, guides, the spec folder (the first folder among the
//   files; else the folder of the first source; else the active folder),
//   mode 1 when there is a folder and no source, the spec check when mode
//   is 1 and a sheet is remembered for the folder, the default profile
//   ("print" when every source is a picture, else "tv_hd_25"; kept
//   without sources), and the run.
// - `run` does nothing while running or without sources; otherwise it
//   empties the reports, clears `cancelled`, sets progress 0 and checks a
//   copy of the sources with the current profile and logo guide as they
//   are then, file after file in order, each on the work pool in one
//   piece (PreflightFileCheck::checkNow), so the progress of one file
//   arrives in order and never steps back. Each file has its own
//   CancelFlag, which a watcher polling every kStopPoll sets once
//   `cancelled` is true; the loop looks at `cancelled` before each file.
//   A stopped run keeps the reports of the files it finished, the one
//   under way included.
// - A change of the profile while not running and with reports starts a
//   new run; during a run it changes nothing of that run.
// - The state going away stops its running check; nothing is written to it
//   afterwards.
class PreflightSheetState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStopPoll{100};
    static constexpr double kSheetWidth = 760;
    static constexpr double kInitialPaneWidth = 800;

    // What the view that hosts the state (a tool tab's page or the
    // window's sheet) knows of its place: the files the tool works on and
    // the folder of the active pane's tab, both asked once, by prepare, on
    // the main thread.
    struct Host {
        std::function<QList<QUrl>()> sources = [] { return QList<QUrl>(); };
        std::function<QUrl()> activeFolder = [] { return QUrl(); };
    };

    // `steps` read the files (a test wraps them); `specSteps` those of the
    // spec check.
    PreflightSheetState(Host host, Defaults& defaults, BrandStore brands,
                        PreflightFileCheck::Steps steps = PreflightFileCheck::Steps::real(),
                        SpecCheck::Steps specSteps = SpecCheck::Steps::real(), QObject* parent = nullptr);
    ~PreflightSheetState() override;

    SpecSheetModel& spec() const { return *spec_; }

    const QList<PreflightProfile>& profiles() const { return profiles_; }
    const QList<SkippedProfile>& skippedProfiles() const { return skipped_; }
    const QString& profileID() const { return profileID_; }
    const QList<QUrl>& sources() const { return sources_; }
    const QList<Preflight::Report>& reports() const { return reports_; }
    bool running() const { return running_; }
    const std::optional<QUrl>& current() const { return current_; }
    double progress() const { return progress_; }
    bool cancelled() const { return cancelled_; }
    const std::optional<QUrl>& selected() const { return selected_; }
    int page() const { return page_; }
    double paneWidth() const { return paneWidth_; }
    const std::optional<QString>& logoGuideID() const { return logoGuideID_; }
    const QList<BrandGuide>& guides() const { return guides_; }
    int mode() const { return mode_; }
    bool prepared() const { return prepared_; }

    // The loaded profile of `profileID`, else the first built-in.
    PreflightProfile currentProfile() const;
    // Running here or in the spec check.
    bool busy() const;
    // In mode 1 whether the spec check has a result, else whether there
    // are reports.
    bool hasResults() const;
    // In mode 1 whether the spec check has a sheet and a folder, else
    // whether there are sources.
    bool canRun() const;
    // The file's size as prepare read it; none when it could not be read.
    std::optional<qint64> fileSize(const QUrl& file) const;
    // The report of `selected`, or of the first source when none is.
    std::optional<Preflight::Report> selectedReport() const;
    // The report of the file; none before it is checked.
    std::optional<Preflight::Report> reportOf(const QUrl& file) const;
    // Whether the file's row is the one shown.
    bool isSelected(const QUrl& file) const;
    // The guide of `logoGuideID` among `guides`.
    std::optional<BrandGuide> selectedGuide() const;
    // The chosen guide's name and logo files; none without one.
    std::optional<SafeZoneScan::Guide> logoSource() const;
    // The warn and fail items, fails first, each in report order.
    static QList<Preflight::Item> issues(const Preflight::Report& report);

    // The tool tab's state word (PreflightSummary::statusWord).
    QString statusWord() const;

    void prepare();
    void run();
    // Check in files mode, the spec check in mode 1.
    void check();
    void stop();

    // The logo guide chosen: stored under kLogoGuideKey (removed for
    // none); when not running and with reports, the files are checked
    // again.
    void chooseLogoGuide(const std::optional<QString>& id);
    // The profiles read again on the work pool, then the files checked
    // again (run: nothing while running or without sources).
    void reloadProfiles();
    // The issue whose profile chooser is open, by its item's id.
    const std::optional<QString>& pickProfile() const { return pickProfile_; }
    void setPickProfile(const std::optional<QString>& itemID);

    void setProfileID(const QString& id);
    void setSelected(const std::optional<QUrl>& file);
    void setPage(int page);
    void setPaneWidth(double width);
    void setMode(int mode);

Q_SIGNALS:
    void profilesChanged();
    void profileIDChanged();
    void sourcesChanged();
    void reportsChanged();
    void runningChanged();
    void busyChanged();
    void currentChanged();
    void progressChanged();
    void cancelledChanged();
    void selectedChanged();
    void pageChanged();
    void paneWidthChanged();
    void guidesChanged();
    void modeChanged();
    void preparedChanged();
    void logoGuideIDChanged();
    void pickProfileChanged();

private:
    struct Found;

    static QCoro::Task<> reloading(QPointer<PreflightSheetState> state);
    static QCoro::Task<> preparing(QPointer<PreflightSheetState> state, QList<QUrl> files, QUrl activeFolder);
    static QCoro::Task<> checkFiles(QPointer<PreflightSheetState> state, QList<QUrl> files,
                                    PreflightProfile profile, std::optional<SafeZoneScan::Guide> logo);
    void publish(const Found& found, const QUrl& activeFolder);
    void watchStop(const std::shared_ptr<CancelFlag>& flag);
    void followBusy();

    void setProfiles(const QList<PreflightProfile>& profiles, const QList<SkippedProfile>& skipped);
    void setSources(const QList<QUrl>& sources);
    void setReports(const QList<Preflight::Report>& reports);
    void setRunning(bool running);
    void setCurrent(const std::optional<QUrl>& current);
    void setProgress(double progress);
    void setCancelled(bool cancelled);
    void setGuides(const QList<BrandGuide>& guides);

    Host host_;
    Defaults& defaults_;
    BrandStore brands_;
    PreflightFileCheck::Steps steps_;
    SpecSheetModel* spec_;

    QList<PreflightProfile> profiles_;
    QList<SkippedProfile> skipped_;
    QString profileID_ = QStringLiteral("report");
    QList<QUrl> sources_;
    QHash<QUrl, qint64> sizes_;
    QList<Preflight::Report> reports_;
    bool running_ = false;
    std::optional<QUrl> current_;
    double progress_ = 0;
    bool cancelled_ = false;
    std::optional<QUrl> selected_;
    int page_ = 0;
    double paneWidth_ = kInitialPaneWidth;
    std::optional<QString> logoGuideID_;
    std::optional<QString> pickProfile_;
    QList<BrandGuide> guides_;
    int mode_ = 0;
    bool busy_ = false;
    bool prepareAsked_ = false;
    bool prepared_ = false;
    // The flag of the file under way, shared with its check.
    std::shared_ptr<CancelFlag> flag_;
};

} // namespace tarnwick
