#include "platform/text/CharacterRuns.h"

namespace tarnwick {

QStringList characterRuns(const QString& text, bool (*belongs)(char32_t))
{
    QStringList runs;
    for (const QStringView run : characterRunViews(text, belongs))
        runs.append(run.toString());
    return runs;
}

QList<QStringView> characterRunViews(QStringView text, bool (*belongs)(char32_t))
{
    QList<QStringView> runs;
    qsizetype runStart = -1;
    for (qsizetype here = 0; here < text.size();) {
        const QChar unit = text[here];
        const bool pair = unit.isHighSurrogate() && here + 1 < text.size() && text[here + 1].isLowSurrogate();
        // A lone surrogate reads as U+FFFD, which no caller counts in a run.
        char32_t character = unit.isSurrogate() ? char32_t(0xFFFD) : char32_t(unit.unicode());
        if (pair)
            character = QChar::surrogateToUcs4(unit, text[here + 1]);
        if (belongs(character)) {
            if (runStart < 0)
                runStart = here;
        } else if (runStart >= 0) {
            runs.append(text.sliced(runStart, here - runStart));
            runStart = -1;
        }
        here += pair ? 2 : 1;
    }
    if (runStart >= 0)
        runs.append(text.sliced(runStart));
    return runs;
}

} // namespace tarnwick
