#pragma once

#include "capture/studio/TimeSpan.h"

#include <QList>

#include <optional>

namespace tarnwick {

// What remains of a recording after its trims, cuts and speed changes: the
// pieces of source time in order, each with its playback rate, laid end to
// end on the edited (output) time line.
//
// Contract:
// - Pieces ascend, never overlap, are longer than 0.0005 s, and touching
//   neighbours (within 0.0005 s) differ in rate; every rate is above 0.
// - The end is the duration, or the end trim when it is shorter; a start
//   trim below 0 counts as 0 and one past the end leaves nothing; a kept
//   span of 0.001 s or less is nothing. Cuts apply in order of their start
//   (an empty or reversed cut is ignored). Where speed spans overlap, the
//   later one in the list wins; rates of 0 or less are ignored (rate 1).
// - sourceTime maps output to source time (before 0: the first piece's
//   start, past the edited length: the last piece's end); outputTime maps
//   source to output time (inside a cut or before the first piece: where
//   the next piece begins; past the last: the edited length). Without
//   pieces both give 0.
// A value, never changed once built; safe to read from any thread.
class EditMap {
public:
    struct Piece {
        double start = 0;
        double end = 0;
        double rate = 1;
        friend bool operator==(const Piece&, const Piece&) = default;
    };

    EditMap(double duration, double trimStart, std::optional<double> trimEnd, const QList<TimeSpan>& cuts,
            const QList<SpeedSpan>& speeds);

    const QList<Piece>& pieces() const { return pieces_; }
    // Seconds of the edited result.
    double outputDuration() const;
    double sourceTime(double outputTime) const;
    double outputTime(double sourceTime) const;

    friend bool operator==(const EditMap&, const EditMap&) = default;

private:
    QList<Piece> pieces_;
};

} // namespace tarnwick
