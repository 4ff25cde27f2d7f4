#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// An English sentence spoken by flite (a voice PocketSphinx understands,
// unlike espeak's), for the tests of the on-device recogniser.
namespace tarnwick::test {

inline const QString kSpokenSentence =
    QStringLiteral("good morning everybody thank you very much for coming to the meeting");

// The sentence as a WAV at `path`; false when flite is missing or fails.
inline bool speakSentence(const QString& path)
{
    return QProcess::execute(QStringLiteral("flite"), {"-t", kSpokenSentence, "-o", path}) == 0;
}

// How many of the sentence's words are among the words heard.
inline int sentenceWordsHeard(const QStringList& heard)
{
    int found = 0;
    for (const QString& word : kSpokenSentence.split(u' '))
        found += heard.contains(word) ? 1 : 0;
    return found;
}

inline int sentenceWords() { return int(kSpokenSentence.split(u' ').size()); }

} // namespace tarnwick::test
