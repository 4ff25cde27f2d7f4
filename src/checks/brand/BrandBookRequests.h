/*
 * Pairs the system text of each analysis stage with the schema its answer has to follow; analyze
 * hands both to the request function, with the book's pages as the user text. Prompt and schema
 * speak of the same members, so renaming one means changing the other and the reader that takes
 * the answer. In the raw strings quotes need no escape, and a line break inside a prompt is part
 * of what is sent.
 */
#pragma once

// The four requests of a brand book's analysis: what each stage tells the
// local model, and the JSON schema its answer must follow. The texts go out
// byte for byte as written here (the schemas in this member order, which
// reaches the model), so they are kept in one place.
namespace tarnwick::BrandAnalyzer::Requests {

// The pages and swatch names it speaks of come from colorPagesText. Names must come back exactly
// as listed because the answer holds no colour codes: applyColors gets it together with the book's
// swatches, and the name is all that links the two.
inline constexpr const char* kColourPrompt =
    R"BRAND(You read a brand guide and classify its colours. For each page you get its text (colour codes removed) and the names of the colour swatches printed on it. Decide only from what the guide says:
- primary: all core brand colours ("primary palette", "core colours", "basic colours", "main brand colours") — every colour listed under that heading, usually 2–4, not only the first.
- secondary: the supporting / secondary / accent palette — the main swatch of each colour family, not its lighter or darker tints.
- text: colours the guide names for text and typography (for example "default text colour").
Use swatch names exactly as listed. Leave a list empty if the guide does not say.)BRAND";
// The three lists are required, so a palette the guide does not mention comes as an empty list and
// not as a missing member. At most 6 + 24 + 6 = 36 names fit, which keeps the answer short beside
// the 2500 tokens that ask() allows.
inline constexpr const char* kColourSchema =
    R"BRAND({"type":"object","properties":{"primary":{"type":"array","items":{"type":"string"},"maxItems":6},"secondary":{"type":"array","items":{"type":"string"},"maxItems":24},"text":{"type":"array","items":{"type":"string"},"maxItems":6}},"required":["primary","secondary","text"]})BRAND";

// The list of found fonts stands at the head of the user text, before the pages, and may be empty.
// The percentages form a chain, not two shares of the headline: with a headline of 40, a subhead
// of 20 and body copy of 10, both are 50, although the body is 25 percent of the headline.
inline constexpr const char* kTypographyPrompt =
    R"BRAND(You read the typography part of a brand guide. List the brand typefaces and what each is for:
- family: the typeface family as the guide names it; weight: the weight or style for this role, as the guide names it (empty if the guide gives none).
- role: headline, subhead, body, caption, ui or accent. priority 1 = the main choice for that role, 2 = an alternative.
- fallbacks: fonts the guide allows when the brand font is not available, and where (iOS, Android, web, Office).
- sizes: when the guide gives the size of subheads as a percentage of headlines, or body as a percentage of subheads.
- all_caps / italic: "avoid" if the guide says not to use them, "allowed" if it allows them, "unknown" otherwise.
- case: the preferred case of headlines and copy (sentence, title, any or unknown).
Use only fonts the guide names. Prefer names from the list of fonts found in the guide.)BRAND";
// An entry holds one role, so a family used for headlines and body copy takes two of the 8 places.
// The schema limits role, all_caps, italic and case to fixed words, but priority to no more than
// an integer: that 1 is the main choice and 2 an alternative is said in the prompt alone.
inline constexpr const char* kTypographySchema =
    R"BRAND({"type":"object","properties":{"typefaces":{"type":"array","items":{"type":"object","properties":{"family":{"type":"string"},"weight":{"type":"string"},"role":{"type":"string","enum":["headline","subhead","body","caption","ui","accent"]},"priority":{"type":"integer"},"usage":{"type":"string"}},"required":["family","weight","role","priority","usage"]},"maxItems":8},"fallbacks":{"type":"array","items":{"type":"object","properties":{"family":{"type":"string"},"where":{"type":"string"}},"required":["family","where"]},"maxItems":6},"subhead_percent_of_headline":{"type":"object","properties":{"min":{"type":"number"},"max":{"type":"number"}},"required":["min","max"]},"body_percent_of_subhead":{"type":"object","properties":{"min":{"type":"number"},"max":{"type":"number"}},"required":["min","max"]},"all_caps":{"type":"string","enum":["avoid","allowed","unknown"]},"italic":{"type":"string","enum":["avoid","allowed","unknown"]},"case":{"type":"string","enum":["sentence","title","any","unknown"]}},"required":["typefaces","fallbacks","subhead_percent_of_headline","body_percent_of_subhead","all_caps","italic","case"]})BRAND";

// Zero and empty values stand for "not stated", since the schema leaves no member out; a reader
// must not take a 0 here for a measured size. Positions are asked for in English because the book
// need not be: the topic words that pick these pages include Russian and Czech ones.
inline constexpr const char* kLogoPrompt =
    R"BRAND(You read the logo, grid and layout part of a brand guide. Give only what the guide states:
- logo_name: what the guide calls the logo or symbol.
- clear_space: free space around the logo — value and unit (percent_of_logo_width, percent_of_logo_height, grid_squares, mm, px).
- min_size: the smallest allowed logo, in px and/or mm (0 if not given).
- positions: where the guide says the logo may sit, in English corner words; empty if the guide doesn't say.
- max_logos_per_view: 1 if the guide warns against several logos in one view, else 0.
- edge_distance: how far the logo or content must stay from the edge of the layout — value and unit (grid_squares, percent_of_width, mm, px).
- print_grid: columns × rows of the print grid, only if the guide defines one in numbers.
- digital_columns: column counts of digital grids.
- corner_radius_px: min and max corner radius for boxes, if given.
Use 0 or empty values when the guide says nothing.)BRAND";
// Nested members are required as well, so a guide without a print grid still yields columns 0 and
// rows 0, and one without clear space can answer value 0 with unit "none". The two distances
// differ in their units: clear space is measured against the logo, edge distance against the
// width. Counts are integers, while lengths are numbers, so 12.5 mm fits.
inline constexpr const char* kLogoSchema =
    R"BRAND({"type":"object","properties":{"logo_name":{"type":"string"},"clear_space":{"type":"object","properties":{"value":{"type":"number"},"unit":{"type":"string","enum":["percent_of_logo_width","percent_of_logo_height","grid_squares","mm","px","none"]}},"required":["value","unit"]},"min_size":{"type":"object","properties":{"px":{"type":"number"},"mm":{"type":"number"}},"required":["px","mm"]},"positions":{"type":"array","items":{"type":"string"},"maxItems":6},"max_logos_per_view":{"type":"integer"},"edge_distance":{"type":"object","properties":{"value":{"type":"number"},"unit":{"type":"string","enum":["grid_squares","percent_of_width","mm","px","none"]}},"required":["value","unit"]},"print_grid":{"type":"object","properties":{"columns":{"type":"integer"},"rows":{"type":"integer"}},"required":["columns","rows"]},"digital_columns":{"type":"array","items":{"type":"integer"},"maxItems":4},"corner_radius_px":{"type":"object","properties":{"min":{"type":"number"},"max":{"type":"number"}},"required":["min","max"]}},"required":["logo_name","clear_space","min_size","positions","max_logos_per_view","edge_distance","print_grid","digital_columns","corner_radius_px"]})BRAND";

// The pages for this stage come without their colour value lines. In share_rules a 0 marks the
// side the guide leaves open: "red covers at most 10 percent" becomes min_percent 0 and
// max_percent 10, which sets no lower bound.
inline constexpr const char* kRulesPrompt =
    R"BRAND(You read the "Dos and Don'ts", "Mandatory standards" and usage pages of a brand guide. Sort the rules a designer must follow by topic — colour, type (fonts, case, sizes), logo, layout (grid, margins, boxes, corners) and imagery (photos, illustration) — into dos and donts. Each rule short (max 15 words) and close to the guide's words; include the don'ts. Skip contact details, licensing and approval processes.
share_rules: how much of a layout a colour may or must cover — only when the guide itself gives percentages for that colour. Use the colour's name as the guide writes it; 0 when one side is not given. Most guides give none: then return an empty list.)BRAND";
// The first "type" under the top-level properties is the topic of fonts and case, not the schema
// keyword, which appears again inside it. The topic is spelled "colour" but the member of a share
// rule "color", and a reader must use each as written. Four topics of 12 rules and imagery with 8
// allow 56 rules, and share_rules adds up to 6 entries.
inline constexpr const char* kRulesSchema =
    R"BRAND({"type":"object","properties":{"colour":{"type":"object","properties":{"dos":{"type":"array","items":{"type":"string"},"maxItems":6},"donts":{"type":"array","items":{"type":"string"},"maxItems":6}},"required":["dos","donts"]},"type":{"type":"object","properties":{"dos":{"type":"array","items":{"type":"string"},"maxItems":6},"donts":{"type":"array","items":{"type":"string"},"maxItems":6}},"required":["dos","donts"]},"logo":{"type":"object","properties":{"dos":{"type":"array","items":{"type":"string"},"maxItems":6},"donts":{"type":"array","items":{"type":"string"},"maxItems":6}},"required":["dos","donts"]},"layout":{"type":"object","properties":{"dos":{"type":"array","items":{"type":"string"},"maxItems":6},"donts":{"type":"array","items":{"type":"string"},"maxItems":6}},"required":["dos","donts"]},"imagery":{"type":"object","properties":{"dos":{"type":"array","items":{"type":"string"},"maxItems":4},"donts":{"type":"array","items":{"type":"string"},"maxItems":4}},"required":["dos","donts"]},"share_rules":{"type":"array","items":{"type":"object","properties":{"color":{"type":"string"},"min_percent":{"type":"number"},"max_percent":{"type":"number"}},"required":["color","min_percent","max_percent"]},"maxItems":6}},"required":["colour","type","logo","layout","imagery","share_rules"]})BRAND";

} // namespace tarnwick::BrandAnalyzer::Requests
