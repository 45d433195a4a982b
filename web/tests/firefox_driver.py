"""Debian's firefox-esr, headless, driven through its own remote protocol,
Marionette, which needs nothing but the browser (geckodriver, which
python3-selenium wants, is not packaged).

The browser's file picker is its own dialog, which no protocol answers: the
test puts a picker of its own in the place of the browser's component, in
the browser's parent process, so that everything after the choice (the
folder's walk, the files' relative paths, the events) is the browser's own."""

import json
import os
import socket
import subprocess
import tempfile
import time

# The picker, registered once in the browser's parent process: it answers
# every open() with the path in the preference tessary.test.pick.
PICKER = r"""
const registrar = Components.manager.QueryInterface(Ci.nsIComponentRegistrar);
const cid = Components.ID("{5d1f0b8e-43a4-4c6e-9b1e-7c2f3a9d0e11}");
const Picked = () => {
  const file = Cc["@mozilla.org/file/local;1"].createInstance(Ci.nsIFile);
  file.initWithPath(Services.prefs.getStringPref("tessary.test.pick"));
  return file;
};
class Picker {
  constructor() {
    this.QueryInterface = ChromeUtils.generateQI(["nsIFilePicker"]);
  }
  init(context, title, mode) { this.mode = mode; }
  appendFilters() {}
  appendFilter() {}
  appendRawFilter() {}
  isModeSupported() { return true; }
  get file() { return Picked(); }
  get fileURL() { return Services.io.newFileURI(Picked()); }
  get files() {
    const all = [Picked()];
    return { QueryInterface: ChromeUtils.generateQI(["nsISimpleEnumerator"]),
             hasMoreElements: () => all.length > 0, getNext: () => all.shift(),
             [Symbol.iterator]: function* () { yield* all.splice(0); } };
  }
  open(callback) {
    Services.tm.dispatchToMainThread(() => callback.done(Ci.nsIFilePicker.returnOK));
  }
  close() {}
}
if (!registrar.isCIDRegistered(cid)) {
  registrar.registerFactory(cid, "Tessary's test picker", "@mozilla.org/filepicker;1", {
    QueryInterface: ChromeUtils.generateQI(["nsIFactory"]),
    createInstance: (iid) => new Picker().QueryInterface(iid),
  });
}
"""

PREFS = {
    "marionette.port": 0,  # a free port, written to the profile's MarionetteActivePort
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.start_downloads_in_tmp_dir": False,
    "browser.download.alwaysOpenPanel": False,
    "browser.download.panel.shown": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    # The question before a folder's files are given to the page can be
    # answered at once, as a user answers it after a second.
    "security.dialog_enable_delay": 0,
}


class CannotStart(Exception):
    """The browser did not start here; the message says why."""


class Firefox:
    def __init__(self, work):
        profile = tempfile.mkdtemp(dir=work)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in PREFS.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.log = open(os.path.join(work, "firefox.log"), "wb")
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--marionette", "--remote-allow-system-access", "--headless", "--no-remote", "--profile", profile,
             "--window-size=900,1000", "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        self.socket = None
        self.next_id = 0
        port_file = os.path.join(profile, "MarionetteActivePort")
        for _ in range(600):
            if self.process.poll() is not None:
                raise CannotStart(self.Tail())
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.1)
        else:
            self.quit()
            raise CannotStart("no Marionette port after a minute: " + self.Tail())
        self.socket = socket.create_connection(("127.0.0.1", int(open(port_file).read())))
        self.buffer = b""
        self.Receive()  # the server's greeting
        self.Command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {}}})
        self.Chrome(PICKER)

    def Tail(self):
        self.log.flush()
        with open(self.log.name, "rb") as f:
            return f.read().decode(errors="replace")[-600:].strip() or "it ended without a word"

    def Receive(self):
        while b":" not in self.buffer:
            self.buffer += self.Read()
        length, _, rest = self.buffer.partition(b":")
        while len(rest) < int(length):
            rest += self.Read()
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def Read(self):
        data = self.socket.recv(65536)
        if not data:
            raise ConnectionError("Marionette closed the connection: " + self.Tail())
        return data

    def Command(self, name, parameters):
        self.next_id += 1
        body = json.dumps([0, self.next_id, name, parameters]).encode()
        self.socket.sendall(str(len(body)).encode() + b":" + body)
        while True:
            kind, message_id, error, result = self.Receive()
            if kind == 1 and message_id == self.next_id:
                break
        if error:
            raise RuntimeError("%s: %s" % (name, error.get("message", error)))
        return result["value"] if isinstance(result, dict) and "value" in result else result

    def Chrome(self, script, *args):
        """Runs script in the browser's parent process."""
        self.Command("Marionette:SetContext", {"value": "chrome"})
        try:
            return self.Command("WebDriver:ExecuteScript", {"script": script, "args": list(args)})
        finally:
            self.Command("Marionette:SetContext", {"value": "content"})

    # The drivers' common interface (engines_test.py).

    def set_downloads(self, folder):
        self.Chrome("Services.prefs.setStringPref('browser.download.dir', arguments[0]);", folder)

    def open(self, url):
        self.Command("WebDriver:Navigate", {"url": url})

    def js(self, expression):
        return self.Command("WebDriver:ExecuteScript", {"script": "return " + expression + ";", "args": []})

    def click(self, element_id):
        element = self.Command("WebDriver:FindElement", {"using": "css selector", "value": "#" + element_id})
        self.Command("WebDriver:ElementClick", {"id": list(element.values())[0]})

    def choose(self, button_id, path):
        self.Chrome("Services.prefs.setStringPref('tessary.test.pick', arguments[0]);", path)
        self.click(button_id)
        if os.path.isdir(path):
            # The browser asks whether to let the page see the folder's
            # files, as it asks a user: yes.
            for _ in range(600):
                try:
                    self.Command("WebDriver:GetAlertText", {})
                    break
                except RuntimeError:
                    time.sleep(0.1)
            self.Command("WebDriver:AcceptAlert", {})

    def downloading(self):
        folder = self.Chrome("return Services.prefs.getStringPref('browser.download.dir');")
        return any(name.endswith(".part") for name in os.listdir(folder))

    def pause(self):
        time.sleep(0.05)

    def quit(self):
        try:
            if self.socket:
                self.Command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (OSError, RuntimeError, ConnectionError):
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
