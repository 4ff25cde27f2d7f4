/*
 * Runs convertAudio on real media made with ffmpeg and reads the results back with MediaProbe or
 * by playing them. Sources lie in the fixture's temporary folder and results go to its Out folder,
 * whose listing shows whether anything was left behind. The tools are handed in as a value, so a
 * test can use the installed ffmpeg and lame, leave one out, or put a shell script in its place.
 * The helper convert serves runs that should succeed, and failure those that should throw. The
 * programs ffmpeg and ffprobe must be installed.
 */
#include "media/audio/AudioConvert.h"

#include "media/convert/ConvertError.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/text/PseudoBundle.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

using Type = MediaProbe::Stream::Type;

class AudioConvertTest : public test::TempFolderTest {
protected:
    void SetUp() override { out = temp.folder(u"Out"_s); }

    // A sine made by the real ffmpeg program: `rate` Hz, `channels`
    // channels, `seconds` long, in the container the name's extension picks.
    QString sound(const QString& name, int rate = 44100, int channels = 1, double seconds = 1,
                  const QStringList& codec = {})
    {
        const QString path = temp / name;
        // The length is an output limit, so zero seconds gives a file with a header and no frames.
        QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:sample_rate=%1"_s.arg(rate),
                              u"-t"_s, QString::number(seconds)};
        // ffmpeg knows no layout of nine channels to spread a mono sine to.
        if (channels == 9)
            arguments += {u"-af"_s, u"pan=9 channels|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0|c6=c0|c7=c0|c8=c0"_s};
        else
            arguments += {u"-ac"_s, QString::number(channels)};
        test::makeWithFfmpeg(path, arguments + codec);
        return path;
    }

    QString movie(const QString& name, bool withSound)
    {
        const QString path = temp / name;
        // Both sides of the picture are even, as yuv420p needs; without sound the file is still a
        // readable movie.
        QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=64x36:rate=10:duration=1"_s};
        if (withSound)
            arguments += {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=sample_rate=48000:duration=1"_s, u"-c:a"_s, u"aac"_s};
        test::makeWithFfmpeg(path, arguments + QStringList{u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s});
        return path;
    }

    // A stand-in program `name` in a tool folder of its own.
    QUrl fake(const QString& name, const QByteArray& body)
    {
        const QString path = temp.file(u"bin/"_s + name, "#!/bin/sh\n" + body);
        // The script has to be executable to be started; the owner's rights are enough for that.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QUrl::fromLocalFile(path);
    }

    // With no lame in the set, an MP3 is encoded by ffmpeg.
    static AudioTools ffmpegOnly() { return {toolURL(u"ffmpeg"_s), std::nullopt, {}}; }

    QUrl convert(const QString& source, const QString& name, AudioFormat format, const AudioOptions& options = {},
                 const AudioTools& tools = ffmpegOnly())
    {
        // Returns the place really written, which differs from the one asked for when that is
        // taken. The empty argument is the progress callback.
        return convertAudio(QUrl::fromLocalFile(source), QUrl::fromLocalFile(out + u'/' + name), format, options, {},
                            [] { return false; }, tools);
    }

    // The reason and message of the conversion's failure.
    ConvertError failure(const QString& source, const QString& name, AudioFormat format,
                         const AudioTools& tools = ffmpegOnly(), const std::function<bool()>& isCancelled = [] {
                             return false;
                         })
    {
        // Only a ConvertError is caught; an exception of another type goes on to the test
        // framework and fails the test there.
        try {
            convertAudio(QUrl::fromLocalFile(source), QUrl::fromLocalFile(out + u'/' + name), format, {}, {},
                         isCancelled, tools);
        } catch (const ConvertError& error) {
            return error;
        }
        ADD_FAILURE() << "the conversion did not fail";
        // A value has to be returned for the test to go on; the failure is already recorded by
        // then.
        return ConvertError::cancelled();
    }

    QStringList outEntries() const
    {
        // Hidden and system entries are listed too, so a leftover temporary folder or a special
        // file can't go unnoticed.
        return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static MediaProbe::Stream soundOf(const QString& path)
    {
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(path));
        // An ASSERT can't be used in a function that returns a value, so the failure is recorded
        // and an empty stream handed back.
        if (!media || !media->hasAudio()) {
            ADD_FAILURE() << path.toStdString() << " holds no sound";
            return {};
        }
        return *media->first(Type::audio);
    }

    QString out;
};

TEST_F(AudioConvertTest, EveryFormatComesOutFromSoundFilesAndAMovie)
{
    const QStringList sources{sound(u"tone.wav"_s, 44100, 2),
                              sound(u"tone.mp3"_s, 44100, 2, 1, {u"-c:a"_s, u"libmp3lame"_s}),
                              sound(u"tone.flac"_s, 48000, 2), movie(u"clip.mp4"_s, true)};
    const struct {
        AudioFormat format;
        QByteArray codec;
    } formats[] = {{AudioFormat::wav, "pcm_s16le"}, {AudioFormat::aiff, "pcm_s16be"}, {AudioFormat::flac, "flac"},
                   {AudioFormat::aac, "aac"},       {AudioFormat::alac, "alac"},       {AudioFormat::caf, "pcm_s16le"},
                   {AudioFormat::mp3, "mp3"},       {AudioFormat::ogg, "opus"},        {AudioFormat::opus, "opus"}};
    for (const QString& source : sources) {
        const MediaProbe::Stream from = soundOf(source);
        for (const auto& target : formats) {
            // The source's own extension stays in the name, which keeps the results of tone.wav,
            // tone.mp3 and tone.flac apart.
            const QString name = QFileInfo(source).fileName() + u'.' + target.format.rawValue();
            SCOPED_TRACE(name.toStdString());
            const QUrl written = convert(source, name, target.format);
            EXPECT_EQ(written, QUrl::fromLocalFile(out + u'/' + name));
            const MediaProbe::Stream made = soundOf(written.toLocalFile());
            EXPECT_EQ(made.codec, target.codec);
            // Nothing is mixed up or down here: the two-channel files stay so, and the movie's
            // sound keeps its own count.
            EXPECT_EQ(made.channels, from.channels);
            // Opus is always coded at 48 kHz.
            EXPECT_EQ(made.sampleRate, target.codec == "opus" ? 48000 : from.sampleRate);
            // Lossy coders work in whole frames and may add a little, so a tenth of a second is
            // allowed.
            EXPECT_NEAR(made.duration, 1, 0.1);
            const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(written.toLocalFile()));
            // The movie's picture must not come along with its sound.
            EXPECT_FALSE(media->hasVideo());
        }
    }
    // Nothing but the files asked for: no temporary folder stays.
    EXPECT_EQ(outEntries().size(), qsizetype(sources.size() * std::size(formats)));
}

TEST_F(AudioConvertTest, TheDepthIsTheSourcesOrTheOneAskedFor)
{
    const QString deep = sound(u"deep.wav"_s, 48000, 1, 0.5, {u"-c:a"_s, u"pcm_s24le"_s});
    const QString shallow = sound(u"shallow.wav"_s, 48000, 1, 0.5);
    // With AudioDepth::source the 24 bits of the deep file are kept and the shallow file stays at
    // 16. An explicit depth wins in both directions: 24 is cut to 16, and 16 is widened to 24.
    const struct {
        QString source;
        AudioFormat format;
        AudioDepth depth;
        QByteArray codec;
        int bits;
    } cases[] = {
        {deep, AudioFormat::wav, AudioDepth::source, "pcm_s24le", 24},
        {deep, AudioFormat::aiff, AudioDepth::source, "pcm_s24be", 24},
        {deep, AudioFormat::caf, AudioDepth::bits16, "pcm_s16le", 16},
        {deep, AudioFormat::flac, AudioDepth::source, "flac", 24},
        {deep, AudioFormat::alac, AudioDepth::source, "alac", 24},
        {shallow, AudioFormat::flac, AudioDepth::source, "flac", 16},
        {shallow, AudioFormat::wav, AudioDepth::bits24, "pcm_s24le", 24},
    };
    int index = 0;
    for (const auto& test : cases) {
        // The running number keeps the names apart, as WAV and FLAC each come up twice.
        const QString name = u"%1.%2"_s.arg(index++).arg(test.format.rawValue());
        SCOPED_TRACE(name.toStdString());
        const QUrl written = convert(test.source, name, test.format, {256000, test.depth});
        const MediaProbe::Stream made = soundOf(written.toLocalFile());
        EXPECT_EQ(made.codec, test.codec);
        // The codec name of FLAC and ALAC is the same at either depth, so the bits have to be
        // checked as well.
        EXPECT_EQ(made.sampleBits, test.bits);
    }
}

TEST_F(AudioConvertTest, ASourceOfNoFramesGivesEmptyFilesThatStillRead)
{
    // A proper WAV header with no sound after it, which is valid input, unlike the file of zero
    // bytes that is refused further down.
    const QString empty = sound(u"empty.wav"_s, 44100, 1, 0);
    for (const AudioFormat format : {AudioFormat::wav, AudioFormat::aiff, AudioFormat::caf, AudioFormat::aac,
                                     AudioFormat::flac, AudioFormat::alac}) {
        SCOPED_TRACE(format.rawValue().toStdString());
        const QUrl written = convert(empty, u"empty."_s + format.rawValue(), format);
        // ffprobe reads the file without a complaint; an M4A without
        // samples holds no track at all.
        QProcess probe;
        probe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"format=duration"_s, u"-of"_s,
                                   u"default=nw=1:nk=1"_s, written.toLocalFile()});
        ASSERT_TRUE(probe.waitForFinished(30'000));
        // Both the exit code and the error output are checked, since ffprobe can complain and
        // still end with 0.
        EXPECT_EQ(probe.exitCode(), 0);
        EXPECT_EQ(probe.readAllStandardError(), "");
        const QByteArray duration = probe.readAllStandardOutput().trimmed();
        // A file without samples may report no duration at all, which ffprobe prints as N/A.
        EXPECT_TRUE(duration == "N/A" || duration.toDouble() < 0.01) << duration.data();
    }
}

TEST_F(AudioConvertTest, AacTakesAnAacRateAndAtMostEightChannels)
{
    const struct {
        int rate;
        int written;
    } rates[] = {{96000, 48000}, {88200, 44100}, {7000, 8000}, {44100, 44100}};
    for (const auto& test : rates) {
        SCOPED_TRACE(test.rate);
        const QString source = sound(u"r%1.wav"_s.arg(test.rate), test.rate, 1, 0.3);
        const QUrl written = convert(source, u"r%1.m4a"_s.arg(test.rate), AudioFormat::aac);
        EXPECT_EQ(soundOf(written.toLocalFile()).sampleRate, test.written);
    }
    const QString six = sound(u"six.wav"_s, 48000, 6, 0.3);
    EXPECT_EQ(soundOf(convert(six, u"six.m4a"_s, AudioFormat::aac).toLocalFile()).channels, 6);

    const QString nine = sound(u"nine.wav"_s, 48000, 9, 0.3);
    // Files from the rates above are already in the folder, so the listing is compared with this
    // one instead of with an empty one.
    const QStringList before = outEntries();
    const ConvertError refused = failure(nine, u"nine.m4a"_s, AudioFormat::aac);
    EXPECT_EQ(refused.reason(), ConvertError::Reason::failed);
    EXPECT_EQ(refused.message(),
              u"nine.wav: AAC holds up to 8 channels and this file has 9. Choose WAV, FLAC or OGG."_s);
    EXPECT_EQ(outEntries(), before);
    // Other formats take the nine channels.
    EXPECT_EQ(soundOf(convert(nine, u"nine.caf"_s, AudioFormat::caf).toLocalFile()).channels, 9);
}

TEST_F(AudioConvertTest, AFlacFileShorterThanItsSourceFailsAndIsRemoved)
{
    // A stand-in ffmpeg that writes a tenth of a second whatever it is given.
    const QString clipped = sound(u"clipped.flac"_s, 44100, 1, 0.1);
    // The loop leaves the last argument in the variable last. That is the output, given with a
    // file: prefix that cp would not understand, so it is cut off. The script ends with success,
    // which leaves the short length as the sole sign of trouble.
    const QUrl program = fake(u"ffmpeg"_s, "for last; do :; done\ncp '" + clipped.toUtf8() + "' \"${last#file:}\"\n");
    const QString source = sound(u"long.wav"_s, 44100, 1, 1);
    const ConvertError error = failure(source, u"long.flac"_s, AudioFormat::flac, {program, std::nullopt, {}});
    EXPECT_EQ(error.reason(), ConvertError::Reason::failed);
    // The source lasts 1 s and the result 0.10 s; the length is compared after the tool is done,
    // and the file is then removed.
    EXPECT_TRUE(error.message().startsWith(u"long.wav: it is only 0.10 s long"_s)) << error.message().toStdString();
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
}

TEST_F(AudioConvertTest, Mp3GoesThroughLameWithATwoChannel16BitWave)
{
    // The stand-in keeps what it was given and writes the MP3.
    const QString kept = temp / u"given.wav"_s;
    const QString arguments = temp / u"arguments"_s;
    // Writes its arguments one to a line, then copies the sixth, the wave it reads, and fills the
    // seventh, the MP3. The copy is needed because the converter's own wave is gone after the run.
    const QUrl lame = fake(u"lame"_s, "printf '%s\\n' \"$@\" > '" + arguments.toUtf8() + "'\ncp \"$6\" '"
                                          + kept.toUtf8() + "'\nprintf 'mp3' > \"$7\"\n");
    const QString source = sound(u"-six.wav"_s, 48000, 6, 0.5);
    std::mutex lock;
    std::vector<double> seen;
    bool decodedBeforeLame = false;
    const QUrl written = convertAudio(
        QUrl::fromLocalFile(source), QUrl::fromLocalFile(out + u"/-six.mp3"_s), AudioFormat::mp3, {192000, {}},
        [&](double value) {
            // Guards the list in case progress is reported from another thread.
            const std::lock_guard hold(lock);
            seen.push_back(value);
            // Decoding ends at exactly 0.4. If the arguments file is not there at that moment,
            // lame has not started yet, which shows that the two steps run one after the other.
            decodedBeforeLame = decodedBeforeLame || (value == 0.4 && !QFile::exists(arguments));
        },
        [] { return false; }, {toolURL(u"ffmpeg"_s), lame, {}});
    EXPECT_EQ(written, QUrl::fromLocalFile(out + u"/-six.mp3"_s));
    QFile mp3(written.toLocalFile());
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
    EXPECT_EQ(mp3.readAll(), "mp3");
    const MediaProbe::Stream given = soundOf(kept);
    EXPECT_EQ(given.codec, "pcm_s16le");
    // Six channels went in and two reach lame, while the rate stays at 48000.
    EXPECT_EQ(given.channels, 2);
    EXPECT_EQ(given.sampleRate, 48000);
    QFile list(arguments);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList passed = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The count must hold before the entries are used by index below.
    ASSERT_EQ(passed.size(), 7);
    // The bit rate is given in bits, and lame takes thousands of bits: 192000 becomes 192.
    EXPECT_EQ(passed.mid(0, 5), (QStringList{u"--quiet"_s, u"-h"_s, u"-b"_s, u"192"_s, u"--cbr"_s}));
    // An absolute path begins with a slash, so the dash in the source's name can't be read as an
    // option.
    EXPECT_TRUE(passed[5].startsWith(u'/') && passed[5].endsWith(u".wav"_s));
    ASSERT_FALSE(seen.empty());
    // Progress never goes back, even where decoding hands over to encoding, and it ends at 1.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(decodedBeforeLame);
    EXPECT_EQ(seen.back(), 1);
    EXPECT_EQ(outEntries(), QStringList{u"-six.mp3"_s});
}

TEST_F(AudioConvertTest, DebiansLameMakesAPlayableMp3OfTheSourcesLength)
{
    const AudioTools tools = AudioTools::found();
    // A missing lame fails this test rather than skipping it.
    ASSERT_TRUE(tools.lame) << "lame is not installed (scripts/install-deps)";
    // A name that starts with "-" stays a name: lame is handed absolute paths.
    const QString source = sound(u"-song.wav"_s, 44100, 2, 1.5);
    const QUrl written = convert(source, u"-song.mp3"_s, AudioFormat::mp3, {192000, {}}, tools);
    EXPECT_EQ(written, QUrl::fromLocalFile(out + u"/-song.mp3"_s));
    const std::optional<test::PlayedSound> played = test::playWithFfmpeg(written.toLocalFile());
    ASSERT_TRUE(played);
    EXPECT_EQ(played->codec, "mp3");
    EXPECT_EQ(played->channels, 2);
    EXPECT_EQ(played->sampleRate, 44100);
    // Within one MP3 frame (1152 samples) of the source.
    EXPECT_NEAR(played->decodedSeconds, 1.5, 0.03);
    EXPECT_EQ(outEntries(), QStringList{u"-song.mp3"_s});
}

TEST_F(AudioConvertTest, AFailingLameNamesItsLastLineWithTheSourcesNameAndLeavesNothing)
{
    // The last line is blank and must be passed over, which leaves the "bad header" line. It
    // begins with the path of the temporary wave, which the user never saw, so the message shows
    // song.wav in its place.
    const QUrl lame = fake(u"lame"_s, "echo 'starting' >&2\necho \"$6: bad header\" >&2\necho >&2\nexit 3\n");
    const QString source = sound(u"song.wav"_s);
    const ConvertError error = failure(source, u"song.mp3"_s, AudioFormat::mp3, {toolURL(u"ffmpeg"_s), lame, {}});
    EXPECT_EQ(error.message(), u"song.wav: the MP3 encoder (lame) failed: song.wav: bad header"_s);
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();

    // With nothing on the error output there is no line to quote, and a fixed sentence stands in.
    const QUrl silent = fake(u"lame"_s, "exit 1\n");
    EXPECT_EQ(failure(source, u"song.mp3"_s, AudioFormat::mp3, {toolURL(u"ffmpeg"_s), silent, {}}).message(),
              u"song.wav: the MP3 encoder (lame) failed: it stopped without a message"_s);
}

TEST_F(AudioConvertTest, CancellingAHangingLameStopsItAndLeavesNeitherDestinationNorWave)
{
    const QString started = temp / u"started"_s;
    // The script leaves a mark when it starts, then waits for a child that sleeps for a minute.
    const QUrl lame = fake(u"lame"_s, "touch '" + started.toUtf8() + "'\nsleep 60 & wait\n");
    const QString source = sound(u"song.wav"_s);
    const auto begun = std::chrono::steady_clock::now();
    const ConvertError error = failure(source, u"song.mp3"_s, AudioFormat::mp3, {toolURL(u"ffmpeg"_s), lame, {}},
                                       [&] { return QFile::exists(started); });
    EXPECT_EQ(error.reason(), ConvertError::Reason::cancelled);
    // Waiting for the sleep to end would take 60 s; staying under 30 shows that the program was
    // stopped.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(30));
    EXPECT_TRUE(outEntries().isEmpty()) << outEntries().join(u", "_s).toStdString();
}

TEST_F(AudioConvertTest, Mp3WithoutLameGoesThroughFfmpegAndWithNeitherAsksForLame)
{
    const QString source = sound(u"song.flac"_s, 48000, 2);
    const QUrl written = convert(source, u"song.mp3"_s, AudioFormat::mp3, {128000, {}});
    const MediaProbe::Stream made = soundOf(written.toLocalFile());
    EXPECT_EQ(made.codec, "mp3");
    // The options ask for 128000 bits a second, and ffmpeg must keep to that within 1000.
    EXPECT_NEAR(double(made.bitRate), 128000, 1000);

    // The source doesn't exist either, yet the missing tool is reported: the tools are checked
    // before the source.
    const ConvertError none = failure(temp / u"not there.wav"_s, u"x.mp3"_s, AudioFormat::mp3, {});
    EXPECT_EQ(none.reason(), ConvertError::Reason::noTool);
    EXPECT_EQ(none.message(), ConvertError::noTool(u"lame"_s).message());
}

TEST_F(AudioConvertTest, ATakenDestinationStaysAndTheSoundTakesTheNextFreeName)
{
    const QString source = sound(u"song.wav"_s);
    temp.file(u"Out/song.flac"_s, "the user's");
    const QUrl written = convert(source, u"song.flac"_s, AudioFormat::flac);
    // The caller has to go by the returned URL, as the name asked for belongs to another file.
    EXPECT_EQ(written, QUrl::fromLocalFile(out + u"/song (copy).flac"_s));
    QFile kept(out + u"/song.flac"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's");
}

TEST_F(AudioConvertTest, HostileAndMissingSourcesFailClearlyWithoutWriting)
{
    temp.file(u"empty.wav"_s);
    temp.file(u"zeros.wav"_s, QByteArray(65536, '\0'));
    temp.file(u"song.wma"_s, "not a sound");
    // Opening a pipe nobody writes to can block for good, so it has to be refused without waiting
    // on it.
    ASSERT_EQ(::mkfifo(nativePath(temp / u"pipe.mp3"_s).constData(), 0600), 0);
    const QString silentMovie = movie(u"silent.mp4"_s, false);
    const QString unreadable = u"Tarnwick can’t read it as sound — the file is damaged or still downloading."_s;
    const struct {
        QString source;
        ConvertError::Reason reason;
        QString message;
    } cases[] = {
        {temp / u"empty.wav"_s, ConvertError::Reason::failed, u"empty.wav: "_s + unreadable},
        {temp / u"zeros.wav"_s, ConvertError::Reason::failed, u"zeros.wav: "_s + unreadable},
        {temp / u"pipe.mp3"_s, ConvertError::Reason::failed, u"pipe.mp3: "_s + unreadable},
        {temp / u"song.wma"_s, ConvertError::Reason::foreignContainer,
         ConvertError::foreignContainer(u"song.wma"_s, u"WMA"_s).message()},
        {temp / u"gone.wav"_s, ConvertError::Reason::missing, ConvertError::missing(u"gone.wav"_s).message()},
        {silentMovie, ConvertError::Reason::failed, u"silent.mp4: it has no sound to convert."_s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.source.toStdString());
        const ConvertError error = failure(test.source, u"out.wav"_s, AudioFormat::wav);
        EXPECT_EQ(error.reason(), test.reason);
        EXPECT_EQ(error.message(), test.message);
    }
    // All the cases ask for the same out.wav, and none may leave it or anything else behind.
    EXPECT_TRUE(outEntries().isEmpty());
}

TEST_F(AudioConvertTest, TheConvertersOwnSentencesAreLookedUp)
{
    PseudoBundle pseudo;
    // From here on, texts that are looked up come back in ⟦ ⟧, so a sentence that skips the lookup
    // shows up without them.
    pseudo.install();
    const QString nine = sound(u"nine.wav"_s, 48000, 9, 0.2);
    const QString silent = movie(u"silent.mp4"_s, false);
    // The file's name stays outside the brackets: it is put in front of the translated sentence
    // and is not part of it.
    EXPECT_EQ(failure(nine, u"nine.m4a"_s, AudioFormat::aac).message(),
              u"nine.wav: ⟦AAC holds up to 8 channels and this file has 9. Choose WAV, FLAC or OGG.⟧"_s);
    EXPECT_EQ(failure(silent, u"silent.wav"_s, AudioFormat::wav).message(),
              u"silent.mp4: ⟦it has no sound to convert.⟧"_s);
    // The translator is installed for the whole application and lives on this stack frame, so it
    // is taken out before the test ends; later tests compare plain texts.
    QCoreApplication::removeTranslator(&pseudo);
}

} // namespace
} // namespace tarnwick::MediaConvert
