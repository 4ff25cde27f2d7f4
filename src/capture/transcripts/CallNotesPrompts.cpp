/*
 * Words two requests to the language model: merging the notes of consecutive parts, and
 * translating finished notes. mergeInput writes the parts as the JSON of notesJSON, which has the
 * same keys that parseNotes reads.
 */
#include "capture/transcripts/CallNotesPrompts.h"

#include "capture/transcripts/CallNotesLanguage.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {

QString mergePrompt(const QString& code)
{
    // "auto" names no language to ask for, so the model is told to keep the one it finds.
    return u"These are notes of consecutive parts of one conversation. Merge them into notes for the whole "
           u"conversation: one summary (3–4 sentences), up to 8 key points without repeats, all decisions, all "
           u"action items without duplicates, and only the open questions that were not answered later. "_s
        + (code == u"auto" ? u"Keep the language of the notes."_s : languageInstruction(code))
        + u" Never invent anything. Return only JSON."_s;
}

QString mergeInput(std::span<const Notes> parts)
{
    QStringList blocks;
    // Parts are numbered from 1 in the span's order; an empty span gives an empty string.
    for (size_t at = 0; at < parts.size(); ++at)
        blocks.append(u"Part %1:\n"_s.arg(at + 1) + notesJSON(parts[at]));
    return blocks.join(u"\n\n"_s);
}

QString translationPrompt(const QString& code)
{
    // The fixed item counts matter because sameShape compares them list by list.
    return u"You translate meeting notes. The input is the notes as JSON. Translate every text value into "_s
        + englishLanguageName(code)
        + u". Keep the JSON structure and the number of items in every list exactly as they are: do not merge, "
          u"split, add or drop anything. Keep names of people, companies and products, numbers, dates and exact "
          u"quotes as they are. In action_items keep the \"who\" values Me and Them exactly as written, in "
          u"English. Return only JSON."_s;
}

} // namespace tarnwick::CallNotes
