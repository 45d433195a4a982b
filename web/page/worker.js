// The page's worker: runs the join off the page's main thread. It puts the
// chosen files into the core's own file system, calls the core's run, hands
// every caption, question and message to the page, and sends back the files
// the run wrote. Under Node, the tests call RunJoin the same way.
'use strict';

// The learner's files, which the run reads from the learner folder.
const kLearnerFiles = ['grammar.txt', 'programtrace.txt', 'parameters.params'];
// How much of a chosen file is read at once, between progress reports.
const kChunk = 8 << 20;

// Writes bytes (a Uint8Array, which the file system then owns, or a File or
// Blob read a chunk at a time into room made for all of it) to path in the
// core's file system; progress(bytes) counts what was written.
async function StageFile(FS, path, bytes, progress) {
  const stream = FS.open(path, 'w');
  try {
    if (bytes instanceof Uint8Array) {
      FS.write(stream, bytes, 0, bytes.length, 0, true);
      progress(bytes.length);
    } else {
      FS.filesystems.MEMFS.expandFileStorage(stream.node, bytes.size);
      for (let at = 0; at < bytes.size; at += kChunk) {
        const chunk = new Uint8Array(await bytes.slice(at, at + kChunk).arrayBuffer());
        FS.write(stream, chunk, 0, chunk.length);
        progress(chunk.length);
      }
    }
  } finally {
    FS.close(stream);
  }
}

// emscripten's in-memory files grow by an eighth once past 1 MiB, each time
// copying the whole file: a table of a million rows was copied dozens of
// times over as it was written. Doubled, it is copied a few times.
function GrowByDoubling(MEMFS) {
  MEMFS.expandFileStorage = (node, wanted) => {
    const capacity = node.contents ? node.contents.length : 0;
    if (capacity >= wanted) return;
    const grown = new Uint8Array(Math.max(wanted, capacity * 2, 256));
    if (node.usedBytes > 0) grown.set(node.contents.subarray(0, node.usedBytes), 0);
    node.contents = grown;
  };
}

function SizeOf(bytes) {
  return bytes instanceof Uint8Array ? bytes.length : bytes.size;
}

// The bytes of the file at path as the file system holds them, without a
// copy; null when there is no such file.
function ReadIfThere(FS, path) {
  try {
    const node = FS.lookupPath(path).node;
    return node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
  } catch (error) {
    return null;
  }
}

// One run. request: learnerFolders, one for a run or several whose runs are
// compared, each { path (relative, as the run names it), files (name to
// bytes, only those of kLearnerFiles that the folder holds) }; annotationName,
// annotation (bytes), decimalSeparator. host: caption(bytes), ask(bytes)
// giving a promise of 0 Yes, 1 Yes to All, 2 Add Missing to File, 3 No,
// failure(bytes, advice bytes, empty where there is none), notice(bytes),
// ended(), progress(fraction).
// Gives { end, outputs: [{ name, bytes }] }: the interpreted file and the
// workbook when the run wrote them, and the amended annotation file after
// Add Missing to File.
async function RunJoin(TessaryCore, request, host) {
  const core = await TessaryCore({ host, print: () => {}, printErr: () => {} });
  const FS = core.FS;
  GrowByDoubling(FS.filesystems.MEMFS);
  FS.mkdir('/page');
  FS.chdir('/page');
  let total = SizeOf(request.annotation);
  for (const folder of request.learnerFolders) {
    for (const name of Object.keys(folder.files)) total += SizeOf(folder.files[name]);
  }
  let staged = 0;
  const progress = (bytes) => {
    staged += bytes;
    host.progress(total > 0 ? staged / total : 1);
  };
  for (const folder of request.learnerFolders) {
    FS.mkdirTree(FS.cwd() + '/' + folder.path);  // it makes every path from the root
    for (const name of kLearnerFiles) {
      if (folder.files[name]) await StageFile(FS, folder.path + '/' + name, folder.files[name], progress);
    }
    core.ccall('tessary_page_add_learner_folder', null, ['string'], [folder.path]);
  }
  await StageFile(FS, request.annotationName, request.annotation, progress);
  // Add Missing to File replaces the annotation file with a new one.
  const before = FS.stat(request.annotationName).ino;

  const end = await core.ccall('tessary_page_run', 'number', ['string', 'string'],
                               [request.annotationName, request.decimalSeparator],
                               { async: true });
  const outputs = [];
  // Completed, or declined after the outputs were complete: both are offered.
  if (end === 0 || end === 1) {
    for (const fn of ['tessary_page_table_name', 'tessary_page_workbook_name']) {
      const name = core.ccall(fn, 'string', ['string'], [request.annotationName]);
      const bytes = ReadIfThere(FS, name);
      const refusal = core.ccall('tessary_page_replaces_input', 'string', ['string'], [name]);
      if (bytes) outputs.push({ name, bytes, refusal });
    }
    if (FS.stat(request.annotationName).ino !== before) {
      outputs.push({ name: request.annotationName, bytes: ReadIfThere(FS, request.annotationName),
                     amended: true });
    }
  }
  return { end, outputs };
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = { RunJoin, kLearnerFiles };
} else if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let answer = null;  // resolves the question the run waits on
  const post = (message, transfer) => self.postMessage(message, transfer || []);
  const host = {
    caption: (text) => post({ type: 'caption', text }),
    failure: (text, advice) => post({ type: 'failure', text, advice }),
    notice: (text) => post({ type: 'notice', text }),
    ended: () => post({ type: 'ended' }),
    progress: (fraction) => post({ type: 'progress', fraction }),
    ask: (text) =>
      new Promise((resolve) => {
        answer = resolve;
        post({ type: 'ask', text });
      }),
  };
  self.onmessage = async (event) => {
    const message = event.data;
    if (message.type === 'answer') {
      const resolve = answer;
      answer = null;
      if (resolve) resolve(message.value);
    } else if (message.type === 'run') {
      try {
        const result = await RunJoin(TessaryCore, message.request, host);
        // As blobs, made here: the page's thread then only passes them on.
        const outputs = result.outputs.map((output) => ({
          name: output.name,
          amended: Boolean(output.amended),
          refusal: output.refusal,
          bytes: new Blob([output.bytes]),
        }));
        post({ type: 'done', end: result.end, outputs });
      } catch (error) {
        post({ type: 'crashed', text: String(error && error.message ? error.message : error) });
      }
    }
  };
}
