#pragma once

#include "media/subtitles/SubtitleCue.h"
#include "media/subtitles/SubtitleTimes.h"

#include <QList>
#include <QStringView>

// What the subtitle readers share: the trimming their formats ask for and
// the one door a cue goes through into a reader's list.
namespace tarnwick::SubtitleConvert {

inline bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

inline bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

// `text` without the characters `strip` takes at either end.
template <typename Strip>
QStringView trimmedBy(QStringView text, Strip strip)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strip(text[begin]))
        ++begin;
    while (end > begin && strip(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

inline QStringView withoutSpacesAndTabs(QStringView text)
{
    return trimmedBy(text, isSpaceOrTab);
}

inline QStringView withoutLineBreaks(QStringView text)
{
    return trimmedBy(text, isLineBreak);
}

// The text of an ASS event: override blocks ("{\i1}") gone, "\N" and
// "\n" line breaks, "\h" a space, spaces and tabs trimmed.
QString assText(QStringView part);

// Adds the cue unless one of its times is unreadable, which a writer could
// not turn into whole milliseconds.
inline void addCue(QList<Cue>& cues, double start, double end, QString text)
{
    if (isReadableTime(start) && isReadableTime(end))
        cues.append(Cue{start, end, std::move(text)});
}

} // namespace tarnwick::SubtitleConvert
