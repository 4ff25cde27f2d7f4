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

// Brings one model of the catalogue onto this computer: its three zips are
// fetched (each from its addresses in turn), checked against their SHA-256
// digests, unpacked into the model's folder, and the manifest written as
// "installed.json" last, so a model counts as installed only once whole.
//
// Contract:
// - The zips are downloaded into a folder of the installer's own beside the
//   models, removed again however the install ends.
// - `cancel` stops a running install quietly (no error); any other failure
//   ends it with `error` set to its description, cleared by the next
//   `install`.
// - `installed` and `installedBytes` are read from the disk at creation
//   (through `refresh`), after an install and after `remove`, on a worker.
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
    bool running() const { return cancel_ != nullptr; }
    double progress() const { return progress_; }
    const QString& status() const { return status_; }
    const std::optional<QString>& error() const { return error_; }
    bool installed() const { return installed_; }
    qint64 installedBytes() const { return installedBytes_; }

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
    QCoro::Task<> runInstall(QPointer<RequestCancel> cancel);
    QCoro::Task<> runRefresh();

    SemanticModel::Manifest manifest_;
    VisualIndex* index_ = nullptr;
    QPointer<RequestCancel> cancel_;
    double progress_ = 0;
    QString status_;
    std::optional<QString> error_;
    bool installed_ = false;
    qint64 installedBytes_ = 0;
};

} // namespace tarnwick
