#pragma once

#include "core/listing/ImageSequence.h"
#include "media/formats/Frame.h"
#include "platform/time/Clock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace tarnwick {

// The model behind the frame player: plays a numbered frame sequence
// position by position at a rate, decodes ahead of the playhead into a
// byte-bounded cache, and holds the viewing settings and the A/B comparison
// against a second sequence.
//
// Contract: an observable object of the main thread. Every field has a
// change signal, sent only when a write changes the value, except the
// caches and the timer, whose writes always notify. Frames decode on the
// thread pool, one task per frame, the frame on screen first; a task holds
// the player weakly and posts its result back to the main thread with the
// cache generation it started with, so results of a flushed cache are
// dropped. Playback never skips a frame that is not decoded: the playhead
// waits for it.
class SequencePlayer : public QObject {
    Q_OBJECT
public:
    enum class Loop { once, loop, pingPong };
    enum class Compare { none, wipe, overlay, difference };
    enum class DisplayTransform { srgb, rec709, linear };
    enum class ChannelView { rgb, red, green, blue, alpha, luminance };

    // The raw values, which double as the titles the window shows (before
    // they are localised), every case in order, and the case a raw value
    // names.
    static QString rawValue(Loop value);
    static QString rawValue(Compare value);
    static QString rawValue(DisplayTransform value);
    static QString rawValue(ChannelView value);
    static const std::vector<Loop>& allLoops();
    static const std::vector<Compare>& allCompares();
    static const std::vector<DisplayTransform>& allTransforms();
    static const std::vector<ChannelView>& allChannelViews();
    static std::optional<Loop> loopNamed(const QString& raw);
    static std::optional<Compare> compareNamed(const QString& raw);
    static std::optional<DisplayTransform> transformNamed(const QString& raw);
    static std::optional<ChannelView> channelViewNamed(const QString& raw);

    // One probed pixel of the frame at the playhead, as decoded.
    struct Probe {
        int x = 0;
        int y = 0;
        std::vector<float> rgba;

        // Red, green and blue (those of them `rgba` holds) encoded for
        // display, 0…255.
        std::vector<int> srgb8() const;
        // "#RRGGBB" of srgb8, a missing channel as 00.
        QString hex() const;
        bool operator==(const Probe&) const = default;
    };

    // One linear value as an 8-bit sRGB display value: 255 at and above
    // the top of the curve and for not-a-number, 0 below zero.
    static int srgb8(float linear);

    // Decodes one frame file with an OpenEXR layer name; returns the frame
    // or throws an Error whose message is the user's sentence. Called on
    // pool threads, several at once.
    using FrameLoader = std::function<FramePtr(const QUrl& url, const QString& layer)>;

    static constexpr qint64 kDefaultCacheBudget = qint64(3) << 30;
    static constexpr int kDefaultLookahead = 24;

    // A stopped player at position 0 over the whole sequence, already
    // decoding the frames around the playhead.
    explicit SequencePlayer(ImageSequence sequence, FrameLoader loader = &Frame::load,
                            std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);
    ~SequencePlayer() override;

    const ImageSequence& sequence() const { return sequence_; }
    const QString& layer() const { return layer_; }
    int index() const { return index_; }
    double fps() const { return fps_; }
    bool playing() const { return playing_; }
    Loop loop() const { return loop_; }
    int direction() const { return direction_; }
    int inPoint() const { return inPoint_; }
    int outPoint() const { return outPoint_; }
    double measuredFPS() const { return measuredFPS_; }
    double exposure() const { return exposure_; }
    double gamma() const { return gamma_; }
    ChannelView channel() const { return channel_; }
    DisplayTransform transform() const { return transform_; }
    Compare compare() const { return compare_; }
    double wipe() const { return wipe_; }
    const std::optional<ImageSequence>& sequenceB() const { return sequenceB_; }
    bool showHUD() const { return showHUD_; }
    bool showHistogram() const { return showHistogram_; }
    // Decoded frames of A and of B, keyed by position.
    const QHash<int, FramePtr>& cache() const { return cache_; }
    const QHash<int, FramePtr>& cacheB() const { return cacheB_; }
    // Positions holding a frame in either map, in the order first stored.
    const QList<int>& order() const { return order_; }
    qint64 cacheBytes() const { return cacheBytes_; }
    qint64 cacheBudget() const { return cacheBudget_; }
    const QSet<int>& loading() const { return loading_; }
    const QSet<int>& loadingB() const { return loadingB_; }
    int generation() const { return generation_; }
    int lookahead() const { return lookahead_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    // The running playback timer, or null.
    const QTimer* timer() const { return timer_; }
    // The instants frames were shown at during the last second.
    const QList<Clock::Duration>& shownAt() const { return shownAt_; }

    // A different layer flushes the cache and decodes again.
    void setLayer(const QString& layer);
    // Starts no loads; seek does.
    void setIndex(int index);
    // While playing, restarts the timer at the new interval, even for the
    // same rate.
    void setFps(double fps);
    void setLoop(Loop loop);
    void setDirection(int direction);
    void setInPoint(int position);
    void setOutPoint(int position);
    void setExposure(double stops);
    void setGamma(double gamma);
    void setChannel(ChannelView channel);
    void setTransform(DisplayTransform transform);
    void setCompare(Compare compare);
    void setWipe(double fraction);
    // Touches no cache: the window flushes and prefetches after it.
    void setSequenceB(const std::optional<ImageSequence>& sequence);
    void setShowHUD(bool shown);
    void setShowHistogram(bool shown);
    void setCacheBudget(qint64 bytes);
    void setLookahead(int positions);

    // Another sequence in this player: stopped, at 0 over its whole range,
    // the plain layer, the cache flushed and the first frames requested.
    void load(const ImageSequence& sequence);
    // Starts or re-aims playback: 1 forwards, −1 backwards. In once mode a
    // playhead at the end it runs into is first brought to the other end.
    void play(int direction);
    void stop();
    // Moves the playhead, clamped to the sequence, and requests the frames
    // around it; the same position does nothing.
    void seek(int position);
    void markIn();
    void markOut();
    void resetInOut();
    // The frame number at the playhead.
    std::optional<qint64> currentFrameNumber() const;
    // Empties both caches and starts a new generation; results of tasks
    // under way are dropped when they arrive.
    void invalidateCache();
    // Requests the frames around the playhead that are neither decoded nor
    // being decoded: the playhead, up to `lookahead` ahead in the playing
    // direction and two behind, as many as the byte budget holds.
    void prefetch();

    // The pixel (x, y) of the A frame at the playhead; nothing while it
    // decodes or outside it.
    std::optional<Probe> probe(int x, int y) const;
    // Red, green and blue counts in `bins` bins each of 0…1 after a gain of
    // 2^exposure, sampling fewer than 400,000 pixels; alpha is not counted.
    static std::vector<std::vector<int>> histogram(const Frame& frame, int bins, double exposure);
    // "HH:MM:SS:FF" of a position at a rate rounded to whole frames (below
    // 2 counts as 1); no drop-frame counting.
    static QString timecode(qint64 index, double fps);

Q_SIGNALS:
    void sequenceChanged();
    void layerChanged();
    void indexChanged();
    void fpsChanged();
    void playingChanged();
    void loopChanged();
    void directionChanged();
    void inPointChanged();
    void outPointChanged();
    void measuredFPSChanged();
    void exposureChanged();
    void gammaChanged();
    void channelChanged();
    void transformChanged();
    void compareChanged();
    void wipeChanged();
    void sequenceBChanged();
    void showHUDChanged();
    void showHistogramChanged();
    void cacheChanged();
    void cacheBChanged();
    void orderChanged();
    void cacheBytesChanged();
    void cacheBudgetChanged();
    void loadingChanged();
    void loadingBChanged();
    void generationChanged();
    void lookaheadChanged();
    void lastErrorChanged();
    void timerChanged();
    void shownAtChanged();

private:
    struct LoadResult;
    // The positions to hold around the playhead.
    struct Window {
        int ahead = 0;
        int behind = 0;
    };

    template <typename T>
    void assign(T& field, const T& value, void (SequencePlayer::*changed)());
    int frameCount() const { return int(sequence_.frames.size()); }
    int lastPosition() const;
    Window window() const;
    // The positions to decode, nearest first: the playhead, the ones
    // playback reaches next, two behind.
    QList<int> wanted() const;
    // The position playback reaches from `position` in `direction` within
    // the play range, turning `direction` round where ping-pong does; none
    // where once mode stops.
    std::optional<int> step(int position, int& direction) const;
    // The position the next tick shows, if it shows one.
    std::optional<int> nextPosition() const;
    void startLoad(int position, bool isB, int priority);
    void startTimer();
    void tick();
    void finishLoad(int position, const LoadResult& result, bool isB, int generation);
    void evictIfNeeded();

    FrameLoader loader_;
    std::shared_ptr<Clock> clock_;
    ImageSequence sequence_;
    QString layer_;
    int index_ = 0;
    double fps_ = 24;
    bool playing_ = false;
    Loop loop_ = Loop::loop;
    int direction_ = 1;
    int inPoint_ = 0;
    int outPoint_ = 0;
    double measuredFPS_ = 0;
    double exposure_ = 0;
    double gamma_ = 1.0;
    ChannelView channel_ = ChannelView::rgb;
    DisplayTransform transform_ = DisplayTransform::srgb;
    Compare compare_ = Compare::none;
    double wipe_ = 0.5;
    std::optional<ImageSequence> sequenceB_;
    bool showHUD_ = true;
    bool showHistogram_ = false;
    QHash<int, FramePtr> cache_;
    QHash<int, FramePtr> cacheB_;
    QList<int> order_;
    qint64 cacheBytes_ = 0;
    qint64 cacheBudget_ = kDefaultCacheBudget;
    QSet<int> loading_;
    QSet<int> loadingB_;
    int generation_ = 0;
    int lookahead_ = kDefaultLookahead;
    std::optional<QString> lastError_;
    QTimer* timer_ = nullptr;
    QList<Clock::Duration> shownAt_;
    // Bytes of the last A and B frames stored, from which the budget's
    // share of one position is judged before the playhead's frame is in.
    qint64 lastBytesA_ = 0;
    qint64 lastBytesB_ = 0;
};

} // namespace tarnwick
