/*
 * Runs the activate and deactivate font steps. Each takes a reading of its files, makes one change
 * to the library, takes the same reading again and journals the difference, so the order of these
 * calls must stay as it is. The report line is then counted from those entries.
 */
#include "agent/run/FontSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/FontRunHelpers.h"
#include "agent/run/RunComparisons.h"
#include "agent/services/Counted.h"
#include "fonts/library/FontLibrary.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<> activateFonts(RunStep& in)
{
    // The library pointer must be set: a FontEngine left at its default holds null.
    FontLibrary& fonts = *in.run.engines().get<FontEngine>().library;
    const auto isActive = [&fonts](const QUrl& font) { return fonts.isActive(font); };
    const auto isKnown = [&fonts](const QUrl& font) { return fonts.covers(font); };
    // Must be read before activate(): afterwards a font that was active all along looks the same
    // as one just turned on.
    const QSet<QUrl> before = urlSet(filteredURLs(in.inputs, isActive));
    const QSet<QUrl> knownBefore = urlSet(filteredURLs(in.inputs, isKnown));
    const QList<FontFamily> families = fonts.activate(in.inputs);
    const QSet<QUrl> after = urlSet(filteredURLs(in.inputs, isActive));
    const QSet<QUrl> knownAfter = urlSet(filteredURLs(in.inputs, isKnown));
    const Journal entries = fontJournalEntries(in.inputs, true, before, after, knownBefore, knownAfter);
    Report& report = in.run.report();
    report.journal.append(entries);
    // The entries may also hold addedFont ones, so their plain size would count too many files.
    const qsizetype activated = activatedFontEntries(entries).size();
    report.lines.append(activated > 0 ? u"Activated "_s + counted(families.size(), u"font family"_s) + u" ("_s
                                            + counted(activated, u"file"_s) + u")"_s
                                      : u"The fonts were already active ("_s
                                            + counted(in.inputs.size(), u"file"_s) + u")"_s);
    in.leaveInputs();
    // Nothing is awaited, but this makes the function a coroutine, which its Task return type
    // needs.
    co_return;
}

QCoro::Task<> deactivateFonts(RunStep& in)
{
    FontLibrary& fonts = *in.run.engines().get<FontEngine>().library;
    // The activated list is fetched again on each call, so the same test serves both readings.
    const auto isActive = [&fonts](const QUrl& font) { return isActivatedFont(font, fonts.activated()); };
    const QSet<QUrl> before = urlSet(filteredURLs(in.inputs, isActive));
    fonts.setActive(false, in.inputs);
    const QSet<QUrl> after = urlSet(filteredURLs(in.inputs, isActive));
    const Journal entries = fontJournalEntries(in.inputs, false, before, after);
    Report& report = in.run.report();
    report.journal.append(entries);
    // No known sets were passed above, so every entry here is a deactivated file and the size is
    // the count.
    report.lines.append(u"Deactivated "_s + counted(entries.size(), u"font file"_s));
    in.leaveInputs();
    co_return;
}

} // namespace

FontEngine FontEngine::standard() { return {&FontLibrary::shared()}; }

void addFontBranches(StepBranches& table)
{
    table.set(Tool::activateFont, activateFonts);
    table.set(Tool::deactivateFont, deactivateFonts);
}

} // namespace tarnwick::Agent
