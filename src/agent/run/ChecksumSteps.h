#pragma once

#include "agent/run/StepResult.h"
#include "files/checksum/Checksum.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace tarnwick::Agent {

class StepBranches;

// The background work of one file of a checksum step: its digest in
// lower-case hexadecimal (Checksum::digest, never stopped part-way), or the
// sentence saying why it could not be read. Blocking; never throws.
StepResult<QString> checksumTask(const QUrl& file, Checksum::Algorithm algorithm);

// How a run's checksum steps hash their files (RunEngines).
struct ChecksumEngine {
    std::function<StepResult<QString>(const QUrl&, Checksum::Algorithm)> digest;

    static ChecksumEngine standard() { return {checksumTask}; }
};

// The run's checksum branch: one digest per input, one background task at a
// time, in input order, with the algorithm whose exact raw value the step's
// format holds (anything else is SHA-256). Progress "SHA-256 2 of 3: a.mov".
//
// - Each file read gives "<digest>  <name>" (a link is read through and
//   listed under its own name); each that cannot be read one failure line.
// - When any file was read, the clipboard is set to those lines joined by
//   line feeds, none after the last, and the report gets the heading
//   "SHA-256 — copied to the clipboard:" and then each line. When none was,
//   the clipboard keeps what it held and no line is written.
// - The inputs, failed ones too, become the result and are handed on.
void addChecksumBranches(StepBranches& table);

} // namespace tarnwick::Agent
