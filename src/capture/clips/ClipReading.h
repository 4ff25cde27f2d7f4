#pragma once

#include "capture/transcripts/ClipProposals.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>

// How the clip finder asks the local language model about one part of a
// transcript, and how it words a run whose parts gave no clip. Pure; any
// thread.
namespace tarnwick::ClipFinder {

inline constexpr double kPartSeconds = 480;
inline constexpr double kPartOverlap = 60;
inline constexpr int kAnswerTokens = 1200;

// The answer's JSON schema as the model server receives it, byte for byte.
QByteArrayView answerSchema();

// The model's context: less on a machine whose memory calls for the small
// model.
int contextTokens(bool smallMachine);

// "Transcript, part 2 of 3:" and the part's numbered lines, with the title
// language asked for when one is known.
QString partPrompt(std::span<const Segment> segments, const Window& part, qsizetype index, qsizetype count,
                   const std::optional<QString>& language);

// The chat body for one part: the clip instructions for `maxSeconds`, the
// part's prompt, the answer limit and context, and the schema as the answer
// format (an empty format when the schema cannot be put in).
QByteArray partBody(const QString& model, double maxSeconds, const QString& prompt, bool smallMachine);

// Why a run whose parts are all read kept no clip, as the user reads it: a
// model that never answered readably, proposals that matched nothing, or no
// passage of the length asked for.
QString nothingKept(const Tally& tally, const QString& model, double maxSeconds);

} // namespace tarnwick::ClipFinder
