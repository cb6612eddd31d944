#!/usr/bin/env python3
"""Level sketches to Tiled maps.

A sketch (assets/levels/sketches/Level<N>.txt) is a level drawn as text: a short header, a character
grid with one character per tile, and legend lines for what a grid cannot say (pipe targets, platform
ends, boss wiring, enemy fields, checkpoint labels). The converter writes the Tiled map the game
loads (assets/levels/Level<N>.tmj) with the layers, tile set and set-up objects every level has.
docs/levels.md describes the format.

Usage:
  levelsketch.py SKETCH [-o MAP]    convert one sketch (MAP defaults to the Level<N>.tmj beside sketches/)
  levelsketch.py --all [--check]    convert every sketch in assets/levels/sketches; with --check, write
                                    nothing and fail when a shipped map differs from its sketch
A bad sketch is refused with "file:line:column: what is wrong (what was expected)" and exit code 1.
"""
import argparse
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "levels")
SKETCHES = os.path.join(LEVELS, "sketches")
PREFABS = os.path.join(ROOT, "assets", "resources", "Prefabs")

TILE = 32  # pixels per tile and per world unit in the maps

# The tile set every level names: the editor page of the tile atlas (assets/art/tiles). Tile ids
# never move; new tiles are appended, so only the sizes below grow.
TILESET = {
    "firstgid": 1,
    "name": "tiles",
    "image": "tiles_editor.png",
    "imagewidth": 1024,
    "imageheight": 256,
    "tilewidth": 32,
    "tileheight": 32,
    "margin": 1,
    "spacing": 4,
    "columns": 16,
    "tilecount": 84,
}

# Tile ids (gids, 1-based) of the tile set.
GROUND_BASE = {"grass": 1, "cave": 14, "castle": 27, "sand": 72}
EDGE = {"tl": 0, "t": 1, "tr": 2, "top": 3, "single": 4, "l": 5, "m": 6, "r": 7, "col": 8, "bl": 9, "b": 10,
        "br": 11, "col_b": 12}
WATER_TOP, WATER, LAVA_TOP, LAVA, SPIKES, FIREBAR_BLOCK = 48, 52, 53, 57, 61, 62
PIPE_TOP_L, PIPE_TOP_R, PIPE_BODY_L, PIPE_BODY_R = 64, 65, 66, 67

# Themes: the ground tiles of '#' and the background object (which also plays the theme's song).
THEMES = {
    "grassland": ("grass", "overworld"),
    "underground": ("cave", "underground"),
    "castle": ("castle", "castle"),
    "beach": ("sand", "beach"),
}
BACKGROUNDS = {"overworld": "BackgroundOverworld", "underground": "BackgroundUnderground",
               "castle": "BackgroundCastle", "hall": "BackgroundCastleHall", "beach": "BackgroundBeach"}

# Ground characters: '#' the theme's ground, '%' cave stone, '&' castle stone, '"' grass, '=' sand.
GROUND_CHARS = {"#": None, "%": "cave", "&": "castle", '"': "grass", "=": "sand"}
# Volumes drawn as tiles on the Decor layer and made into one rectangle object per block of cells.
VOLUME_CHARS = {"~": "Water", "L": "DeathZone", "^": "DeathZone", "!": "DeathZone"}
# Objects one character places: class, anchor, name prefix ("" leaves the object unnamed).
OBJECT_CHARS = {
    "@": ("Player", "player", "Player"),
    "o": ("StableCoin", "centre", ""),
    "*": ("StableStar", "centre", "Star"),
    "B": ("BasicBrick", "centre", ""),
    "?": ("ItemTile", "centre", ""),
    "M": ("ItemTileMushRoom", "centre", ""),
    "F": ("ItemTileFlower", "centre", ""),
    "S": ("ItemTileStar", "centre", ""),
    "X": ("ItemTileBomb", "centre", ""),
    "H": ("ItemTileHand", "centre", ""),
    "G": ("ItemTileMagnet", "centre", ""),
    "i": ("InvisibleTile", "centre", ""),
    "I": ("InvisibleTileMushRoom", "centre", ""),
    "$": ("MultiCoinBox", "centre", ""),
    "w": ("Walker", "ground", "Walker"),
    "s": ("Snail", "ground", "Snail"),
    "t": ("Tortoise", "ground", "Tortoise"),
    "c": ("Crab", "ground", "Crab"),
    "k": ("Cactus", "ground", "Cactus"),
    "p": ("EatingPlant", "ground", "Plant"),
    "f": ("FlyMonster", "centre", "Flyer"),
    "e": ("TracingMonster", "centre", "Tracer"),
    "P": ("EatingPlantPipe", "mouth", "PipePlant"),
    "C": ("Canon", "ground", "Canon"),
    "T": ("Trap", "ground", "Trap"),
    "b": ("FireBar", "centre", "FireBar"),
    "l": ("LavaFireball", "centre", "Lava"),
    "j": ("Springy", "ground", "Spring"),
    "K": ("ReviveMilestone", "top", "Checkpoint"),
    "|": ("Flag", "ground", "Flag"),
    "E": ("Castle", "ground", "Castle"),
}
# Three-tile platforms: three characters in a row make one platform at their centre.
PLATFORM_CHARS = {"_": "OnewayPlatform", "v": "FallDownPlatform", "u": "SinkPlatform"}
EMPTY = {".", " "}
BUILT_IN = set(GROUND_CHARS) | set(VOLUME_CHARS) | set(OBJECT_CHARS) | set(PLATFORM_CHARS) | EMPTY | {"[", "]"}

# Where a class sits in its cell when a legend line places it (default "centre").
CLASS_ANCHORS = {cls: anchor for cls, anchor, _ in OBJECT_CHARS.values()}
CLASS_ANCHORS.update({"PipeDown": "mouth", "PipeExit": "mouth", "PipeUp": "ground", "BossScorpion": "ground"})
ANCHORS = ("centre", "ground", "top", "mouth", "player")

REQUIRED_HEADER = ("title", "theme")
HEADER_KEYS = ("title", "theme", "background", "camera")


class SketchError(Exception):
    """A sketch that cannot be converted: where it is and what was expected there."""

    def __init__(self, path, line, column, message):
        where = path if line is None else (f"{path}:{line}" if column is None else f"{path}:{line}:{column}")
        super().__init__(f"{where}: {message}")


class Legend:
    """One legend line: `X = Class key=value ...` (Class `point` places a class-less point)."""

    def __init__(self, char, cls, props, line, columns):
        self.char, self.cls, self.props, self.line, self.columns = char, cls, props, line, columns


def _describe(chars):
    return ", ".join(f"'{c}'" for c in sorted(chars))


class Sketch:
    def __init__(self, path, text):
        self.path = path
        self.header = {}
        self.header_lines = {}
        self.rows = []
        self.grid_line = None  # file line of the first grid row
        self.legends = {}
        self._parse(text)

    def fail(self, line, column, message):
        raise SketchError(self.path, line, column, message)

    # --- reading ---------------------------------------------------------------------------------------
    def _parse(self, text):
        lines = text.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        section = "header"
        for number, raw in enumerate(lines, start=1):
            line = raw.rstrip("\r")
            if section == "grid":
                if line.strip() == "end":
                    section = "legend"
                    continue
                self.rows.append(line)
                continue
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if section == "header":
                if stripped == "grid:":
                    section = "grid"
                    self.grid_line = number + 1
                    continue
                key, sep, value = stripped.partition(":")
                key = key.strip()
                if not sep or key not in HEADER_KEYS:
                    self.fail(number, 1, f"expected a header line 'key: value' with key one of "
                                         f"{', '.join(HEADER_KEYS)}, or 'grid:' to start the grid; got '{stripped}'")
                if key in self.header:
                    self.fail(number, 1, f"header '{key}' given twice (first on line {self.header_lines[key]})")
                self.header[key] = value.strip()
                self.header_lines[key] = number
            else:
                self._parse_legend(number, line)
        if section == "header":
            self.fail(len(lines) + 1, None, "no grid: expected a line 'grid:', the rows, and a line 'end'")
        if section == "grid":
            self.fail(len(lines) + 1, None, "the grid is not closed: expected a line 'end' after the last row")
        for key in REQUIRED_HEADER:
            if key not in self.header:
                self.fail(1, None, f"missing header '{key}:' (expected before 'grid:')")
        if not self.rows:
            self.fail(self.grid_line, 1, "the grid has no rows")
        width = len(self.rows[0])
        for i, row in enumerate(self.rows):
            if len(row) != width:
                self.fail(self.grid_line + i, min(len(row), width) + 1,
                          f"row is {len(row)} tiles wide, expected {width} (the width of the first row)")
        theme = self.header["theme"]
        if theme not in THEMES:
            self.fail(self.header_lines["theme"], None,
                      f"unknown theme '{theme}' (expected one of {', '.join(THEMES)})")
        if "background" in self.header and self.header["background"] not in BACKGROUNDS:
            self.fail(self.header_lines["background"], None, f"unknown background '{self.header['background']}' "
                                                             f"(expected one of {', '.join(BACKGROUNDS)})")

    def _parse_legend(self, number, line):
        m = re.match(r"^\s*(\S)\s*=\s*(\S+)(.*)$", line)
        if not m:
            self.fail(number, 1, f"expected a legend line 'X = Class key=value ...', got '{line.strip()}'")
        char, cls, rest = m.group(1), m.group(2), m.group(3)
        if char in BUILT_IN:
            self.fail(number, m.start(1) + 1, f"'{char}' is a built-in tile and cannot be given a legend "
                                              f"(use a character that is not one of {_describe(BUILT_IN - EMPTY)})")
        if char in self.legends:
            self.fail(number, m.start(1) + 1, f"'{char}' has a legend already (line {self.legends[char].line})")
        if cls != "point" and not os.path.isfile(os.path.join(PREFABS, cls + ".json")):
            self.fail(number, m.start(2) + 1, f"no object class '{cls}' (expected a prefab in "
                                              f"assets/resources/Prefabs, or 'point' for a plain point)")
        props, columns = [], {}
        offset = m.start(3)
        for pm in re.finditer(r'\S+?=("[^"]*"|\S*)|\S+', rest):
            token = pm.group(0)
            col = offset + pm.start() + 1
            if "=" not in token:
                self.fail(number, col, f"expected key=value, got '{token}'")
            key, value = token.split("=", 1)
            if not key or value == "":
                self.fail(number, col, f"expected key=value with both parts, got '{token}'")
            props.append((key, value))
            columns[key] = col
        self.legends[char] = Legend(char, cls, props, number, columns)

    # --- the map -------------------------------------------------------------------------------------------
    @property
    def width(self):
        return len(self.rows[0])

    @property
    def height(self):
        return len(self.rows)

    def at(self, col, row):
        return self.rows[row][col]

    def convert(self):
        """The Tiled map of this sketch, as the JSON object Tiled writes."""
        theme_tiles, background = THEMES[self.header["theme"]]
        background = self.header.get("background", background)
        W, H = self.width, self.height
        for r, row in enumerate(self.rows):
            for c, ch in enumerate(row):
                if ch not in BUILT_IN and ch not in self.legends:
                    self.fail(self.grid_line + r, c + 1,
                              f"unknown tile '{ch}' (expected a built-in tile, or a legend line '{ch} = Class ...' "
                              f"after the grid)")

        ground = [0] * (W * H)
        decor = [0] * (W * H)
        water = self._water_cells()
        for c, r in water:
            decor[r * W + c] = WATER if (c, r - 1) in water else WATER_TOP
        placed = []  # (x px, y px, class, name prefix, legend or None, props, line, col)

        def solid_same(c, r, ch):
            if c < 0 or c >= W or r >= H:
                return True
            if r < 0:
                return False
            return self.at(c, r) == ch

        for r in range(H):
            for c in range(W):
                ch = self.at(c, r)
                line, col = self.grid_line + r, c + 1
                if ch in GROUND_CHARS:
                    ground[r * W + c] = GROUND_BASE[GROUND_CHARS[ch] or theme_tiles] + self._edge(c, r, ch, solid_same)
                elif ch == "[":
                    if c + 1 >= W or self.at(c + 1, r) != "]":
                        self.fail(line, col, "a pipe is two tiles wide: expected ']' right of '['")
                    top = r == 0 or self.at(c, r - 1) != "["
                    ground[r * W + c] = PIPE_TOP_L if top else PIPE_BODY_L
                    ground[r * W + c + 1] = PIPE_TOP_R if top else PIPE_BODY_R
                elif ch == "]":
                    if c == 0 or self.at(c - 1, r) != "[":
                        self.fail(line, col, "a pipe is two tiles wide: expected '[' left of ']'")
                elif ch == "~":
                    pass  # drawn below with every other water cell
                elif ch == "L":
                    decor[r * W + c] = LAVA_TOP if r == 0 or self.at(c, r - 1) != "L" else LAVA
                elif ch == "^":
                    decor[r * W + c] = SPIKES
                elif ch in OBJECT_CHARS:
                    cls, anchor, prefix = OBJECT_CHARS[ch]
                    if ch == "K" and (r + 1 >= H or not self._solid(c, r + 1)):
                        self.fail(line, col, "a checkpoint 'K' stands on the ground: expected a solid tile "
                                             "under it")
                    if ch == "b":
                        ground[r * W + c] = FIREBAR_BLOCK
                    props = [{"name": "milestoneText", "type": "string", "value": "Checkpoint"}] if ch == "K" else []
                    x, y = self._anchor(anchor, c, r)
                    placed.append((x, y, cls, prefix, None, props, line, col))
                elif ch in PLATFORM_CHARS:
                    run_start = c
                    while run_start > 0 and self.at(run_start - 1, r) == ch:
                        run_start -= 1
                    run_end = c
                    while run_end + 1 < W and self.at(run_end + 1, r) == ch:
                        run_end += 1
                    length = run_end - run_start + 1
                    if length % 3:
                        self.fail(line, run_start + 1, f"a platform is three '{ch}' in a row (or 6, 9...: one "
                                                       f"platform per three), got {length}")
                    if (c - run_start) % 3 == 1:
                        placed.append(((c + 0.5) * TILE, (r + 0.5) * TILE, PLATFORM_CHARS[ch], "", None, [],
                                       line, col))
                elif ch in self.legends:
                    legend = self.legends[ch]
                    anchor = CLASS_ANCHORS.get(legend.cls, "centre")
                    props = []
                    for key, value in legend.props:
                        if key == "anchor":
                            if value not in ANCHORS:
                                self.fail(legend.line, legend.columns[key],
                                          f"unknown anchor '{value}' (expected one of {', '.join(ANCHORS)})")
                            anchor = value
                        else:
                            props.append((key, value))
                    x, y = self._anchor(anchor, c, r)
                    prefix = "Point" if legend.cls == "point" else legend.cls
                    placed.append((x, y, legend.cls, prefix, legend, props, line, col))

        for ch in self.legends:
            if not any(ch in row for row in self.rows):
                legend = self.legends[ch]
                self.fail(legend.line, 1, f"'{ch}' has a legend but is not in the grid (expected at least one '{ch}')")
        counts = {}
        for item in placed:
            counts[item[2]] = counts.get(item[2], 0) + 1
        for cls, what in (("Player", "'@' (the player's start)"), ("Flag", "'|' (the flag)"),
                          ("Castle", "'E' (the castle)")):
            if counts.get(cls, 0) != 1:
                self.fail(self.grid_line, None, f"expected exactly one {what} in the grid, found {counts.get(cls, 0)}")

        # Object ids: the set-up objects first, then everything in the grid from left to right.
        placed.sort(key=lambda p: (p[0], p[1]))
        player = next(p for p in placed if p[2] == "Player")
        placed.remove(player)
        objects = []
        height_px = H * TILE
        objects.append(_point(1, "Background", BACKGROUNDS[background], 0, height_px))
        objects.append(_point(2, "Player", "Player", player[0], player[1]))
        camera = self._camera()
        objects.append(_point(3, "LevelCamera", "LevelCamera", 192, height_px - 224, [
            {"name": "CameraRig.follow", "type": "object", "value": 2}] + [
            {"name": f"CameraRig.bounds[{i}]", "type": "float", "value": float(v)} for i, v in enumerate(camera)]))
        objects.append(_point(4, "LevelServices", "LevelServices", 32, height_px - 32))
        next_id = 5
        numbers = {}
        by_char = {}
        pending = []
        for x, y, cls, prefix, legend, props, line, col in placed:
            name = ""
            if prefix:
                numbers[prefix] = numbers.get(prefix, 0) + 1
                name = prefix if cls in ("Flag", "Castle") else f"{prefix}{numbers[prefix]}"
            obj = _point(next_id, name, "" if cls == "point" else cls, x, y)
            if legend:
                by_char.setdefault(legend.char, []).append(next_id)
            pending.append((obj, legend, props))
            objects.append(obj)
            next_id += 1
        for obj, legend, props in pending:
            out = [] if legend else list(props)
            for key, value in props if legend else []:
                if key == "name":
                    obj["name"] = _unquote(value)
                    continue
                if key == "hidden":
                    if value not in ("true", "false"):
                        self.fail(legend.line, legend.columns[key], f"hidden is true or false, got '{value}'")
                    obj["visible"] = value != "true"
                    continue
                out.append(self._property(legend, key, value, by_char))
            if out:
                obj["properties"] = out
        for cls, rect in self._volumes():
            x0, y0, x1, y1 = rect
            objects.append({"id": next_id, "name": "", "type": cls, "x": _num(x0), "y": _num(y0),
                            "width": _num(x1 - x0), "height": _num(y1 - y0), "rotation": 0, "visible": True})
            next_id += 1

        properties = [{"name": "note", "type": "string", "value": self.header["title"]}]
        layers = [
            _tile_layer(1, "Decor", W, H, decor),
            _tile_layer(2, "Ground", W, H, ground, [{"name": "physicsLayer", "type": "int", "value": 3}]),
            {"id": 3, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
             "opacity": 1, "visible": True, "objects": objects},
        ]
        return {
            "compressionlevel": -1, "width": W, "height": H, "infinite": False, "orientation": "orthogonal",
            "renderorder": "right-down", "tiledversion": "1.8.2", "version": "1.8", "type": "map",
            "tilewidth": TILE, "tileheight": TILE, "nextlayerid": 4, "nextobjectid": next_id,
            "properties": properties, "tilesets": [dict(TILESET)], "layers": layers,
        }

    def _water_cells(self):
        """Every cell the water fills: the '~' cells, and an object drawn inside water (a coin, a star,
        a crab under the surface), which is a cell with water above it or with water the nearest
        plain cell away on both sides in its row. Computed once."""
        if getattr(self, "_water", None) is not None:
            return self._water
        W, H = self.width, self.height
        water = {(c, r) for r in range(H) for c in range(W) if self.at(c, r) == "~"}

        def holds_object(c, r):
            ch = self.at(c, r)
            return ch not in EMPTY and ch not in VOLUME_CHARS and not self._solid(c, r) and ch not in "[]"

        def water_side(c, r, step):
            c += step
            while 0 <= c < W and holds_object(c, r) and (c, r) not in water:
                c += step
            return 0 <= c < W and (c, r) in water

        changed = True
        while changed:
            changed = False
            for r in range(H):
                for c in range(W):
                    if (c, r) in water or not holds_object(c, r):
                        continue
                    if (r > 0 and (c, r - 1) in water) or (water_side(c, r, -1) and water_side(c, r, 1)):
                        water.add((c, r))
                        changed = True
        self._water = water
        return water

    def _solid(self, c, r):
        ch = self.at(c, r)
        return ch in GROUND_CHARS or ch in "[]" or ch == "b" or ch in "B?MFSXHGI$"

    @staticmethod
    def _edge(c, r, ch, same):
        up, down = same(c, r - 1, ch), same(c, r + 1, ch)
        left, right = same(c - 1, r, ch), same(c + 1, r, ch)
        if not up:
            if left and right:
                return EDGE["t"]
            if right:
                return EDGE["tl"]
            if left:
                return EDGE["tr"]
            return EDGE["top"] if down else EDGE["single"]
        if not down:
            if left and right:
                return EDGE["b"]
            if right:
                return EDGE["bl"]
            if left:
                return EDGE["br"]
            return EDGE["col_b"]
        if left and right:
            return EDGE["m"]
        if right:
            return EDGE["l"]
        if left:
            return EDGE["r"]
        return EDGE["col"]

    @staticmethod
    def _anchor(anchor, c, r):
        if anchor == "centre":
            return (c + 0.5) * TILE, (r + 0.5) * TILE
        if anchor == "ground":
            return (c + 0.5) * TILE, (r + 1) * TILE
        if anchor == "top":
            return (c + 0.5) * TILE, r * TILE
        if anchor == "mouth":  # marked above the left column of a pipe: the middle of the mouth's top
            return (c + 1) * TILE, (r + 1) * TILE
        return (c + 0.5) * TILE, (r + 1) * TILE - 12.8  # player: its origin 0.4 above the feet

    def _camera(self):
        if "camera" not in self.header:
            return [0, 0, self.width, self.height]
        parts = self.header["camera"].split()
        try:
            values = [float(p) for p in parts]
        except ValueError:
            values = []
        if len(values) != 4 or values[2] <= 0 or values[3] <= 0:
            self.fail(self.header_lines["camera"], None, f"camera is 'x y width height' in tiles with a positive "
                                                         f"width and height, got '{self.header['camera']}'")
        return values

    def _property(self, legend, key, value, by_char):
        col = legend.columns[key]
        if value == "@@":  # the player (the scorpion's `player`)
            return {"name": key, "type": "object", "value": 2}
        if value.startswith("@"):
            target = value[1:]
            ids = by_char.get(target, [])
            if len(target) != 1 or target not in self.legends:
                self.fail(legend.line, col, f"'{key}={value}': expected @X with X a legend character, or @@ "
                                            f"for the player")
            if len(ids) != 1:
                self.fail(legend.line, col, f"'{key}={value}': '{target}' is in the grid {len(ids)} times, expected "
                                            f"once (a reference names one object)")
            return {"name": key, "type": "object", "value": ids[0]}
        if value in ("true", "false"):
            return {"name": key, "type": "bool", "value": value == "true"}
        if re.fullmatch(r"-?\d+", value):
            return {"name": key, "type": "int", "value": int(value)}
        if re.fullmatch(r"-?\d+\.\d*|-?\.\d+", value):
            return {"name": key, "type": "float", "value": float(value)}
        return {"name": key, "type": "string", "value": _unquote(value)}

    def _volumes(self):
        """Water and death-zone rectangles in pixels: row runs of a volume's cells stacked into blocks.
        Every gap in the bottom row (a pit) also gets a death zone."""
        W, H = self.width, self.height
        kinds = {}
        water = self._water_cells()
        for r in range(H):
            for c in range(W):
                ch = self.at(c, r)
                kind = VOLUME_CHARS.get(ch)
                if (c, r) in water:
                    kind, ch = "Water", "~"
                if kind is None and r == H - 1 and ch in EMPTY:
                    kind, ch = "pit", "."
                if kind:
                    kinds[(c, r)] = (kind, ch)
        boxes = []
        open_blocks = {}  # (c0, c1, kind) -> first row of the block
        for r in range(H + 1):
            runs = []
            c = 0
            while r < H and c < W:
                if (c, r) in kinds:
                    kind = kinds[(c, r)]
                    c0 = c
                    while c + 1 < W and kinds.get((c + 1, r)) == kind:
                        c += 1
                    runs.append((c0, c, kind))
                c += 1
            for run in [k for k in open_blocks if k not in runs]:
                boxes.append((run, (open_blocks.pop(run), r - 1)))
            for run in runs:
                open_blocks.setdefault(run, r)
        out = []
        for (c0, c1, (kind, ch)), (r0, r1) in boxes:
            x0, x1 = c0 * TILE, (c1 + 1) * TILE
            y0, y1 = r0 * TILE, (r1 + 1) * TILE
            if kind == "Water" and not any((c, r0 - 1) in water for c in range(c0, c1 + 1)):
                # The surface sits a little below the tile's top, where the wave is drawn; a block
                # under more water (a pool below a narrower one) has no surface of its own.
                y0 += 12.8
            elif ch == "L":
                y0 += 19.2  # lava kills a little below its surface, so a jump may graze it
            out.append(("Water" if kind == "Water" else "DeathZone", (x0, y0, x1, y1)))
        out.sort(key=lambda v: (v[1][0], v[1][1]))
        return out


def _unquote(value):
    return value[1:-1] if len(value) >= 2 and value[0] == value[-1] == '"' else value


def _num(v):
    v = round(v, 4)
    return int(v) if float(v).is_integer() else v


def _point(oid, name, cls, x, y, properties=None):
    obj = {"id": oid, "name": name, "type": cls, "x": _num(x), "y": _num(y), "width": 0, "height": 0,
           "rotation": 0, "visible": True, "point": True}
    if properties:
        obj["properties"] = properties
    return obj


def _tile_layer(lid, name, w, h, data, properties=None):
    layer = {"id": lid, "name": name, "type": "tilelayer", "width": w, "height": h, "x": 0, "y": 0,
             "opacity": 1, "visible": True}
    if properties:
        layer["properties"] = properties
    layer["data"] = data
    return layer


def convert_file(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return Sketch(os.path.relpath(path, ROOT) if path.startswith(ROOT) else path, text).convert()


def dumps(tiled_map):
    return json.dumps(tiled_map, indent=1) + "\n"


def map_path_for(sketch_path):
    name = os.path.splitext(os.path.basename(sketch_path))[0]
    return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(sketch_path))), name + ".tmj")


def all_sketches():
    if not os.path.isdir(SKETCHES):
        return []
    return sorted(os.path.join(SKETCHES, f) for f in os.listdir(SKETCHES) if re.fullmatch(r"Level\d+\.txt", f))


def main(argv):
    parser = argparse.ArgumentParser(description="Converts level sketches to Tiled maps.")
    parser.add_argument("sketch", nargs="?", help="a sketch file (assets/levels/sketches/Level<N>.txt)")
    parser.add_argument("-o", "--output", help="the map to write (default: Level<N>.tmj beside sketches/)")
    parser.add_argument("--all", action="store_true", help="convert every sketch in assets/levels/sketches")
    parser.add_argument("--check", action="store_true", help="write nothing; fail when a map differs from its sketch")
    args = parser.parse_args(argv)
    if bool(args.sketch) == args.all:
        parser.error("give one sketch file or --all")
    jobs = all_sketches() if args.all else [args.sketch]
    if args.all and args.output:
        parser.error("--output goes with one sketch")
    status = 0
    for sketch in jobs:
        out = args.output or map_path_for(sketch)
        try:
            text = dumps(convert_file(sketch))
        except SketchError as e:
            print(e, file=sys.stderr)
            status = 1
            continue
        except OSError as e:
            print(f"{sketch}: cannot read: {e.strerror}", file=sys.stderr)
            status = 1
            continue
        rel = os.path.relpath(out)
        if args.check:
            try:
                with open(out, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print(f"{rel}: differs from {os.path.relpath(sketch)} (run tools/levelsketch/levelsketch.py "
                      f"{os.path.relpath(sketch)})", file=sys.stderr)
                status = 1
            continue
        tmp = out + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, out)
        print(f"{rel}: written from {os.path.relpath(sketch)}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
