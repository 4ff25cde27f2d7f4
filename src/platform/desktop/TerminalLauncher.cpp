/*
 * Turns a command and a title into a bash script on disk and hands its path to an opener. open()
 * drives the rest: fileName() names the file, script() writes its text, and the file is complete
 * and executable before the opener gets it. The command and the printed messages pass through
 * quoted(), so the shell takes them literally. Titles are handled by user-perceived character, so
 * a cut or a replacement does not split one.
 */
#include "platform/desktop/TerminalLauncher.h"

#include "platform/desktop/TerminalProgram.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/sound/SystemBeep.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace tarnwick::TerminalLauncher {
namespace {

constexpr int kMostNameCharacters = 80;
// What a file name may hold in bytes, less the ".command" after it.
constexpr qsizetype kMostNameBytes = 255 - 8;

// The user-perceived characters of a text, so that CR LF and a letter with
// its accents each count once.
QStringList characters(const QString& text)
{
    QStringList found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each piece runs from the last boundary to this one, so the pieces joined give the whole text
    // again.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        found.append(text.mid(start, end - start));
        start = end;
    }
    return found;
}

// Judged by the character's first scalar, as CR LF is one character.
bool isLineBreak(const QString& character)
{
    const char32_t first = character.isEmpty() ? 0 : character.at(0).unicode();
    return first == u'\n' || first == 0x0B || first == 0x0C || first == u'\r' || first == 0x85
        || first == 0x2028 || first == 0x2029;
}

bool isTrimmed(const QString& character)
{
    // A space that carries a combining accent is one character of two units, so it is not trimmed.
    return character.size() == 1 && character.at(0).isSpace() && !isLineBreak(character);
}

} // namespace

const QString homebrewInstallCommand =
    u"/bin/bash -c \"$(curl -fsSL https://raw.githubusercontent.com/Homebrew/install/HEAD/install.sh)\""_s;

QString folder()
{
    return AppFolders::caches() + u"/Terminal"_s;
}

QString fileName(const QString& title)
{
    QStringList kept;
    for (const QString& character : characters(title)) {
        const bool separator = character == u"/" || character == u":" || character == u"\\";
        kept.append(separator || isLineBreak(character) ? u"-"_s : character);
    }
    // Trimming follows the replacement, so a line break at an end stays as a dash: a line break
    // and then "Build " give "-Build.command".
    while (!kept.isEmpty() && isTrimmed(kept.first()))
        kept.removeFirst();
    while (!kept.isEmpty() && isTrimmed(kept.last()))
        kept.removeLast();
    if (kept.isEmpty())
        return u"Command.command"_s;
    kept = kept.mid(0, kMostNameCharacters);
    // 80 characters can still be too many bytes: 80 emoji of 4 bytes make 320, so characters are
    // dropped from the end until 61 are left, 244 bytes under the limit of 247.
    while (kept.join(QString()).toUtf8().size() > kMostNameBytes)
        kept.removeLast();
    return kept.join(QString()) + u".command"_s;
}

QString quoted(const QString& text)
{
    QString inner = text;
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens the string again: it's becomes 'it'\''s'.
    inner.replace(u"'"_s, u"'\\''"_s);
    return u'\'' + inner + u'\'';
}

QString titleLine(const QString& title)
{
    QStringList pieces{QString()};
    for (const QString& character : characters(title)) {
        if (isLineBreak(character))
            pieces.append(QString());
        else
            pieces.last() += character;
    }
    // Two breaks in a row leave an empty piece between them; without this the banner would show
    // two spaces there.
    pieces.removeAll(QString());
    return pieces.join(u' ');
}

QString script(const QString& command, const QString& title)
{
    // The title also stands in a shell comment, where a line break would end the comment and make
    // the rest a command.
    const QString line = titleLine(title);
    // The search path is split at colons and built up again without empty or repeated folders, so
    // a /usr/local/bin already in $PATH is not added twice. `cmd` is only the starting text of the
    // prompt; read overwrites it, and eval runs what the user left. `code=$?` must come straight
    // after eval, since a command between them would replace the status.
    QStringList lines{
        u"#!/bin/bash"_s,
        u"# Tarnwick: "_s + line + u". The command is typed in at the prompt; Return runs it."_s,
        u"clear"_s,
        u"IFS=: read -r -a folders <<< "_s + quoted(AppFolders::toolsPath())
            + u":\"$HOME/.local/bin:/usr/local/bin:$PATH\""_s,
        u"PATH=; for folder in \"${folders[@]}\"; do [[ -n $folder && :$PATH: != *:\"$folder\":* ]] "
        "&& PATH=${PATH:+$PATH:}$folder; done"_s,
        u"printf '\\e[1m%s\\e[0m\\n' "_s + quoted(u"Tarnwick · "_s + line),
        u"printf '%s\\n' "_s
            + quoted(localized(u"The command is typed in below. Press Return to run it. To cancel, press "
                               "Control-C or close the window."_s)),
        u"echo"_s,
        u"cmd="_s + quoted(command),
        u"read -e -r -i \"$cmd\" -p \"${USER:-$(id -un)}@${HOSTNAME%%.*} ${PWD##*/} $( ((EUID)) && echo '$' "
        "|| echo '#') \" cmd || exit 130"_s,
        u"[[ -n ${cmd//[[:space:]]/} ]] || exit 0"_s,
        u"set -o pipefail"_s,
        u"eval \"$cmd\""_s,
        u"code=$?"_s,
    };
    // When curl fails, the installer's bash gets an empty command and ends with 0, so the exit
    // code alone cannot tell. The script compares `$cmd` once more, because the user may have
    // edited it; the quotes make that a comparison of text, not of a pattern.
    if (command == homebrewInstallCommand) {
        lines.append(u"if (( code == 0 )) && [[ $cmd == "_s + quoted(command)
                     + u" ]] && [[ ! -x /home/linuxbrew/.linuxbrew/bin/brew && ! -x $HOME/.linuxbrew/bin/brew ]]; "
                       "then code=1; fi"_s);
    }
    lines << u"echo"_s << u"if (( code == 0 )); then"_s
          << u"  printf '%s\\n' "_s
                 + quoted(localized(u"Done — you can close this window and go back to Tarnwick."_s))
          << u"else"_s
          << u"  printf '%s\\n' "_s
                 + quoted(localized(u"The command stopped with an error — the reason is in the lines above."_s))
          << u"fi"_s << u"read -r -s -n 1"_s << u"exit $code"_s;
    return lines.join(u'\n') + u'\n';
}

bool startInTerminal(const QString& script)
{
    const QString terminal = TerminalProgram::find();
    return !terminal.isEmpty()
        && QProcess::startDetached(terminal, {u"-e"_s, script}, QDir::homePath());
}

bool open(const QString& command, const QString& title, const Opener& opener)
{
    const QString place = folder();
    const QString file = place + u'/' + fileName(title);
    const QByteArray path = nativePath(file);
    // Each step runs only when the one before it returned 0, so the mode is not set on a file that
    // was not written.
    const bool written = makeFolders(nativePath(place)) == 0
        && replaceWholeFile(path, script(command, title).toUtf8()) == 0 && setPermissions(path, 0700) == 0;
    if (!written || !opener(file)) {
        systemBeep();
        return false;
    }
    return true;
}

} // namespace tarnwick::TerminalLauncher
