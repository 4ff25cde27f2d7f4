#pragma once

#include "agent/planner/AgentResizeSpec.h"
#include "agent/planner/AgentSizeBucket.h"
#include "remote/sharing/ShareDestination.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnwick::Agent {

// Per-tool options read from the command's own words, never from the
// model's JSON; a freshly read step carries these defaults.
struct StepOptions {
    // A format word: convert's target, archive's format, checksum's
    // algorithm, the open tool's name, or a video download's quality.
    QString format;
    double ratio = 0.5;                 // compress: size ratio
    qint64 targetBytes = 0;             // compress: byte limit, 0 for none
    int count = 0;                      // storyboard frames, best-part clips; 0: not said
    bool captions = false;              // storyboard: caption the frames
    std::optional<ShareDestination> share;
    QList<ShareDestination> shareChoices;
    QList<ShareDestination> shareRejected;
    QString linkFolder;
    bool linkFolderLoose = false;       // the link folder was named without quotes
    bool downloadedVideo = false;       // share the video just downloaded
    QString text;                       // a comment's text or a field's value
    QString mode;                       // comment: "clear", "set" or "append"
    QString field;                      // setField: the custom field's name
    QList<SizeBucket> buckets;
    QString link;                       // downloadVideo: the normalised web link
    double seconds = 0;                 // bestParts: clip length, 0: not said
    std::optional<ResizeSpec> resize;

    friend bool operator==(const StepOptions&, const StepOptions&) = default;
};

} // namespace tarnwick::Agent
