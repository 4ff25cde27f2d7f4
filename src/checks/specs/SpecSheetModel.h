#pragma once

#include "checks/safezone/SafeZoneScan.h"
#include "checks/specs/SpecCheckResult.h"
#include "checks/specs/SpecCheckRun.h"
#include "checks/specs/SpecTable.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

class CancelFlag;
class Defaults;

// The state of the preflight's folder-against-sheet mode: the chosen sheet
// and what was read from it, the folder and whether its subfolders count,
// the running check's progress, the last check's result, the opened row,
// and whether a stop was asked for. Remembers per folder the sheet last
// read for it.
//
// Contract:
// - Main thread: every property is written there, and a property's signal
//   follows only a write that changes it (tables compare by value);
//   `resultChanged` follows every write of the result, none included.
// - `load` sets the sheet and clears the result and the opened row at
//   once, then reads the file on the work pool (a large workbook or a slow
//   network folder never holds the window) and publishes the table, or
//   the error's sentence, on the main thread; only the newest load
//   publishes. A sheet read while a folder is chosen is remembered for
//   that folder under "specSheetByFolder" (folder path without a trailing
//   "/" → sheet path); a failed read leaves the memory as it was.
// - `setFolder` sets the folder; when a sheet is remembered for it and its
//   file still exists (asked on the work pool), that sheet is loaded again,
//   even when it is the one shown. A remembered file that is gone, or a
//   folder without an entry, keeps the sheet, table and result. A stored
//   value that is not a dictionary of texts counts as no memory and is
//   replaced whole on the next write.
// - `loading` is true from a load or a folder's lookup until what it
//   decides is published; a newer load or folder supersedes it.
// - `run` does nothing without a table or a folder, or while a check runs.
//   Asked while a sheet is loading, it waits for it and then runs with the
//   sheet read, as if the read had been in place. It resets `cancelled`,
//   `done`, `total` and the result (not `current` nor `selected`), and
//   checks a copy of the table, folder and subfolder switch taken then,
//   off the main thread. Its progress reaches the main thread as one queued
//   call per report, in order. The result is stored before `running` turns
//   false; a stopped check stores what it reached.
// - A stop is a write of true to `cancelled`: a watcher polling every
//   kStopPoll sets the running check's CancelFlag, which the check reads
//   before each file and inside its measuring and scanning.
// - The model going away stops its running check; nothing is written to
//   it afterwards.
class SpecSheetModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStopPoll{100};
    static inline const QString kRememberedKey = QStringLiteral("specSheetByFolder");

    // `steps` are the check's file reading (a test replaces them).
    explicit SpecSheetModel(Defaults& defaults, SpecCheck::Steps steps = SpecCheck::Steps::real(),
                            QObject* parent = nullptr);
    ~SpecSheetModel() override;

    const std::optional<QUrl>& sheet() const { return sheet_; }
    const std::optional<QUrl>& folder() const { return folder_; }
    bool recursive() const { return recursive_; }
    const std::optional<SpecSheet::Table>& table() const { return table_; }
    const std::optional<SpecCheck::Result>& result() const { return result_; }
    const std::optional<QString>& error() const { return error_; }
    bool running() const { return running_; }
    int done() const { return done_; }
    int total() const { return total_; }
    const QString& current() const { return current_; }
    const std::optional<QString>& selected() const { return selected_; }
    bool cancelled() const { return cancelled_; }
    bool loading() const { return lookup_.active || reading_.active; }

    void setFolder(const QUrl& folder);
    void load(const QUrl& sheet);
    // `logo` is the guide chosen to find the logo by; none without one.
    void run(const std::optional<SafeZoneScan::Guide>& logo);

    // The views' writes: the subfolder switch, the opened row, a stop.
    void setRecursive(bool recursive);
    void setSelected(const std::optional<QString>& id);
    void setCancelled(bool cancelled);

Q_SIGNALS:
    void sheetChanged();
    void folderChanged();
    void recursiveChanged();
    void tableChanged();
    void resultChanged();
    void errorChanged();
    void runningChanged();
    void doneChanged();
    void totalChanged();
    void currentChanged();
    void selectedChanged();
    void cancelledChanged();
    void loadingChanged();

private:
    // One kind of background step: the newest one's number, and whether it
    // is still out.
    struct Pending {
        quint64 number = 0;
        bool active = false;
    };
    struct Read {
        std::optional<SpecSheet::Table> table;
        QString error;
    };

    static QCoro::Task<> lookUp(QPointer<SpecSheetModel> model, quint64 number, QString sheetPath);
    static QCoro::Task<> read(QPointer<SpecSheetModel> model, quint64 number, QUrl sheet,
                              std::optional<QString> folderPath);
    static QCoro::Task<> check(QPointer<SpecSheetModel> model, SpecSheet::Table table, QUrl folder, bool recursive,
                               std::optional<SafeZoneScan::Guide> logo, std::shared_ptr<CancelFlag> flag);

    // The newest read's table or error, the pairing remembered.
    void published(const Read& outcome, const QUrl& sheet, const std::optional<QString>& folderPath);
    void remember(const QString& folderPath, const QString& sheetPath);
    // The remembered pairs; none when the stored value is not a dictionary
    // of texts.
    std::optional<QVariantMap> remembered() const;
    // Announces a change of `loading` from `before`; once nothing loads,
    // starts the run that waited for it.
    void loadingMayHaveChanged(bool before);
    void watchStop();
    void setProgress(int done, int total, const QString& current);
    void setTable(const std::optional<SpecSheet::Table>& table);
    void setResult(const std::optional<SpecCheck::Result>& result);
    void setError(const std::optional<QString>& error);
    void setRunning(bool running);

    Defaults& defaults_;
    SpecCheck::Steps steps_;
    std::optional<QUrl> sheet_;
    std::optional<QUrl> folder_;
    bool recursive_ = true;
    std::optional<SpecSheet::Table> table_;
    std::optional<SpecCheck::Result> result_;
    std::optional<QString> error_;
    bool running_ = false;
    int done_ = 0;
    int total_ = 0;
    QString current_;
    std::optional<QString> selected_;
    bool cancelled_ = false;

    Pending lookup_;
    Pending reading_;
    // A run asked for while loading, with its logo guide.
    std::optional<std::optional<SafeZoneScan::Guide>> waitingRun_;
    // The running check's flag, shared with it.
    std::shared_ptr<CancelFlag> flag_;
    QTimer stopWatch_;
};

} // namespace tarnwick
