/*
 * Recognises which application tool a command asks for and supplies the facts about a tool that
 * need no files or folders. Detection runs one table of patterns from top to bottom and stops at
 * the first hit, so the order of the rows settles commands that fit several tools. A separate
 * pattern, tested beforehand, takes the two file comparisons out of that run when the wording is
 * about panes or folders.
 */
#include "agent/planner/OpenTarget.h"

#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Comparing panes or folders belongs to the compare tool, not to a diff of
// files.
const IcuRegex& comparePanesPattern()
{
    // Groups such as (\S+\s+){0,3} let up to that many words stand between verb and noun: "compare
    // these two folders" fits with two, while a fourth word in between breaks the match.
    static const IcuRegex pattern(
        uR"((сравни|сопостав)\w*\s+(\S+\s+){0,3}(панел|папк|директор|каталог|с\s+соседн)|чем\s+(\S+\s+)?отлича|разниц\w*\s+(между|с)\s+(\S+\s+){0,2}(панел|папк)|compare\s+(\S+\s+){0,3}(panes?|folders?|with\s+the\s+other)|what'?s\s+different|porovnej\s+(\S+\s+){0,3}(panel|složk))"_s);
    return pattern;
}

// One row of the detection table. OpenTarget has no default constructor, so a table with fewer
// rows than its declared size does not compile; a new tool needs the size raised along with its
// row.
struct TargetPattern {
    OpenTarget target;
    IcuRegex pattern;
};

// In the order they are tried.
const std::array<TargetPattern, 13>& targetPatterns()
{
    using T = OpenTarget;
    // The visual comparison stands before the one by content because wording can fit both:
    // "compare files and photos" reaches visualDiff first. Call notes likewise precede screen
    // recording, so "запиши экран встречи" is read as call notes.
    static const std::array<TargetPattern, 13> patterns{{
        {T::sizeMap, IcuRegex(uR"(\bкарт(а|у|ой|е|ы)\s+(\S+\s+)?(размер|занят|мест|папк|диск)|что\s+(\S+\s+){0,2}занима\w*\s+(\S+\s+)?(мест|диск)|куда\s+(\S+\s+)?(делось|ушло)\s+(\S+\s+)?мест|size\s*map|disk\s+usage|what'?s\s+(taking|using)\s+(up\s+)?(the\s+)?(space|disk)|mapa\s+velikost|co\s+zabírá\s+místo)"_s)},
        {T::visualDiff, IcuRegex(uR"(визуальн\w*\s+(\S+\s+)?(сравн|разниц|дифф|отлич)|попиксельн|по\s+пиксел|сравни\w*\s+(\S+\s+){0,3}(картинк|изображен|фото|снимк|кадр|видео|ролик|макет)|visual\s+diff|pixel\s+diff|compare\s+(\S+\s+){0,3}(pictures|images|photos|videos|visually)|vizuáln\w*\s+(\S+\s+)?(porovn|rozdíl)|porovnej\s+(\S+\s+){0,3}(obrázk|fotk|vide))"_s)},
        {T::compareFiles, IcuRegex(uR"(сравни\w*\s+(\S+\s+){0,3}(файл|документ|текст|верси)|сравн\w*\s+(\S+\s+){0,3}по\s+содерж|compare\s+(\S+\s+){0,3}(files|documents|texts|versions)|diff\s+(these|the|two)\s+files|porovnej\s+(\S+\s+){0,3}(soubor|dokument|text))"_s)},
        {T::syncFolder, IcuRegex(uR"(синхрониз|\bsync|synchroniz)"_s)},
        {T::editImage, IcuRegex(uR"((отредактируй|редактируй|поправь|подправь|открой)\w*\s+(\S+\s+){0,3}(в\s+)?редактор|(отредактируй|редактируй|отретушируй)\w*\s+(\S+\s+){0,2}(картинк|фото|изображен|снимок|снимк)|(нарисуй|порисуй|пометь|подпиши|аннотируй)\w*\s+(\S+\s+){0,2}(на\s+)?(картинк|фото|скрин|изображен)|annotate|edit\s+(\S+\s+){0,2}(image|picture|photo)|(open|show)\s+(\S+\s+){0,3}in\s+the\s+(image\s+|photo\s+)?editor|image\s+editor|uprav\w*\s+(\S+\s+){0,2}(obrázek|obrázk|fotk))"_s)},
        {T::hex, IcuRegex(uR"(\bhex|хекс|шестнадцатерич|hexadecim|(в|по)\s+байтам|байты\s+файла|raw\s+bytes)"_s)},
        {T::playSequence, IcuRegex(uR"((проиграй|воспроизведи|запусти|прокрути|play)\w*\s+(\S+\s+){0,3}(секвенц|последовательн|sequence|exr|dpx)|секвенци\w*\s+(\S+\s+)?(проигр|воспроизв)|přehraj\s+(\S+\s+){0,2}sekvenc)"_s)},
        {T::slideshow, IcuRegex(uR"(слайд-?\s?шоу|slide\s?show|prezentac\w*\s+(z\s+)?(fotek|obrázk))"_s)},
        {T::journal, IcuRegex(uR"(журнал\w*\s+(\S+\s+)?(операц|действ)|истори\w*\s+(\S+\s+)?(операц|действ)|(открой|покажи)\s+журнал|operations?\s+(journal|history|log)|operation\s+journal|deník\s+operac|historie\s+operac)"_s)},
        {T::fontManager, IcuRegex(uR"(менеджер\w*\s+шрифт|шрифтов\w*\s+менеджер|font\s+manager|správc\w*\s+písem)"_s)},
        {T::callNotes, IcuRegex(uR"((запиши|записать|начни\s+запись|включи\s+запись|сделай\s+запись|сделай\s+заметки|веди\s+(протокол|заметки)|запись)\s+(\S+\s+){0,2}(звон|созвон|встреч|митинг|колл)|заметки\s+(к|по|для|со?)\s+(звонк|созвон|встреч)|call\s+notes|meeting\s+notes|record\s+(the\s+|a\s+|this\s+|my\s+)?(call|meeting)|nahraj\s+(\S+\s+)?(hovor|schůzk))"_s)},
        {T::recordScreen, IcuRegex(uR"((запиши|записать|начни\s+запись|включи\s+запись|сними|снять)\s+(\S+\s+){0,2}(экран|скринкаст)|скринкаст|record\s+(the\s+|my\s+|a\s+)?(screen|region)|screen\s+recording|screencast|nahraj\w*\s+(\S+\s+)?obrazovk)"_s)},
        {T::screenshot, IcuRegex(uR"((сделай|сними|снять)\w*\s+(\S+\s+){0,2}(скриншот|скрин\b|снимок\s+экрана)|take\s+(a\s+)?screen\s?shot|capture\s+(a\s+|the\s+)?(region|screen)|(udělej|vyfoť)\s+(\S+\s+)?(snímek\s+obrazovky|screenshot))"_s)},
    }};
    return patterns;
}

} // namespace

QString OpenTarget::title() const
{
    // The switch has no default, so a compiler that checks enum switches can point out a tool
    // added without a title. At run time such a value would reach Q_UNREACHABLE, which is
    // undefined behaviour.
    switch (value_) {
    case sizeMap: return localized(u"Size Map"_s);
    case visualDiff: return localized(u"Visual Diff"_s);
    case compareFiles: return localized(u"Compare by Content"_s);
    case syncFolder: return localized(u"Synchronize Folder"_s);
    case editImage: return localized(u"Edit Image"_s);
    case hex: return localized(u"Hex Viewer"_s);
    case playSequence: return localized(u"Play Sequence"_s);
    case slideshow: return localized(u"Slideshow"_s);
    case journal: return localized(u"Operation Journal"_s);
    case fontManager: return localized(u"Font Manager"_s);
    case callNotes: return localized(u"Call Notes"_s);
    case screenshot: return localized(u"Capture Region"_s);
    case recordScreen: return localized(u"Record Region"_s);
    }
    Q_UNREACHABLE();
}

bool OpenTarget::opensFiles() const
{
    // These are the tools for which resolve() fills `urls`, and the two must stay in step. The
    // default answers false, so a new file tool left out here gets no compiler hint.
    switch (value_) {
    case visualDiff: case compareFiles: case editImage: case hex: case playSequence: case slideshow:
        return true;
    default:
        return false;
    }
}

std::optional<OpenTarget> OpenTarget::detect(const QString& command)
{
    const bool comparesPanes = comparePanesPattern().matches(command);
    for (const TargetPattern& entry : targetPatterns()) {
        // Only the two comparisons are passed over and the run goes on: "compare files and sync
        // folders" would be compareFiles, but its folder wording skips that row and syncFolder is
        // found.
        if (comparesPanes && (entry.target == visualDiff || entry.target == compareFiles))
            continue;
        if (entry.pattern.matches(command))
            return entry.target;
    }
    return std::nullopt;
}

} // namespace tarnwick::Agent
