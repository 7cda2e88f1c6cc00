#!/usr/bin/python3
"""What a screen reader or an automation tool does over the AT-SPI bus: finds
the application, finds a text field by the name its label gives it (a reader
reads that name), finds a check box in its main window by name and invokes its
Toggle action, twice. After each toggle it waits for the check state and the
handler's effect to settle and prints what it saw, one line per check box:

  box=NAME actions=A,B,... checked=0,1,0 effect=0,1,0 registrations=0,1,1

checked is the box's STATE_CHECKED before and after each toggle; effect is
whether the handler's effect is there; registrations (the notification-area
box only) counts the StatusNotifierItems registered so far.
Each box's whole state sets and its effect go to standard error. A failure to find something
prints "fail: REASON" and exits 1.

The boxes and their effects:
  ﾀｽｸﾄﾚｲ常駐  the program's StatusNotifierItem is on the session bus (a line in
             ITEMS_FILE, written by sni_watcher.py, whose bus name has an owner)
  ﾒｰﾙ送信     the push button Add (one of the controls the box enables) is SENSITIVE

Usage: atspi_toggle.py APP_NAME ITEMS_FILE"""
import sys
import time

import dbus
import pyatspi

TRAY_BOX = "ﾀｽｸﾄﾚｲ常駐"
MAIL_BOX = "ﾒｰﾙ送信"
SERVER_FIELD = "FTPｻｰﾊﾞｱﾄﾞﾚｽ"
SETTLE_S = 5.0


def fail(reason):
    print("fail: " + reason, flush=True)
    sys.exit(1)


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:  # an object gone while walking
        return []


def find(node, role, name, depth=0):
    """The first object of the role (or one of the roles) and name under node."""
    roles = role if isinstance(role, tuple) else (role,)
    try:
        if node.getRole() in roles and node.name == name:
            return node
    except Exception:  # an object gone while walking
        return None
    if depth > 12:
        return None
    for c in children(node):
        found = find(c, role, name, depth + 1)
        if found is not None:
            return found
    return None


def has_state(node, state):
    # libatspi keeps the states it read; a toggle's change must be read afresh.
    node.clearCache()
    return node.getState().contains(state)


def find_application(name):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.name == name:
            return app
    return None


def find_controls(app_name):
    """The application and its main window's controls, once they are all on
    the bus (the program may still be starting)."""
    deadline = time.monotonic() + 30
    while True:
        app = find_application(app_name)
        found = {}
        if app is not None:
            found = {"tray": find(app, pyatspi.ROLE_CHECK_BOX, TRAY_BOX),
                     "mail": find(app, pyatspi.ROLE_CHECK_BOX, MAIL_BOX),
                     "add": find(app, pyatspi.ROLE_PUSH_BUTTON, "Add"),
                     # a field, named by its label above it
                     "server field": find(app, (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY), SERVER_FIELD)}
            if all(found.values()):
                return found
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if app is None:
        seen = [a.name for a in children(pyatspi.Registry.getDesktop(0))]
        fail("no application %r on the AT-SPI bus (seen: %r)" % (app_name, seen))
    fail("the application lacks a control: " + ", ".join(k for k, v in found.items() if v is None))


def items(path):
    with open(path) as f:
        return [line.strip() for line in f if line.strip()]


class TrayEffect:
    def __init__(self, items_file):
        self.items_file = items_file
        self.bus = dbus.SessionBus()

    def present(self):
        registered = items(self.items_file)
        return bool(registered) and bool(self.bus.name_has_owner(registered[-1]))

    def registrations(self):
        return len(items(self.items_file))

    def record(self):
        return "items %s" % ",".join("%s(%s)" % (i, "owned" if self.bus.name_has_owner(i) else "gone")
                                     for i in items(self.items_file))


class SensitiveEffect:
    def __init__(self, node):
        self.node = node

    def present(self):
        return has_state(self.node, pyatspi.STATE_SENSITIVE)

    def record(self):
        return "%s %s" % (self.node.name, states(self.node))


def states(node):
    node.clearCache()
    return "[" + ",".join(pyatspi.stateToString(s).replace(" ", "-") for s in node.getState().getStates()) + "]"


def toggle_twice(box, effect, count):
    seen = ["%s, %s" % (states(box), effect.record())]
    action = box.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Toggle" not in names:
        return "actions=" + ",".join(names)
    checked = [has_state(box, pyatspi.STATE_CHECKED)]
    present = [effect.present()]
    registrations = [count()] if count else []
    for _ in range(2):
        # The index is looked up again: the list may change with the state.
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Toggle"))
        want = not checked[-1]
        deadline = time.monotonic() + SETTLE_S
        while time.monotonic() < deadline:
            if has_state(box, pyatspi.STATE_CHECKED) == want and effect.present() == want:
                break
            time.sleep(0.05)
        # A change back (the box toggled again, the effect undone) would show by now.
        time.sleep(0.5)
        checked.append(has_state(box, pyatspi.STATE_CHECKED))
        present.append(effect.present())
        if count:
            registrations.append(count())
        seen.append("%s, %s" % (states(box), effect.record()))
    # The whole state sets and the effect, for the record.
    print("%s states: %s" % (box.name, " -> ".join(seen)), file=sys.stderr, flush=True)
    line = "actions=%s checked=%s effect=%s" % (
        ",".join(names), ",".join(str(int(c)) for c in checked), ",".join(str(int(p)) for p in present))
    if count:
        line += " registrations=" + ",".join(str(r) for r in registrations)
    return line


def main():
    app_name, items_file = sys.argv[1], sys.argv[2]
    found = find_controls(app_name)
    tray_effect = TrayEffect(items_file)
    cases = [(TRAY_BOX, found["tray"], tray_effect, tray_effect.registrations),
             (MAIL_BOX, found["mail"], SensitiveEffect(found["add"]), None)]
    for name, box, effect, count in cases:
        print("box=%s %s" % (name, toggle_twice(box, effect, count)), flush=True)


if __name__ == "__main__":
    main()
