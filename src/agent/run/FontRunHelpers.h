#pragma once

#include "agent/run/AgentEntry.h"

#include <QList>
#include <QSet>
#include <QUrl>

#include <functional>

namespace tarnwick {
class FontLibrary;
}

// What the font steps and the undo of their entries ask of the font
// library, and how a font step's journal follows from two readings of it.
// Main thread: the library lives there.
namespace tarnwick::Agent {

// The entries of a font step from the sets of its files taken just before
// and just after the library changed them (each file as the step holds
// it): first, in file order, activatedFont for a file that turned active
// (activating) or deactivatedFont for one that stopped being active; then,
// in file order again, addedFont for a file the library came to know. A
// file listed twice gets its entries twice.
Journal fontJournalEntries(const QList<QUrl>& fonts, bool activate, const QSet<QUrl>& before,
                           const QSet<QUrl>& after, const QSet<QUrl>& knownBefore = {},
                           const QSet<QUrl>& knownAfter = {});
// The activatedFont entries, in order.
Journal activatedFontEntries(const Journal& entries);
// The URLs the test holds for, in order; the test is asked once per URL
// and what it throws is passed on.
QList<QUrl> filteredURLs(const QList<QUrl>& urls, const std::function<bool(const QUrl&)>& holds);
// The same as a set, for the readings above.
QSet<QUrl> urlSet(const QList<QUrl>& urls);

// Activates or deactivates the faces of that one file; a file without
// faces changes nothing. A refusal is kept as the library's lastError.
void setFontActive(FontLibrary& library, const QUrl& font, bool active);
// Takes the file out of the library's single files.
void forgetAddedFont(FontLibrary& library, const QUrl& font);

} // namespace tarnwick::Agent
