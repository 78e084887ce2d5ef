#!/usr/bin/env python3
"""The include check on a small tree of its own: each crossing is reported with file, line and include, and the
includes the matrix allows pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        qtcore = os.path.join(root, "qt", "QtCore")
        os.makedirs(qtcore)
        for name in ("QString", "QTimer", "Qt", "qstring.h"):
            open(os.path.join(qtcore, name), "w").close()
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as file:
                file.write(text)
        result = subprocess.run([sys.executable, CHECK, "--root", root, "--qt-include", qtcore],
            capture_output=True, text=True)
        return result.returncode, result.stdout


class Check_Includes(unittest.TestCase):
    def test_crossings_are_reported_with_file_line_and_include(self):
        cases = [
            # (file, include, reported)
            ("src/config/settings.h", '"calibration/rpm_grid.h"', True),
            ("src/config/forms/form_dtb.cpp", '"link/forms/form_loader.h"', True),
            ("src/link/request_loop.cpp", '"link/forms/form_port.h"', True),
            ("src/link/request_loop.cpp", "<QColor>", True),
            ("src/platform/paths.cpp", "<QtWidgets/QWidget>", True),
            ("src/program/program_link.h", '"config/forms/text_layout.h"', True),
            ("src/ui3d/forms/vector_main.h", '"ui2d/forms/form_color.h"', True),
            ("src/zendar/zendar_host.cpp", '"ui3d/sorvik_host.h"', True),
            ("apps/Sorvik/main.cpp", '"ui2d/key_commands.h"', True),
            ("apps/Zendar/main.cpp", '"ui2d/forms/viretogas_program.h"', True),
            # Allowed: own core and forms, lower cores and forms, QtCore and standard headers in core code.
            ("src/link/request_loop.cpp", '"link/link_state.h"', False),
            ("src/link/request_loop.cpp", '"platform/paths.h"', False),
            ("src/link/request_loop.cpp", "<QString>", False),
            ("src/link/request_loop.cpp", "<QtCore/QTimer>", False),
            ("src/link/request_loop.cpp", "<Qt>", False),
            ("src/link/request_loop.cpp", "<queue>", False),
            ("src/calibration/forms/rpm_grid_editor.cpp", '"platform/forms/cfg_up_down.h"', False),
            ("src/calibration/forms/rpm_grid_editor.cpp", '"calibration/forms/wait_spinner.h"', False),
            ("src/ui2d/forms/form_viretogas.cpp", '"config/forms/configuration_page.h"', False),
            ("src/ui2d/forms/form_viretogas.cpp", "<QWidget>", False),
            ("apps/ViretoGAS/main.cpp", '"ui2d/forms/viretogas_program.h"', False),
            ("apps/Sorvik/main.cpp", '"ui3d/forms/sorvik_program.h"', False),
        ]
        for rel, include, reported in cases:
            with self.subTest(file=rel, include=include):
                code, out = run_check({rel: f"#pragma once\n#include {include}\n"})
                if reported:
                    self.assertEqual(code, 1, out)
                    self.assertIn(f"{rel}:2: #include {include}", out)
                else:
                    self.assertEqual(code, 0, out)

    def test_every_crossing_of_a_tree_is_listed(self):
        code, out = run_check(
            {
                "src/link/a.cpp": '#include "link/a.h"\n#include "calibration/b.h"\n\n#include <QPainter>\n',
                "src/config/forms/c.cpp": '// a comment\n#include "link/forms/d.h"\n',
            }
        )
        self.assertEqual(code, 1)
        self.assertIn('src/link/a.cpp:2: #include "calibration/b.h"', out)
        self.assertIn("src/link/a.cpp:4: #include <QPainter>", out)
        self.assertIn('src/config/forms/c.cpp:2: #include "link/forms/d.h"', out)
        self.assertNotIn("a.cpp:1:", out)


if __name__ == "__main__":
    unittest.main()
