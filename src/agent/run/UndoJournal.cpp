/*
 * Walks a journal from its last entry to its first, switching between two places of work. A font
 * entry is undone directly in the coroutine; a run of neighbouring file entries is gathered and
 * undone in one pool task, which is awaited before the walk goes on.
 */
#include "agent/run/UndoJournal.h"

#include "agent/run/UndoChanges.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

namespace tarnwick::Agent {
namespace {

QStringList undoStretch(const Journal& stretch)
{
    QStringList lines;
    for (const Entry& entry : stretch)
        if (std::optional<QString> line = undoChange(entry))
            lines.append(*line);
    return lines;
}

} // namespace

QCoro::Task<QStringList> undoJournal(Journal journal, FontLibrary& fonts)
{
    QStringList lines;
    qsizetype next = journal.size() - 1;
    while (next >= 0) {
        if (isFontChange(journal[next])) {
            undoFontChange(journal[next], fonts);
            --next;
            continue;
        }
        Journal stretch;
        // The stretch is filled backwards, so undoStretch can read it forwards. For file A, file
        // B, font, file C, the order is C, then the font, then B and A.
        for (; next >= 0 && !isFontChange(journal[next]); --next)
            stretch.append(journal[next]);
        // Named steps, not one expression: g++ 12 destroys temporaries
        // inside a co_await expression twice.
        QFuture<QStringList> undoing = QtConcurrent::run(&workPool(), [stretch] { return undoStretch(stretch); });
        const QStringList stayed = co_await undoing;
        lines.append(stayed);
    }
    co_return lines;
}

} // namespace tarnwick::Agent
