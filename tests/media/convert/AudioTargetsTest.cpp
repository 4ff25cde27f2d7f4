#include "media/convert/AudioTargets.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

using A = AudioFormat;

QList<QUrl> files(std::initializer_list<const char*> names)
{
    QList<QUrl> urls;
    for (const char* name : names)
        urls.append(QUrl::fromLocalFile(u"/sounds/"_s + QString::fromUtf8(name)));
    return urls;
}

QList<AudioFormat> allBut(std::initializer_list<A::Value> left)
{
    QList<AudioFormat> formats;
    for (const A::Value format : A::allCases) {
        if (std::find(left.begin(), left.end(), format) == left.end())
            formats.append(format);
    }
    return formats;
}

TEST(AudioTargetsTest, AFileNamesTheFormatOfItsExtension)
{
    const std::pair<const char*, std::optional<AudioFormat>> cases[] = {
        {"a.wav", A::wav},  {"a.AIF", A::aiff}, {"a.aiff", A::aiff}, {"a.aifc", A::aiff}, {"a.flac", A::flac},
        {"a.mp3", A::mp3},  {"a.ogg", A::ogg},  {"a.Oga", A::ogg},   {"a.opus", A::opus}, {"a.caf", A::caf},
        {"a.aac", A::aac},  {"a.m4a", std::nullopt}, {"a.alac", std::nullopt}, {"wav", std::nullopt},
        {"a.wav.part", std::nullopt},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(audioFormat(files({name}).first()), format) << name;
}

struct Choice {
    std::initializer_list<const char*> sources;
    bool mp3Available;
    QList<AudioFormat> offered;
    AudioFormat preselected;
};

TEST(AudioTargetsTest, TargetsAreOfferedAndPreselectedForTheSources)
{
    const Choice choices[] = {
        // All WAV: WAV is not offered, MP3 is preselected; without MP3 the
        // lossless sources take AAC.
        {{"a.wav", "b.WAV"}, true, allBut({A::wav}), A::mp3},
        {{"a.wav", "b.wav"}, false, allBut({A::wav, A::mp3}), A::aac},
        // All MP3: MP3 is not offered, WAV is preselected, with or without an encoder.
        {{"a.mp3", "b.mp3"}, true, allBut({A::mp3}), A::wav},
        {{"a.mp3"}, false, allBut({A::mp3}), A::wav},
        // WAV and FLAC: two formats, so every one is offered.
        {{"a.wav", "b.flac"}, true, allBut({}), A::mp3},
        {{"a.wav", "b.flac"}, false, allBut({A::mp3}), A::aac},
        // One M4A: its format is none, so everything is offered; it counts as lossy.
        {{"a.m4a"}, true, allBut({}), A::wav},
        // A lossy source then a lossless one: the first lossless one decides.
        {{"a.ogg", "b.aiff"}, true, allBut({}), A::mp3},
        // All WAV but one unknown: the set holds two members.
        {{"a.wav", "b.xyz"}, true, allBut({}), A::mp3},
        // Nothing selected counts as lossy.
        {{}, true, allBut({}), A::wav},
        // All AAC files: lossy, and AAC is not offered.
        {{"a.aac"}, false, allBut({A::aac, A::mp3}), A::wav},
    };
    for (const Choice& choice : choices) {
        const QList<QUrl> sources = files(choice.sources);
        SCOPED_TRACE(testing::PrintToString(QUrl::toStringList(sources).join(u' ').toStdString())
                     + (choice.mp3Available ? " with MP3" : " without MP3"));
        EXPECT_EQ(audioTargets(sources, choice.mp3Available), choice.offered);
        EXPECT_EQ(defaultAudioTarget(sources, choice.mp3Available), choice.preselected);
    }
}

TEST(AudioTargetsTest, AMovieIsTheTargetItsExtensionAndCodecName)
{
    const std::tuple<const char*, std::optional<QByteArray>, std::optional<VideoFormat>> cases[] = {
        {"gif", std::nullopt, VideoFormat::gif},
        {"M4V", QByteArray("hvc1"), VideoFormat::m4v},
        {"mp4", QByteArray("avc1"), VideoFormat::mp4H264},
        {"MP4", QByteArray("hvc1"), VideoFormat::mp4HEVC},
        {"mp4", QByteArray("hev1"), std::nullopt},
        {"mp4", QByteArray("apcn"), std::nullopt},  // ProRes in an MP4 is no target
        {"mp4", std::nullopt, std::nullopt},
        {"mov", QByteArray("apch"), VideoFormat::movProRes422},
        {"qt", QByteArray("apco"), VideoFormat::movProRes422},
        {"mov", QByteArray("apcs"), VideoFormat::movProRes422},
        {"mov", QByteArray("ap4x"), VideoFormat::movProRes4444},
        {"Mov", QByteArray("ap4h"), VideoFormat::movProRes4444},
        {"mov", QByteArray("avc1"), VideoFormat::movH264},
        {"mov", QByteArray("hvc1"), VideoFormat::movHEVC},
        {"mov", QByteArray("mp4v"), std::nullopt},  // a codec outside the table
        {"mov", std::nullopt, std::nullopt},
        {"mkv", QByteArray("avc1"), std::nullopt},
    };
    for (const auto& [ext, codec, format] : cases)
        EXPECT_EQ(videoFormat(QString::fromUtf8(ext), codec), format) << ext << " " << codec.value_or("none").data();
}

} // namespace
} // namespace tarnwick::MediaConvert
