#pragma once

#include <QHash>
#include <QImage>
#include <QUuid>

#include <mutex>
#include <optional>

namespace tarnwick {

// The pictures the layers and masks of a photo edit refer to, shared by
// the editor (which adds them) and every render running meanwhile. Each
// access holds the lock for the look-up only; a reader keeps its own
// (implicitly shared) copy of the picture and draws without the lock.
class PhotoAssets {
public:
    void insert(const QUuid& id, const QImage& image)
    {
        const std::lock_guard hold(lock_);
        images_.insert(id, image);
    }

    std::optional<QImage> image(const QUuid& id) const
    {
        const std::lock_guard hold(lock_);
        const auto found = images_.constFind(id);
        if (found == images_.constEnd())
            return std::nullopt;
        return *found;
    }

private:
    mutable std::mutex lock_;
    QHash<QUuid, QImage> images_;
};

} // namespace tarnwick
