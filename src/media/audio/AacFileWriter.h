#pragma once

#include <QByteArray>

#include <memory>

// An M4A file of sound handed over as it is heard: interleaved 32-bit
// floats coded in-process by libavcodec's "aac" encoder into libavformat's
// "ipod" muxer. Blocking (it writes the disk); any thread but the main one,
// one thread at a time.
namespace tarnwick::MediaConvert {

class AacFileWriter {
public:
    struct Format {
        int rate = 48000;
        int channels = 2;
        int bitRate = 128000;  // bits a second
    };

    // Creates the file at the native path `path` exclusively, readable by
    // this user alone (0600): a file already there is never touched.
    // Throws Error with the reason when the file cannot be made or the
    // encoder cannot be opened.
    AacFileWriter(const QByteArray& path, Format format);
    // Without `finish`, the file stays incomplete.
    ~AacFileWriter();
    AacFileWriter(const AacFileWriter&) = delete;
    AacFileWriter& operator=(const AacFileWriter&) = delete;

    // Codes `frames` frames of the format's channels. Throws Error when the
    // coding or the disk fails; the file is then left incomplete.
    void write(const float* samples, qsizetype frames);
    // Codes what is held back, writes the index and closes the file.
    // Throws Error when that fails.
    void finish();

private:
    // The encoder and the muxer over the file just made.
    void open(const QByteArray& path, Format format);

    struct Coding;
    std::unique_ptr<Coding> coding_;
};

} // namespace tarnwick::MediaConvert
