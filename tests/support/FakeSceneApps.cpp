/*
 * Installs one Python program under two names and reads back the logs it leaves. When started, the
 * program chooses its argument layout from its own file name, notes the call, loads the scene
 * description and carries out its steps in order. A run step executes the script under test
 * against a stub bpy module, whose export and render calls note their settings and copy a ready
 * file to the path they were given. The C++ side and the program share nothing but the folder, so
 * a test learns what happened from the log files.
 */
#include "support/FakeSceneApps.h"

#include <QDir>
#include <QFile>

namespace tarnwick::test {
namespace {

// The program creates the file "busy" exclusively at the start; a run that finds it already there
// notes "overlap" and carries on. finish removes it, and SIGTERM goes through finish with status
// 143, so a terminated run does not mark the next one as overlapping. As os._exit skips Python's
// own cleanup, finish flushes the output first. Steps [["print", "a"], ["exit", 3]] print a and
// end with 3; a scene without steps does a single run, and reaching the end gives 0. A scene
// without a "#scene" line is parsed whole, because the split then yields one part.
const char kProgram[] = R"PY(#!/usr/bin/python3 -u
import json, os, shutil, signal, sys, time, traceback, types

here = os.path.dirname(os.path.abspath(__file__))
def note(name, value):
    with open(os.path.join(here, name), 'a') as f:
        f.write(json.dumps(value) + '\n')

args = sys.argv[1:]
note('runs.log', [os.path.basename(sys.argv[0])] + args)
busy = os.path.join(here, 'busy')
try:
    os.close(os.open(busy, os.O_CREAT | os.O_EXCL))
except FileExistsError:
    note('runs.log', 'overlap')
blender = os.path.basename(sys.argv[0]) == 'blender'
if blender:
    assert args[:3] == ['-b', '--factory-startup', '--disable-autoexec'] and args[4] == '--python-expr' and args[6] == '--'
    scene_path, script, target = args[3], args[5], args[7]
else:
    script_path, scene_path, target = args
    script = open(script_path).read()
    note('scripts.log', [script])
# A scene may begin with bytes of a real Blender file (its saved picture);
# the description follows the last "#scene" line.
scene = json.loads(open(scene_path, 'rb').read().split(b'\n#scene\n')[-1])

def stub():
    class Bag:
        def __init__(self, **kw):
            self.__dict__.update(kw)
    class Socket(Bag):
        pass
    class Obj:
        def __init__(self, d):
            self.name = d['name']
            self.type = d.get('type', 'MESH')
            self.hide_render = d.get('hide_render', False)
            self.hidden = False
            self.selected = False
            slots = []
            for m in d.get('materials', []):
                if m is None:
                    slots.append(Bag(material=None))
                    continue
                out = Bag(type='OUTPUT_MATERIAL', inputs={'Surface': Socket(is_linked=m['surface']),
                                                           'Volume': Socket(is_linked=m['volume'])})
                slots.append(Bag(material=Bag(node_tree=Bag(nodes=[out]))))
            self.material_slots = slots
            c = d.get('camera', {})
            self.data = Bag(type=c.get('type', 'PERSP'), lens=c.get('lens', 50.0),
                            sensor_width=c.get('sensor_width', 36.0), sensor_height=c.get('sensor_height', 24.0),
                            sensor_fit=c.get('sensor_fit', 'AUTO'))
        def hide_set(self, value):
            self.hidden = value
        def visible_get(self):
            return not self.hidden
        def select_set(self, value):
            self.selected = value
    objects = [Obj(d) for d in scene.get('objects', [])]
    by_name = {o.name: o for o in objects}
    res = scene.get('resolution', [1920, 1080, 100])
    aspect = scene.get('pixel_aspect', [1.0, 1.0])
    class Render:
        def __init__(self):
            self.resolution_x, self.resolution_y, self.resolution_percentage = res
            self.pixel_aspect_x, self.pixel_aspect_y = aspect
            self.film_transparent = True
            self.use_compositing = True
            self.use_sequencer = True
            self.image_settings = Bag(file_format='PNG', quality=50)
            self.filepath = ''
            self._engine = 'CYCLES'
        @property
        def engine(self):
            return self._engine
        @engine.setter
        def engine(self, value):
            if value not in scene.get('engines', ['BLENDER_EEVEE', 'CYCLES']):
                raise TypeError('enum "%s" not found' % value)
            self._engine = value
    the_scene = Bag(camera=by_name.get(scene.get('active')), render=Render(),
                    frame_current=scene.get('frame', 1), eevee=Bag(taa_render_samples=64))
    def export(filepath, **options):
        note('exports.log', {'options': options, 'hidden': [o.name for o in objects if o.hidden],
                             'selected': [o.name for o in objects if o.selected]})
        shutil.copyfile(scene['model'], filepath)
    export_op = Bag(get_rna_type=lambda: Bag(properties=[Bag(identifier=i) for i in scene.get(
        'known', ['filepath', 'export_format', 'export_animations', 'export_materials', 'export_cameras',
                  'export_apply', 'use_visible', 'use_selection'])]))
    class Exporter:
        def __init__(self):
            self.get_rna_type = export_op.get_rna_type
        def __call__(self, **kw):
            export(**kw)
    def render(write_still=False):
        r = the_scene.render
        note('renders.log', {'size': [r.resolution_x, r.resolution_y], 'percentage': r.resolution_percentage,
                             'engine': r.engine, 'samples': the_scene.eevee.taa_render_samples,
                             'format': r.image_settings.file_format, 'quality': r.image_settings.quality,
                             'transparent': r.film_transparent})
        shutil.copyfile(scene['picture'], r.filepath)
    bpy = types.ModuleType('bpy')
    bpy.data = Bag(objects=objects)
    bpy.context = Bag(scene=the_scene, view_layer=Bag(objects=objects))
    bpy.ops = Bag(export_scene=Bag(gltf=Exporter()), render=Bag(render=render))
    return bpy

def finish(code):
    os.remove(busy)
    sys.stdout.flush()
    os._exit(code)
signal.signal(signal.SIGTERM, lambda *_: finish(143))

for kind, *value in scene.get('steps', [['run']]):
    if kind == 'print':
        sys.stdout.write(value[0])
        sys.stdout.flush()
    elif kind == 'chars':
        sys.stdout.write('x' * value[0])
        sys.stdout.flush()
    elif kind == 'sleep':
        time.sleep(value[0])
    elif kind == 'write':
        with open(target, 'wb') as f:
            f.write(open(scene['model'], 'rb').read())
    elif kind == 'truncate':
        os.truncate(target, value[0])
    elif kind == 'exit':
        finish(value[0])
    elif kind == 'run':
        sys.modules['bpy'] = stub()
        sys.argv = ['blender', '--'] + [target]
        try:
            exec(compile(script, '<script>', 'exec'), {})
        except SystemExit as stop:
            finish(stop.code or 0)
        except BaseException:
            traceback.print_exc()
            finish(1)
finish(0)
)PY";

} // namespace

// Logs and the busy marker lie beside the programs, so everything installed in one folder shares
// them: a "blender" started while "c4dpy" still runs there is noted as an overlap too. A test that
// wants separate logs needs a separate folder.
FakeSceneApps::FakeSceneApps(const QString& folder) : folder_(folder)
{
    QDir().mkpath(folder);
    // Both files get the same bytes, and only the name tells them apart. Started as "blender", the
    // program asserts the expected options and takes the script as text from the command line;
    // under the other name it expects a script path, a scene path and a target.
    for (const char* name : {"blender", "c4dpy"}) {
        const QString path = folder + u'/' + QString::fromLatin1(name);
        QFile file(path);
        // The array's size includes the closing zero byte, which write does not send, hence the
        // minus one. A short write counts as a failure as well. ADD_FAILURE marks the test as
        // failed but does not leave the constructor, so the loop goes on.
        if (!file.open(QIODevice::WriteOnly) || file.write(kProgram) != qint64(sizeof kProgram - 1))
            ADD_FAILURE() << "cannot write " << path.toStdString();
        // Closing pushes out what QFile still buffers, so a run started right after construction
        // finds the whole program.
        file.close();
        // The execute bit lets the file be started by its path, with the first line of the program
        // naming the interpreter.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// Reads the file anew on each call. The program only appends, so the lines of successive runs add
// up in the order they were written.
QStringList FakeSceneApps::log(const QString& name) const
{
    QFile file(folder_ + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Each entry ends in a newline, which would otherwise leave an empty last string. Line breaks
    // inside a noted script are escaped by its JSON form, so one entry remains one line.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace tarnwick::test
