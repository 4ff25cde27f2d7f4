#pragma once

#include "fonts/convert/FontConvert.h"
#include "media/audio/AudioSettings.h"
#include "media/convert/ConvertChoice.h"
#include "media/convert/ConvertMemory.h"
#include "media/convert/GIFOptions.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/VideoSize.h"
#include "media/images/ImageConvertOptions.h"
#include "media/images/ImageFormat.h"
#include "media/models/ModelConvert.h"
#include "media/subtitles/SubtitleConvert.h"
#include "media/convert/ConversionJob.h"
#include "media/convert/ConvertGroup.h"
#include "media/convert/ConvertHost.h"
#include "media/convert/MediaTools.h"
#include "media/convert/VideoEstimates.h"
#include "media/documents/DocumentConvert.h"
#include "platform/RawValues.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

namespace tarnwick {

class Defaults;
class TabModel;

// The convert tool's state without its widgets: the sources sorted into
// groups, the chosen group, each group's targets with a default or
// remembered pick, the destination with its problem, and the one
// conversion job.
//
// Contract:
// - Lives on the main thread; `changed` follows every write that changes
//   something, and every result of background work applied.
// - Nothing here waits on a disk on the main thread: sorting files into
//   groups (which may read a file's first bytes), the document targets, the
//   destination's checks and the search for an MP3 encoder run on the work
//   pool and come back as queued results; a result of work that a newer
//   change made stale is dropped.
class ConvertSheetModel : public QObject {
    Q_OBJECT
public:
    using Group = ConvertGroup;

    // Where the results go.
    class Destination : public RawValueMembers<Destination> {
    public:
        enum Value { sameFolder, otherPane, custom };

        static constexpr std::array<Value, 3> allCases{sameFolder, otherPane, custom};

        constexpr Destination(Value value) : value_(value) {}
        constexpr operator Value() const { return value_; }

    private:
        Value value_;
    };

    ConvertSheetModel(ConvertHost host, ConversionJob::Engines engines = ConversionJob::Engines::standard(),
                      QStringList toolFolders = MediaConvert::toolFolders(), Defaults* defaults = nullptr,
                      QObject* parent = nullptr);

    // The files the tool starts from: the hosting tool tab's sources, else
    // the active pane's selection.
    QList<QUrl> sources() const;
    // The tab the sources come from: the tool tab's source tab while it is
    // there, else the active pane's tab.
    TabModel* sourceTab() const;
    // The tab that stands for "the other pane": the tool tab's host tab
    // while it is there, else the other pane's tab.
    TabModel* otherTab() const;

    // Sorts `files` into groups in the background and puts them in place
    // with their document targets; a newer call wins over one still sorting.
    void takeIn(const QList<QUrl>& files);
    bool sorting() const { return sorting_; }

    // The first appearance: the sources taken in as the tool's own list,
    // the first present group, the targets that depend on the files (one
    // PNG to JPEG, sounds to their default target, fonts with a web or
    // other container to desktop, documents to their first target), then
    // the recall and the default pick. Once.
    void prepare();
    bool prepared() const { return prepared_; }
    // Takes in a new list of sources; the group falls back to the first
    // present one when its files are gone. Targets and options stay.
    void regroup(const QList<QUrl>& files);
    // Takes one file out: from the tool tab's sources when hosted (which
    // regroups), else from the tool's own list.
    void remove(const QUrl& file);
    // Once shown in a tool tab: its Stop control cancels the job.
    void attachStop();

    const QMap<Group, QList<QUrl>>& groups() const { return groups_; }
    Group group() const { return group_; }
    void setGroup(Group group);
    // The files of the current group.
    QList<QUrl> items() const { return groups_.value(group_); }
    // The groups, in case order, that hold a file.
    QList<Group> presentGroups() const;

    FontConvert::Format fontFormat() const { return fontFormat_; }
    void setFontFormat(FontConvert::Format format);
    // The font container a file already is, by its lower-cased extension:
    // ttf and otf are desktop; none for anything but woff and woff2.
    static std::optional<FontConvert::Format> ownFontFormat(const QUrl& file);
    // The files a run converts: the group's, fonts already in the target
    // container left out.
    QList<QUrl> filesToConvert() const;

    Destination destination() const { return destination_; }
    void setDestination(Destination destination);
    const std::optional<QUrl>& customFolder() const { return customFolder_; }
    void setCustomFolder(const std::optional<QUrl>& folder);
    // The folders results go to: the other pane's plain folder or the
    // chosen folder when that is the destination and there is one; else
    // each distinct folder of the group's files, by path.
    QList<QUrl> outputFolders() const;
    // That folder's path, the one folder's path, or "next to each file
    // (N folders)".
    QString destinationText() const;
    // Why the destination cannot be used; none when it can. Known once the
    // background check of the current destination has come back.
    const std::optional<QString>& destinationProblem() const { return destinationProblem_; }
    bool checkingDestination() const { return checkingDestination_; }

    // Whether an MP3 encoder (lame, else ffmpeg) is installed; looked for
    // when the model is made and again whenever the application becomes
    // active. False until the first answer.
    bool canEncodeMP3() const { return canEncodeMP3_; }
    bool lookingForEncoder() const { return lookingForEncoder_; }

    // The document targets every file of the current group offers, in case
    // order.
    QList<DocumentConvert::Format> commonDocumentFormats() const;

    // The targets of each group and their options.
    ImageFormat imageFormat() const { return imageFormat_; }
    // Sets the picture target and turns the one-PDF switch off.
    void pickImageFormat(ImageFormat format);
    bool imageToPDF() const { return imageToPDF_; }
    void setImageToPDF(bool on);
    const ImageConvertOptions& imageOptions() const { return imageOptions_; }
    void setImageOptions(const ImageConvertOptions& options);
    MediaConvert::VideoFormat videoFormat() const { return videoFormat_; }
    void setVideoFormat(MediaConvert::VideoFormat format);
    MediaConvert::VideoSize videoSize() const { return videoSize_; }
    void setVideoSize(MediaConvert::VideoSize size);
    const MediaConvert::GIFOptions& gif() const { return gif_; }
    void setGif(const MediaConvert::GIFOptions& gif);
    MediaConvert::AudioFormat audioFormat() const { return audioFormat_; }
    void setAudioFormat(MediaConvert::AudioFormat format);
    const MediaConvert::AudioOptions& audioOptions() const { return audioOptions_; }
    void setAudioOptions(const MediaConvert::AudioOptions& options);
    DocumentConvert::Format documentFormat() const { return documentFormat_; }
    void setDocumentFormat(DocumentConvert::Format format);
    double documentDPI() const { return documentDPI_; }
    void setDocumentDPI(double dpi);
    SubtitleConvert::Format subtitleFormat() const { return subtitleFormat_; }
    void setSubtitleFormat(SubtitleConvert::Format format);
    ModelConvert::Format modelFormat() const { return modelFormat_; }
    void setModelFormat(ModelConvert::Format format);

    // What the source details found: the format each video already is, and
    // the videos without sound.
    void setOwnVideo(const QHash<QUrl, MediaConvert::VideoFormat>& own);
    void setSilentVideos(const QSet<QUrl>& silent);
    // Whether the video group has files and every one is known to be silent.
    bool allVideosSilent() const;
    // The line of facts of each source that got one (SourceDetails), made
    // one file at a time in the background after the preparation, for every
    // grouped file, and after each regrouping, for those still without one.
    // Entries of files that left stay; `changed` follows each new line.
    const QHash<QUrl, QString>& details() const { return details_; }

    // The estimated sizes of the video group's files for the current video
    // target, size and GIF options; read by the output row and the file
    // rows. It says its own changes.
    VideoEstimates& estimates() { return estimates_; }
    const VideoEstimates& estimates() const { return estimates_; }
    // A new estimate run over the video group's files; nothing for another
    // group.
    void refreshEstimates();

    // The current group's targets in display order, the format every file
    // already has left out; made afresh at each call.
    QList<ConvertChoice> choices();
    // Picks the first choice when none is selected (and the pictures are
    // not going into one PDF).
    void pickDefaultChoice();
    // Once per group while the tool is open: the remembered options of the
    // group's files applied, and their remembered target picked when it is
    // offered ("combined-pdf" turns the one-PDF switch on).
    void recallTarget();
    const QSet<Group>& recalled() const { return recalled_; }
    // Stores the chosen target and its options for the files about to be
    // converted; nothing when no target is chosen.
    void rememberTarget();
    // The options that go with the current group's target.
    ConvertMemory::Settings rememberedSettings() const;
    // Writes remembered options into the current group's options.
    void applyRemembered(const ConvertMemory::Settings& settings);

    // "Move originals to Trash".
    bool trashOriginals() const { return trashOriginals_; }
    void setTrashOriginals(bool on);

    // What a run of the current group does, from its target and options.
    ConversionJob::Task task() const;
    // The Convert action: nothing while the destination has a problem or
    // is still being checked; else the target is remembered and the job
    // started (unless it runs already) over filesToConvert, into the chosen
    // folder, its first output shown in the other pane's tab for that
    // destination and else in the source tab. A run that made something
    // and had no failure closes the tool.
    void convert();
    // Asks for the destination folder, starting in the stored one or the
    // source tab's folder, with "Save Here"; a cancel without a stored
    // folder puts the destination back beside the files.
    QCoro::Task<> chooseFolder();

    ConversionJob& job() { return job_; }

Q_SIGNALS:
    void changed();

private:
    struct Sorted {
        // Each list in the files' order; files of no group are dropped, and
        // only groups that got a file appear.
        QMap<Group, QList<QUrl>> groups;
        // By the documents' lower-cased extensions.
        QHash<QString, QList<DocumentConvert::Format>> documentTargets;
    };

    static QCoro::Task<> sort(QPointer<ConvertSheetModel> model, QList<QUrl> files, quint64 generation);
    static QCoro::Task<> checkDestination(QPointer<ConvertSheetModel> model, quint64 generation);
    static QCoro::Task<> lookForEncoder(QPointer<ConvertSheetModel> model);
    static QCoro::Task<> loadDetails(QPointer<ConvertSheetModel> model, QList<QUrl> files);
    // Every grouped file, group by group.
    QList<QUrl> groupedFiles() const;
    // The folder of the chosen destination when it is the other pane or a
    // chosen folder and there is one.
    std::optional<QUrl> chosenFolder() const;
    void destinationMayHaveChanged();

    ConvertHost host_;
    QStringList toolFolders_;
    Defaults& defaults_;

    QMap<Group, QList<QUrl>> groups_;
    QHash<QString, QList<DocumentConvert::Format>> documentTargets_;
    // Each group's folders beside its files, made when first asked for;
    // new groups clear it.
    mutable QHash<Group, QList<QUrl>> besideFolders_;
    Group group_ = Group::images;
    ImageFormat imageFormat_ = ImageFormat::png;
    bool imageToPDF_ = false;
    ImageConvertOptions imageOptions_;
    MediaConvert::VideoFormat videoFormat_ = MediaConvert::VideoFormat::mp4H264;
    MediaConvert::VideoSize videoSize_ = MediaConvert::VideoSize::source;
    MediaConvert::GIFOptions gif_{12, 0.5};
    MediaConvert::AudioFormat audioFormat_ = MediaConvert::AudioFormat::aac;
    MediaConvert::AudioOptions audioOptions_;
    DocumentConvert::Format documentFormat_ = DocumentConvert::Format::pdf;
    double documentDPI_ = 150;
    FontConvert::Format fontFormat_ = FontConvert::Format::woff2;
    SubtitleConvert::Format subtitleFormat_ = SubtitleConvert::Format::srt;
    ModelConvert::Format modelFormat_ = ModelConvert::Format::usdz;
    QHash<QUrl, MediaConvert::VideoFormat> ownVideo_;
    QSet<QUrl> silentVideos_;
    QHash<QUrl, QString> details_;
    QSet<Group> recalled_;
    bool trashOriginals_ = false;
    Destination destination_ = Destination::sameFolder;
    std::optional<QUrl> customFolder_;
    ConversionJob job_;
    VideoEstimates estimates_;

    // What happens once the files of a takeIn are in place.
    enum class AfterSorting { nothing, prepare, regroup };
    void sorted(AfterSorting after);
    void applyPreparation();
    // The default pick, when the offered choices' ids changed.
    void choicesMayHaveChanged();

    bool sorting_ = false;
    AfterSorting afterSorting_ = AfterSorting::nothing;
    bool prepared_ = false;
    bool prepareWhenEncoderKnown_ = false;
    QList<QUrl> ownSources_;
    std::optional<QStringList> offeredIds_;
    quint64 sortGeneration_ = 0;
    std::optional<QString> destinationProblem_;
    bool checkingDestination_ = false;
    quint64 destinationGeneration_ = 0;
    bool canEncodeMP3_ = false;
    bool lookingForEncoder_ = false;
};

template <>
struct RawValueTable<ConvertSheetModel::Destination> {
    using Destination = ConvertSheetModel::Destination;
    static constexpr std::array<RawValue<Destination>, 3> entries{{
        {Destination::sameFolder, "sameFolder"},
        {Destination::otherPane, "otherPane"},
        {Destination::custom, "custom"},
    }};
};

} // namespace tarnwick
