#pragma once

#include "media/subtitles/SubtitleCue.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Subtitle files of eight families read into timed cues. Pure functions of
// their input, any thread. None of them fails: a block, line, paragraph or
// entry that cannot be read (its times among them, see isReadableTime) gives
// no cue and the reading goes on.
namespace tarnwick::SubtitleConvert {

// The cues of a file's decoded text, read by its lower-case extension: "ass"
// and "ssa", "lrc", "ttml", "dfxp" and "xml", "smi" and "sami", "sub"
// (MicroDVD), "sbv" (blocks timed "start,end"), and any other extension as
// blocks timed "start --> end". Line ends are made "\n" first; cues whose
// text is blank are dropped and the rest sorted by start, keeping the
// reader's order among equal starts.
QList<Cue> cues(const QString& text, const QString& lowerExtension);

// Blocks apart by an empty line, each timed by its first line holding
// `separator` (SubRip, WebVTT, SBV): WebVTT cue settings after the end time
// are passed over, the lines after the timing line are the text without
// its tags, and a block without such a line is skipped.
QList<Cue> readBlocks(const QString& text, const QString& separator);

// The Dialogue lines of an [Events] section, by the fields its Format line
// names; override blocks go, "\N" and "\n" become line breaks, "\h" a space.
QList<Cue> readASS(const QString& text);

// LRC lyrics: each lyric line once for every time tag before it, lasting
// until the next line's time (the last 4 seconds); tags that are no time
// ([ti:…], [offset:…]) are passed over.
QList<Cue> readLRC(const QString& text);

// The <p> paragraphs of TTML (also DFXP and plain XML) with a "begin",
// ending at "end", else after "dur", else after 3 seconds; <br/> becomes a
// line break, other tags go and entities are decoded.
QList<Cue> readTTML(const QString& text);

// SAMI: the text of each SYNC element lasting until the next SYNC, even an
// empty one (the "&nbsp;" that clears the screen); the last 4 seconds.
QList<Cue> readSAMI(const QString& text);

// One SYNC element's time in seconds and text, from the milliseconds and the
// content a SYNC match found; none when the time is unreadable.
struct SamiEntry {
    double seconds = 0;
    QString text;
};
std::optional<SamiEntry> samiEntry(QStringView milliseconds, QStringView content);

// MicroDVD lines "{start}{end}text" in frames, at 25 a second unless the
// first line gives the rate ("{1}{1}23.976"); an empty end lasts 3 seconds;
// "|" becomes a line break and formatting codes go.
QList<Cue> readMicroDVD(const QString& text);

// The value of `name`="…" in a tag's attribute text (the first such, case
// sensitive, double quotes only); none when there is none.
std::optional<QString> attribute(const QString& name, const QString& attributes);

// "&lt;", "&gt;", "&quot;", "&apos;" and "&nbsp;" (a no-break space)
// decoded, then "&amp;", so "&amp;lt;" becomes "&lt;"; numeric references
// stay as they are.
QString decodeEntities(QString text);

} // namespace tarnwick::SubtitleConvert
