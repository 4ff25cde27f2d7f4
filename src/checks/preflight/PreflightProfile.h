#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tarnwick {

struct LoadedProfiles;

// A delivery profile: what a deliverable file must satisfy, rule group by
// rule group, and how strictly each finding counts. Every rule is optional
// and an absent rule is not checked. A plain value compared field by field;
// any thread.
//
// JSON: one object per profile, each field under its own name. Reading is
// strict about types (a whole number where an integer is asked, true or
// false for yes/no, arrays whose every element has the kind) and lenient
// about absence (a missing or null key is no rule); unknown keys are
// ignored; the first error rejects the whole document. No value is checked
// for range.
struct PreflightProfile {
    struct FileRules {
        std::optional<QList<QString>> containers;  // extensions, lower case
        std::optional<double> maxSizeMB;           // of 1,000,000 bytes
        std::optional<qint64> maxVideoStreams;
        std::optional<bool> allowDataStreams;

        friend bool operator==(const FileRules&, const FileRules&) = default;
    };

    struct FrameRateRules {
        std::optional<QList<double>> allowed;
        std::optional<bool> constant;

        friend bool operator==(const FrameRateRules&, const FrameRateRules&) = default;
    };

    struct PictureRules {
        std::optional<double> blackLeaderMaxSeconds;
        std::optional<double> blackTailMaxSeconds;
        std::optional<double> blackInsideMaxSeconds;
        std::optional<double> freezeMaxSeconds;
        std::optional<QString> flashes;  // a per-check severity word
        std::optional<double> illegalLevelsMaxPercent;
        std::optional<QString> droppedFrames;  // a per-check severity word

        friend bool operator==(const PictureRules&, const PictureRules&) = default;
    };

    struct VideoRules {
        std::optional<bool> required;
        std::optional<qint64> width;  // only together with height
        std::optional<qint64> height;
        std::optional<qint64> minShortSide;
        std::optional<qint64> maxLongSide;
        std::optional<QList<QString>> aspect;  // "9:16", "16:9"
        std::optional<bool> squarePixels;
        std::optional<FrameRateRules> fps;
        std::optional<QString> scan;        // "progressive" or "interlaced"
        std::optional<QString> fieldOrder;  // "TFF" or "BFF"
        std::optional<QList<QString>> codec;
        std::optional<QList<QString>> chroma;
        std::optional<QList<qint64>> bitDepth;
        std::optional<QString> colorRange;  // "limited" or "full"
        std::optional<QList<QString>> primaries;
        std::optional<QList<QString>> transfer;
        std::optional<bool> hdr;
        std::optional<bool> requireColorTags;
        std::optional<double> maxBitrateMbps;
        std::optional<double> minBitrateMbps;
        std::optional<bool> rotationAllowed;
        std::optional<PictureRules> picture;

        friend bool operator==(const VideoRules&, const VideoRules&) = default;
    };

    struct AudioRules {
        std::optional<bool> required;
        std::optional<QList<double>> sampleRate;  // hertz
        std::optional<QList<qint64>> channels;
        std::optional<qint64> maxTracks;
        std::optional<QList<qint64>> bitDepth;
        std::optional<QList<QString>> codec;  // lower case
        std::optional<qint64> avSyncToleranceFrames;
        std::optional<double> silenceHeadMaxSeconds;
        std::optional<double> silenceTailMaxSeconds;
        std::optional<QString> dropouts;  // a per-check severity word
        std::optional<QString> clipping;  // a per-check severity word
        std::optional<double> phaseMin;

        friend bool operator==(const AudioRules&, const AudioRules&) = default;
    };

    struct LoudnessRules {
        std::optional<double> target;     // LUFS
        std::optional<double> tolerance;  // LU, either way
        std::optional<double> maxTruePeak;  // dBTP
        std::optional<double> maxLRA;       // LU
        std::optional<double> maxShortTerm; // LUFS
        std::optional<double> maxMomentary; // LUFS

        friend bool operator==(const LoudnessRules&, const LoudnessRules&) = default;
    };

    struct DurationRules {
        std::optional<QList<double>> allowedSeconds;
        std::optional<qint64> toleranceFrames;
        std::optional<double> min;
        std::optional<double> max;

        friend bool operator==(const DurationRules&, const DurationRules&) = default;
    };

    struct TimecodeRules {
        std::optional<bool> required;
        std::optional<QString> start;  // "10:00:00:00", not parsed when read
        std::optional<bool> dropFrame;

        friend bool operator==(const TimecodeRules&, const TimecodeRules&) = default;
    };

    struct ImageRules {
        std::optional<double> minDPI;
        std::optional<QList<QString>> colorModel;
        std::optional<bool> requireProfile;
        std::optional<bool> sRGBOnly;
        std::optional<bool> alphaAllowed;
        std::optional<double> maxSizeMB;
        std::optional<qint64> minShortSide;
        std::optional<qint64> maxLongSide;
        std::optional<qint64> maxBitDepth;
        std::optional<bool> gpsAllowed;
        std::optional<bool> orientationTagAllowed;

        friend bool operator==(const ImageRules&, const ImageRules&) = default;
    };

    // The margins titles and the logo keep clear of, as fractions of the
    // frame; its first five fields are required when it is present.
    struct SafeZone {
        QString name;
        double top = 0;
        double bottom = 0;
        double left = 0;
        double right = 0;
        std::optional<double> action;  // on all four sides
        std::optional<QString> source;
        std::optional<bool> titles;  // absent counts as yes
        std::optional<bool> logo;    // absent counts as yes

        friend bool operator==(const SafeZone&, const SafeZone&) = default;
    };

    QString id;
    QString name;         // the id when the document has none
    QString description;  // empty when the document has none
    QString media;        // "any" when the document has none
    std::optional<FileRules> file;
    std::optional<VideoRules> video;
    std::optional<AudioRules> audio;
    std::optional<LoudnessRules> loudness;
    std::optional<DurationRules> duration;
    std::optional<TimecodeRules> timecode;
    std::optional<ImageRules> image;
    std::optional<SafeZone> safeZone;
    std::optional<QMap<QString, QString>> severity;  // check code → severity word

    friend bool operator==(const PreflightProfile&, const PreflightProfile&) = default;

    // Throws Preflight::JsonReadError naming the key at fault.
    static PreflightProfile fromJson(QByteArrayView json);
    // Pretty-printed, keys sorted at every level, "/" unescaped; absent
    // values are left out.
    QByteArray toJson() const;
    // A copy in which every list that is present but empty is absent: an
    // empty list in a file lets everything pass, never nothing.
    PreflightProfile normalized() const&;
    PreflightProfile normalized() &&;

    // The profile that only measures; it softens several warnings to info.
    bool isReport() const { return id == QLatin1StringView("report"); }

    // The ten profiles that come with the program, "report" first and
    // "web_image" last; decoded once, on first use from any thread.
    static const QList<PreflightProfile>& builtIns();

    // $XDG_DATA_HOME/Tarnwick/preflight; nothing on the disk is touched.
    static QString folder();
    // The built-ins, in their order, then the profiles of the folder's JSON
    // files (direct children whose suffix is "json" in any letter case,
    // hidden ones too, in the order of their names), merged by id: a file
    // replaces the profile of its id in its place, a new id comes after.
    // A file without a safe zone that replaces a built-in keeps the
    // built-in's; a safe zone without a margin above 0 is dropped. Files
    // that do not read are skipped and named with the reason, each logged.
    // Never fails: without the folder the list is the built-ins.
    static LoadedProfiles loadAll(const QString& folder);
    // Makes the folder and writes each built-in whose "<id>.json" is
    // missing, never replacing what is at that name, even what appears
    // meanwhile. Throws PosixError when the folder cannot be made or a file
    // cannot be written; the files written before stay.
    static void writeBuiltIns(const QString& folder);

    // The status the severity map gives a code ("error"/"fail", "warning"/
    // "warn", "info"/"ignore", any letter case), else `fallback`. The code
    // matches exactly. Only a warn or fail `fallback` is changed: the map
    // never touches a pass or an info finding, and never removes one.
    Preflight::Status severityFor(const QString& code, Preflight::Status fallback) const;
    // The status of flashing or dropped frames found, by the picture rule's
    // word (compared exactly): "error" fails, "ignore" and "info" inform,
    // any other word warns; no word informs under "report" and warns
    // elsewhere. A warn or fail then passes through the severity map.
    Preflight::Status pictureFindingStatus(const std::optional<QString>& word, const QString& code) const;
    // The same for dropouts and clipping found, by the audio rule's word:
    // "error" fails, "ignore" informs, any other word or none informs under
    // "report" and warns elsewhere.
    Preflight::Status audioFindingStatus(const std::optional<QString>& word, const QString& code) const;
};

// A profile file that was not read and why, for the notice that tells the
// user their edit is not in force.
struct SkippedProfile {
    QString fileName;
    QString reason;

    friend bool operator==(const SkippedProfile&, const SkippedProfile&) = default;
};

struct LoadedProfiles {
    QList<PreflightProfile> profiles;
    QList<SkippedProfile> skipped;
};

} // namespace tarnwick
