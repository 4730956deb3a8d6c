#!/usr/bin/python3
"""Drives the RC page's "配筋の提案" and the figure's zoom from outside:
through the accessibility tree (AT-SPI), the mouse and the keys (xdotool).

Run inside an X server and a D-Bus session (see run_outside.sh):
  drive_design.py WINDOW_EXE SAMPLE.vt1 SHOT_PREFIX

On the page "応力照査･鉄筋" the button "配筋の提案" is found by its caption
and clicked; the dialog "配筋の提案" must show its table and the buttons
"適用" and "キャンセル"; "キャンセル" must leave the status-bar verdict as
it was, a second proposal applied with "適用" must change it to a pass
("すべて O.K."); Ctrl+Z must bring the failing verdict back. Then the
figure is zoomed with the wheel over it, and Ctrl+0 fits it again; a
screenshot of each step is taken. Prints "N passed, N failed".
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tools import (check, click, find, find_app, launch, status_text, stop,  # noqa: E402
                         summary, wait_for)

EXE, SAMPLE, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]


def shot(name):
    time.sleep(0.5)
    subprocess.run(["import", "-window", "root", "%s_%s.png" % (SHOTS, name)], check=False)


def verdict(app):
    text = status_text(app, "lbCalcTime") or ""
    return text if text.startswith("部材照査") else None


proc, work = launch(EXE, SAMPLE)
try:
    app = find_app(90)
    check(app is not None, "the window appears in the accessibility tree")
    if app is None:
        raise SystemExit(1)
    ok = wait_for(lambda: find(app, "OK", pyatspi.ROLE_PUSH_BUTTON), 10)
    if ok:
        ok.queryAction().doAction(0)
    rc = wait_for(lambda: find(app, "応力照査･鉄筋", pyatspi.ROLE_PUSH_BUTTON), 20)
    check(rc is not None, "the page button 応力照査･鉄筋")
    click(rc)
    before = wait_for(lambda: verdict(app), 30)
    check(before is not None, "a verdict before the proposal")
    print("verdict before:", before, flush=True)

    def propose():
        button = wait_for(lambda: find(app, "配筋の提案", pyatspi.ROLE_PUSH_BUTTON), 10)
        check(button is not None, "the button 配筋の提案 found by its caption")
        if button is not None:
            click(button)
        return wait_for(lambda: find(app, "適用", pyatspi.ROLE_PUSH_BUTTON), 15)

    apply_button = propose()
    check(apply_button is not None, "the dialog's button 適用")
    check(find(app, "キャンセル", pyatspi.ROLE_PUSH_BUTTON) is not None, "the dialog's キャンセル")
    table = find(app, "配筋の提案", pyatspi.ROLE_TEXT)
    text = ""
    if table is not None:
        t = table.queryText()
        text = t.getText(0, t.characterCount)
    check("合計" in text and "部材群" in text, "the proposal table in the dialog")
    shot("proposal")
    click(find(app, "キャンセル", pyatspi.ROLE_PUSH_BUTTON))
    time.sleep(0.8)
    check(verdict(app) == before, "キャンセル keeps the verdict")

    apply_button = propose()
    if apply_button is not None:
        click(apply_button)
    after = wait_for(lambda: verdict(app) != before and verdict(app), 20)
    print("verdict after:", after, flush=True)
    check(after is not None and "O.K." in after, "the applied proposal passes")
    shot("applied")
    # The keys go to the window under the pointer (no window manager here).
    tab = find(app, "配筋変更")
    if tab is not None:
        click(tab)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "ctrl+z"], check=True)
    undone = wait_for(lambda: verdict(app) == before and verdict(app), 20)
    check(undone is not None, "Ctrl+Z brings the verdict before the proposal back")

    # The figure: the wheel zooms about the mouse, Ctrl+0 fits.
    canvas = find(app, "断面力図")
    check(canvas is not None, "the figure 断面力図")
    if canvas is not None:
        ext = canvas.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = ext.x + ext.width // 2, ext.y + ext.height // 2
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        for _ in range(12):
            subprocess.run(["xdotool", "click", "4"], check=True)
        shot("zoomed")
        subprocess.run(["xdotool", "mousedown", "1", "mousemove_relative", "--", "-200", "0",
                        "mouseup", "1"], check=True)
        shot("panned")
        subprocess.run(["xdotool", "key", "ctrl+0"], check=True)
        shot("fitted")
finally:
    stop(proc)

sys.exit(summary())
