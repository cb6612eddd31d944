#!/usr/bin/env python3
"""Checks the layer rules of docs/architecture.md against every C++ source's #include lines.

Usage: check_layers.py [ROOT]      (ROOT defaults to the project folder holding this file's tests/)
       check_layers.py --self-test (checks the rules themselves on a table of includes)
Prints one line per broken rule (file:line: what is included, and the rule) and exits with 1 when a
rule is broken, 0 when none is.
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".cpp", ".h", ".hpp", ".inl", ".cc"}
# Folders searched; build output and version control are never read.
SEARCHED = ["engine", "sdk", "services", "integrations", "game", "app", "tools", "tests", "bench"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL = re.compile(r"^(SDL2/)?SDL[A-Za-z0-9_]*\.h$")

# (folder the including file is in, include prefixes it must not use, the rule as printed)
FORBIDDEN = [
    ("engine/", ["game/", "sdk/", "services/", "integrations/", "app/"],
     "engine/ includes only engine/ and third-party libraries"),
    ("sdk/", ["game/", "services/", "integrations/", "app/"],
     "sdk/ includes only sdk/, engine/core and third-party libraries"),
    ("services/", ["game/", "sdk/", "integrations/", "app/"],
     "services/ includes only engine/ and third-party libraries"),
    ("integrations/", ["game/", "app/"],
     "integrations/ includes engine/, sdk/ and services/, never game/"),
    ("game/", ["app/"], "game/ never includes the program (app/)"),
]


def rule_breaks(rel, target, quoted):
    """The rules the include `target` in the file `rel` (a path relative to the root) breaks."""
    broken = []
    if SDL.match(target) and not (rel.startswith("app/") or rel.startswith("tests/app/")):
        broken.append("only app/ (and its tests) includes SDL headers")
    if not quoted:
        return broken
    for folder, prefixes, rule in FORBIDDEN:
        if rel.startswith(folder) and any(target.startswith(p) for p in prefixes):
            broken.append(rule)
    if rel.startswith("sdk/") and target.startswith("engine/") and not target.startswith("engine/core/"):
        broken.append("sdk/ includes only sdk/, engine/core and third-party libraries")
    return broken


# (including file, include as written, whether it breaks a rule)
SELF_TEST_CASES = [
    ("engine/core/World.cpp", '"engine/core/Object.h"', False),
    ("engine/render/DrawList.cpp", '"engine/res/Resources.h"', False),
    ("engine/res/Prefab.cpp", '"game/Layers.h"', True),
    ("engine/ui/Canvas.cpp", '"sdk/core/Core/ZorvinCore.h"', True),
    ("engine/audio/AudioClip.cpp", '"services/social/Social.h"', True),
    ("engine/audio/AudioClip.cpp", '"integrations/Consent.h"', True),
    ("engine/render/Camera.cpp", "<SDL.h>", True),
    ("engine/render/Camera.cpp", "<SDL2/SDL_render.h>", True),
    ("sdk/core/Data/ZDataPool.cpp", '"engine/core/Application.h"', False),
    ("sdk/config/ZorvinConfig.cpp", '"sdk/core/Utils/JsonUtil.h"', False),
    ("sdk/analytics/Tracking.cpp", '"engine/res/Resources.h"', True),
    ("sdk/analytics/Tracking.cpp", '"game/data/GameProgress.h"', True),
    ("sdk/core/Net/Http.cpp", "<curl/curl.h>", False),
    ("services/social/Social.cpp", '"game/world/Flag.h"', True),
    ("integrations/Consent.cpp", '"game/ads/AdsManager.h"', True),
    ("integrations/Consent.cpp", '"sdk/core/Core/ZorvinCore.h"', False),
    ("game/world/Flag.cpp", '"engine/physics/Physics2D.h"', False),
    ("game/world/Flag.cpp", '"app/Program.h"', True),
    ("game/ui/hud/GameMenu.cpp", '"SDL_mixer.h"', True),
    ("app/sdl/FrontEnd.cpp", "<SDL.h>", False),
    ("tests/app/sdl/ScreenshotTest.cpp", "<SDL_image.h>", False),
    ("tests/engine/render/AtlasTest.cpp", "<SDL.h>", True),
    ("bench/render_frame_bench.cpp", "<SDL.h>", True),
    ("tools/artc/src/Image.cpp", "<stb_image.h>", False),
]


def self_test():
    failures = 0
    for rel, written, expected in SELF_TEST_CASES:
        m = INCLUDE.match("#include " + written)
        broken = bool(rule_breaks(rel, m.group(2), m.group(1) == '"'))
        if broken != expected:
            failures += 1
            print(f"self-test: {rel} including {written}: expected {'a break' if expected else 'no break'}")
    print(f"check_layers self-test: {len(SELF_TEST_CASES) - failures} of {len(SELF_TEST_CASES)} cases right")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    if not (root / "engine").is_dir():
        print(f"check_layers: {root} is not the project folder (no engine/)", file=sys.stderr)
        return 2
    breaks = []
    checked = 0
    for top in SEARCHED:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            checked += 1
            rel = path.relative_to(root).as_posix()
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    for rule in rule_breaks(rel, target, m.group(1) == '"'):
                        breaks.append(f"{rel}:{number}: includes {target}: {rule}")
    for b in breaks:
        print(b)
    if breaks:
        print(f"check_layers: {len(breaks)} include(s) break the layer rules (docs/architecture.md)")
        return 1
    print(f"check_layers: {checked} files, no include breaks the layer rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
