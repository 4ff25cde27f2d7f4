#pragma once

// The fixed texts of the model's look at a layout: its system text and the
// JSON schema of its answer, each sent exactly as written here.
namespace tarnwick::BrandCheck::ReviewRequest {

inline constexpr const char* kSystem =
    "You look at one layout for a brand check. The program has already measured fonts, sizes, colour shares and "
    "margins (listed below) — do not repeat those. Report what only the eye can see:\n"
    "- logo: is the brand logo visible, how many times, where it sits, whether it has free space around it or is "
    "crowded, whether it sits on a black or very dark background.\n"
    "- text_contrast: is all text easy to read against its background.\n"
    "- effects: gradients, metallic or textured effects, drop shadows.\n"
    "- content_boxes: the colour of boxes or panels that hold text (none if there are none).\n"
    "- hierarchy: is it clear what to read first.\n"
    "- good: up to 2 things done well.";

// Compact, one top-level property a line.
inline constexpr const char* kSchema =
    R"({"type":"object","properties":{)"
    "\n"
    R"("logo":{"type":"object","properties":{"visible":{"type":"boolean"},"count":{"type":"integer"},)"
    R"("position":{"type":"string","enum":["top-left","top-right","bottom-left","bottom-right","centre","other","none"]},)"
    R"("clear_space":{"type":"string","enum":["ok","tight","unsure"]},"on_dark_background":{"type":"boolean"}},)"
    R"("required":["visible","count","position","clear_space","on_dark_background"]},)"
    "\n"
    R"("text_contrast":{"type":"string","enum":["ok","poor","unsure"]},)"
    "\n"
    R"("effects":{"type":"object","properties":{"gradients":{"type":"boolean"},)"
    R"("metallic_or_texture":{"type":"boolean"},"drop_shadows":{"type":"boolean"}},)"
    R"("required":["gradients","metallic_or_texture","drop_shadows"]},)"
    "\n"
    R"("content_boxes":{"type":"string","enum":["none","white","yellow","other"]},)"
    "\n"
    R"("hierarchy":{"type":"string","enum":["clear","unclear"]},)"
    "\n"
    R"("good":{"type":"array","maxItems":2,"items":{"type":"string"}})"
    "\n"
    R"(},"required":["logo","text_contrast","effects","content_boxes","hierarchy","good"]})";

} // namespace tarnwick::BrandCheck::ReviewRequest
