#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// What the vision model answers for one file, in the languages it was asked
// for: a proposed file name, a sentence on what the file shows and its tag
// words.
struct VisionDescription {
    QString name;
    QString description;
    QStringList tags;

    friend bool operator==(const VisionDescription&, const VisionDescription&) = default;
};

} // namespace tarnwick
