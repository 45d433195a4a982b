"""WebKitGTK, the engine of Safari, in a small window of the test's own
(Debian's gir1.2-webkit2-4.1 through python3-gi), under the X server that
xvfb-run gives the test.

The file picker is answered through the engine's own file-chooser signal,
with the paths a user would pick: WebKit then walks a folder and gives its
files to the page as it does after its picker (WebKitWebDriver gives a
folder as one empty file). Downloads go where the test says."""

import json

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


class CannotStart(Exception):
    """The engine did not start here; the message says why."""


class WebKit:
    def __init__(self, work):
        if not Gtk.init_check([])[0]:
            raise CannotStart("no display for GTK (run under xvfb-run)")
        self.context = WebKit2.WebContext.new_ephemeral()
        self.view = WebKit2.WebView.new_with_context(self.context)
        # The page's own messages, where a failure leaves them.
        self.view.get_settings().set_enable_write_console_messages_to_stdout(True)
        self.window = Gtk.Window()
        self.window.set_default_size(900, 1000)
        self.window.add(self.view)
        self.window.show_all()
        self.pick = None
        self.downloads = None
        self.unfinished = 0
        self.ended = None
        self.view.connect("run-file-chooser", self.Choose)
        self.view.connect("web-process-terminated", self.Terminated)
        self.context.connect("download-started", self.Download)
        try:
            self.open("about:blank")
            self.js("1")
        except RuntimeError as error:
            raise CannotStart(str(error))

    def Choose(self, view, request):
        if self.pick is None:
            request.cancel()
        else:
            request.select_files([self.pick])
            self.pick = None
        return True

    def Terminated(self, view, reason):
        self.ended = "its web process ended (%s)" % reason.value_nick

    def Download(self, context, download):
        def destination(download, name):
            download.set_destination(GLib.filename_to_uri(self.downloads + "/" + name))
            return True
        self.unfinished += 1
        download.connect("decide-destination", destination)
        download.connect("finished", lambda download: setattr(self, "unfinished", self.unfinished - 1))

    def Spin(self, until):
        while not until():
            if self.ended:
                raise RuntimeError("WebKit stopped: " + self.ended)
            GLib.MainContext.default().iteration(True)

    # The drivers' common interface (engines_test.py).

    def set_downloads(self, folder):
        self.downloads = folder

    def open(self, url):
        loaded = []
        handler = self.view.connect("load-changed", lambda view, event:
                                    event == WebKit2.LoadEvent.FINISHED and loaded.append(True))
        self.view.load_uri(url)
        self.Spin(lambda: loaded)
        self.view.disconnect(handler)

    def js(self, expression):
        result = []

        def done(view, outcome, _):
            try:
                result.append(("value", view.evaluate_javascript_finish(outcome).to_json(0)))
            except GLib.Error as error:
                result.append(("error", error.message))
        # As JSON text, which the engine hands back as a string.
        self.view.evaluate_javascript("JSON.stringify([" + expression + "])", -1, None, None, None, done, None)
        self.Spin(lambda: result)
        kind, value = result[0]
        if kind == "error":
            raise RuntimeError(value)
        return json.loads(json.loads(value))[0]

    def click(self, element_id):
        # Script the engine's API runs counts as the user's gesture, as a click does.
        self.js("document.getElementById(%s).click()" % json.dumps(element_id))

    def choose(self, button_id, path):
        self.pick = path
        self.click(button_id)
        self.Spin(lambda: self.pick is None)

    def downloading(self):
        return self.unfinished > 0

    def pause(self):
        fired = []
        GLib.timeout_add(50, lambda: fired.append(True) and False)
        self.Spin(lambda: fired)

    def quit(self):
        self.window.destroy()
