/*
 * Moves a playhead over a frame sequence and keeps the decoded frames near it in a cache bounded
 * by bytes. A seek or a timer tick moves the index and calls prefetch, which turns the wanted
 * positions into pool tasks; each task queues its result back to finishLoad, which stores the
 * frame and evicts down to the budget. The tick, the look-ahead inside the play range and the
 * eviction all take their next position from step, so the frames decoded are the ones playback
 * shows. A position stands in order_ exactly while either map holds it, and cacheBytes_ is the sum
 * over both maps.
 */
#include "media/player/SequencePlayer.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace tarnwick {

namespace {

// Pool priorities: the frame on screen before every other, then the sooner
// playback comes to a frame the sooner it decodes.
constexpr int kShownPriority = 1000;

} // namespace

// What one decode hands back. A null frame means failure, with the reason in `error`; the url
// travels along so that finishLoad can name the file.
struct SequencePlayer::LoadResult {
    QUrl url;
    FramePtr frame;
    QString error;
};

// Stores before it emits, so a slot that reads the getter sees the new value. T is deduced from
// both arguments and they must agree, which is why callers wrap values as qint64(0) or
// std::optional<QString>(...).
template <typename T>
void SequencePlayer::assign(T& field, const T& value, void (SequencePlayer::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

SequencePlayer::SequencePlayer(ImageSequence sequence, FrameLoader loader, std::shared_ptr<Clock> clock,
                               QObject* parent)
    : QObject(parent), loader_(std::move(loader)), clock_(std::move(clock)), sequence_(std::move(sequence)),
      fps_(sequence_.fps)
{
    // Set before prefetch, which looks ahead within the play range: with the out point still 0,
    // loop mode would step from 0 to 0 and request nothing ahead.
    outPoint_ = lastPosition();
    prefetch();
}

SequencePlayer::~SequencePlayer() = default;

int SequencePlayer::lastPosition() const
{
    // An empty sequence gives 0, not -1, so the clamp in seek has a valid range.
    return std::max(frameCount() - 1, 0);
}

void SequencePlayer::setLayer(const QString& layer)
{
    if (layer == layer_)
        return;
    layer_ = layer;
    Q_EMIT layerChanged();
    // The cache is keyed by position alone, so prefetch would take frames of the old layer for the
    // new one if they were not flushed first. The new layer must be in layer_ by then, as each
    // task copies it.
    invalidateCache();
    prefetch();
}

void SequencePlayer::setIndex(int index)
{
    assign(index_, index, &SequencePlayer::indexChanged);
}

void SequencePlayer::setFps(double fps)
{
    // NaN is never equal to itself, so writing it always notifies.
    assign(fps_, fps, &SequencePlayer::fpsChanged);
    if (playing_)
        startTimer();
}

void SequencePlayer::setLoop(Loop loop)
{
    assign(loop_, loop, &SequencePlayer::loopChanged);
}

void SequencePlayer::setDirection(int direction)
{
    assign(direction_, direction, &SequencePlayer::directionChanged);
}

// The in point may lie past the out point; whoever reads the range takes the smaller of the two as
// its start.
void SequencePlayer::setInPoint(int position)
{
    assign(inPoint_, position, &SequencePlayer::inPointChanged);
}

void SequencePlayer::setOutPoint(int position)
{
    assign(outPoint_, position, &SequencePlayer::outPointChanged);
}

void SequencePlayer::setExposure(double stops)
{
    assign(exposure_, stops, &SequencePlayer::exposureChanged);
}

void SequencePlayer::setGamma(double gamma)
{
    assign(gamma_, gamma, &SequencePlayer::gammaChanged);
}

void SequencePlayer::setChannel(ChannelView channel)
{
    assign(channel_, channel, &SequencePlayer::channelChanged);
}

void SequencePlayer::setTransform(DisplayTransform transform)
{
    assign(transform_, transform, &SequencePlayer::transformChanged);
}

void SequencePlayer::setCompare(Compare compare)
{
    assign(compare_, compare, &SequencePlayer::compareChanged);
}

void SequencePlayer::setWipe(double fraction)
{
    assign(wipe_, fraction, &SequencePlayer::wipeChanged);
}

void SequencePlayer::setSequenceB(const std::optional<ImageSequence>& sequence)
{
    assign(sequenceB_, sequence, &SequencePlayer::sequenceBChanged);
}

void SequencePlayer::setShowHUD(bool shown)
{
    assign(showHUD_, shown, &SequencePlayer::showHUDChanged);
}

void SequencePlayer::setShowHistogram(bool shown)
{
    assign(showHistogram_, shown, &SequencePlayer::showHistogramChanged);
}

// Evicts nothing by itself: a smaller budget is enforced when the next frame is stored.
void SequencePlayer::setCacheBudget(qint64 bytes)
{
    assign(cacheBudget_, bytes, &SequencePlayer::cacheBudgetChanged);
}

void SequencePlayer::setLookahead(int positions)
{
    assign(lookahead_, positions, &SequencePlayer::lookaheadChanged);
}

void SequencePlayer::load(const ImageSequence& sequence)
{
    // Stopping first leaves no timer for setFps to restart. The sequence must be replaced before
    // setOutPoint, since lastPosition counts its frames. The B sequence stays as it is.
    stop();
    assign(sequence_, sequence, &SequencePlayer::sequenceChanged);
    setFps(sequence.fps);
    setIndex(0);
    setInPoint(0);
    setOutPoint(lastPosition());
    // Plainly: the flush and the requests below are the ones a new layer
    // would make.
    assign(layer_, QString(), &SequencePlayer::layerChanged);
    invalidateCache();
    prefetch();
}

void SequencePlayer::play(int direction)
{
    // Set before a possible seek, whose prefetch looks ahead in this direction.
    setDirection(direction);
    if (!playing_) {
        if (loop_ == Loop::once) {
            const int lo = std::min(inPoint_, outPoint_);
            const int hi = std::max(inPoint_, outPoint_);
            // With a range of 10 to 20, playing forwards from 20 starts again at 10, and backwards
            // from 10 at 20. Without this the first tick would find no next position and stop.
            if (direction > 0 && index_ >= hi)
                seek(lo);
            else if (direction <= 0 && index_ <= lo)
                seek(hi);
        }
        assign(playing_, true, &SequencePlayer::playingChanged);
    }
    startTimer();
}

void SequencePlayer::stop()
{
    assign(playing_, false, &SequencePlayer::playingChanged);
    if (timer_) {
        delete timer_;
        timer_ = nullptr;
        Q_EMIT timerChanged();
    }
    // Instants of this run must not count towards the measured rate of the next one.
    if (!shownAt_.isEmpty()) {
        shownAt_.clear();
        Q_EMIT shownAtChanged();
    }
    assign(measuredFPS_, 0.0, &SequencePlayer::measuredFPSChanged);
}

void SequencePlayer::seek(int position)
{
    const int clamped = std::clamp(position, 0, lastPosition());
    if (clamped == index_)
        return;
    setIndex(clamped);
    prefetch();
}

void SequencePlayer::markIn()
{
    // Marking in at 8 with the out point at 5 moves the out point to 8 too, leaving a range of one
    // frame. markOut does the same the other way round.
    setInPoint(index_);
    if (outPoint_ < inPoint_)
        setOutPoint(inPoint_);
}

void SequencePlayer::markOut()
{
    setOutPoint(index_);
    if (outPoint_ < inPoint_)
        setInPoint(outPoint_);
}

void SequencePlayer::resetInOut()
{
    setInPoint(0);
    setOutPoint(lastPosition());
}

std::optional<qint64> SequencePlayer::currentFrameNumber() const
{
    // An empty sequence still has index 0, and setIndex does not clamp, so the index may have no
    // frame.
    if (index_ < 0 || index_ >= frameCount())
        return std::nullopt;
    return sequence_.frames[index_];
}

void SequencePlayer::invalidateCache()
{
    cache_.clear();
    cacheB_.clear();
    order_.clear();
    loading_.clear();
    loadingB_.clear();
    Q_EMIT cacheChanged();
    Q_EMIT cacheBChanged();
    Q_EMIT orderChanged();
    Q_EMIT loadingChanged();
    Q_EMIT loadingBChanged();
    assign(cacheBytes_, qint64(0), &SequencePlayer::cacheBytesChanged);
    // Tasks under way are not cancelled; they still carry the old number, and finishLoad drops
    // their results by it. The last frame sizes are kept, so window can still judge the cost of a
    // position after a flush.
    ++generation_;
    Q_EMIT generationChanged();
}

SequencePlayer::Window SequencePlayer::window() const
{
    // At least one ahead, which the clamp below also needs as its upper bound.
    const int ahead = lookahead_ < 2 ? 1 : lookahead_;
    // What one position costs: the frames on screen when they are in, else
    // the last ones stored. Before any frame is in, the whole look-ahead.
    const FramePtr shown = cache_.value(index_);
    const FramePtr shownB = cacheB_.value(index_);
    const qint64 bytesA = shown ? shown->byteCount() : lastBytesA_;
    const qint64 bytesB = !sequenceB_ ? 0 : shownB ? shownB->byteCount() : lastBytesB_;
    const qint64 perPosition = bytesA + bytesB;
    if (perPosition <= 0)
        return {ahead, 2};
    // The playhead and the frames beside it that fit the budget: ahead
    // first, then up to two behind, at least the next one.
    const qint64 slots = cacheBudget_ / perPosition;
    // With a budget of 3 GiB and 300 MiB per position there are 10 slots: 7 ahead, 2 behind and
    // the playhead. At 1 GiB there are 3 slots: 1 ahead and 1 behind. At 2 GiB there is 1 slot,
    // yet one position ahead is still asked for so that playback can move on.
    const int fitAhead = int(std::clamp<qint64>(slots - 3, 1, ahead));
    const int fitBehind = int(std::clamp<qint64>(slots - 1 - fitAhead, 0, 2));
    return {fitAhead, fitBehind};
}

QList<int> SequencePlayer::wanted() const
{
    const int count = frameCount();
    if (count == 0)
        return {};
    const int i = index_;
    const int d = direction_;
    const Window hold = window();
    QList<int> positions{i};
    // Drops positions outside the sequence and ones already listed. It takes 64 bits so that
    // adding to the index cannot overflow before the range check.
    const auto want = [&](qint64 position) {
        if (position >= 0 && position < count && !positions.contains(int(position)))
            positions.append(int(position));
    };
    const int lo = std::min(inPoint_, outPoint_);
    const int hi = std::max(inPoint_, outPoint_);
    if (i >= lo && i <= hi) {
        // Ahead along the way playback goes: wrapped at the end of the
        // range in loop mode and turned back in ping-pong, so the frame
        // after the out point is the one decoded, not one never shown.
        int at = i;
        // A copy for step to turn round; direction_ itself changes only when playback gets there.
        // For a range of 0 to 4, the playhead at 3 going forwards, 3 ahead and 2 behind, loop mode
        // gives 3, 4, 0, 1, 2 and ping-pong 3, 4, 2, 1.
        int dd = d;
        for (int k = 1; k <= hold.ahead; ++k) {
            const std::optional<int> next = step(at, dd);
            if (!next)
                break;
            want(*next);
            at = *next;
        }
    } else {
        // A seek may leave the playhead outside the play range, where the look-ahead simply runs
        // straight on.
        for (int k = 1; k <= hold.ahead; ++k)
            want(qint64(i) + qint64(k) * d);
    }
    for (int k = 1; k <= hold.behind; ++k)
        want(qint64(i) - qint64(k) * d);
    return positions;
}

void SequencePlayer::prefetch()
{
    const QList<int> positions = wanted();
    // The playhead first, then in the order playback comes to them.
    const auto priority = [&](qsizetype k) { return k == 0 ? kShownPriority : kShownPriority - 1 - int(k); };
    bool startedA = false;
    for (qsizetype k = 0; k < positions.size(); ++k) {
        const int p = positions[k];
        if (cache_.contains(p) || loading_.contains(p))
            continue;
        // Marked before the task starts and until finishLoad, so repeated calls do not decode the
        // same frame twice.
        loading_.insert(p);
        startedA = true;
        startLoad(p, false, priority(k));
    }
    if (startedA)
        Q_EMIT loadingChanged();
    if (!sequenceB_)
        return;
    const int countB = int(sequenceB_->frames.size());
    bool startedB = false;
    for (qsizetype k = 0; k < positions.size(); ++k) {
        const int p = positions[k];
        // B may be shorter than A; positions past its end have no B frame to request.
        if (cacheB_.contains(p) || loadingB_.contains(p) || p >= countB)
            continue;
        loadingB_.insert(p);
        startedB = true;
        // One rank below A's frame at the same position or lower: at the playhead A gets 1000 and
        // B 998, level with A's next position.
        startLoad(p, true, priority(k + 1));
    }
    if (startedB)
        Q_EMIT loadingBChanged();
}

void SequencePlayer::startLoad(int position, bool isB, int priority)
{
    // The position must be a valid index into the chosen sequence, and for B the sequence must be
    // set; prefetch checks both for B.
    const ImageSequence& source = isB ? *sequenceB_ : sequence_;
    const QUrl url = source.url(source.frames[position]);
    // The task gets copies of all it needs, so the pool thread reads no member of the player.
    QThreadPool::globalInstance()->start(
        [player = QPointer<SequencePlayer>(this), loader = loader_, url, layer = layer_, position, isB,
         generation = generation_] {
            LoadResult result{url, {}, {}};
            try {
                result.frame = loader(url, layer);
            } catch (const Error& error) {
                result.error = error.message();
            } catch (const std::exception& error) {
                result.error = QString::fromLocal8Bit(error.what());
            }
            // The player is looked at on the main thread only: it may go
            // away while the frame decodes.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [player, position, result = std::move(result), isB, generation] {
                    if (player)
                        player->finishLoad(position, result, isB, generation);
                },
                Qt::QueuedConnection);
        },
        priority);
}

void SequencePlayer::startTimer()
{
    // Only one timer may be connected to tick, or playback would step twice per interval.
    if (timer_)
        delete timer_;
    // One second for a rate of 1 or less, or not a number.
    const double rate = fps_ > 1.0 ? fps_ : 1.0;
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: a rate of 24 gives 41.67, rounded to 42.
    timer_->setInterval(std::chrono::milliseconds(std::lround(1000.0 / rate)));
    connect(timer_, &QTimer::timeout, this, &SequencePlayer::tick);
    timer_->start();
    Q_EMIT timerChanged();
}

std::optional<int> SequencePlayer::step(int position, int& direction) const
{
    const int lo = std::min(inPoint_, outPoint_);
    const int hi = std::max(inPoint_, outPoint_);
    const int next = position + direction;
    if (next >= lo && next <= hi)
        return next;
    switch (loop_) {
    case Loop::once:
        return std::nullopt;
    case Loop::loop:
        // Also brings in a playhead that stands outside the range: with 10 to 20, going forwards
        // from 3 leads to 10.
        return direction > 0 ? lo : hi;
    case Loop::pingPong:
        direction = -direction;
        // Forwards at 20 in a range of 10 to 20 this gives 19, so the end frame is not shown
        // twice. In a range of one frame the clamp keeps the position where it is.
        return std::clamp(position + direction, lo, hi);
    }
    return std::nullopt;
}

std::optional<int> SequencePlayer::nextPosition() const
{
    int direction = direction_;
    return step(index_, direction);
}

void SequencePlayer::tick()
{
    if (!playing_)
        return;
    int d = direction_;
    const std::optional<int> stepped = step(index_, d);
    if (!stepped) {
        stop();
        return;
    }
    const int next = *stepped;
    // Stored even if the frame is not ready, so the prefetch below looks the right way. A turn is
    // not repeated while waiting: at 20, turned to go back, the next tick steps to 19 again.
    setDirection(d);
    if (!cache_.contains(next)) {
        // Not decoded yet: the playhead waits and the next tick tries again.
        prefetch();
        return;
    }
    setIndex(next);
    prefetch();
    const Clock::Duration now = clock_->now();
    shownAt_.append(now);
    // The count of instants left is the rate: ticks 42 ms apart keep the ages 0 to 966 ms, which
    // makes 24. After a start it climbs from 1 during the first second.
    shownAt_.removeIf([now](Clock::Duration at) { return now - at > std::chrono::seconds(1); });
    Q_EMIT shownAtChanged();
    assign(measuredFPS_, double(shownAt_.size()), &SequencePlayer::measuredFPSChanged);
}

void SequencePlayer::finishLoad(int position, const LoadResult& result, bool isB, int generation)
{
    // Must come before the loading sets are touched, as they may already hold the same position
    // for a task of the new generation.
    if (generation != generation_)
        return;
    if (isB) {
        loadingB_.remove(position);
        Q_EMIT loadingBChanged();
    } else {
        loading_.remove(position);
        Q_EMIT loadingChanged();
    }
    // A failed position is no longer loading and has no cache entry, so a later prefetch requests
    // it again.
    if (!result.frame) {
        assign(lastError_, std::optional<QString>(result.url.fileName() + QStringLiteral(": ") + result.error),
               &SequencePlayer::lastErrorChanged);
        return;
    }
    const qint64 bytes = result.frame->byteCount();
    QHash<int, FramePtr>& map = isB ? cacheB_ : cache_;
    // A frame already held here is about to be replaced, so its bytes leave the total first.
    if (const FramePtr held = map.value(position))
        cacheBytes_ -= held->byteCount();
    const QHash<int, FramePtr>& other = isB ? cache_ : cacheB_;
    // The position is listed once for both maps, and keeps its age when its second frame arrives.
    if (!other.contains(position) && !order_.contains(position)) {
        order_.append(position);
        Q_EMIT orderChanged();
    }
    map.insert(position, result.frame);
    (isB ? lastBytesB_ : lastBytesA_) = bytes;
    cacheBytes_ += bytes;
    Q_EMIT(this->*(isB ? &SequencePlayer::cacheBChanged : &SequencePlayer::cacheChanged))();
    Q_EMIT cacheBytesChanged();
    evictIfNeeded();
    assign(lastError_, std::optional<QString>(), &SequencePlayer::lastErrorChanged);
}

void SequencePlayer::evictIfNeeded()
{
    // By bytes, down to the budget, whatever the count of frames: a few
    // dozen 8K float frames would fill the memory. The frame on screen and
    // the one the next tick shows stay, so frames of more than half the
    // budget still play instead of being decoded and dropped in turn.
    const QList<int> held = wanted();
    const std::optional<int> next = nextPosition();
    bool evicted = false;
    while (cacheBytes_ > cacheBudget_) {
        const auto kept = [&](int p) { return p == index_ || p == next; };
        // The oldest frame playback does not come to soon, else the oldest.
        auto victim = std::find_if(order_.cbegin(), order_.cend(),
                                   [&](int p) { return !kept(p) && !held.contains(p); });
        // Everything left is wanted soon, but the budget comes first.
        if (victim == order_.cend())
            victim = std::find_if(order_.cbegin(), order_.cend(), [&](int p) { return !kept(p); });
        // Only the playhead and the next position are left, and the cache stays over the budget:
        // two frames of 2 GiB are both held against 3 GiB.
        if (victim == order_.cend())
            break;
        const int position = *victim;
        order_.erase(victim);
        // A and B go together, since the position has just left order_ and a frame remaining in
        // either map could no longer be evicted.
        for (QHash<int, FramePtr>* map : {&cache_, &cacheB_})
            if (const FramePtr frame = map->take(position))
                cacheBytes_ -= frame->byteCount();
        evicted = true;
    }
    if (evicted) {
        Q_EMIT orderChanged();
        Q_EMIT cacheChanged();
        Q_EMIT cacheBChanged();
        Q_EMIT cacheBytesChanged();
    }
}

} // namespace tarnwick
