#!/usr/bin/env python3
"""Drops files on an X window as a file manager does, through the XDND protocol:
python3 xdnd_drop.py WINDOW_ID FILE...

The source window offers text/uri-list, enters and moves over the target, drops once the
target accepts, hands over the file URIs when the target asks for the selection, and waits for
the target to finish. Exits 1 when the target refuses or does not answer within 10 s."""
import os
import sys
import time
import urllib.parse

from Xlib import X, display
from Xlib.protocol import event

TIMEOUT = 10.0


def main():
    target_id, files = int(sys.argv[1], 0), sys.argv[2:]
    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    target = d.create_resource_object("window", target_id)
    aware = target.get_full_property(atom("XdndAware"), X.AnyPropertyType)
    if not aware:
        sys.exit("the target window takes no drops (no XdndAware)")
    version = min(5, aware.value[0])
    uri_list = atom("text/uri-list")
    payload = "".join("file://" + urllib.parse.quote(os.path.abspath(f)) + "\r\n" for f in files).encode()

    def send(kind, data):
        message = event.ClientMessage(window=target, client_type=atom(kind), data=(32, data))
        target.send_event(message, event_mask=0)
        d.flush()

    source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)
    send("XdndEnter", [source.id, version << 24, uri_list, 0, 0])
    geometry = target.get_geometry()
    origin = target.translate_coords(root, 0, 0)
    x, y = -origin.x + geometry.width // 2, -origin.y + geometry.height // 2
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])

    dropped = False
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            if not e.data[1][1] & 1:
                sys.exit("the target refused the drop")
            if not dropped:
                send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
                dropped = True
        elif e.type == X.SelectionRequest:
            e.requestor.change_property(e.property, e.target, 8, payload)
            notify = event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                           target=e.target, property=e.property)
            e.requestor.send_event(notify)
            d.flush()
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            return
    sys.exit("the target did not finish the drop in time")


if __name__ == "__main__":
    main()
