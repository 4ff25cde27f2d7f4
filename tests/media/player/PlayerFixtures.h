#pragma once

#include "media/formats/Frame.h"
#include "media/images/ExrError.h"
#include "media/player/SequencePlayer.h"

#include "support/TempFolder.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <condition_variable>
#include <memory>
#include <mutex>

// Frame sequences written for the player's tests, and a decoder seam that
// holds or fails the loads of chosen files.
namespace tarnwick::test::player {

// The grey level frame `number` is filled with, so a decoded frame tells
// which file it came from.
inline int greyOf(int number)
{
    return number * 6;
}

// `count` PNG frames prefix_0001.png … with their number drawn on a grey
// that also tells it, `size` pixels each; the sequence of the first.
inline ImageSequence writeSequence(const TempFolder& folder, const QString& prefix, int count,
                                   QSize size = QSize(64, 36))
{
    for (int number = 1; number <= count; ++number) {
        QImage picture(size, QImage::Format_RGB32);
        const int grey = greyOf(number);
        picture.fill(QColor(grey, grey, grey));
        QPainter painter(&picture);
        painter.setPen(number > 20 ? Qt::black : Qt::white);
        QFont font = painter.font();
        font.setPixelSize(size.height() / 3);
        painter.setFont(font);
        painter.drawText(QRect(size.width() / 2, 0, size.width() / 2, size.height() / 2), Qt::AlignCenter,
                         QString::number(number));
        painter.end();
        const QString name = QStringLiteral("%1_%2.png").arg(prefix).arg(number, 4, 10, QLatin1Char('0'));
        if (!picture.save(folder / name))
            ADD_FAILURE() << "cannot write " << name.toStdString();
    }
    return ImageSequence(QUrl::fromLocalFile(folder / (prefix + QStringLiteral("_0001.png"))));
}

// Decodes for real, except that loads of held file names wait until they
// are let go and loads of failing names throw. Every load is counted.
class ScriptedLoader {
public:
    ~ScriptedLoader()
    {
        releaseAll();
        // No decode outlives the files and the state it reads.
        QThreadPool::globalInstance()->waitForDone();
    }

    SequencePlayer::FrameLoader loader() const
    {
        return [state = state_](const QUrl& url, const QString& layer) -> FramePtr {
            const QString name = url.fileName();
            {
                std::unique_lock lock(state->mutex);
                state->calls.append(name);
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return !state->held.contains(name); });
                if (state->failing.contains(name))
                    throw EXR::EXRError::corrupt(QStringLiteral("scripted"));
            }
            return Frame::load(url, layer);
        };
    }

    void hold(const QString& name)
    {
        std::lock_guard lock(state_->mutex);
        state_->held.insert(name);
    }
    void release(const QString& name)
    {
        std::lock_guard lock(state_->mutex);
        state_->held.remove(name);
        state_->changed.notify_all();
    }
    void releaseAll()
    {
        std::lock_guard lock(state_->mutex);
        state_->held.clear();
        state_->changed.notify_all();
    }
    void fail(const QString& name)
    {
        std::lock_guard lock(state_->mutex);
        state_->failing.insert(name);
    }
    void heal(const QString& name)
    {
        std::lock_guard lock(state_->mutex);
        state_->failing.remove(name);
    }
    // The file names loads were started for, in the order they began.
    QStringList calls() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->calls;
    }
    // Waits, off the event loop, until a load of `name` has begun.
    bool waitForCall(const QString& name) const
    {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::seconds(60),
                                        [&] { return state_->calls.contains(name); });
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        QSet<QString> held;
        QSet<QString> failing;
        QStringList calls;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The grey level of a decoded frame's first pixel, as 8-bit sRGB.
inline int greyLevel(const Frame& frame)
{
    return SequencePlayer::srgb8(frame.pixel(0, 0)->at(0));
}

} // namespace tarnwick::test::player
