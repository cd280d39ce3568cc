#!/usr/bin/env python3
"""The folder check on small made-up trees: what it must catch and what it must let through."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("game_folders.py")

# (what, {file under game/: the game headers it includes}, exit status, words the report must hold)
CASES = [
    ("one way only", {"core/A.cpp": ["game/shared/B.h"], "shared/B.h": []}, 0, []),
    ("two folders both ways", {"core/A.cpp": ["game/levels/B.h"], "levels/B.cpp": ["game/core/A.h"],
                               "core/A.h": [], "levels/B.h": []}, 1,
     ["game/core and game/levels include each other", "game/levels/B.cpp"]),
    ("both ways, written without the prefix", {"core/A.cpp": ["levels/B.h"], "levels/B.cpp": ["core/A.h"],
                                               "core/A.h": [], "levels/B.h": []}, 1,
     ["game/core and game/levels include each other"]),
    ("a detail folder counts as its parent", {"minigames/detail/X.cpp": ["game/core/A.h"], "core/A.h": [],
                                              "core/A.cpp": ["game/minigames/M.h"], "minigames/M.h": []}, 1,
     ["game/core and game/minigames include each other"]),
    ("panels and effects are folders of their own", {"ui/panels/P.cpp": ["game/ui/effects/E.h"],
                                                     "ui/effects/E.h": []}, 0, []),
    ("a loop through three folders", {"core/A.cpp": ["game/audio/B.h"], "audio/B.cpp": ["game/input/C.h"],
                                      "input/C.cpp": ["game/core/A.h"], "core/A.h": [], "audio/B.h": [],
                                      "input/C.h": []}, 1,
     ["a loop of includes through game/audio, game/core, game/input"]),
    ("a leaf that includes a folder", {"shared/S.cpp": ["game/audio/B.h"], "audio/B.h": []}, 1,
     ["game/shared is a leaf but includes game/audio", "game/shared/S.cpp"]),
    ("engine includes do not count", {"core/A.cpp": ["engine/core/engine.h"]}, 0, []),
]


class FolderCheckTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, includes in files.items():
                path = pathlib.Path(root, "game", name)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text("".join(f'#include "{i}"\n' for i in includes))
            return subprocess.run([sys.executable, str(CHECK), "--root", root], capture_output=True, text=True)

    def test_cases(self):
        for what, files, status, words in CASES:
            with self.subTest(what):
                done = self.run_check(files)
                self.assertEqual(done.returncode, status, done.stdout + done.stderr)
                for w in words:
                    self.assertIn(w, done.stdout)

    def test_no_game_folder_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            done = subprocess.run([sys.executable, str(CHECK), "--root", root], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("there is no game folder here", done.stderr)


if __name__ == "__main__":
    unittest.main()
