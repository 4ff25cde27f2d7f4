#pragma once

#include <QString>

// The first line of every run in the direct-transfer log, so that a log
// sent in says which program on which system wrote it.
namespace tarnwick::DirectTransfer {

// "— new session — Tarnwick <version> (<build>), <processor>, <system>",
// each missing value written "?".
QString runHeader(const QString& version, const QString& build, const QString& processor, const QString& system);

// The header of this program: the application's version, the build id,
// the processor architecture and the system's name.
QString thisRunHeader();

} // namespace tarnwick::DirectTransfer
