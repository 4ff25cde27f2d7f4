#pragma once

#include "agent/preview/AgentPreview.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// The card of a previewed plan: one numbered row per step, in plan order,
// saying what the step will do, where its results go, which files it
// touches (as name chips, a few and a count of the rest) and every note
// that limits it. It only reads the previews and has no controls; texts
// built from the plan are shown as built, never as markup.
//
// A row: the step number (content 11 semibold, dim, 14 points wide, at the
// trailing edge), the tool's symbol (12 points, danger for "trash", else
// the accent, in a 16-point box) and the details, 8 points apart; the
// details 4 points apart: the summary (12 medium, dim when the step does
// nothing), the destination line (10, dim, one line cut in the middle; not
// for "open"), the chips (a flow 4 points apart), then the notes in the
// order of `notes`. Rows are 10 points apart. Main thread.
namespace tarnwick::PlanCard {

struct NameChips {
    QStringList chips;
    qsizetype total = 0; // how many items the chips stand for
};

enum class Tone { dim, warning, danger };
struct Note {
    QString text;
    Tone tone;

    friend bool operator==(const Note&, const Note&) = default;
};

// The destination's path with the home folder written "~", and
// "  · will be created" when the step makes it; none for "open" steps and
// steps without a destination.
std::optional<QString> destinationLine(const Agent::Preview& preview);
// The first entries of the step's name list, as chip texts, and the total.
NameChips nameChips(const Agent::Preview& preview);
// A source's name and, when it has exports, " → " and the first three
// export names ("…" after the third when there are more).
QString pairLine(const Relations::Pair& pair);
// The notes of the step at `index` of `previews`, in the order shown.
QList<Note> notes(const Agent::Preview& preview, qsizetype index, const QList<Agent::Preview>& previews);
// "+3 more" for the entries the chips leave out.
QString moreLabel(qsizetype count);

// The card for `previews`, laid out for `width` points (chips never wider).
QWidget* card(const QList<Agent::Preview>& previews, double width, QWidget* parent = nullptr);

} // namespace tarnwick::PlanCard
