#!/usr/bin/env python3
"""Black-box tests of the page commands: each test runs a copy of the command driver in a fresh
temporary folder (its own home, current folder and preferences folder beside the copy), sends it
requests and checks the replies, the files and what the commands asked of the platform.

Usage: command_tests.py DRIVER [unittest arguments]
"""

import fcntl
import json
import os
import re
import resource
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

DRIVER = None

INVALID = "invalid args `{key}` for command `{command}`: "
NOBODY = 65534


def entry(index, label, spent=1, bin="Dev", date="2024-03-01T09:00:00Z"):
    return {"index": index, "label": label, "spent": spent, "bin": bin, "date": date}


def skip_unless_root(test, what):
    """Skips the test (or its current subtest) for an ordinary user: what it does needs root."""
    if os.geteuid() != 0:
        test.skipTest(f"needs root: {what}")


class Sandbox:
    """A temporary folder holding bin/ (the driver copy), home/ and cwd/."""

    def __init__(self, test):
        self.test = test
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

    def run(self, *requests, home=True, flags=(), read_only=(), file_size_limit=None,
            same_pid=False, killed_by=None, as_user=False, traced_to=None, timeout=120):
        """Sends (name, args) requests; returns the replies and the platform record.

        read_only: folders mounted read-only for the run (a bind mount in a private mount
        namespace, since root ignores permission bits). file_size_limit: bytes any file may grow
        to, as a full disk would allow; with killed_by=signal.SIGXFSZ the limit kills the driver
        instead of failing the write, and the run answers nothing. same_pid: the driver gets the
        same process id in every such run (the first child in a private pid namespace).
        as_user: the driver runs as an ordinary user, for whom permission bits count (from a root
        test run, as nobody, with the sandbox handed over to it). traced_to: a file that strace
        writes the driver's file system calls to.
        """
        command = [str(self.driver)]
        if home:
            command += ["--home", str(self.home)]
        command += list(flags)
        if read_only or same_pid:
            skip_unless_root(self.test, "a private " + ("pid" if same_pid else "mount") +
                             " namespace (unshare)")
            # Each folder before "--" is remounted read-only; then the driver runs as a child (not
            # exec'd), so that in a pid namespace it is always process 2.
            script = ('for p do if [ "$p" = -- ]; then shift; break; fi; '
                      'mount --bind "$p" "$p" && mount -o remount,bind,ro "$p" || exit 97; '
                      'shift; done; "$@"; exit $?')
            namespaces = ["-m"] + (["-p", "-f"] if same_pid else [])
            command = (["unshare", *namespaces, "sh", "-c", script, "sh"] +
                       [str(folder) for folder in read_only] + ["--"] + command)
        if as_user and os.geteuid() == 0:
            for path in [self.root, *self.root.rglob("*")]:
                os.lchown(path, NOBODY, NOBODY)
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       *command]
        if traced_to is not None:
            command = ["strace", "-f", "-qq", "-o", str(traced_to),
                       "-e", "trace=%file,fchmod", *command]

        # LeakSanitizer cannot run under a tracer.
        env = dict(os.environ)
        if traced_to is not None:
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"

        def limit_file_size():
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
                if killed_by is None:
                    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        stdin = "".join(json.dumps({"cmd": name, "args": args}) + "\n" for name, args in requests)
        done = subprocess.run(command, input=stdin, capture_output=True, encoding="utf-8",
                              cwd=self.cwd, timeout=timeout, preexec_fn=limit_file_size, env=env)
        if killed_by is not None:
            if done.returncode not in (-killed_by, 128 + killed_by):
                raise AssertionError(f"driver was not killed by {killed_by}: {done.returncode}")
            return [], None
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

    def tree(self, exclude=("bin",), below=None):
        """Every file and folder below the root (or below `below`) with its bytes and
        modification time."""
        snapshot = {}
        top = below or self.root
        for path in sorted(top.rglob("*")):
            relative = path.relative_to(top)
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
        self.assertIn("error", replies.pop(4))
        self.assertEqual(replies, [{"ok": ""}, {"ok": []}, {"ok": []}, {"ok": []},
                                   {"ok": None}])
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

    def test_unusable_location_gives_no_workspace(self):
        blocker = self.box.root / "blocker"
        blocker.write_bytes(b"not a folder")
        (self.box.root / "before").mkdir()
        (self.box.root / "before" / "a.csv").write_bytes(b"")
        # (what, stored location)
        cases = [("naming a file", str(blocker)),
                 ("holding NUL", str(self.box.root / "before") + "\u0000after")]
        for what, location in cases:
            with self.subTest(what):
                self.box.store_preferences(workspace_location=location)
                tree_before = self.box.tree()
                replies, _ = self.box.run(
                    ("workspace_location", {}), ("list_periods", {}), ("active_period", {}),
                    ("read_hours", {"period": {"name": "a"}}),
                    ("write_hours", {"period": {"name": "a"}, "entries": [entry(0, "x")]}),
                    ("create_period", {"name": "b"}))
                self.assertIn("error", replies.pop(4))
                self.assertEqual(replies, [{"ok": ""}, {"ok": []}, {"ok": []}, {"ok": []},
                                           {"ok": None}])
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

    def test_folders_deleted_between_two_commands_are_created_again(self):
        # One driver, the folders removed while it runs: every command resolves them afresh.
        driver = subprocess.Popen([str(self.box.driver), "--home", str(self.box.home)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  encoding="utf-8", cwd=self.box.cwd)

        def reply(name, args):
            driver.stdin.write(json.dumps({"cmd": name, "args": args}) + "\n")
            driver.stdin.flush()
            return json.loads(driver.stdout.readline())

        write = ("write_hours", {"period": {"name": "p"}, "entries": [entry(0, "x")]})
        prefix = ("write_raw_value", {"identifier": "task_prefix", "value": "T-", "default": ""})
        self.assertEqual([reply(*write), reply(*prefix)], [{"ok": None}, {"ok": None}])
        shutil.rmtree(self.box.workspace)
        shutil.rmtree(self.box.preferences_file.parent)
        self.assertEqual(reply("read_hours", {"period": {"name": "p"}}), {"ok": []})
        self.assertEqual(reply("read_raw_value", {"identifier": "task_prefix"}), {"ok": ""})
        self.assertEqual(list(self.box.workspace.iterdir()), [])
        self.assertTrue(self.box.preferences_file.parent.is_dir())
        self.assertEqual([reply(*write), reply(*prefix)], [{"ok": None}, {"ok": None}])
        self.assertTrue((self.box.workspace / "p.csv").is_file())
        driver.stdin.close()
        driver.stdout.read()
        self.assertEqual(driver.wait(timeout=60), 0)
        driver.stdout.close()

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
                self.assertIn("error", replies[1])
                self.assertEqual([replies[0], replies[2]], [{"ok": None}, {"ok": []}])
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
        self.assertEqual(replies[0], {"ok": ""})
        self.assertIn("error", replies[1])
        self.assertEqual(replies[2], {"ok": str(self.box.workspace)})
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


HEADER = b"label,spent,bin,date\n"
ROW = b"kept,2,Dev,2024-03-01T09:00:00Z\n"


def write_args(name, *entries):
    return {"period": {"name": name}, "entries": list(entries) or [entry(0, "new")]}


class SavedDataTest(unittest.TestCase):
    """Nothing the user saved is lost silently: a write that did not happen is a rejection, and
    no file the user may still mend is replaced."""

    def setUp(self):
        self.box = Sandbox(self)
        self.box.workspace.mkdir(parents=True)

    def period(self, name="p"):
        return self.box.workspace / f"{name}.csv"

    def assert_rejected(self, reply, *parts):
        self.assertIn("error", reply)
        for part in parts:
            self.assertIn(part, reply["error"])

    def test_a_save_that_did_not_write_is_rejected_and_keeps_the_file(self):
        blocker = self.box.root / "blocker"
        blocker.write_bytes(b"not a folder")
        cases = [
            # (what, name, run options, preferences, parts of the message)
            ("read-only workspace", "p", {"read_only": [self.box.workspace]}, {},
             ["Read-only file system"]),
            ("full disk", "p", {"file_size_limit": 64}, {}, ["File too large"]),
            ("no workspace", "p", {"home": False}, {}, ["Home directory is empty"]),
            ("location naming a file", "p", {}, {"workspace_location": str(blocker)},
             ["Working directory was not created"]),
            ("refused name", "a/b", {}, {}, ["a period name may not hold"]),
            ("name too long", "n" * 252, {}, {}, ["File name too long"]),
        ]
        for what, name, options, preferences, parts in cases:
            with self.subTest(what):
                self.box.store_preferences(**preferences)
                self.period().write_bytes(HEADER + ROW)
                before = self.box.tree()
                many = [entry(i, "x" * 50) for i in range(50)]
                replies, _ = self.box.run(("write_hours", write_args(name, *many)), **options)
                self.assert_rejected(replies[0], f'period "{name}"', *parts)
                # The same entries and the same files; a folder's time may show a temporary file
                # that came and went.
                after = self.box.tree()
                self.assertEqual(sorted(after), sorted(before))
                self.assertEqual({k: v for k, v in after.items() if v[0] is not None},
                                 {k: v for k, v in before.items() if v[0] is not None})

    def test_a_preference_that_was_not_written_is_rejected_and_keeps_the_file(self):
        prefs = self.box.preferences_file
        cases = [
            # (what, file content or maker, run options, parts of the message)
            ("malformed file", b"global: [unclosed\n", {}, ["did not find expected"]),
            ("not UTF-8", b"global:\n  task_prefix: \xff\n", {}, ["valid UTF-8"]),
            ("nested too deeply", b"global: " + b"[" * 100_000, {}, ["nested too deeply"]),
            ("read-only folder", b"global:\n  task_prefix: kept\n",
             {"read_only": [prefs.parent]}, ["Read-only file system"]),
            ("full disk", b"global:\n  task_prefix: kept\n", {"file_size_limit": 8},
             ["File too large"]),
            ("folder in place of the file", "folder", {}, ["Is a directory"]),
            # The reader's messages say where it stopped, the very start included.
            ("no global", b"theme: dark\n", {}, ["missing field `global` at line 1 column 1"]),
            ("global twice", b"global: {}\nglobal: {}\n", {},
             ["duplicate field `global` at line 2 column 1"]),
        ]
        for what, content, options, parts in cases:
            with self.subTest(what):
                shutil.rmtree(prefs.parent, ignore_errors=True)
                prefs.parent.mkdir()
                if content == "folder":
                    prefs.mkdir()
                else:
                    prefs.write_bytes(content)
                before = self.box.tree(exclude=(), below=prefs.parent)
                replies, _ = self.box.run(
                    ("write_raw_value", {"identifier": "task_prefix", "value": "lost?",
                                         "default": ""}),
                    ("read_raw_value", {"identifier": "task_prefix"}), **options)
                self.assert_rejected(replies[0], 'preference "task_prefix"', *parts)
                self.assertIn(replies[1]["ok"], ["", "kept"])
                self.assertTrue(self.box.tree(exclude=(), below=prefs.parent) == before)

    def test_without_a_preferences_folder_nothing_is_written_and_that_is_said(self):
        (self.box.bin / "preferences").write_bytes(b"a file in the folder's place")
        replies, _ = self.box.run(
            ("write_raw_value", {"identifier": "task_prefix", "value": "x", "default": ""}),
            ("read_raw_value", {"identifier": "task_prefix"}))
        self.assert_rejected(replies[0], 'preference "task_prefix"')
        self.assertEqual(replies[1], {"ok": ""})

    def test_a_period_file_that_does_not_read_is_never_replaced(self):
        cases = {
            "spent too large": HEADER + ROW + b"x,70000,Dev,2024-03-01T09:00:00Z\n",
            "spent with a fraction": HEADER + ROW + b"x,2.5,Dev,2024-03-01T09:00:00Z\n",
            "byte-order mark": b"\xef\xbb\xbf" + HEADER + ROW,
            "not UTF-8": HEADER + ROW + b"\xff,1,Dev,2024-03-01T09:00:00Z\n",
            "field missing": HEADER + ROW + b"x,1,Dev\n",
            "column missing": b"label,spent,bin\nkept,2,Dev\n",
            "date out of range in UTC": HEADER + b"x,1,Dev,+999999-12-31T23:59:59-23:59\n",
            "date not a date": HEADER + ROW + b"x,1,Dev,yesterday\n",
            "leap second before 23:59 UTC": HEADER + ROW + b"x,1,Dev,1998-12-31T23:58:60Z\n",
        }
        for what, content in cases.items():
            with self.subTest(what):
                self.period().write_bytes(content)
                replies, _ = self.box.run(
                    ("read_hours", {"period": {"name": "p"}}),
                    ("write_hours", write_args("p")),
                    ("read_hours", {"period": {"name": "p"}}))
                self.assertEqual(replies[0], {"ok": []})
                self.assert_rejected(replies[1], 'period "p"', "not replaced")
                self.assertEqual(replies[2], {"ok": []})
                self.assertEqual(self.period().read_bytes(), content)

    def test_every_row_has_an_index_of_its_own(self):
        row = b"r,1,Dev,2024-03-01T09:00:00Z\n"
        most = [entry(i, "r") for i in range(65536)]
        self.period().write_bytes(HEADER + row * 65536)
        replies, _ = self.box.run(("read_hours", {"period": {"name": "p"}}),
                                  ("write_hours", write_args("p", *most)))
        self.assertEqual(replies, [{"ok": most}, {"ok": None}])
        self.assertEqual(self.period().read_bytes(), HEADER + row * 65536)

        # One row more: row 65,536 would read as index 0 and a save would interleave the rows.
        too_many = HEADER + row * 65536 + b"last,1,Dev,2024-03-01T09:00:00Z\n"
        self.period().write_bytes(too_many)
        replies, _ = self.box.run(("read_hours", {"period": {"name": "p"}}),
                                  ("write_hours", write_args("p")),
                                  ("write_hours", write_args("q", *most, entry(0, "last"))))
        self.assertEqual(replies[0], {"ok": []})
        self.assert_rejected(replies[1], 'period "p"', "does not read as a period",
                             "not replaced")
        self.assertEqual(replies[2], {"error": 'period "q" was not saved: a period holds at most '
                                               '65536 entries'})
        self.assertEqual(self.period().read_bytes(), too_many)
        self.assertFalse(self.period("q").exists())

    def test_messages_name_the_period_once_and_quote_it(self):
        self.period("folder").mkdir()
        long_name = "n" * 1_000_000
        cases = [
            # (request, the whole rejection)
            (("write_hours", write_args('a/`b\n"c')),
             'period "a/`b\\n\\"c" was not saved: a period name may not hold "/", "\\", ":" or '
             'NUL'),
            (("write_hours", write_args("folder")),
             'period "folder" was not saved: its file could not be read: Is a directory'),
            (("write_hours", write_args(long_name)),
             f'period "{"n" * 256}"... (1000000 bytes) was not saved: its file could not be read: '
             'File name too long'),
            (("create_period", {"name": long_name}),
             f'period "{"n" * 256}"... (1000000 bytes) cannot be created: File name too long'),
        ]
        for request, rejection in cases:
            with self.subTest(request[0], rejection=rejection[:40]):
                self.assertEqual(self.box.run(request)[0], [{"error": rejection}])

    def test_whatever_is_written_reads_back(self):
        cases = [
            # (date sent, date read back, or None when the decoder refuses it)
            ("2024-03-01T09:00:00Z", "2024-03-01T09:00:00Z"),
            ("2016-12-31T23:59:60Z", "2016-12-31T23:59:60Z"),
            ("2017-01-01T00:59:60.25+01:00", "2016-12-31T23:59:60.250Z"),
            ("1990-12-31T15:59:60-08:00", "1990-12-31T23:59:60Z"),
            ("2016-12-31t23:59:60.000000001z", "2016-12-31T23:59:60.000000001Z"),
            ("0000-01-01T00:30:00+01:00", "-0001-12-31T23:30:00Z"),
            ("9999-12-31T23:30:00-01:00", "+10000-01-01T00:30:00Z"),
            ("+999999-12-31T23:59:59Z", "+999999-12-31T23:59:59Z"),
            ("-999999-01-01T00:00:00Z", "-999999-01-01T00:00:00Z"),
            ("+999999-12-31T23:59:59-23:59", None),
            ("-999999-01-01T00:00:00+00:01", None),
            ("2016-12-31T23:59:61Z", None),
            # Second 60 only where the UTC time is 23:59.
            ("1998-12-31T22:59:60Z", None),
            ("1998-12-31T23:58:60Z", None),
            ("2016-12-31T23:59:60.25+01:00", None),
        ]
        for sent, read_back in cases:
            with self.subTest(sent):
                replies, _ = self.box.run(
                    ("write_hours", write_args("p", entry(0, "a", date=sent))),
                    ("read_hours", {"period": {"name": "p"}}))
                if read_back is None:
                    self.assertTrue(replies[0]["error"].startswith(
                        INVALID.format(key="entries", command="write_hours")), replies[0])
                    continue
                self.assertEqual(replies, [{"ok": None}, {"ok": [entry(0, "a", date=read_back)]}])
        # A leap second typed into the file by hand reads, and a rewrite keeps it.
        self.period().write_bytes(HEADER + b"a,1,Dev,2016-12-31T23:59:60.5Z\n")
        replies, _ = self.box.run(("read_hours", {"period": {"name": "p"}}))
        self.assertEqual(replies, [{"ok": [entry(0, "a", date="2016-12-31T23:59:60.500Z")]}])
        self.box.run(("write_hours", {"period": {"name": "p"}, "entries": replies[0]["ok"]}))
        self.assertEqual(self.period().read_bytes(), HEADER + b"a,1,Dev,2016-12-31T23:59:60.500Z\n")

    def test_any_name_whose_file_can_exist_is_saved(self):
        # 255 bytes is the longest file name; ".csv" takes four of them.
        for name in ["n" * 240, "n" * 251, "\u00e9" * 125 + "n"]:
            with self.subTest(length=len(name.encode())):
                stored = [entry(0, "a")]
                replies, _ = self.box.run(
                    ("create_period", {"name": name}),
                    ("write_hours", write_args(name, *stored)),
                    ("read_hours", {"period": {"name": name}}),
                    ("list_periods", {}))
                self.assertEqual(replies[:3], [{"ok": None}, {"ok": None}, {"ok": stored}])
                self.assertIn({"name": name}, replies[3]["ok"])
        for name in ["n" * 252, "\u00e9" * 126]:
            with self.subTest(length=len(name.encode())):
                before = self.box.tree()
                replies, _ = self.box.run(
                    ("create_period", {"name": name}),
                    ("write_hours", write_args(name)),
                    ("read_hours", {"period": {"name": name}}))
                self.assert_rejected(replies[0], f'period "{name}"', "File name too long")
                self.assert_rejected(replies[1], f'period "{name}"', "File name too long")
                self.assertEqual(replies[2], {"ok": []})
                self.assertEqual(self.box.tree(), before)

    def test_a_rewrite_killed_part_way_leaves_nothing_that_matters(self):
        self.box.run(("write_hours", write_args("p", entry(0, "kept"))), same_pid=True)
        os.utime(self.period(), ns=(1_000_000_000, 1_000_000_000))
        # The file-size limit kills the driver in the middle of writing the temporary file.
        many = [entry(i, "x" * 50) for i in range(200)]
        self.box.run(("write_hours", write_args("p", *many)), same_pid=True,
                     file_size_limit=4096, killed_by=signal.SIGXFSZ)
        self.assertEqual(self.period().read_bytes(), HEADER + b"kept,1,Dev,2024-03-01T09:00:00Z\n")
        self.assertGreater(len(list(self.box.workspace.iterdir())), 1, "no leftover to test with")
        replies, _ = self.box.run(
            ("list_periods", {}), ("active_period", {}),
            ("write_hours", write_args("p", entry(0, "later"))),
            ("read_hours", {"period": {"name": "p"}}), same_pid=True)
        self.assertEqual(replies, [{"ok": [{"name": "p"}]}, {"ok": [{"name": "p"}]},
                                   {"ok": None}, {"ok": [entry(0, "later")]}])

    def test_links_and_modes_are_kept(self):
        elsewhere = self.box.home / "elsewhere"
        elsewhere.mkdir()
        real = elsewhere / "real.csv"
        real.write_bytes(HEADER + ROW)
        real.chmod(0o600)
        self.period("linked").symlink_to(os.path.relpath(real, self.box.workspace))
        chained = elsewhere / "chained.csv"
        chained.write_bytes(b"")
        (self.box.workspace / "hop").symlink_to(chained)
        self.period("chain").symlink_to("hop")
        self.period("dangling").symlink_to(elsewhere / "created.csv")
        self.period("plain").write_bytes(HEADER + ROW)
        self.period("plain").chmod(0o640)
        replies, _ = self.box.run(*[("write_hours", write_args(name, entry(0, name)))
                                    for name in ["linked", "chain", "dangling", "plain"]])
        self.assertEqual(replies, [{"ok": None}] * 4)
        for name, target, mode in [("linked", real, 0o600), ("chain", chained, 0o644),
                                   ("dangling", elsewhere / "created.csv", None),
                                   ("plain", self.period("plain"), 0o640)]:
            with self.subTest(name):
                self.assertEqual(target.read_bytes(),
                                 HEADER + f"{name},1,Dev,2024-03-01T09:00:00Z\n".encode())
                if target != self.period(name):
                    self.assertTrue(self.period(name).is_symlink())
                if mode is not None:
                    self.assertEqual(stat.S_IMODE(target.stat().st_mode), mode)
        self.assertTrue((self.box.workspace / "hop").is_symlink())
        self.assertEqual(sorted(os.listdir(elsewhere)), ["chained.csv", "created.csv", "real.csv"])

        real_preferences = self.box.home / "preferences-real"
        real_preferences.write_bytes(b"global:\n  task_prefix: old\n")
        real_preferences.chmod(0o600)
        self.box.preferences_file.parent.mkdir(exist_ok=True)
        self.box.preferences_file.symlink_to(real_preferences)
        replies, _ = self.box.run(
            ("write_raw_value", {"identifier": "task_prefix", "value": "new", "default": ""}),
            ("read_raw_value", {"identifier": "task_prefix"}))
        self.assertEqual(replies, [{"ok": None}, {"ok": "new"}])
        self.assertTrue(self.box.preferences_file.is_symlink())
        self.assertIn(b"new", real_preferences.read_bytes())
        self.assertEqual(stat.S_IMODE(real_preferences.stat().st_mode), 0o600)

    def test_pipes_sockets_and_devices_are_refused_at_once(self):
        def pipe(path):
            os.mkfifo(path)

        def unix_socket(path):
            listener = socket.socket(socket.AF_UNIX)
            listener.bind(str(path))
            self.addCleanup(listener.close)

        def device(path):
            skip_unless_root(self, "mknod of a character device")
            os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 3))  # like /dev/null

        for make in [pipe, unix_socket, device]:
            with self.subTest(make.__name__):
                # The last case's preferences file would refuse the saves of this one.
                shutil.rmtree(self.box.preferences_file.parent, ignore_errors=True)
                shutil.rmtree(self.box.workspace)
                self.box.workspace.mkdir()
                make(self.period())
                kind = stat.S_IFMT(self.period().lstat().st_mode)
                replies, _ = self.box.run(
                    ("read_hours", {"period": {"name": "p"}}),
                    ("write_hours", write_args("p")),
                    ("create_period", {"name": "p"}), timeout=30)
                self.assertEqual(replies[0], {"ok": []})
                self.assert_rejected(replies[1], 'period "p"', "not a regular file")
                self.assertEqual(replies[2], {"ok": None})
                self.assertEqual(stat.S_IFMT(self.period().lstat().st_mode), kind)

                prefs = self.box.preferences_file
                shutil.rmtree(prefs.parent, ignore_errors=True)
                prefs.parent.mkdir()
                make(prefs)
                replies, _ = self.box.run(
                    ("read_raw_value", {"identifier": "task_prefix"}),
                    ("write_raw_value", {"identifier": "task_prefix", "value": "x",
                                         "default": ""}),
                    ("workspace_location", {}), timeout=30)
                self.assertEqual(replies[0], {"ok": ""})
                self.assert_rejected(replies[1], 'preference "task_prefix"', "not a regular file")
                self.assertEqual(replies[2], {"ok": str(self.box.workspace)})
                self.assertEqual(stat.S_IFMT(prefs.lstat().st_mode), kind)

    def test_preference_writes_in_flight_together_all_land(self):
        keys = [f"key_{i}" for i in range(30)]
        replies, _ = self.box.run(
            *[("write_raw_value", {"identifier": key, "value": key.upper(), "default": ""})
              for key in keys], flags=["--requests", "together"])
        self.assertEqual(replies, [{"ok": None}] * len(keys))
        replies, _ = self.box.run(*[("read_raw_value", {"identifier": key}) for key in keys])
        self.assertEqual([reply["ok"] for reply in replies], [key.upper() for key in keys])

LEFTOVER = re.compile(r"\.tembra-[0-9a-f]{16}\.tmp")


def prefix_args(value):
    return {"identifier": "task_prefix", "value": value, "default": ""}


class SaveSettingsTest(unittest.TestCase):
    """A save keeps what the user set on a file and goes where the user set it: permission bits,
    a file or folder made read-only, the configured workspace; and killed saves leave nothing
    that piles up."""

    def sandbox(self):
        box = Sandbox(self)
        box.workspace.mkdir(parents=True)
        box.preferences_file.parent.mkdir()
        return box

    def snapshot(self, box):
        """Every file but the driver's copy."""
        return box.tree(), box.tree(exclude=(), below=box.preferences_file.parent)

    def test_what_may_not_be_written_is_named_and_left_alone(self):
        def read_only_period(box):
            box.workspace.joinpath("p.csv").chmod(0o444)

        def read_only_preferences(box):
            box.preferences_file.chmod(0o444)

        def closed_workspace(box):
            box.workspace.chmod(0o555)
            return box.workspace

        def closed_preferences_folder(box):
            box.preferences_file.parent.chmod(0o555)
            return box.preferences_file.parent

        def link_into_a_closed_folder(box):
            elsewhere = box.home / "elsewhere"
            elsewhere.mkdir()
            real = elsewhere / "real.csv"
            box.workspace.joinpath("p.csv").rename(real)
            box.workspace.joinpath("p.csv").symlink_to(real)
            elsewhere.chmod(0o555)
            return elsewhere

        save = ("write_hours", write_args("p", entry(0, "lost?")))
        store = ("write_raw_value", prefix_args("lost?"))
        cases = [
            # (what, setup giving the folder to name or None, request, message after the name)
            ("read-only period file", read_only_period, save, "the file is read-only"),
            ("read-only preferences file", read_only_preferences, store, "the file is read-only"),
            ("workspace folder", closed_workspace, save, None),
            ("preferences folder", closed_preferences_folder, store, None),
            ("folder a link points into", link_into_a_closed_folder, save, None),
        ]
        for what, setup, request, reason in cases:
            with self.subTest(what):
                box = self.sandbox()
                box.workspace.joinpath("p.csv").write_bytes(HEADER + ROW)
                box.preferences_file.write_bytes(b"global:\n  task_prefix: kept\n")
                folder = setup(box)
                before = self.snapshot(box)
                replies, _ = box.run(request, as_user=True)
                for path in [box.workspace, box.preferences_file.parent, box.home / "elsewhere"]:
                    if path.exists():
                        path.chmod(0o755)
                if reason is None:
                    reason = f'the folder "{folder}" cannot be written: Permission denied'
                subject = 'period "p"' if request is save else 'preference "task_prefix"'
                self.assertEqual(replies, [{"error": f"{subject} was not saved: {reason}"}])
                self.assertEqual(self.snapshot(box), before)

    def test_a_private_file_is_never_readable_by_others_while_it_is_saved(self):
        if subprocess.run(["strace", "-qq", "-o", os.devnull, "true"]).returncode != 0:
            self.skipTest("strace cannot trace processes here")
        box = self.sandbox()
        for name, bits in [("private", 0o600), ("group", 0o640)]:
            box.workspace.joinpath(f"{name}.csv").write_bytes(HEADER + ROW)
            box.workspace.joinpath(f"{name}.csv").chmod(bits)
        box.preferences_file.write_bytes(b"global:\n  task_prefix: kept\n")
        box.preferences_file.chmod(0o600)
        trace = box.root / "trace"
        # With no umask to narrow it, the temporary file gets exactly the bits it is asked for.
        previous_umask = os.umask(0)
        try:
            replies, _ = box.run(("write_hours", write_args("private")),
                                 ("write_hours", write_args("group")),
                                 ("write_raw_value", prefix_args("new")), traced_to=trace)
        finally:
            os.umask(previous_umask)
        self.assertEqual(replies, [{"ok": None}] * 3)
        created = re.findall(r'/([^/"]+)/(\.tembra-[0-9a-f]{16}\.tmp)", [A-Z_|]*O_CREAT[A-Z_|]*, '
                             r"(0[0-7]*)\)", trace.read_text())
        modes = re.findall(r"fchmod\(\d+, (0[0-7]*)\)", trace.read_text())
        self.assertEqual([(folder, int(mode, 8)) for folder, _, mode in created],
                         [("tembra", 0o600), ("tembra", 0o640), ("preferences", 0o600)])
        self.assertEqual([int(mode, 8) for mode in modes], [0o600, 0o640, 0o600])

    def test_leftovers_of_killed_saves_go_and_a_running_saves_file_stays(self):
        box = self.sandbox()
        box.run(("write_hours", write_args("p", entry(0, "kept"))),
                ("write_raw_value", prefix_args("kept")))
        # The file-size limit kills the driver while it writes a temporary file.
        many = [entry(i, "x" * 50) for i in range(200)]
        for _ in range(3):
            box.run(("write_hours", write_args("p", *many)), file_size_limit=4096,
                    killed_by=signal.SIGXFSZ)
        box.run(("write_raw_value", prefix_args("x" * 100)), file_size_limit=16,
                killed_by=signal.SIGXFSZ)

        def leftovers(folder):
            return sorted(name for name in os.listdir(folder) if LEFTOVER.fullmatch(name))

        self.assertEqual(len(leftovers(box.workspace)), 3)
        self.assertEqual(len(leftovers(box.preferences_file.parent)), 1)
        # A save running in another process holds a lock on its temporary file.
        running = box.workspace / ".tembra-0123456789abcdef.tmp"
        with open(running, "w") as held:
            fcntl.lockf(held, fcntl.LOCK_EX)
            replies, _ = box.run(("write_hours", write_args("p", entry(0, "later"))),
                                 ("write_raw_value", prefix_args("later")))
            self.assertEqual(replies, [{"ok": None}, {"ok": None}])
            self.assertEqual(leftovers(box.workspace), [running.name])
            self.assertEqual(leftovers(box.preferences_file.parent), [])
        self.assertEqual(box.workspace.joinpath("p.csv").read_bytes(),
                         HEADER + b"later,1,Dev,2024-03-01T09:00:00Z\n")

    def test_saves_wait_for_a_preferences_file_that_does_not_read(self):
        configured = b"global:\n  workspace_location: CONFIGURED\n"

        def write(content):
            return lambda box: box.preferences_file.write_bytes(
                content.replace(b"CONFIGURED", str(box.root / "configured").encode()))

        cases = [
            # (what, setup, bits set once the files are noted, the reason the message gives)
            ("not UTF-8", write(configured + b"  task_prefix: \xff\n"), None,
             "stream did not contain valid UTF-8"),
            ("not YAML", write(configured + b"  task_prefix: [unclosed\n"), None,
             "did not find expected"),
            ("a folder in its place", lambda box: box.preferences_file.mkdir(), None,
             "Is a directory"),
            ("a link loop", lambda box: box.preferences_file.symlink_to("global_preferences"),
             None, "Too many levels of symbolic links"),
            ("no permission", write(configured), 0o000, "Permission denied"),
        ]
        for what, setup, bits, reason in cases:
            with self.subTest(what):
                box = Sandbox(self)
                box.preferences_file.parent.mkdir()
                setup(box)
                before = self.snapshot(box)

                def run_with_bits(*requests):
                    if bits is not None:
                        box.preferences_file.chmod(bits)
                    try:
                        return box.run(*requests, as_user=True)[0]
                    finally:
                        if bits is not None:
                            box.preferences_file.chmod(0o644)

                replies = run_with_bits(("write_hours", write_args("p")),
                                        ("create_period", {"name": "q"}))
                cannot_read = f'the preferences file "{box.preferences_file}" cannot be read: '
                for reply, subject in zip(replies, ['period "p" was not saved: ',
                                                    'period "q" cannot be created: ']):
                    self.assertTrue(reply.get("error", "").startswith(subject + cannot_read),
                                    reply)
                    self.assertIn(reason, reply["error"])
                self.assertEqual(self.snapshot(box), before)
                # Reading stays lenient: the default folder, as for a missing file.
                replies = run_with_bits(("workspace_location", {}), ("list_periods", {}))
                self.assertEqual(replies, [{"ok": str(box.workspace)}, {"ok": []}])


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
