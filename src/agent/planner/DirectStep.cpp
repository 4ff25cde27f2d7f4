/*
 * Maps a command's words to one step through a fixed chain of tests in which the first hit wins,
 * so moving a test changes the result for commands that satisfy two. Each branch sets a tool and a
 * source; only the copy-link branch can add names, which it gets from fileNames.
 */
#include "agent/planner/DirectStep.h"

#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/OpenTarget.h"
#include "agent/planner/ShareDestinationWords.h"
#include "agent/planner/ToolIntents.h"
#include "agent/planner/ToolPhrases.h"
#include "agent/planner/VideoRequests.h"
#include "agent/resize/ResizeRequests.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

Step stepOf(Tool tool, Source source)
{
    Step step(tool);
    step.source = source;
    return step;
}

bool asksToShareSomewhere(const QString& text)
{
    if (asksToSendToClient(text))
        return true;
    if (!asksToShare(text))
        return false;
    const ShareChoice choice = shareDestinations(text);
    // A rejected destination counts too, since ruling one out also says something about where to
    // share.
    return !choice.chosen.isEmpty() || !choice.rejected.isEmpty();
}

} // namespace

std::optional<Step> directStep(const QString& command)
{
    const bool hasLink = webLink(command).has_value();
    // The link is blanked before the intent text is made, so words inside an address cannot
    // trigger a test; hasLink keeps the fact that there was one.
    const QString typed = blankingWebLink(command);
    const QString text = intentText(typed);

    if (asksToDownloadVideo(text, hasLink))
        return stepOf(Tool::downloadVideo, Source::none);
    if (asksForLinkOnly(text)) {
        // Names are read from the typed text, not the intent text, to keep the user's spelling.
        const QStringList names = fileNames(typed);
        if (names.isEmpty())
            return stepOf(Tool::copyLink, Source::selection);
        Step step = stepOf(Tool::copyLink, Source::match);
        step.match.names = names;
        return step;
    }
    if (asksToShareSomewhere(text))
        return stepOf(Tool::share, Source::selection);
    if (bestPartsPattern().matches(text))
        return stepOf(Tool::bestParts, Source::selection);
    if (asksToSplitVideo(text))
        return stepOf(Tool::splitVideo, Source::selection);
    if (asksToResize(text))
        return stepOf(Tool::resize, Source::none);
    if (deactivateFontPattern().matches(text))
        return stepOf(Tool::deactivateFont, Source::selection);
    if (OpenTarget::detect(text))
        return stepOf(Tool::openTool, Source::none);
    return std::nullopt;
}

QStringList fileNames(const QString& text)
{
    // A quoted name may contain blanks, and group 1 leaves the quotes off: «отчёт 2024.pdf» gives
    // "отчёт 2024.pdf".
    static const IcuRegex quoted(uR"([«"“„]([^»"”“]+\.\p{L}[\p{L}\p{N}]{1,4})[»"”“])"_s);
    // The ending must begin with a letter, so "clip.mp4" passes and a number such as "1.5" does
    // not.
    static const IcuRegex bare(uR"(^[^@/\s]+\.\p{L}[\p{L}\p{N}]{1,4}$)"_s);
    static const QString trimmed = u"«»\"“”„'‘’.,;:!?()"_s;

    QStringList names;
    for (const IcuRegex::Match& match : quoted.allMatches(text))
        names.append(match.groups.at(1));

    // Quoted names are blanked first, or the last word of "отчёт 2024.pdf" would be listed again
    // as "2024.pdf".
    const QStringList pieces = quotedNamePattern().blankingMatches(text).simplified().split(u' ', Qt::SkipEmptyParts);
    for (QString piece : pieces) {
        // Both ends are stripped until another character is met: "(clip.mp4)," becomes "clip.mp4".
        // A piece of punctuation alone ends up empty and fails the pattern.
        while (!piece.isEmpty() && trimmed.contains(piece.front()))
            piece.remove(0, 1);
        while (!piece.isEmpty() && trimmed.contains(piece.back()))
            piece.chop(1);
        if (bare.matches(piece) && !names.contains(piece))
            names.append(piece);
    }
    return names;
}

} // namespace tarnwick::Agent
