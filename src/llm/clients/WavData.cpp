/*
 * Writes the header field by field in little-endian order, then converts the samples one by one
 * through `pcm`.
 */
#include "llm/clients/WavData.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

template <typename Integer>
void append(QByteArray& data, Integer value)
{
    char bytes[sizeof(Integer)];
    qToLittleEndian(value, bytes);
    data.append(bytes, sizeof(Integer));
}

qint16 pcm(float sample)
{
    // Negated so that NaN, for which every comparison is false, is caught here too.
    if (!(sample < 1.0f))
        return 32767;
    // 0.5 gives 16383.5, cut to 16383; -1 gives -32767.
    return qint16(std::trunc(std::max(sample, -1.0f) * 32767.0f));
}

} // namespace

QByteArray wavData(std::span<const float> samples, quint32 sampleRate)
{
    // The largest count whose RIFF size still fits: 36 + 2 × 2147483629 = 4294967294; one sample
    // more would wrap to 0.
    constexpr size_t kMostSamples = 2147483629;
    const quint32 count = quint32(std::min(samples.size(), kMostSamples));
    const quint32 dataSize = count * 2;
    QByteArray data;
    data.reserve(44 + qsizetype(dataSize));
    data.append("RIFF");
    append<quint32>(data, 36 + dataSize);
    data.append("WAVE");
    data.append("fmt ");
    append<quint32>(data, 16);
    append<quint16>(data, 1);
    append<quint16>(data, 1);
    append<quint32>(data, sampleRate);
    append<quint32>(data, sampleRate * 2);
    append<quint16>(data, 2);
    append<quint16>(data, 16);
    data.append("data");
    append<quint32>(data, dataSize);
    for (quint32 i = 0; i < count; ++i)
        append<qint16>(data, pcm(samples[i]));
    return data;
}

} // namespace tarnwick
