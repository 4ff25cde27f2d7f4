#pragma once

#include "capture/transcripts/ClipProposals.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <vector>

namespace tarnwick {

// The rows of the best-clips list: one per clip the finder proposed, in its
// order, with the texts a row shows, whether the clip is chosen and its
// picture. It keeps copies of what the deck hands it and never reads the
// disk. A new list of clip keys resets the rows; a change of the chosen set
// or of a picture changes only the rows it touches. Main thread.
class ClipRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        HookRole,
        TimeRole,
        BreakdownRole,
        BadgeRole,
        ViralityRole,
        ChosenRole,
        PictureRole,
    };

    explicit ClipRowModel(QObject* parent = nullptr);

    // The title, else "Clip 3" by the clip's 1-based number.
    static QString title(const ClipFinder::Clip& clip, int number);
    // The hook between curly quotes; empty without one.
    static QString hookLine(const ClipFinder::Clip& clip);
    // "1:01–1:35".
    static QString timeRange(const ClipFinder::Clip& clip);
    // "hook 8 · emotion 7".
    static QString breakdownLine(const ClipFinder::Clip& clip);
    // "35 s": the length to the nearest second.
    static QString badgeText(const ClipFinder::Clip& clip);
    // The signal orange from 60 on, else the theme's text colour.
    static QColor scoreColor(qint64 virality);

    void setClips(const std::vector<ClipFinder::Clip>& clips);
    void setChosen(const QSet<QString>& chosen);
    void setPicture(const QString& key, const QImage& picture);
    void clearPictures();

    const ClipFinder::Clip& at(int row) const { return clips_[size_t(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void changeRow(const QString& key, const QList<int>& roles);

    std::vector<ClipFinder::Clip> clips_;
    QSet<QString> chosen_;
    QHash<QString, QImage> pictures_;
};

} // namespace tarnwick
