#include "platform/text/LanguageGuess.h"

#include <QByteArray>

#include <mutex>

#include <textcat.h>

namespace tarnwick {
namespace {

constexpr qsizetype kMostBytes = 64 * 1024;
constexpr int kFewestBytes = 25;

// One guesser for the whole program, made on first use: loading the
// fingerprints reads some hundred files. A guess scribbles on the
// guesser's own tables, so one guess runs at a time.
struct Guesser {
    void* handle = nullptr;
    std::mutex lock;

    Guesser()
    {
        handle = special_textcat_Init(TARNWICK_TEXTCAT_FINGERPRINTS "/fpdb.conf", TARNWICK_TEXTCAT_FINGERPRINTS "/");
        if (handle)
            textcat_SetProperty(handle, TCPROP_MINIMUM_DOCUMENT_SIZE, kFewestBytes);
    }
    ~Guesser()
    {
        if (handle)
            textcat_Done(handle);
    }
};

Guesser& guesser()
{
    static Guesser shared;
    return shared;
}

// The UTF-8 of `text` up to `kMostBytes`, cut before a character's
// continuation bytes so the guesser never sees half a letter.
QByteArray leadingBytes(const QString& text)
{
    QByteArray bytes = text.left(kMostBytes).toUtf8();
    if (bytes.size() <= kMostBytes)
        return bytes;
    qsizetype cut = kMostBytes;
    while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

} // namespace

QStringList languageGuesses(const QString& text)
{
    const QByteArray bytes = leadingBytes(text);
    Guesser& shared = guesser();
    if (!shared.handle)
        return {};
    QByteArray answer;
    {
        const std::lock_guard held(shared.lock);
        answer = textcat_Classify(shared.handle, bytes.constData(), size_t(bytes.size()));
    }
    // "[rue--utf8][uk--utf8]": best first; "UNKNOWN" and "SHORT" carry no
    // bracket.
    QStringList codes;
    for (qsizetype open = answer.indexOf('['); open >= 0; open = answer.indexOf('[', open + 1)) {
        const qsizetype close = answer.indexOf(']', open);
        if (close < 0)
            break;
        const QByteArray name = answer.sliced(open + 1, close - open - 1);
        const qsizetype dash = name.indexOf('-');
        const QByteArray code = dash < 0 ? name : name.left(dash);
        if (!code.isEmpty())
            codes.append(QString::fromLatin1(code));
    }
    return codes;
}

} // namespace tarnwick
