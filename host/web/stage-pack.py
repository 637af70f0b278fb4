#!/usr/bin/env python3
"""Packs the content for the browser build: three emscripten file packages.

pack-menus   what the title and its settings panel read (with the toolkit's and the buttons'
             files and the string tables), the Latin faces and the font configuration: the page
             loads it before the game starts.
pack-screens what the activity selection and the language popup read: loaded in the background
             once the title is on screen.
pack-activities  the hair salon's, spa's, make-up's and dress-up's pictures and sounds and the
             faces of the scripts Liberation Sans lacks: loaded in the background after
             pack-screens.

Files are grouped by the manifest's sections ("# ---- name ----"); a pack file the manifest does
not name (but the game could read: a picture, sound, property list or font) goes with the
activities. Build files in the pack folder are left out.
"""
import argparse
import gzip
import plistlib
import re
import shutil
import subprocess
import sys
from pathlib import Path

ACTIVITY_SECTIONS = {"hair salon", "spa", "make-up", "dress-up"}
SCREEN_SECTIONS = {"activity selection screen", "language popup"}
PAGE_SECTION = "browser page"
GAME_FILES = {".png", ".mp3", ".plist", ".ttf", ".otf", ".ttc"}
MENU_FAMILIES = ["Liberation Sans", "Liberation Sans:bold"]  # "Arial" and "Arial Bold"


def manifest_files(manifest):
    """(file name, section) for every file the manifest generates."""
    entries, section, pending = [], "", ""
    for raw in manifest.read_text(encoding="utf-8").splitlines():
        header = re.match(r"#\s*----\s*(.*?)\s*-{3,}\s*$", raw)
        if header and not pending:
            section = header.group(1)
            continue
        line = raw.split("#", 1)[0] if not pending else raw
        line = pending + line
        if line.rstrip().endswith("\\"):
            pending = line.rstrip()[:-1] + " "
            continue
        pending = ""
        found = re.match(r'\s*(picture|sound|particle|strings)\s+"([^"]+)"(.*)', line)
        if not found:
            continue
        name, rest = found.group(2), found.group(3)
        numbers = re.search(r"\brange=(\d+)\.\.(\d+)", rest)
        if "%d" in name and numbers:
            for n in range(int(numbers.group(1)), int(numbers.group(2)) + 1):
                entries.append((name.replace("%d", str(n)), section))
        else:
            entries.append((name, section))
    return entries


def fc(*args):
    return subprocess.run(["fc-match", *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def charset(font):
    text = subprocess.run(["fc-query", "--format=%{charset}", font], check=True,
                          capture_output=True, text=True).stdout
    ranges = []
    for part in text.split():
        low, _, high = part.partition("-")
        ranges.append((int(low, 16), int(high or low, 16)))
    return ranges


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_in(item)


def fallback_faces(pack, latin):
    """The faces fontconfig gives the pack's texts for the characters `latin` lacks."""
    covered = charset(latin)
    faces = set()
    for plist in sorted(pack.glob("*.plist")):
        try:
            data = plistlib.loads(plist.read_bytes())
        except Exception:
            continue
        for text in strings_in(data):
            missing = {c for c in text if ord(c) > 32 and
                       not any(low <= ord(c) <= high for low, high in covered)}
            if missing:
                need = " ".join("%x" % ord(c) for c in sorted(missing))
                faces.add(fc("-f", "%{file}", ":charset=" + need))
    return sorted(faces)


# file_packager's loop that puts every file of a package into the file system at once, in one
# task of the page: for the activities' 743 files a long task (about 0.4 s on a phone) while the
# player is on the menus. The packages loaded while the game runs do it in slices of the page's
# time instead; such a package counts as loaded (its run dependency ends) after the last slice.
PACKAGER_LOOP = re.compile(
    r"( *)for \(var i = 0; i < files.length; \+\+i\) \{\n"
    r" *DataRequest.prototype.requests\[files\[i\].filename\].onload\(\);\n"
    r" *\} *(Module\['removeRunDependency'\]\('datafile_[^']+'\);)")
SLICED_LOOP = r"""\1var next = 0;
\1(function slice() {
\1  for (var end = performance.now() + 5; next < files.length && performance.now() < end;)
\1    DataRequest.prototype.requests[files[next++].filename].onload();
\1  if (next < files.length) setTimeout(slice, 0);
\1  else \2
\1})();"""


def load_in_slices(package_js):
    text = package_js.read_text(encoding="utf-8")
    sliced, count = PACKAGER_LOOP.subn(SLICED_LOOP, text)
    if count != 1:
        sys.exit("stage-pack: %s has not the file loop this emscripten's file_packager writes"
                 % package_js)
    package_js.write_text(sliced, encoding="utf-8")


def stage(files, folder):
    folder.mkdir(parents=True, exist_ok=True)
    for source in files:
        shutil.copyfile(source, folder / Path(source).name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", type=Path, required=True)
    parser.add_argument("--pack", type=Path, required=True, help="a native build's content pack")
    parser.add_argument("--fonts-conf", type=Path, required=True)
    parser.add_argument("--packager", type=Path, required=True, help="emscripten's file_packager.py")
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()

    named = manifest_files(args.manifest)
    missing = [name for name, _ in named if not (args.pack / name).is_file()]
    if missing:
        sys.exit("stage-pack: the pack in %s lacks %d files of the manifest, first %r"
                 % (args.pack, len(missing), missing[0]))
    page = [args.pack / name for name, section in named if section.startswith(PAGE_SECTION)]
    # The string tables of the language popup's section stay with the menus: the start and the
    # title read them too.
    def later_screen(name, section):
        return section in SCREEN_SECTIONS and not name.endswith(".plist")
    screens = [args.pack / name for name, section in named if later_screen(name, section)]
    menus = [args.pack / name for name, section in named
             if section not in ACTIVITY_SECTIONS and not later_screen(name, section)
             and not section.startswith(PAGE_SECTION)]
    activities = [args.pack / name for name, section in named if section in ACTIVITY_SECTIONS]
    listed = {name for name, _ in named}
    activities += [path for path in sorted(args.pack.iterdir()) if path.is_file()
                   and path.suffix.lower() in GAME_FILES and path.name not in listed]

    latin = [fc("-f", "%{file}", family) for family in MENU_FAMILIES]
    later_faces = [face for face in fallback_faces(args.pack, latin[0]) if face not in latin]

    for source in page:
        shutil.copyfile(source, args.out / source.name)

    root = args.out / "stage"
    shutil.rmtree(root, ignore_errors=True)
    stage(menus, root / "menus" / "pack")
    stage(latin, root / "menus" / "fonts")
    stage([args.fonts_conf], root / "menus" / "etc" / "fonts")
    stage(screens, root / "screens" / "pack")
    stage(activities, root / "activities" / "pack")
    stage(later_faces, root / "activities" / "fonts-more")

    report = []
    for name in ("menus", "screens", "activities"):
        # Its one remark (build with FORCE_FILESYSTEM) is heeded; only a failure is shown.
        packed = subprocess.run([sys.executable, str(args.packager), "pack-%s.data" % name,
                                 "--preload", "%s@/" % (root / name),
                                 "--js-output=pack-%s.js" % name, "--no-node"],
                                cwd=args.out, capture_output=True, text=True)
        if packed.returncode != 0:
            sys.exit("stage-pack: file_packager failed:\n" + packed.stdout + packed.stderr)
        if name != "menus":
            load_in_slices(args.out / ("pack-%s.js" % name))
        for suffix in ("data", "js"):
            path = args.out / ("pack-%s.%s" % (name, suffix))
            raw = path.read_bytes()
            report.append("%-22s %9d bytes, %9d gzip -9" % (path.name, len(raw),
                                                            len(gzip.compress(raw, 9))))
    (args.out / "pack-sizes.txt").write_text(
        "%d files before the title, %d after it, %d for the activities\n%s\n"
        % (len(menus) + len(latin) + 1, len(screens), len(activities) + len(later_faces),
           "\n".join(report)))
    shutil.rmtree(root)


if __name__ == "__main__":
    main()
