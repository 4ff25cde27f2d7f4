/*
 * Supplies the Python programs that outside 3D applications execute, each kept as one text built
 * from a list of source lines. The C++ side only assembles and hands out text; the scripts' own
 * logic runs in the other process, which gets its paths through the command line. A text is built
 * on the first call of its function and shared by reference afterwards, so callers must not expect
 * a fresh copy.
 */
#include "media/scene/SceneScripts.h"

#include <QStringList>

namespace tarnwick::SceneConverter {
namespace {

// Each element is one Python line and its leading spaces are the block structure, so they must
// survive edits. A literal split over two C++ lines without a comma is still one element. No
// newline follows the last line.
QString joined(std::initializer_list<const char*> lines)
{
    QStringList all;
    for (const char* line : lines)
        all.append(QString::fromUtf8(line));
    return all.join(u'\n');
}

} // namespace

// The order matters: objects are hidden first, because both ways of exporting, by visibility or by
// selection, read that state afterwards. A mesh counts as volume-only when all its slots qualify;
// a single slot without a material or node tree keeps it shown.
const QString& blenderExportScript()
{
    // The exporter's options differ between Blender releases: each is set
    // only where the operator has it. Volume-only meshes (haze: every
    // material's output has a linked Volume and an unlinked Surface) come
    // out of a mesh format as an opaque box over the whole scene, so they
    // are hidden with what is hidden in renders.
    static const QString script = joined({
        "import bpy, sys",
        "out = sys.argv[sys.argv.index('--') + 1]",
        "op = bpy.ops.export_scene.gltf",
        "known = {p.identifier for p in op.get_rna_type().properties}",
        "objects = list(bpy.context.view_layer.objects)",
        "def volume_only(o):",
        "    if o.type != 'MESH' or not o.material_slots:",
        "        return False",
        "    for slot in o.material_slots:",
        "        tree = slot.material.node_tree if slot.material else None",
        "        node = next((n for n in tree.nodes if n.type == 'OUTPUT_MATERIAL'), None) if tree else None",
        "        if not node or node.inputs['Surface'].is_linked or not node.inputs['Volume'].is_linked:",
        "            return False",
        "    return True",
        "for o in objects:",
        "    if o.hide_render or volume_only(o):",
        "        o.hide_set(True)",
        "options = dict(export_format='GLB', export_animations=False, export_materials='EXPORT', export_cameras=True, "
        "export_apply=True)",
        "if 'use_visible' in known:",
        "    options['use_visible'] = True",
        "else:",
        "    for o in objects:",
        "        o.select_set(o.visible_get())",
        "    options['use_selection'] = True",
        "op(filepath=out, **{k: v for k, v in options.items() if k in known})",
    });
    return script;
}

// Paths are counted from the end of the arguments, so anything the interpreter puts before them
// does no harm. Saving is tried only once loading gave a document.
const QString& cinema4DExportScript()
{
    static const QString script = joined({
        "import sys, c4d",
        "src, dst = sys.argv[-2], sys.argv[-1]",
        "doc = c4d.documents.LoadDocument(src, c4d.SCENEFILTER_OBJECTS | c4d.SCENEFILTER_MATERIALS, None)",
        "if doc is None or not c4d.documents.SaveDocument(doc, dst, c4d.SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST, "
        "c4d.FORMAT_OBJ2EXPORT):",
        "    sys.exit(3)",
    });
    return script;
}

// The size is folded into the resolution and the percentage then set to 100, or Blender would
// scale twice: 1920x1080 at 100% gives a fit of 2/3 and 1280x720. The aspect is taken before that
// rounding. The printed angle is the vertical one: a 36 mm sensor width, a 50 mm lens and 16:9
// give half = 0.36, divided by 1.778 = 0.2025, so VL_FOV=22.895; a camera without perspective
// prints 0.
const QString& frameScript()
{
    // Facts are printed after the render, so a render that raises prints none. The engine names
    // are tried in turn, as an unknown one raises TypeError; if both fail, the scene keeps its own
    // engine.
    static const QString script = joined({
        "import bpy, math, sys",
        "out = sys.argv[sys.argv.index('--') + 1]",
        "scene = bpy.context.scene",
        "cameras = [o for o in bpy.data.objects if o.type == 'CAMERA']",
        "if scene.camera is None and cameras:",
        "    scene.camera = cameras[-1]",
        "if scene.camera is None or scene.camera.type != 'CAMERA':",
        "    print('VL_NO_CAMERA')",
        "    sys.exit(0)",
        "r = scene.render",
        "longest = max(r.resolution_x, r.resolution_y) * r.resolution_percentage / 100",
        "aspect = r.resolution_x * r.pixel_aspect_x / max(1, r.resolution_y * r.pixel_aspect_y)",
        "fit = 1280 / longest if longest > 1280 else 1",
        "r.resolution_x = max(2, round(r.resolution_x * r.resolution_percentage / 100 * fit))",
        "r.resolution_y = max(2, round(r.resolution_y * r.resolution_percentage / 100 * fit))",
        "r.resolution_percentage = 100",
        "for engine in ('BLENDER_EEVEE', 'BLENDER_EEVEE_NEXT'):",
        "    try:",
        "        r.engine = engine",
        "        break",
        "    except TypeError:",
        "        pass",
        "if hasattr(scene, 'eevee') and hasattr(scene.eevee, 'taa_render_samples'):",
        "    scene.eevee.taa_render_samples = 16",
        "r.film_transparent = False",
        "r.use_compositing = False",
        "r.use_sequencer = False",
        "r.image_settings.file_format = 'JPEG'",
        "r.image_settings.quality = 90",
        "r.filepath = out",
        "bpy.ops.render.render(write_still=True)",
        "data = scene.camera.data",
        "vertical = data.sensor_fit == 'VERTICAL' or (data.sensor_fit == 'AUTO' and aspect < 1)",
        "size = data.sensor_height if data.sensor_fit == 'VERTICAL' else data.sensor_width",
        "half = size / (2 * data.lens)",
        "fov = 0 if data.type != 'PERSP' else math.degrees(2 * math.atan(half if vertical else half / aspect))",
        "print('VL_CAMERA=' + scene.camera.name)",
        "print('VL_FRAME=%d' % scene.frame_current)",
        "print('VL_FOV=%.3f' % fov)",
    });
    return script;
}

} // namespace tarnwick::SceneConverter
