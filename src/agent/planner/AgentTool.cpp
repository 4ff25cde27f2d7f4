/*
 * Answers fixed questions about a tool from its value alone, reading no other state, so the calls
 * need no order. The yes-or-no answers differ in what they give a tool they don't list:
 * needsSource() says yes, the others no. symbol() has no such fallback and needs a case for each
 * value.
 */
#include "agent/planner/AgentTool.h"

namespace tarnwick::Agent {

bool Tool::needsSource() const
{
    // Lists the exceptions, so a newly added tool counts as working on files, and the constructor
    // of Step then gives it `match` as its source.
    switch (value_) {
    case createFolders:
    case open:
    case compare:
    case downloadVideo:
    case ask:
        return false;
    default:
        return true;
    }
}

bool Tool::readsContents() const
{
    // Here the listed tools are the ones that say yes: a new tool that reads its files' bytes has
    // to be added, or it is taken as needing no download. Both tools of isCheck() are in the list.
    switch (value_) {
    case copy: case preflight: case brandCheck: case extract: case upscale:
    case convert: case compress: case archive: case share: case checksum:
    case diskImage: case activateFont: case storyboard: case splitVideo:
    case bestParts: case resize: case deactivateFont: case openTool:
        return true;
    default:
        return false;
    }
}

bool Tool::changesOriginals() const
{
    // `copy` is absent because its input files stay where they are. `organize` counts, as do the
    // three tools that move, rename or trash directly.
    return value_ == move || value_ == rename || value_ == trash || value_ == organize;
}

bool Tool::isCheck() const
{
    return value_ == preflight || value_ == brandCheck;
}

QString Tool::symbol() const
{
    // There is no default label, so a compiler that warns about switches can report a tool without
    // a symbol. QStringLiteral builds each text at compile time, so a call allocates nothing.
    switch (value_) {
    case createFolders: return QStringLiteral("folder.badge.plus");
    case select: return QStringLiteral("checkmark.circle");
    case show: return QStringLiteral("list.bullet.rectangle");
    case move: return QStringLiteral("arrow.right.circle");
    case copy: return QStringLiteral("plus.square.on.square");
    case rename: return QStringLiteral("pencil");
    case tag: return QStringLiteral("tag");
    case untag: return QStringLiteral("tag.slash");
    case trash: return QStringLiteral("trash");
    case open: return QStringLiteral("folder");
    case organize: return QStringLiteral("tray.2");
    case describe: return QStringLiteral("text.viewfinder");
    case autoTag: return QStringLiteral("tag.circle");
    case preflight: return QStringLiteral("checkmark.seal");
    case brandCheck: return QStringLiteral("paintpalette");
    case related: return QStringLiteral("link");
    case extract: return QStringLiteral("archivebox");
    case upscale: return QStringLiteral("arrow.up.left.and.arrow.down.right");
    case convert: return QStringLiteral("arrow.triangle.2.circlepath");
    case compress: return QStringLiteral("arrow.down.right.and.arrow.up.left");
    case archive: return QStringLiteral("doc.zipper");
    case share: return QStringLiteral("square.and.arrow.up");
    case copyLink: return QStringLiteral("doc.on.clipboard");
    case checksum: return QStringLiteral("number");
    case diskImage: return QStringLiteral("externaldrive");
    case compare: return QStringLiteral("rectangle.split.2x1");
    case activateFont: return QStringLiteral("textformat");
    case storyboard: return QStringLiteral("film.stack");
    case comment: return QStringLiteral("text.bubble");
    case setField: return QStringLiteral("tablecells");
    case downloadVideo: return QStringLiteral("arrow.down.circle");
    case splitVideo: return QStringLiteral("scissors");
    case bestParts: return QStringLiteral("sparkles.tv");
    case resize: return QStringLiteral("arrow.up.left.and.down.right.and.arrow.up.right.and.down.left");
    case deactivateFont: return QStringLiteral("textformat.alt");
    case openTool: return QStringLiteral("square.grid.2x2");
    case ask: return QStringLiteral("questionmark.bubble");
    }
    // Tells the compiler that the cases above cover each value. Getting here is undefined
    // behaviour, not an empty result, so a new tool must get its symbol together with its enum
    // value.
    Q_UNREACHABLE();
}

} // namespace tarnwick::Agent
