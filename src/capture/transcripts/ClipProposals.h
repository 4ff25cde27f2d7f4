#pragma once

#include "capture/transcripts/ClipVirality.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

// The clips the language model proposes for a part of a transcript, read
// from its reply, placed on the transcript's own segments with a small
// margin, scored, and ranked without overlaps. Pure; any thread.
namespace tarnwick::ClipFinder {

struct Clip {
    double start = 0;  // margin included
    double end = 0;
    QString title;     // trimmed; may be empty
    QString hook;      // the most striking sentence as the model quoted it
    Scores scores;     // clamped to 0…10
    qint64 virality = 0;
    QStringList breakdown;
    QString text;      // the clip's segment texts joined by spaces

    // "12.35-47.80", the same in every locale.
    QString id() const;

    friend bool operator==(const Clip&, const Clip&) = default;
};

// What a run counted over all its parts, to tell apart a model that never
// answered readably, proposals that matched nothing, and no passages found.
struct Tally {
    bool answered = false;
    qint64 proposed = 0;
    qint64 accepted = 0;

    friend bool operator==(const Tally&, const Tally&) = default;
};

// A whole number from the model: a number, or text holding one ("41.6",
// "L42"), to the nearest (halves away from zero). None for anything else,
// a number that is not finite or lies beyond the 64-bit range.
std::optional<qint64> integer(const QJsonValue& value);

// The clips of one reply for the part `first`…`end` (exclusive) of
// `segments`, in the reply's order. The reply is read leniently; numbers
// may be text; line numbers counted from the part's start are recognised;
// a clip is kept to the part, shortened from its end to `maxSeconds` (never
// below its first line), given 0.15 s before and 0.3 s after without
// reaching into its neighbours (or past `mediaDuration` when known, else
// 0) and dropped under 3 s; a missing score counts 5. The tally counts
// readable replies, proposals and clips made; an unreadable reply, no
// segments or an empty part leave it as it was.
std::vector<Clip> parseClips(const QString& reply, std::span<const Segment> segments, qsizetype first,
                             qsizetype end, Tally& tally, double maxSeconds, double mediaDuration);

// The clips by virality, highest first (equal ones in their order), each
// dropped that overlaps a better one by more than a third of the shorter.
std::vector<Clip> select(std::vector<Clip> clips);

} // namespace tarnwick::ClipFinder
