#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// The languages `text` is most likely written in, guessed by libexttextcat
// from the character n-gram fingerprints it ships: the best match first,
// then those that match almost as well (close languages such as Ukrainian
// and Rusyn often tie), each as its code without region or script ("pt",
// "zh"). Empty for a text too short to judge (under 25 bytes), one that
// matches no fingerprint well, or when the fingerprints are not installed.
// Only the first 64 KiB are read: a few hundred lines of speech decide as
// well as a whole call. The first call in a run reads the fingerprints
// from disk (some hundred small files): any thread but the main one.
QStringList languageGuesses(const QString& text);

} // namespace tarnwick
