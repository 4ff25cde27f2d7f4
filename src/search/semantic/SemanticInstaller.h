#pragma once

#include "platform/network/RequestCancel.h"
#include "search/semantic/SemanticModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {

class VisualIndex;

// Brings one model of the catalogue onto this computer: its files are
// fetched (each from its addresses in turn, a file named twice once),
// checked, put into the model's folder, zips unpacked there, and the
// manifest written as "installed.json" last, so a model counts as
// installed only once whole.
//
// - A zip is fetched into a folder of the installer's own and checked
//   against its SHA-256 digest.
// - A file published as it is ("model.safetensors", "tokenizer.json") is
//   fetched into the model's folder as "NAME.part", continued there by the
//   next install when a connection was cut, and given its name only once
//   its size is the published one, a weights file's header holds both
//   towers in the model's sizes, and its digest matches; a file that fails
//   a check is discarded with a sentence that names it.
//
// Contract:
// - A zip already in the model's folder whose digest matches is kept and
//   not fetched again, so an install after a stop or a failure fetches
//   only what is missing or damaged. A zip is removed once unpacked.
// - A transfer is written into a folder of the installer's own beside the
//   models, removed however the attempt ends.
// - `status` tells the step: "Starting…", "Downloading <zip>…",
//   "Verifying <zip>…", "Unpacking…", and at the end "Installed",
//   "Failed" (with `error` the failure's description) or "Stopped".
// - `cancel` stops a running install before the next zip or before
//   unpacking, and a transfer at once; a stop is no error. A stop during
//   the unpacking is not seen: that run ends installed.
// - A file is fetched only when it has a published digest: from the
//   organisation's mirror first when one is set (SemanticMirror.h), then
//   from its published addresses in turn.
// - The record keeps the digest of every file the encoders load, which
//   each load checks again (SemanticModelDigests.h). A load that finds a
//   file changed makes the model `damaged`: an install then fetches only
//   the files that are not the published ones.
// - `installed`, `installedBytes` and `damaged` are read from the disk at
//   creation (through `refresh`), after an install, after `remove` and when
//   a load found a file of the model changed, on a worker.
// - `changed` follows every change of the observable fields. Main thread.
class SemanticInstaller : public QObject {
    Q_OBJECT
public:
    // `remove` drops the model's rows from the shared visual index, or from
    // `index` when one is given.
    explicit SemanticInstaller(SemanticModel::Manifest manifest, QObject* parent = nullptr);
    SemanticInstaller(SemanticModel::Manifest manifest, VisualIndex& index, QObject* parent = nullptr);

    // One installer per catalogue model, in catalogue order, made on first use.
    static const QList<SemanticInstaller*>& all();

    const SemanticModel::Manifest& manifest() const { return manifest_; }
    bool running() const { return running_; }
    // A stop was asked for during the current or last run.
    bool cancelled() const { return cancelled_; }
    double progress() const { return progress_; }
    const QString& status() const { return status_; }
    const std::optional<QString>& error() const { return error_; }
    bool installed() const { return installed_; }
    qint64 installedBytes() const { return installedBytes_; }
    // Installed, but a load found one of its files changed since.
    bool damaged() const { return damaged_; }
    // Whether every file has a published digest and an address to fetch it
    // from (its own, or the mirror's). Reads the settings.
    bool published() const;

    // Starts a run unless one is running; a model that is not `published`
    // only gets the error "<title> isn't published for download yet.".
    void install();
    void cancel();
    // Releases the model's loaded encoders, deletes its folder and its
    // vectors in the visual index, and for the base model, which makes
    // every part code, the part rows too.
    void remove();
    void refresh();

Q_SIGNALS:
    void changed();

private:
    // Installs `manifest`, fetching its files from the addresses `sources`
    // gives them.
    static QCoro::Task<> runInstall(QPointer<SemanticInstaller> self, SemanticModel::Manifest manifest,
                                    SemanticModel::Manifest sources);
    // The fetched file in `folder`, from the first address that gives it;
    // with a `name`, that file, continued where it stops.
    static QCoro::Task<QUrl> fetch(QPointer<SemanticInstaller> self, SemanticModel::FileSpec wanted, qint64 done,
                                   qint64 total, QUrl folder, QString name);
    QCoro::Task<> runRefresh();
    void setProgress(double progress);
    void setStatus(const QString& status);
    // The end of a run: the status, the error and the disk's answer.
    void end(const QString& status, std::optional<QString> error, bool installed, qint64 installedBytes, bool damaged);

    SemanticModel::Manifest manifest_;
    VisualIndex* index_ = nullptr;
    QPointer<RequestCancel> transfer_;
    bool running_ = false;
    bool cancelled_ = false;
    double progress_ = 0;
    QString status_;
    std::optional<QString> error_;
    bool installed_ = false;
    qint64 installedBytes_ = 0;
    bool damaged_ = false;
};

} // namespace tarnwick
