#!/usr/bin/env python3
"""Black-box tests of the page commands: each test runs a copy of the command driver in a fresh
temporary folder (its own home, current folder and preferences folder beside the copy), sends it
requests and checks the replies, the files and what the commands asked of the platform.

Usage: command_tests.py DRIVER [unittest arguments]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

DRIVER = None

INVALID = "invalid args `{key}` for command `{command}`: "


def entry(index, label, spent=1, bin="Dev", date="2024-03-01T09:00:00Z"):
    return {"index": index, "label": label, "spent": spent, "bin": bin, "date": date}


class Sandbox:
    """A temporary folder holding bin/ (the driver copy), home/ and cwd/."""

    def __init__(self, test):
        self.root = Path(tempfile.mkdtemp(prefix="tembra-commands-"))
        test.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.bin = self.root / "bin"
        self.home = self.root / "home"
        self.cwd = self.root / "cwd"
        for folder in (self.bin, self.home, self.cwd):
            folder.mkdir()
        self.driver = self.bin / "tembra_command_driver"
        shutil.copy2(DRIVER, self.driver)

    @property
    def workspace(self):
        return self.home / ".kelvora" / "tembra"

    @property
    def preferences_file(self):
        return self.bin / "preferences" / "global_preferences"

    def store_preferences(self, **values):
        self.preferences_file.parent.mkdir(exist_ok=True)
        lines = ["global:"] + [f"  {key}: {json.dumps(value)}" for key, value in values.items()]
        self.preferences_file.write_text("\n".join(lines) + "\n", encoding="utf-8")

    def run(self, *requests, home=True, flags=()):
        """Sends (name, args) requests; returns the replies and the platform record."""
        command = [str(self.driver)]
        if home:
            command += ["--home", str(self.home)]
        command += list(flags)
        stdin = "".join(json.dumps({"cmd": name, "args": args}) + "\n" for name, args in requests)
        done = subprocess.run(command, input=stdin, capture_output=True, encoding="utf-8",
                              cwd=self.cwd, timeout=120)
        if done.returncode != 0:
            raise AssertionError(f"driver exited with {done.returncode}:\n{done.stderr}")
        # Not splitlines(): that also breaks at U+2028, which the driver writes unescaped.
        lines = [json.loads(line) for line in done.stdout.split("\n") if line]
        platform = lines.pop()["platform"]
        assert len(lines) == len(requests), done.stdout
        return lines, platform

    def reply(self, name, args=None, **options):
        replies, _ = self.run((name, args or {}), **options)
        return replies[0]

    def tree(self, exclude=("bin",)):
        """Every file and folder below the root with its bytes and modification time."""
        snapshot = {}
        for path in sorted(self.root.rglob("*")):
            relative = path.relative_to(self.root)
            if relative.parts[0] in exclude:
                continue
            info = path.lstat()
            content = path.read_bytes() if path.is_file() else None
            snapshot[str(relative)] = (content, info.st_mtime_ns)
        return snapshot


class DispatchTest(unittest.TestCase):
    def setUp(self):
        self.box = Sandbox(self)

    def test_names_match_exactly(self):
        for name in ["Read_hours", "READ_HOURS", " read_hours", "read_hours ", "read_hours\n",
                     "", "read", "read_hoursx", "invoke_handler"]:
            with self.subTest(name=name):
                self.assertEqual(self.box.reply(name, {"period": {"name": "a"}}),
                                 {"not_handled": True})

    def test_first_failing_key_rejects_and_nothing_is_touched(self):
        self.box.store_preferences(task_prefix="T-")
        self.box.workspace.mkdir(parents=True)
        period_file = self.box.workspace / "a.csv"
        period_file.write_bytes(b"label,spent,bin,date\nx,1,Dev,2024-03-01T09:00:00Z\n")
        os.utime(period_file, ns=(1_000_000_000, 1_000_000_000))
        cases = [
            # (command, args, failing key, decoder message or None for any)
            ("write_hours", {"period": {"name": "a"}}, "entries", None),
            ("write_hours", {"period": 5, "entries": "not a list"}, "period", None),
            ("write_hours", {"period": {"name": "a"}, "entries": [
                {"index": 0, "label": "x", "spent": 1, "bin": "Dev"}]},
             "entries", "missing field `date`"),
            ("write_hours", {"period": {"name": "a"}, "entries": [entry(0, "x", spent=65536)]},
             "entries", None),
            ("write_hours", {"entries": []}, "period", None),
            ("read_hours", {}, "period", None),
            ("read_hours", {"period": None}, "period", None),
            ("create_period", {"name": 5}, "name", None),
            ("create_period", {"period": "b"}, "name", None),
            ("export_to_clipboard", {"content": ["x"]}, "content", None),
            ("read_raw_value", {}, "identifier", None),
            ("write_raw_value", {"identifier": "task_prefix", "value": "x"}, "default", None),
            ("write_raw_value", {"identifier": "task_prefix", "default": ""}, "value", None),
            ("write_raw_value", {"identifier": 1, "value": 2}, "identifier", None),
        ]
        preferences_before = self.box.preferences_file.read_bytes()
        tree_before = self.box.tree()
        for command, args, key, message in cases:
            with self.subTest(command=command, args=args):
                replies, platform = self.box.run((command, args))
                error = replies[0].get("error")
                self.assertIsNotNone(error, replies[0])
                prefix = INVALID.format(key=key, command=command)
                self.assertTrue(error.startswith(prefix), error)
                self.assertGreater(len(error), len(prefix), "the decoder's message is missing")
                if message is not None:
                    self.assertEqual(error, prefix + message)
                self.assertEqual(platform["clipboard_writes"], [])
                self.assertEqual(self.box.tree(), tree_before)
                self.assertEqual(self.box.preferences_file.read_bytes(), preferences_before)

    def test_handle_keys_and_unknown_members_are_ignored(self):
        stored = [entry(0, "Review", 2), entry(1, "Testing", 3)]
        replies, _ = self.box.run(
            ("write_hours", {"period": {"name": "a"}, "entries": stored}),
            ("read_hours", {"period": {"name": "a"}, "appHandle": 5, "comment": [1, 2]}),
            ("current_version", {"handle": "forged"}),
            ("restart", {"appHandle": None}),
            flags=["--version", "0.4.0"])
        self.assertEqual(replies[0], {"ok": None})
        self.assertEqual(replies[1], {"ok": stored})
        self.assertEqual(replies[2], {"ok": "0.4.0"})
        self.assertEqual(replies[3], {"ok": None})

    def test_commands_without_page_keys_accept_an_empty_object(self):
        for name in ["current_version", "list_periods", "active_period", "workspace_location",
                     "restart", "show_preferences", "show_about"]:
            with self.subTest(name=name):
                self.assertIn("ok", self.box.reply(name, {}))

    def test_odd_arguments_never_crash_or_write_outside_the_workspace(self):
        values = [None, True, -1, 2.5, 1e308, 18446744073709551616, "", "x" * 10000, [], [[]],
                  {}, {"name": {"name": "a"}}, ["a", "b"], "\u0000", "\ud7ff\ue000"]
        commands = ["read_hours", "write_hours", "list_periods", "active_period",
                    "create_period", "workspace_location", "export_to_clipboard",
                    "current_version", "read_raw_value", "write_raw_value", "show_about"]
        keys = ["period", "entries", "name", "content", "identifier", "value", "default"]
        requests = [(command, {key: value for key in keys})
                    for command in commands for value in values]
        replies, _ = self.box.run(*requests, flags=["--dialog", "second"])
        for (command, args), reply in zip(requests, replies):
            self.assertTrue("ok" in reply or "error" in reply, (command, args, reply))
        outside = [path for path in self.box.tree(exclude=("bin",))
                   if not (path == "home" or path.startswith("home/.kelvora"))]
        self.assertEqual(outside, ["cwd"])


class WorkspaceTest(unittest.TestCase):
    def setUp(self):
        self.box = Sandbox(self)

    def test_default_workspace_is_created_in_the_profile_folder(self):
        self.assertEqual(self.box.reply("workspace_location"), {"ok": str(self.box.workspace)})
        self.assertTrue(self.box.workspace.is_dir())

    def test_without_profile_folder_or_location_there_is_no_workspace(self):
        replies, _ = self.box.run(
            ("workspace_location", {}), ("list_periods", {}), ("active_period", {}),
            ("read_hours", {"period": {"name": "a"}}),
            ("write_hours", {"period": {"name": "a"}, "entries": [entry(0, "x")]}),
            ("create_period", {"name": "b"}), home=False)
        self.assertEqual(replies, [{"ok": ""}, {"ok": []}, {"ok": []}, {"ok": []},
                                   {"ok": None}, {"ok": None}])
        self.assertEqual(list(self.box.tree(exclude=("bin",))), ["cwd", "home"])

    def test_stored_location_is_created_and_used(self):
        location = self.box.root / "data" / "hours"
        self.box.store_preferences(workspace_location=str(location))
        replies, _ = self.box.run(
            ("workspace_location", {}),
            ("write_hours", {"period": {"name": "a"}, "entries": [entry(0, "x")]}),
            ("list_periods", {}))
        self.assertEqual(replies, [{"ok": str(location)}, {"ok": None},
                                   {"ok": [{"name": "a"}]}])
        self.assertTrue((location / "a.csv").is_file())
        self.assertFalse(self.box.workspace.exists())

    def test_empty_stored_location_means_the_default(self):
        self.box.store_preferences(workspace_location="")
        self.assertEqual(self.box.reply("workspace_location"), {"ok": str(self.box.workspace)})

    def test_relative_location_resolves_against_the_current_folder(self):
        self.box.store_preferences(workspace_location="hours")
        replies, _ = self.box.run(("workspace_location", {}), ("create_period", {"name": "p"}))
        self.assertEqual(replies, [{"ok": "hours"}, {"ok": None}])
        self.assertEqual((self.box.cwd / "hours" / "p.csv").read_bytes(), b"")

    def test_location_naming_a_file_gives_no_workspace(self):
        blocker = self.box.root / "blocker"
        blocker.write_bytes(b"not a folder")
        self.box.store_preferences(workspace_location=str(blocker))
        tree_before = self.box.tree()
        replies, _ = self.box.run(
            ("workspace_location", {}), ("list_periods", {}), ("active_period", {}),
            ("read_hours", {"period": {"name": "a"}}),
            ("write_hours", {"period": {"name": "a"}, "entries": [entry(0, "x")]}),
            ("create_period", {"name": "b"}))
        self.assertEqual(replies, [{"ok": ""}, {"ok": []}, {"ok": []}, {"ok": []},
                                   {"ok": None}, {"ok": None}])
        self.assertEqual(self.box.tree(), tree_before)

    def test_location_written_by_a_command_counts_from_the_next_command(self):
        location = self.box.root / "elsewhere"
        replies, _ = self.box.run(
            ("workspace_location", {}),
            ("write_raw_value", {"identifier": "workspace_location", "value": str(location),
                                 "default": ""}),
            ("workspace_location", {}),
            ("write_raw_value", {"identifier": "workspace_location", "value": "", "default": ""}),
            ("workspace_location", {}))
        self.assertEqual([reply["ok"] for reply in replies],
                         [str(self.box.workspace), None, str(location), None,
                          str(self.box.workspace)])

    def test_entries_round_trip_in_index_order(self):
        written = [entry(2, "c, \"quoted\"\nline", 65535, "Ops", "2024-03-01T10:00:00+02:00"),
                   entry(0, "  a", 0, "", "2024-03-01T09:00:00.5Z"),
                   entry(1, "b", 3, "Dev", "2024-03-01T09:00:00Z")]
        replies, _ = self.box.run(
            ("write_hours", {"period": {"name": "p"}, "entries": written}),
            ("read_hours", {"period": ["p"]}))
        self.assertEqual(replies[0], {"ok": None})
        self.assertEqual(replies[1], {"ok": [
            entry(0, "  a", 0, "", "2024-03-01T09:00:00.500Z"),
            entry(1, "b", 3, "Dev", "2024-03-01T09:00:00Z"),
            entry(2, "c, \"quoted\"\nline", 65535, "Ops", "2024-03-01T08:00:00Z")]})

    def test_empty_write_leaves_an_empty_file(self):
        replies, _ = self.box.run(
            ("write_hours", {"period": {"name": "p"}, "entries": [entry(0, "x")]}),
            ("write_hours", {"period": {"name": "p"}, "entries": []}),
            ("read_hours", {"period": {"name": "p"}}))
        self.assertEqual(replies, [{"ok": None}, {"ok": None}, {"ok": []}])
        self.assertEqual((self.box.workspace / "p.csv").read_bytes(), b"")

    def test_malformed_row_gives_the_empty_list(self):
        self.box.workspace.mkdir(parents=True)
        (self.box.workspace / "p.csv").write_bytes(
            b"label,spent,bin,date\n"
            b"a,1,Dev,2024-03-01T09:00:00Z\n"
            b"b,2.5,Dev,2024-03-01T09:00:00Z\n")
        self.assertEqual(self.box.reply("read_hours", {"period": {"name": "p"}}), {"ok": []})

    def test_missing_period_file_reads_as_empty(self):
        self.assertEqual(self.box.reply("read_hours", {"period": {"name": ""}}), {"ok": []})

    def test_creating_an_existing_period_keeps_its_file(self):
        self.box.workspace.mkdir(parents=True)
        existing = self.box.workspace / "old.csv"
        existing.write_bytes(b"label,spent,bin,date\nx,1,Dev,2024-03-01T09:00:00Z\n")
        os.utime(existing, ns=(1_000_000_000, 1_000_000_000))
        before = existing.read_bytes()
        replies, _ = self.box.run(("create_period", {"name": "old"}),
                                  ("create_period", {"name": "new"}))
        self.assertEqual(replies, [{"ok": None}, {"ok": None}])
        self.assertEqual(existing.read_bytes(), before)
        self.assertEqual(existing.stat().st_mtime_ns, 1_000_000_000)
        self.assertEqual((self.box.workspace / "new.csv").read_bytes(), b"")

    def test_listing_and_the_active_period(self):
        self.box.workspace.mkdir(parents=True)
        replies, _ = self.box.run(
            ("active_period", {}),
            ("create_period", {"name": "a"}),
            ("write_hours", {"period": {"name": "b"}, "entries": [entry(0, "x")]}))
        self.assertEqual(replies[0], {"ok": []})
        os.utime(self.box.workspace / "a.csv", ns=(1_000_000_000, 1_000_000_000))
        replies, _ = self.box.run(("list_periods", {}), ("active_period", {}))
        self.assertCountEqual(replies[0]["ok"], [{"name": "a"}, {"name": "b"}])
        self.assertEqual(replies[1], {"ok": [{"name": "b"}]})
        (self.box.workspace / "notes.txt").write_text("newer than every period")
        self.assertEqual(self.box.reply("active_period"), {"ok": []})

    def test_names_that_leave_the_folder_touch_nothing(self):
        self.box.workspace.mkdir(parents=True)
        (self.box.home / "outside.csv").write_bytes(b"")
        names = ["../outside", "a/b", "/abs", "..\\x", "a\\b", "C:x", ":", "x\u0000y", "\u0000",
                 "../../cwd/x"]
        tree_before = self.box.tree()
        for name in names:
            with self.subTest(name=name):
                replies, _ = self.box.run(
                    ("create_period", {"name": name}),
                    ("write_hours", {"period": {"name": name}, "entries": [entry(0, "x")]}),
                    ("read_hours", {"period": {"name": name}}))
                self.assertEqual(replies, [{"ok": None}, {"ok": None}, {"ok": []}])
                self.assertEqual(self.box.tree(), tree_before)


class PreferenceAndPlatformTest(unittest.TestCase):
    def setUp(self):
        self.box = Sandbox(self)

    def test_preference_values(self):
        replies, _ = self.box.run(
            ("read_raw_value", {"identifier": "task_prefix"}),
            ("write_raw_value", {"identifier": "task_prefix", "value": "T-", "default": ""}),
            ("read_raw_value", {"identifier": "task_prefix"}),
            ("write_raw_value", {"identifier": "task_prefix", "value": "", "default": ""}),
            ("read_raw_value", {"identifier": "task_prefix"}),
            ("read_raw_value", {"identifier": "anything at all"}))
        self.assertEqual([reply["ok"] for reply in replies], ["", None, "T-", None, "", ""])
        self.assertNotIn("task_prefix", self.box.preferences_file.read_text(encoding="utf-8"))

    def test_malformed_preferences_file_reads_empty_and_is_kept(self):
        self.box.preferences_file.parent.mkdir()
        self.box.preferences_file.write_bytes(b"global: [unclosed\n")
        replies, _ = self.box.run(
            ("read_raw_value", {"identifier": "task_prefix"}),
            ("write_raw_value", {"identifier": "task_prefix", "value": "x", "default": ""}),
            ("workspace_location", {}))
        self.assertEqual([reply["ok"] for reply in replies], ["", None, str(self.box.workspace)])
        self.assertEqual(self.box.preferences_file.read_bytes(), b"global: [unclosed\n")

    def test_current_version(self):
        self.assertEqual(self.box.reply("current_version", flags=["--version", "0.4.0"]),
                         {"ok": "0.4.0"})
        self.assertEqual(self.box.reply("current_version"), {"ok": ""})

    def test_clipboard_text_is_fenced(self):
        cases = [
            ("", b"```\r\n\r\n```"),
            ("a\nb\n", b"```\r\na\nb\n\r\n```"),
            ("Review  2   Dev\r\nTOTAL   2", b"```\r\nReview  2   Dev\r\nTOTAL   2\r\n```"),
            ("\u00e9t\u00e9 \u2028 </script>", "```\r\n\u00e9t\u00e9 \u2028 </script>\r\n```"
             .encode("utf-8")),
        ]
        for content, expected in cases:
            with self.subTest(content=content):
                replies, platform = self.box.run(("export_to_clipboard", {"content": content}))
                self.assertEqual(replies, [{"ok": None}])
                self.assertEqual([text.encode("utf-8") for text in platform["clipboard_writes"]],
                                 [expected])

    def test_held_clipboard_is_not_reported(self):
        replies, platform = self.box.run(("export_to_clipboard", {"content": "x"}),
                                         ("current_version", {}),
                                         flags=["--clipboard", "held"])
        self.assertEqual(replies, [{"ok": None}, {"ok": ""}])
        self.assertEqual(platform["clipboard_writes"], [])

    def test_restart_asks_and_restarts_only_when_accepted(self):
        question = {"title": "Restart required",
                    "message": "Some preference changes require restart to take effect. "
                               "Do you want to restart now?",
                    "kind": "info", "first_button": "Restart", "second_button": "Not now"}
        cases = [("second", {"ok": None}, 0), ("closed", {"ok": None}, 0),
                 ("first", {"no_reply": True}, 1)]
        for answer, reply, restarts in cases:
            with self.subTest(answer=answer):
                replies, platform = self.box.run(("restart", {}), flags=["--dialog", answer])
                self.assertEqual(replies, [reply])
                self.assertEqual(platform["dialogs"], [question])
                self.assertEqual(platform["restarts"], restarts)
                self.assertEqual(platform["exits"], [])


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.box = Sandbox(self)

    def spec(self, label, title, width, height):
        return {"label": label, "page": "index.html", "title": title, "width": width,
                "height": height, "min_width": None, "min_height": None, "resizable": False,
                "maximizable": False, "decorations": False}

    def test_windows_are_built_as_specified(self):
        replies, platform = self.box.run(("show_preferences", {}), ("show_about", {}))
        self.assertEqual(replies, [{"ok": None}, {"ok": None}])
        self.assertEqual(platform["windows"], [
            self.spec("preferences", "Preferences", 500, 600),
            self.spec("about", "About tembra", 400, 500)])

    def test_window_already_open_is_answered_with_null(self):
        replies, platform = self.box.run(("show_about", {}), ("show_about", {}),
                                         ("show_preferences", {}),
                                         flags=["--open-window", "preferences"])
        self.assertEqual(replies, [{"ok": None}] * 3)
        self.assertEqual([spec["label"] for spec in platform["windows"]], ["about"])
        self.assertEqual(len(platform["window_failures"]), 2)


if __name__ == "__main__":
    DRIVER = Path(sys.argv.pop(1)).resolve()
    unittest.main(verbosity=2)
