#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/safezone/SafeZoneGeometry.h"
#include "checks/specs/TitleLook.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

// A whole run of measured frames reduced to one verdict per kind of box
// (titles, logo): the gravest level, the sentence that says where and when,
// and the frame that shows it best. Pure values and functions; any thread.
namespace tarnwick::SafeZoneCheck {

// What the scan measured on one sampled frame.
struct Frame {
    double time = 0;                // seconds into the video; 0 for a still
    QList<QRectF> titles;           // the text lines' boxes, in the order found
    std::optional<QRectF> logo;     // where the logo was found
    QList<TitleLook> looks;         // the titles' looks, when they were asked for

    friend bool operator==(const Frame&, const Frame&) = default;
};

struct Verdict {
    Level level = Level::ok;
    QString value;                       // the sentence
    std::optional<qsizetype> worstFrame; // absent when there were no frames

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// The maximal stretches of consecutive flagged frames as (first time, last
// time), in frame order, over as many frames as both lists reach.
QList<std::pair<double, double>> badRuns(const QList<double>& times, const QList<bool>& flags);

// The verdict over the frames' titles (`subject` "titles") or logos
// (`subject` "logo"): timed frames say when ("00:03–00:05: titles enter the
// bottom zone; 00:12: the left zone", four runs at most then "; +2 more"),
// a still says only where. The worst frame is the gravest one, the one
// furthest outside among equals, the earliest among those; when all is ok,
// the first with the most boxes.
Verdict titlesVerdict(const QList<Frame>& frames, const PreflightProfile::SafeZone& zone, const QString& subject,
                      bool timed);
Verdict logoVerdict(const QList<Frame>& frames, const PreflightProfile::SafeZone& zone, const QString& subject,
                    bool timed);

} // namespace tarnwick::SafeZoneCheck
