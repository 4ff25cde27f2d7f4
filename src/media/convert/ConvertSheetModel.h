#pragma once

#include "fonts/convert/FontConvert.h"
#include "media/convert/ConversionJob.h"
#include "media/convert/ConvertGroup.h"
#include "media/convert/ConvertHost.h"
#include "media/convert/MediaTools.h"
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

class TabModel;

// The convert tool's state without its widgets: the sources sorted into
// groups, the chosen group, the font target, the destination with its
// problem, and the one conversion job.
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
                      QStringList toolFolders = MediaConvert::toolFolders(), QObject* parent = nullptr);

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

    ConversionJob& job() { return job_; }

Q_SIGNALS:
    void changed();

private:
    struct Sorted {
        QMap<Group, QList<QUrl>> groups;
        QHash<QUrl, QList<DocumentConvert::Format>> documentTargets;
    };

    static QCoro::Task<> sort(QPointer<ConvertSheetModel> model, QList<QUrl> files, quint64 generation);
    static QCoro::Task<> checkDestination(QPointer<ConvertSheetModel> model, quint64 generation);
    static QCoro::Task<> lookForEncoder(QPointer<ConvertSheetModel> model);
    // The folder of the chosen destination when it is the other pane or a
    // chosen folder and there is one.
    std::optional<QUrl> chosenFolder() const;
    void destinationMayHaveChanged();

    ConvertHost host_;
    QStringList toolFolders_;

    QMap<Group, QList<QUrl>> groups_;
    QHash<QUrl, QList<DocumentConvert::Format>> documentTargets_;
    Group group_ = Group::images;
    FontConvert::Format fontFormat_ = FontConvert::Format::woff2;
    Destination destination_ = Destination::sameFolder;
    std::optional<QUrl> customFolder_;
    ConversionJob job_;

    bool sorting_ = false;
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
