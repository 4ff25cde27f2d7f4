#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace tarnwick {

class Defaults;

// What the convert tool last chose for each kind of source: the target and
// the options, under "convert.lastTargets" and "convert.lastSettings" of the
// settings store, keyed "<group>/<extension>" ("images/jpg"). Read afresh
// on every call; main thread.
namespace ConvertMemory {

// The options a conversion remembers; an empty field was not given. Only
// the listed values survive a reading back.
struct Settings {
    std::optional<double> quality;   // 0.1 to 1
    std::optional<double> gifFPS;    // 5, 10, 12, 15, 24
    std::optional<double> gifScale;  // 1, 0.5, 0.25
    std::optional<int> bitrate;      // 128000, 192000, 256000, 320000
    std::optional<int> depth;        // 0, 16, 24
    std::optional<double> dpi;       // 72, 150, 300

    bool operator==(const Settings&) const = default;
    bool isEmpty() const { return *this == Settings{}; }

    // Field name → number, every number a floating-point one.
    QVariantMap dictionary() const;
    // Each field from its key when it holds a number among its values.
    static Settings fromDictionary(const QVariantMap& dictionary);
};

struct Recalled {
    std::optional<QString> target;
    Settings settings;
};

// The lower-cased extension of the URL, variants made one ("jpeg", "jpe"
// → "jpg", "tif" → "tiff", "htm" → "html", "aif" → "aiff", "mpeg" → "mpg",
// "sami" → "smi", "yml" → "yaml"); empty without one.
QString normalizedExtension(const QUrl& url);

// Records `target` (and `settings` merged over what was there, when any is
// set) under the group and each distinct extension of the sources; sources
// without an extension are left out. Stored entries of the wrong form are
// dropped, the others kept.
void remember(const QString& target, const QString& group, const Settings& settings, const QList<QUrl>& sources,
              Defaults& defaults);

// The memory of the group for the sources' most common extension that has
// one (ties in the order the extensions first occur); no target and empty
// settings when none has.
Recalled recall(const QString& group, const QList<QUrl>& sources, const Defaults& defaults);

} // namespace ConvertMemory
} // namespace tarnwick
