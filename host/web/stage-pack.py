#!/usr/bin/env python3
"""Packs the content for the browser build: four emscripten file packages.

pack-start   what the game reads before its first frame: the launch picture and the title's
             music (started silent at launch): the page loads it before the game starts.
pack-menus   what the title and its settings panel read (with the toolkit's and the buttons'
             files and the string tables), Liberation Sans regular (the title's text in the
             languages without a title picture) and the font configuration: loaded once the
             launch picture is on screen, which stays until it is in.
pack-screens what the activity selection and the language popup read, with Liberation Sans bold
             (the popup's language codes) and the faces of the scripts Liberation Sans lacks:
             loaded in the background once the title is on screen.
pack-activities  the hair salon's, spa's, make-up's and dress-up's pictures and sounds: loaded in
             the background after pack-screens.

Files are grouped by the manifest's sections ("# ---- name ----"); a pack file the manifest does
not name (but the game could read: a picture, sound, property list or font) goes with the
activities. Build files in the pack folder are left out.

Three changes make the packages smaller on the line, where the server sends them brotli
compressed as a whole:
- Every picture is quantised to a palette of up to 256 colours with pngquant, where pngquant
  finds one within QUALITY (otherwise it goes as it is): a quarter of the pixel data, and on a
  phone's screen the same picture (its error is mostly a fine dither of gradients). The
  palette is padded to every index the bit depth reaches, which the engine's own PNG reader
  takes. The native game's pack is not touched.
- A picture's pixel data is stored uncompressed in its PNG (the same filtered rows, in a zlib
  stream of stored blocks): brotli then finds what pictures share (transparent rows, the frames
  of one animation), which each file's own deflate hides from it. The package is held in the
  browser's memory as it is, so the activities' pictures are stored so only up to a size
  (STORED_UP_TO). Every repacked file is read back and checked against what was repacked: the
  same chunks and the same rows, so the same pixels.
- The faces of the other scripts keep only the glyphs of the game's texts (the string tables'
  characters, their decompositions and the dotted circle HarfBuzz shows for a broken cluster),
  with all their layout tables; a whole face of Chinese or Korean is megabytes.
"""
import argparse
import concurrent.futures
import gzip
import math
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import unicodedata
import zlib
from pathlib import Path

START_SECTION = "start-up"
# Started (silent) by the launch step, before the first frame.
MENU_MUSIC = "MAIN  SCREEN.mp3"
ACTIVITY_SECTIONS = {"hair salon", "spa", "make-up", "dress-up"}
SCREEN_SECTIONS = {"activity selection screen", "language popup"}
PAGE_SECTION = "browser page"
GAME_FILES = {".png", ".mp3", ".plist", ".ttf", ".otf", ".ttc"}
TITLE_FAMILY = "Liberation Sans"  # "Arial"
POPUP_FAMILY = "Liberation Sans:bold"  # "Arial Bold"
# The largest pixel data (filtered rows, bytes) a package's pictures are stored uncompressed up
# to. The menus' and the screens' packages hold about 45 MB with all of them; all the
# activities' pictures would hold 455 MB, those up to 300 KB each 40 MB.
STORED_UP_TO = {"start": math.inf, "menus": math.inf, "screens": math.inf,
                "activities": 300_000}
# pngquant's quality bound (0-100, its own measure of the error): below the lower figure it
# refuses the picture, which then goes as it is.
QUALITY = "90-100"
# A stored picture's pixel data in IDAT chunks of this size, as encoders write it.
IDAT_CHUNK = 1 << 16
# HarfBuzz shows a mark without its base on a dotted circle, which the game's texts meet.
DOTTED_CIRCLE = "\u25cc"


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


def game_texts(pack):
    """Every string of the pack's property lists (the string tables)."""
    for plist in sorted(pack.glob("*.plist")):
        try:
            data = plistlib.loads(plist.read_bytes())
        except Exception:
            continue
        yield from strings_in(data)


def fallback_faces(texts, latin):
    """The faces fontconfig gives the texts for the characters `latin` lacks."""
    covered = charset(latin)
    faces = set()
    for text in texts:
        missing = {c for c in text if ord(c) > 32 and
                   not any(low <= ord(c) <= high for low, high in covered)}
        if missing:
            need = " ".join("%x" % ord(c) for c in sorted(missing))
            faces.add(fc("-f", "%{file}", ":charset=" + need))
    return sorted(faces)


def subset_faces(faces, texts, subsetter, folder):
    """The faces with the glyphs the texts need, shaped as by the whole faces, into folder."""
    characters = set(DOTTED_CIRCLE)
    for text in texts:
        for form in (text, unicodedata.normalize("NFD", text),
                     unicodedata.normalize("NFKD", text)):
            characters.update(form)
    folder.mkdir(parents=True, exist_ok=True)
    for face in faces:
        made = subprocess.run([subsetter, face, "--text=" + "".join(sorted(characters)),
                               "--layout-features=*", "--glyph-names", "--symbol-cmap",
                               "--legacy-cmap", "--notdef-glyph", "--notdef-outline",
                               "--recommended-glyphs", "--name-IDs=*", "--name-legacy",
                               "--name-languages=*",
                               "--output-file=%s" % (folder / Path(face).name)],
                              capture_output=True, text=True)
        if made.returncode != 0:
            sys.exit("stage-pack: %s could not be subset:\n%s" % (face, made.stderr))


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_chunks(data):
    """The (type, body) chunks of a PNG file; None when it is not one this script can read."""
    if not data.startswith(PNG_SIGNATURE):
        return None
    chunks, at = [], len(PNG_SIGNATURE)
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length or struct.unpack(">I", data[at + 8 + length:at + 12 + length]) != \
                (zlib.crc32(kind + body),):
            return None
        chunks.append((kind, body))
        at += 12 + length
        if kind == b"IEND":
            return chunks if at == len(data) else None
    return None


def pixel_rows(chunks):
    """The other chunks and the inflated IDAT stream (the filtered rows) of a parsed PNG with
    IDAT chunks; zlib.error when the stream does not inflate."""
    others = [(kind, body) for kind, body in chunks if kind != b"IDAT"]
    first = next(i for i, (kind, _) in enumerate(chunks) if kind == b"IDAT")
    return others, first, zlib.decompress(b"".join(body for kind, body in chunks
                                                   if kind == b"IDAT"))


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def stored_png(data, limit):
    """The PNG with its pixel data in stored blocks, or None to keep it as it is (not a PNG this
    script reads, or more pixel data than limit)."""
    chunks = png_chunks(data)
    if not chunks or not any(kind == b"IDAT" for kind, _ in chunks):
        return None
    try:
        others, first, rows = pixel_rows(chunks)
    except zlib.error:
        return None  # the game meets it as it is
    if len(rows) > limit:
        return None
    stream = zlib.compress(rows, 0)
    idat = [png_chunk(b"IDAT", stream[at:at + IDAT_CHUNK])
            for at in range(0, len(stream), IDAT_CHUNK)]
    before = [png_chunk(kind, body) for kind, body in others[:first]]
    after = [png_chunk(kind, body) for kind, body in others[first:]]
    return PNG_SIGNATURE + b"".join(before + idat + after)


def quantised(data, quantiser):
    """The picture in a palette of up to 256 colours, padded to every index its bit depth
    reaches; None when pngquant refuses it (not within QUALITY, or not a picture it reads)."""
    made = subprocess.run([quantiser, "--quality=" + QUALITY, "-"], input=data,
                          capture_output=True)
    chunks = png_chunks(made.stdout) if made.returncode == 0 else None
    if not chunks or chunks[0][0] != b"IHDR":
        return None
    depth, colour = chunks[0][1][8], chunks[0][1][9]
    if colour != 3:
        return made.stdout
    # A palette shorter than its indices reach sends the engine to SDL_image's slower reader.
    full = 3 * (1 << depth)
    return PNG_SIGNATURE + b"".join(
        png_chunk(kind, body + bytes(full - len(body)) if kind == b"PLTE" else body)
        for kind, body in chunks)


def same_pixels(original, repacked):
    """Whether the repacked file has the original's chunks, in order, and its rows."""
    a, b = png_chunks(original), png_chunks(repacked)
    return bool(a and b) and pixel_rows(a) == pixel_rows(b)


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


class Staged:
    """What stage() did to the pictures: how many it quantised and stored uncompressed."""

    def __init__(self):
        self.quantised = self.stored = self.pictures = 0

    def add(self, other):
        self.quantised += other.quantised
        self.stored += other.stored
        self.pictures += other.pictures


def staged_picture(source, stored_up_to, quantiser):
    """(bytes to pack, quantised, stored) for one picture."""
    data = Path(source).read_bytes()
    palette = quantised(data, quantiser) if quantiser else None
    picture = palette or data
    stored = stored_png(picture, stored_up_to)
    if stored is not None and not same_pixels(picture, stored):
        sys.exit("stage-pack: the repacked %s does not read as what was repacked" % source)
    return stored or picture, palette is not None, stored is not None


def stage(files, folder, stored_up_to=0, quantiser=None):
    """Copies the files into folder, the pictures quantised (with quantiser, when given) and
    stored uncompressed up to stored_up_to bytes of pixel data."""
    folder.mkdir(parents=True, exist_ok=True)
    done = Staged()
    pictures = []
    for source in files:
        if Path(source).suffix.lower() == ".png":
            pictures.append(source)
        else:
            shutil.copyfile(source, folder / Path(source).name)
    with concurrent.futures.ThreadPoolExecutor() as pool:
        made = pool.map(lambda source: staged_picture(source, stored_up_to, quantiser), pictures)
        for source, (data, palette, stored) in zip(pictures, made):
            (folder / Path(source).name).write_bytes(data)
            done.pictures += 1
            done.quantised += palette
            done.stored += stored
    return done


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", type=Path, required=True)
    parser.add_argument("--pack", type=Path, required=True, help="a native build's content pack")
    parser.add_argument("--fonts-conf", type=Path, required=True)
    parser.add_argument("--packager", type=Path, required=True, help="emscripten's file_packager.py")
    parser.add_argument("--subsetter", required=True, help="fontTools' pyftsubset")
    parser.add_argument("--quantiser", required=True, help="pngquant")
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()

    named = manifest_files(args.manifest)
    missing = [name for name, _ in named if not (args.pack / name).is_file()]
    if missing:
        sys.exit("stage-pack: the pack in %s lacks %d files of the manifest, first %r"
                 % (args.pack, len(missing), missing[0]))
    page = [args.pack / name for name, section in named if section.startswith(PAGE_SECTION)]
    def at_start(name, section):
        return section == START_SECTION or name == MENU_MUSIC
    # The string tables of the language popup's section stay with the menus: the title reads
    # them too.
    def later_screen(name, section):
        return section in SCREEN_SECTIONS and not name.endswith(".plist")
    start = [args.pack / name for name, section in named if at_start(name, section)]
    screens = [args.pack / name for name, section in named if later_screen(name, section)]
    menus = [args.pack / name for name, section in named
             if section not in ACTIVITY_SECTIONS and not later_screen(name, section)
             and not at_start(name, section) and not section.startswith(PAGE_SECTION)]
    activities = [args.pack / name for name, section in named if section in ACTIVITY_SECTIONS]
    listed = {name for name, _ in named}
    activities += [path for path in sorted(args.pack.iterdir()) if path.is_file()
                   and path.suffix.lower() in GAME_FILES and path.name not in listed]

    title_face, popup_face = fc("-f", "%{file}", TITLE_FAMILY), fc("-f", "%{file}", POPUP_FAMILY)
    texts = list(game_texts(args.pack))
    other_scripts = [face for face in fallback_faces(texts, title_face)
                     if face not in (title_face, popup_face)]

    for source in page:
        shutil.copyfile(source, args.out / source.name)

    root = args.out / "stage"
    shutil.rmtree(root, ignore_errors=True)
    pictures = Staged()
    for name, files in (("start", start), ("menus", menus), ("screens", screens),
                        ("activities", activities)):
        pictures.add(stage(files, root / name / "pack", STORED_UP_TO[name], args.quantiser))
    stage([title_face], root / "menus" / "fonts")
    stage([args.fonts_conf], root / "menus" / "etc" / "fonts")
    stage([popup_face], root / "screens" / "fonts-more")
    subset_faces(other_scripts, texts, args.subsetter, root / "screens" / "fonts-more")

    report = []
    for name in ("start", "menus", "screens", "activities"):
        # Its one remark (build with FORCE_FILESYSTEM) is heeded; only a failure is shown.
        packed = subprocess.run([sys.executable, str(args.packager), "pack-%s.data" % name,
                                 "--preload", "%s@/" % (root / name),
                                 "--js-output=pack-%s.js" % name, "--no-node"],
                                cwd=args.out, capture_output=True, text=True)
        if packed.returncode != 0:
            sys.exit("stage-pack: file_packager failed:\n" + packed.stdout + packed.stderr)
        if name != "start":
            load_in_slices(args.out / ("pack-%s.js" % name))
        for suffix in ("data", "js"):
            path = args.out / ("pack-%s.%s" % (name, suffix))
            raw = path.read_bytes()
            report.append("%-22s %9d bytes, %9d gzip -9" % (path.name, len(raw),
                                                            len(gzip.compress(raw, 9))))
    (args.out / "pack-sizes.txt").write_text(
        "%d files before the first frame, %d for the title, %d after it, %d for the activities; "
        "of %d pictures %d quantised, %d stored uncompressed\n%s\n"
        % (len(start), len(menus) + 2, len(screens) + 1 + len(other_scripts), len(activities),
           pictures.pictures, pictures.quantised, pictures.stored, "\n".join(report)))
    shutil.rmtree(root)


if __name__ == "__main__":
    main()
