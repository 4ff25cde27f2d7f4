/*
 * Decides whether a file-model kind falls under a kind that a command can name. The cases overlap:
 * a PDF matches file, pdf and document, and an EXR picture matches file and image.
 */
#include "agent/planner/AgentKind.h"

namespace tarnwick::Agent {

bool Kind::matches(FileKind kind) const
{
    switch (value_) {
    case file: return kind != FileKind::folder;
    case folder: return kind == FileKind::folder;
    case image: return kind == FileKind::image || kind == FileKind::exr;
    case video: return kind == FileKind::video;
    case audio: return kind == FileKind::audio;
    case psd: return kind == FileKind::psd;
    case design: return kind == FileKind::ai;
    case pdf: return kind == FileKind::pdf;
    case document: return kind == FileKind::pdf || kind == FileKind::text;
    case table: return kind == FileKind::table;
    case slides: return kind == FileKind::slides;
    case archive: return kind == FileKind::archive;
    case font: return kind == FileKind::font;
    case model: return kind == FileKind::model;
    case code: return kind == FileKind::code;
    }
    // Every enumerator returns above. A new one without its own case would reach this line, which
    // is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace tarnwick::Agent
