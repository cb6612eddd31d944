#!/usr/bin/env python3
"""Tests of the level sketch converter (tools/levelsketch): shipped maps match their sketches, a small
sketch becomes the objects and tiles the level rules ask for, and bad sketches are refused with the
file, line, column and what was expected."""
import json
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelsketch"))
import levelsketch  # noqa: E402

# A small level: a pipe down to a room and back, water, a pit, a platform, a checkpoint.
SMALL = """\
# a comment before the header
title: Level 99: test
theme: castle
background: hall
grid:
..............................
......D...........Q...........
......[]..o*......[]......___.
.@....[]..........[]..K...|..E
#######...~~~~################
#######...~~~~######...#######
end
D = PipeDown target=@Q speed=2.5 count=3 flag=true label="two words" who=@@
Q = PipeExit name=Back
"""


def convert(text, path="test.txt"):
    return levelsketch.Sketch(path, text).convert()


def objects(tiled_map):
    return next(layer for layer in tiled_map["layers"] if layer["type"] == "objectgroup")["objects"]


def layer(tiled_map, name):
    found = next(layer for layer in tiled_map["layers"] if layer["name"] == name)
    return found["data"], found["width"]


class ShippedMaps(unittest.TestCase):
    def test_every_sketched_level_equals_the_converters_output(self):
        sketches = levelsketch.all_sketches()
        self.assertTrue(sketches, "no sketches in assets/levels/sketches")
        for sketch in sketches:
            with self.subTest(sketch=os.path.basename(sketch)):
                target = levelsketch.map_path_for(sketch)
                self.assertTrue(os.path.isfile(target), f"{target} missing: convert {sketch}")
                with open(target, encoding="utf-8") as f:
                    shipped = f.read()
                self.assertEqual(shipped, levelsketch.dumps(levelsketch.convert_file(sketch)),
                                 f"{target} differs from its sketch: run tools/levelsketch/levelsketch.py --all")


class Conversion(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.map = convert(SMALL)
        cls.objects = objects(cls.map)
        cls.by_type = {}
        for o in cls.objects:
            cls.by_type.setdefault(o["type"], []).append(o)

    def test_map_frame_tileset_and_setup_objects(self):
        m = self.map
        self.assertEqual((m["width"], m["height"], m["tilewidth"]), (30, 6, 32))
        self.assertEqual(m["tilesets"][0]["image"], "tiles_editor.png")
        self.assertEqual([layer["name"] for layer in m["layers"]], ["Decor", "Ground", "Objects"])
        ground = m["layers"][1]
        self.assertEqual(ground["properties"], [{"name": "physicsLayer", "type": "int", "value": 3}])
        setup = [(o["id"], o["type"]) for o in self.objects[:4]]
        self.assertEqual(setup, [(1, "BackgroundCastleHall"), (2, "Player"), (3, "LevelCamera"), (4, "LevelServices")])
        camera = {p["name"]: p["value"] for p in self.objects[2]["properties"]}
        self.assertEqual(camera["CameraRig.follow"], 2)
        self.assertEqual([camera[f"CameraRig.bounds[{i}]"] for i in range(4)], [0.0, 0.0, 30.0, 6.0])
        self.assertEqual(self.objects[0]["y"], 6 * 32)  # the background at world (0, 0)
        self.assertEqual(m["nextobjectid"], max(o["id"] for o in self.objects) + 1)
        props = {p["name"]: p["value"] for p in m["properties"]}
        self.assertEqual(props, {"note": "Level 99: test"})

    def test_anchors_follow_the_object_rules(self):
        player = self.by_type["Player"][0]
        self.assertEqual((player["x"], player["y"]), (1.5 * 32, 4 * 32 - 12.8))  # feet on the ground, 0.4 up
        checkpoint = self.by_type["ReviveMilestone"][0]
        self.assertEqual((checkpoint["x"], checkpoint["y"]), (22.5 * 32, 3 * 32))  # one unit above the ground
        self.assertEqual(checkpoint["properties"][0]["name"], "milestoneText")
        flag, castle = self.by_type["Flag"][0], self.by_type["Castle"][0]
        self.assertEqual((flag["y"], castle["y"]), (128, 128))
        pipe = self.by_type["PipeDown"][0]
        self.assertEqual((pipe["x"], pipe["y"]), (7 * 32, 2 * 32))  # the middle of the mouth's top
        coin, star = self.by_type["StableCoin"][0], self.by_type["StableStar"][0]
        self.assertEqual((coin["x"], coin["y"], star["name"]), (10.5 * 32, 2.5 * 32, "Star1"))
        platforms = self.by_type["OnewayPlatform"]
        self.assertEqual([(p["x"], p["y"]) for p in platforms], [(27.5 * 32, 2.5 * 32)])  # centre of three tiles

    def test_legend_properties_are_typed_and_references_name_object_ids(self):
        pipe = self.by_type["PipeDown"][0]
        exit_id = self.by_type["PipeExit"][0]["id"]
        self.assertEqual(self.by_type["PipeExit"][0]["name"], "Back")
        self.assertEqual(pipe["properties"], [
            {"name": "target", "type": "object", "value": exit_id},
            {"name": "speed", "type": "float", "value": 2.5},
            {"name": "count", "type": "int", "value": 3},
            {"name": "flag", "type": "bool", "value": True},
            {"name": "label", "type": "string", "value": "two words"},
            {"name": "who", "type": "object", "value": 2},  # @@: the player
        ])

    def test_ground_pipes_and_water_tiles(self):
        ground, w = layer(self.map, "Ground")
        castle = levelsketch.GROUND_BASE["castle"]
        edge = levelsketch.EDGE
        # Row 4: the top of the ground; the map's left edge continues the ground, the pool bank does not.
        self.assertEqual(ground[4 * w + 0], castle + edge["t"])
        self.assertEqual(ground[4 * w + 6], castle + edge["tr"])
        self.assertEqual(ground[4 * w + 14], castle + edge["tl"])
        self.assertEqual(ground[5 * w + 6], castle + edge["r"])  # the bottom row counts the map's edge as ground
        self.assertEqual((ground[2 * w + 6], ground[2 * w + 7]), (levelsketch.PIPE_TOP_L, levelsketch.PIPE_TOP_R))
        self.assertEqual((ground[3 * w + 6], ground[3 * w + 7]), (levelsketch.PIPE_BODY_L, levelsketch.PIPE_BODY_R))
        decor, _ = layer(self.map, "Decor")
        self.assertEqual((decor[4 * w + 10], decor[5 * w + 10]), (levelsketch.WATER_TOP, levelsketch.WATER))

    def test_water_and_pits_become_one_rectangle_each(self):
        water = self.by_type["Water"]
        self.assertEqual([(o["x"], o["y"], o["width"], o["height"]) for o in water], [(320, 140.8, 128, 51.2)])
        pits = self.by_type["DeathZone"]
        self.assertEqual([(o["x"], o["y"], o["width"], o["height"]) for o in pits], [(224, 160, 96, 32), (640, 160, 96, 32)])

    def test_objects_drawn_in_water_are_under_water_and_stacked_water_has_one_surface(self):
        # A coin and a star drawn in a pool's top row, over a wider pool: the water fills the objects'
        # cells (tiles and volume), and only the top block has its surface below its top row, so no dry
        # band separates the two.
        m = convert("title: Level 98: pools\ntheme: beach\ngrid:\n"
                    "............\n"
                    ".@.......|.E\n"
                    "##~o*~######\n"
                    "##~~~~~~~###\n"
                    "############\n"
                    "end\n")
        decor, w = layer(m, "Decor")
        top, deep = levelsketch.WATER_TOP, levelsketch.WATER
        self.assertEqual([decor[2 * w + c] for c in range(2, 6)], [top] * 4)
        self.assertEqual([decor[3 * w + c] for c in range(2, 9)], [deep] * 4 + [top] * 3)
        water = sorted((o["x"], o["y"], o["width"], o["height"]) for o in objects(m) if o["type"] == "Water")
        self.assertEqual(water, [(64, 2 * 32 + 12.8, 128, 32 - 12.8), (64, 3 * 32, 224, 32)])
        self.assertEqual([o["type"] for o in objects(m) if o["type"] in ("StableCoin", "StableStar")],
                         ["StableCoin", "StableStar"])

    def test_the_theme_gives_the_background_and_the_camera_may_be_narrowed(self):
        text = SMALL.replace("background: hall\n", "camera: 0 1 20 5\n").replace("theme: castle", "theme: beach")
        m = convert(text)
        objs = objects(m)
        self.assertEqual(objs[0]["type"], "BackgroundBeach")
        self.assertEqual([p["value"] for p in objs[2]["properties"][1:]], [0.0, 1.0, 20.0, 5.0])
        ground, w = layer(m, "Ground")
        self.assertEqual(ground[4 * w], levelsketch.GROUND_BASE["sand"] + levelsketch.EDGE["t"])


class BadSketches(unittest.TestCase):
    CASES = [
        # (what is wrong, change to SMALL (old, new), expected message start, expected text)
        ("unknown tile", (".@....", ".@..Z."), "bad.txt:9:5:", "unknown tile 'Z'"),
        ("short row", ("......D...........Q...........\n", "......D...........Q\n"), "bad.txt:7:20:",
         "row is 19 tiles wide, expected 30"),
        ("no theme", ("theme: castle\n", ""), "bad.txt:1:", "missing header 'theme:'"),
        ("unknown theme", ("theme: castle", "theme: lava"), "bad.txt:3:", "unknown theme 'lava'"),
        ("bad header line", ("background: hall", "tempo fast"), "bad.txt:4:1:", "expected a header line"),
        ("unknown background", ("background: hall", "background: moon"), "bad.txt:4:", "unknown background 'moon'"),
        ("grid not closed", ("end\n", "\n"), "bad.txt:", "the grid is not closed"),
        ("no player", (".@....", "......"), "bad.txt:6:", "exactly one '@'"),
        ("no castle", ("..E\n", "...\n"), "bad.txt:6:", "exactly one 'E'"),
        ("half a pipe", ("......[]..o*", "......[...o*"), "bad.txt:8:7:", "expected ']' right of '['"),
        ("short platform", ("......___.", ".......__."), "bad.txt:8:28:", "a platform is three '_'"),
        ("reference to nothing", ("target=@Q", "target=@Y"), "bad.txt:13:14:", "expected @X with X a legend"),
        ("unknown class", ("Q = PipeExit", "Q = PipeExist"), "bad.txt:14:5:", "no object class 'PipeExist'"),
        ("legend on a built-in", ("Q = PipeExit name=Back", "Q = PipeExit name=Back\no = Walker"), "bad.txt:15:1:",
         "'o' is a built-in tile"),
        ("unused legend", ("Q = PipeExit name=Back", "Q = PipeExit name=Back\nY = Walker"), "bad.txt:15:1:",
         "'Y' has a legend but is not in the grid"),
        ("bad property", ("count=3", "count"), "bad.txt:13:34:", "expected key=value"),
        ("bad camera", ("background: hall", "camera: 0 0 -4 5"), "bad.txt:4:", "camera is 'x y width height'"),
    ]

    def test_bad_sketches_are_refused_with_file_line_column_and_expectation(self):
        for what, (old, new), where, expected in self.CASES:
            with self.subTest(what=what):
                self.assertIn(old, SMALL)
                with self.assertRaises(levelsketch.SketchError) as caught:
                    convert(SMALL.replace(old, new, 1), "bad.txt")
                message = str(caught.exception)
                self.assertTrue(message.startswith(where), message)
                self.assertIn(expected, message)

    def test_a_checkpoint_in_the_air_is_refused(self):
        text = SMALL.replace("......[]..o*......[]......___.", "......[]..o*......[]..K...___.").replace(
            "..K...|", "......|")
        with self.assertRaises(levelsketch.SketchError) as caught:
            convert(text, "bad.txt")
        self.assertTrue(str(caught.exception).startswith("bad.txt:8:23:"), str(caught.exception))
        self.assertIn("expected a solid tile under it", str(caught.exception))

    def test_the_command_line_reports_the_error_and_fails(self):
        import subprocess
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            bad = os.path.join(tmp, "Level98.txt")
            with open(bad, "w") as f:
                f.write(SMALL.replace("theme: castle", "theme: lava"))
            out = os.path.join(tmp, "out.tmj")
            run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "levelsketch", "levelsketch.py"), bad,
                                  "-o", out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("Level98.txt:3: unknown theme 'lava'", run.stderr)
            self.assertFalse(os.path.exists(out))
            good = os.path.join(tmp, "Level97.txt")
            with open(good, "w") as f:
                f.write(SMALL)
            run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "levelsketch", "levelsketch.py"), good,
                                  "-o", out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(out) as f:
                self.assertEqual(json.load(f)["width"], 30)


if __name__ == "__main__":
    unittest.main()
