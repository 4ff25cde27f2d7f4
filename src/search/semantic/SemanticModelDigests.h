#pragma once

#include "search/semantic/SemanticModel.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

// The digests of the files an installed model's encoders load: kept by the
// installer in "installed.json" and checked again at every load, so a file
// changed after the install (a disk fault, an edit, another program) is
// never run.
//
// Contract:
// - The record "installed.json" is the manifest's thirteen keys (which its
//   readers rely on, and which ignore any other key) and, under "digests",
//   each loaded file's SHA-256 by its path below the model's folder.
// - `checkFiles` digests each file again and compares; a file whose digest
//   differs, or for which none was kept, is Failure::changed naming it.
//   Calls that check one file at the same time share one reading of it, so
//   two loads at once cost one digest; a later load digests again. The
//   calls read the disk for as long as the file takes (some hundreds of
//   megabytes): worker threads only. Any thread.
// - A refused file counts as damaged for as long as it stays as it was
//   when refused (same file, size and times): `isDamaged` answers from that
//   without reading it, and `checkFiles` refuses it again at once. A file
//   replaced or written since counts again only by its digest.
namespace tarnwick::SemanticModel {

// The key of the kept digests in "installed.json".
inline constexpr const char* kDigestsKey = "digests";

// The record the installer writes: the manifest and the kept digests
// (path below the model's folder → 64 lower-case hexadecimal digits).
QJsonObject installedRecord(const Manifest& manifest, const QMap<QString, QString>& digests);

// A file's path below the model's folder as the record keys it; empty for
// one outside it.
QString recordedPath(const Manifest& manifest, const QUrl& file);

// The files the encoders load for `stems` ("ImageEncoder", "TextEncoder")
// and, with `tokenizer`, "tokenizer.json": each found file once (both towers
// may be one file). A missing one is left out.
QList<QUrl> loadedFiles(const Manifest& manifest, const QStringList& stems, bool tokenizer);

// Checks the files against the kept digests; throws Failure::changed for
// the first that does not match (each file once, in order), PosixError
// when one cannot be read.
void checkFiles(const Manifest& manifest, const QList<QUrl>& files);

// Whether a check refused a file of this model that is still as it was.
bool isDamaged(const Manifest& manifest);
// Forgets what checks refused of this model: the installer has just
// written its record anew.
void forgetDamage(const Manifest& manifest);

// Tells, on the main thread, that a check refused a file of a model (its
// key), so what shows the model can look again. Made on first use.
class DamageNotice : public QObject {
    Q_OBJECT
public:
    static DamageNotice& shared();

Q_SIGNALS:
    void found(const QString& modelKey);

private:
    DamageNotice() = default;
};

} // namespace tarnwick::SemanticModel
