/*
 * Turns the finder's clips into rows of display texts and keeps the chosen keys and pictures
 * beside them. Choices and pictures are held by clip id, not by row, so they outlive a new clip
 * list and find their rows again through data. Each setter stores its value before the views are
 * told, since a view may read it back at once.
 */
#include "ui/clips/ClipRowModel.h"

#include "capture/transcripts/TranscriptSegments.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

ClipRowModel::ClipRowModel(QObject* parent) : QAbstractListModel(parent) {}

QString ClipRowModel::title(const ClipFinder::Clip& clip, int number)
{
    if (!clip.title.isEmpty())
        return clip.title;
    return pseudoMarked(localizedNumbers(u"Clip %lld"_s, {number}));
}

QString ClipRowModel::hookLine(const ClipFinder::Clip& clip)
{
    return clip.hook.isEmpty() ? QString() : u"“"_s + clip.hook + u"”"_s;
}

QString ClipRowModel::timeRange(const ClipFinder::Clip& clip)
{
    return ClipFinder::timeText(clip.start) + u"–"_s + ClipFinder::timeText(clip.end);
}

QString ClipRowModel::breakdownLine(const ClipFinder::Clip& clip) { return clip.breakdown.join(u" · "_s); }

QString ClipRowModel::badgeText(const ClipFinder::Clip& clip) { return QString::asprintf("%.0f s", clip.end - clip.start); }

QColor ClipRowModel::scoreColor(qint64 virality)
{
    return virality >= 60 ? signalOrange() : Theme::text().resolve();
}

void ClipRowModel::setClips(const std::vector<ClipFinder::Clip>& clips)
{
    const auto keysOf = [](const std::vector<ClipFinder::Clip>& list) {
        QStringList keys;
        for (const ClipFinder::Clip& clip : list)
            keys.append(clip.id());
        return keys;
    };
    // The keys are compared in order, so a mere reordering resets the model too. With the same
    // keys in the same places only the contents can differ, and the rows are kept.
    if (keysOf(clips) != keysOf(clips_)) {
        beginResetModel();
        clips_ = clips;
        endResetModel();
        return;
    }
    if (clips == clips_)
        return;
    clips_ = clips;
    // No roles are named, which stands for all of them: texts may have changed length, and
    // ClipRows then measures its cards again.
    if (!clips_.empty())
        Q_EMIT dataChanged(index(0), index(int(clips_.size()) - 1));
}

void ClipRowModel::setChosen(const QSet<QString>& chosen)
{
    // The keys in just one of the two sets: from {a, b} to {b, c} these are a and c, while b's row
    // is not signalled.
    const QSet<QString> flipped = (chosen - chosen_) + (chosen_ - chosen);
    chosen_ = chosen;
    for (const QString& key : flipped)
        changeRow(key, {ChosenRole});
}

void ClipRowModel::setPicture(const QString& key, const QImage& picture)
{
    // A picture whose key has no row is kept too, without a signal, and shows once a clip with
    // that id arrives.
    pictures_.insert(key, picture);
    changeRow(key, {PictureRole});
}

void ClipRowModel::clearPictures()
{
    pictures_.clear();
    if (!clips_.empty())
        Q_EMIT dataChanged(index(0), index(int(clips_.size()) - 1), {PictureRole});
}

void ClipRowModel::changeRow(const QString& key, const QList<int>& roles)
{
    for (size_t row = 0; row < clips_.size(); ++row)
        if (clips_[row].id() == key)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), roles);
}

int ClipRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(clips_.size()); }

QVariant ClipRowModel::data(const QModelIndex& index, int role) const
{
    // at() does not check its row, so one past the end must stop here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ClipFinder::Clip& clip = at(index.row());
    switch (role) {
    case Qt::DisplayRole: return title(clip, index.row() + 1);
    case KeyRole: return clip.id();
    case HookRole: return hookLine(clip);
    case TimeRole: return timeRange(clip);
    case BreakdownRole: return breakdownLine(clip);
    case BadgeRole: return badgeText(clip);
    case ViralityRole: return clip.virality;
    case ChosenRole: return chosen_.contains(clip.id());
    case PictureRole: return pictures_.value(clip.id());
    default: return {};
    }
}

} // namespace tarnwick
