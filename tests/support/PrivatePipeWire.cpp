/*
 * Runs a PipeWire daemon for a test and plays a video source into it over a client connection of
 * the test's own. The constructor starts the process and waits for its socket; `cast` then sets up
 * the client on one loop thread and waits for its node id. From there callbacks on that thread do
 * the work: registry events and stream states lead to links, and a timer triggers the painting of
 * pictures. The test thread reads the results through atomics. The destructor stops the loop
 * before it takes the client apart, and ends the daemon last.
 */
#include "support/PrivatePipeWire.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <pipewire/pipewire.h>
#include <spa/param/buffers.h>
#include <spa/param/video/format-utils.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace tarnwick::test {

namespace {

// `core.name` is also the name of the socket file, so it must match the one the constructor waits
// for. The link-factory module provides the factory that `link` asks for by name.
const char* kConfiguration = R"(context.properties = {
    core.daemon = true
    core.name = pipewire-0
    support.dbus = false
    mem.allow-mlock = false
}
context.spa-libs = {
    support.* = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-access }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
]
)";

// Returns a connected descriptor that the caller owns, or -1 with nothing left open.
int connectTo(const QString& socket)
{
    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero, which the zeroed address supplies. With the 108
    // bytes Linux gives `sun_path`, 107 is the longest path that passes; a longer one is refused
    // rather than cut.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// The casting node and the linker, on one PipeWire thread of the test.
struct PrivatePipeWire::Source {
    pw_thread_loop* thread = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_registry* registry = nullptr;
    pw_stream* stream = nullptr;
    spa_source* timer = nullptr;
    spa_hook registryListener{};
    spa_hook streamListener{};
    QSize size;
    QColor left;
    QColor right;
    std::optional<QColor> corrupt;
    bool linking = true;
    // Written on the loop thread and read by the test thread, hence atomic, like the two counters
    // below. It stays SPA_ID_INVALID until the stream has a node.
    std::atomic<quint32> node{SPA_ID_INVALID};
    std::atomic<int> sent{0};
    std::atomic<int> linked{0};
    // Used on the loop thread alone, so it needs no atomic; its parity decides which pictures are
    // corrupted.
    quint64 count = 0;
    // Ports by node, of the cast (output) and of readers (input).
    std::map<quint32, quint32> outputs;
    // Holds input ports of any node, not only of readers, because a port may be announced before
    // its node is known to be a reader.
    std::map<quint32, quint32> inputs;
    std::set<quint32> readers;
    // Readers already handled, so that repeated calls of `link` do not link one twice.
    std::set<quint32> joined;
    // Kept because a link made by a client lives only as long as that client keeps it; the
    // destructor releases them.
    std::vector<pw_proxy*> links;

    // Joins the cast's port to each reader that has a known port and was not handled before. Node,
    // port and media class arrive in separate events and in no fixed order, so this is called
    // after each of them and does what is possible by then. If the reader's node comes first, the
    // call finds no input port and skips it; the call after the port's event makes the link.
    void link()
    {
        const quint32 self = node;
        const auto output = outputs.find(self);
        if (!linking || self == SPA_ID_INVALID || output == outputs.end())
            return;
        for (const quint32 reader : readers) {
            const auto input = inputs.find(reader);
            if (input == inputs.end() || joined.count(reader))
                continue;
            // Marked before the link is created, so a reader whose link could not be made is not
            // tried again.
            joined.insert(reader);
            pw_properties* props = pw_properties_new(nullptr, nullptr);
            pw_properties_setf(props, PW_KEY_LINK_OUTPUT_NODE, "%u", self);
            pw_properties_setf(props, PW_KEY_LINK_OUTPUT_PORT, "%u", output->second);
            pw_properties_setf(props, PW_KEY_LINK_INPUT_NODE, "%u", reader);
            pw_properties_setf(props, PW_KEY_LINK_INPUT_PORT, "%u", input->second);
            auto* made = static_cast<pw_proxy*>(
                pw_core_create_object(core, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &props->dict, 0));
            pw_properties_free(props);
            if (made) {
                links.push_back(made);
                // Counts links asked for: the proxy is returned at once, without waiting for the
                // daemon's answer.
                ++linked;
            }
        }
    }

    // `stride` is in bytes and may exceed four times the width, so rows are addressed through it.
    // The left half has width / 2 columns rounded down: a width of 5 gives two columns of `left`
    // and three of `right`.
    void paint(uchar* pixels, int stride, bool corrupted) const
    {
        const auto bgrx = [](const QColor& colour) {
            return std::array<uchar, 4>{uchar(colour.blue()), uchar(colour.green()), uchar(colour.red()), 255};
        };
        // `corrupted` may be true only when `corrupt` holds a colour, as it is read here without a
        // check; `onSourceProcess` sees to that.
        const std::array<uchar, 4> a = bgrx(corrupted ? *corrupt : left);
        const std::array<uchar, 4> b = bgrx(corrupted ? *corrupt : right);
        for (int y = 0; y < size.height(); ++y) {
            uchar* row = pixels + qsizetype(y) * stride;
            for (int x = 0; x < size.width(); ++x)
                std::memcpy(row + x * 4, (x < size.width() / 2 ? a : b).data(), 4);
        }
    }
};

namespace {

// Sorts the daemon's objects as they are announced. Ports are filed under their node's id, and
// since `emplace` leaves an existing entry alone, the first port of a node in each direction
// counts. Nodes count as readers only with the media class of a video input stream.
void onGlobal(void* data, uint32_t id, uint32_t /*permissions*/, const char* type, uint32_t /*version*/,
              const spa_dict* props)
{
    auto* source = static_cast<PrivatePipeWire::Source*>(data);
    if (!props)
        return;
    if (std::strcmp(type, PW_TYPE_INTERFACE_Port) == 0) {
        const char* node = spa_dict_lookup(props, PW_KEY_NODE_ID);
        const char* direction = spa_dict_lookup(props, PW_KEY_PORT_DIRECTION);
        if (!node || !direction)
            return;
        const auto owner = quint32(std::strtoul(node, nullptr, 10));
        (std::strcmp(direction, "out") == 0 ? source->outputs : source->inputs).emplace(owner, id);
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
        const char* kind = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
        if (kind && std::strcmp(kind, "Stream/Input/Video") == 0)
            source->readers.insert(id);
    }
    source->link();
}

// Filled by member name from a zeroed struct, so callbacks that are not set stay null and are
// skipped by the library.
const pw_registry_events registryEvents = [] {
    pw_registry_events events{};
    events.version = PW_VERSION_REGISTRY_EVENTS;
    events.global = onGlobal;
    return events;
}();

// Answers the agreed format with the buffers the stream needs; a null param means the format was
// cleared and asks for nothing. The size can be taken from `source` because `cast` offers a single
// fixed format. A 64 × 48 picture has a stride of 256 and a buffer of 12288 bytes.
void onSourceParam(void* data, uint32_t id, const spa_pod* param)
{
    auto* source = static_cast<PrivatePipeWire::Source*>(data);
    if (id != SPA_PARAM_Format || !param)
        return;
    const int stride = source->size.width() * 4;
    uint8_t storage[1024];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof storage);
    const spa_pod* params[2];
    // Four buffers are preferred, two to eight accepted. Only memory the CPU can reach is allowed,
    // because `paint` writes the pixels directly.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
        SPA_POD_Int(stride * source->size.height()), SPA_PARAM_BUFFERS_stride, SPA_POD_Int(stride),
        SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
    // Asks for a header on each buffer; without it there is no place for the corrupted flag and
    // the sequence number.
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
        SPA_PARAM_META_size, SPA_POD_Int(int(sizeof(spa_meta_header)))));
    pw_stream_update_params(source->stream, params, 2);
}

// Runs once for each trigger from the timer. With no free buffer the turn is dropped, and neither
// counter moves.
void onSourceProcess(void* data)
{
    auto* source = static_cast<PrivatePipeWire::Source*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(source->stream);
    if (!buffer)
        return;
    spa_buffer* pictures = buffer->buffer;
    spa_data& plane = pictures->datas[0];
    const int stride = source->size.width() * 4;
    const auto bytes = uint32_t(stride * source->size.height());
    if (plane.data && plane.maxsize >= bytes) {
        // With a corrupt colour the first picture (count 0) is good, the second corrupted, the
        // third good again.
        const bool corrupted = source->corrupt && source->count % 2 == 1;
        source->paint(static_cast<uchar*>(plane.data), stride, corrupted);
        plane.chunk->offset = 0;
        plane.chunk->size = bytes;
        plane.chunk->stride = stride;
        plane.chunk->flags = 0;
        if (auto* header = static_cast<spa_meta_header*>(
                spa_buffer_find_meta_data(pictures, SPA_META_Header, sizeof(spa_meta_header)))) {
            header->flags = corrupted ? SPA_META_HEADER_FLAG_CORRUPTED : 0;
            header->pts = -1;
            header->seq = source->count;
        }
        ++source->count;
        ++source->sent;
    }
    // Queued back even when nothing was painted, or the stream would run out of buffers.
    pw_stream_queue_buffer(source->stream, buffer);
}

void onSourceState(void* data, pw_stream_state /*old*/, pw_stream_state state, const char* /*error*/)
{
    auto* source = static_cast<PrivatePipeWire::Source*>(data);
    if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING) {
        // The id is known once the stream is paused. It must be stored before `link` runs, which
        // does nothing without it; readers that were announced earlier get joined here.
        source->node = pw_stream_get_node_id(source->stream);
        source->link();
    }
    if (state == PW_STREAM_STATE_STREAMING) {
        // A first expiry of zero would disarm the timer, so one nanosecond stands for "at once".
        // The interval of 33,333,333 ns gives 30 pictures a second.
        timespec first{0, 1};
        timespec every{0, 33'333'333};
        pw_loop_update_timer(pw_thread_loop_get_loop(source->thread), source->timer, &first, &every, false);
    }
}

const pw_stream_events sourceEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = onSourceState;
    events.param_changed = onSourceParam;
    events.process = onSourceProcess;
    return events;
}();

// The stream drives the graph itself, so no cycle starts unless it is triggered here.
void onTimer(void* data, uint64_t /*expirations*/)
{
    auto* source = static_cast<PrivatePipeWire::Source*>(data);
    pw_stream_trigger_process(source->stream);
}

} // namespace

// Does not throw on failure but fills `problem_`, which makes `connect` and `cast` refuse later.
PrivatePipeWire::PrivatePipeWire()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pipewire"));
    if (program.isEmpty()) {
        problem_ = QStringLiteral("pipewire is not installed (sudo apt install pipewire)");
        return;
    }
    const QString runtime = temp_.folder(QStringLiteral("runtime"));
    const QString configuration = temp_.file(QStringLiteral("daemon.conf"), kConfiguration);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables point to the test's folder, so the daemon puts its socket there and not
    // beside the one of the user's session.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), temp_.folder(QStringLiteral("home")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    daemon_.setProcessEnvironment(environment);
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.start(program, {QStringLiteral("-c"), configuration});
    socket_ = runtime + QStringLiteral("/pipewire-0");
    QElapsedTimer waited;
    waited.start();
    // The socket file is the sign that the daemon is up; it is looked for every 20 ms for up to 10
    // seconds.
    while (waited.elapsed() < 10000 && daemon_.state() != QProcess::NotRunning && !QFileInfo::exists(socket_))
        QThread::msleep(20);
    if (!QFileInfo::exists(socket_))
        problem_ = QStringLiteral("pipewire did not start: ") + QString::fromUtf8(daemon_.readAll());
}

PrivatePipeWire::~PrivatePipeWire()
{
    if (source_) {
        Source& source = *source_;
        // After this no callback runs, so the objects can be destroyed without the lock. They go
        // in the reverse order of dependence: links, stream and registry before the core, the core
        // before its context, and the loop last. The null checks cover a `cast` that gave up
        // halfway.
        pw_thread_loop_stop(source.thread);
        for (pw_proxy* made : source.links)
            pw_proxy_destroy(made);
        if (source.stream) {
            spa_hook_remove(&source.streamListener);
            pw_stream_destroy(source.stream);
        }
        if (source.registry) {
            spa_hook_remove(&source.registryListener);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(source.registry));
        }
        if (source.core)
            pw_core_disconnect(source.core);
        if (source.context)
            pw_context_destroy(source.context);
        pw_thread_loop_destroy(source.thread);
    }
    // Gives the daemon three seconds to end by itself before killing it; the last wait collects
    // the process in either case.
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000))
        daemon_.kill();
    daemon_.waitForFinished();
}

int PrivatePipeWire::connect() const { return problem_.isEmpty() ? connectTo(socket_) : -1; }

int PrivatePipeWire::picturesSent() const { return source_ ? source_->sent.load() : 0; }

int PrivatePipeWire::linksMade() const { return source_ ? source_->linked.load() : 0; }

// Can be used once per object: `source_` stays set, even after a failure, and turns later calls
// away. Everything is set up under the loop's lock before the thread starts, so no callback meets
// a half-built `Source`.
std::optional<quint32> PrivatePipeWire::cast(QSize size, QColor left, QColor right, std::optional<QColor> corrupt)
{
    if (!problem_.isEmpty() || source_)
        return std::nullopt;
    // The library is initialised once per process, however many of these objects a test program
    // makes.
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
    source_ = std::make_unique<Source>();
    Source& source = *source_;
    source.size = size;
    source.left = left;
    source.right = right;
    source.corrupt = corrupt;
    // Copied here, so changing the public `linking` afterwards has no effect on a cast that is
    // running.
    source.linking = linking;
    source.thread = pw_thread_loop_new("test.cast", nullptr);
    pw_thread_loop_lock(source.thread);
    source.context = pw_context_new(pw_thread_loop_get_loop(source.thread), nullptr, 0);
    const int remote = connect();
    // The connection takes over the descriptor and closes it when the core is disconnected.
    source.core = source.context && remote >= 0 ? pw_context_connect_fd(source.context, remote, nullptr, 0) : nullptr;
    if (!source.core) {
        pw_thread_loop_unlock(source.thread);
        problem_ = QStringLiteral("could not connect to the private pipewire");
        return std::nullopt;
    }
    source.registry = pw_core_get_registry(source.core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(source.registry, &source.registryListener, &registryEvents, &source);
    source.timer = pw_loop_add_timer(pw_thread_loop_get_loop(source.thread), onTimer, &source);
    source.stream = pw_stream_new(source.core, "test cast",
                                  pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Source",
                                                    PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    pw_stream_add_listener(source.stream, &source.streamListener, &sourceEvents, &source);
    // The format pod is built inside `storage`, which therefore has to live until the stream is
    // connected.
    uint8_t storage[1024];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, storage, sizeof storage);
    spa_rectangle pictureSize{uint32_t(size.width()), uint32_t(size.height())};
    spa_fraction rate{30, 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&pictureSize),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)));
    // MAP_BUFFERS makes the buffers' memory readable and writable through `plane.data`; DRIVER
    // lets the timer set the pace.
    pw_stream_connect(source.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                      pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    pw_thread_loop_unlock(source.thread);
    pw_thread_loop_start(source.thread);
    QElapsedTimer waited;
    waited.start();
    // `onSourceState` stores the id from the loop thread, so this thread must not hold the loop's
    // lock while it waits.
    while (waited.elapsed() < 10000 && source.node == SPA_ID_INVALID)
        QThread::msleep(20);
    if (source.node == SPA_ID_INVALID) {
        problem_ = QStringLiteral("the private pipewire made no node for the cast");
        return std::nullopt;
    }
    return source.node.load();
}

} // namespace tarnwick::test
