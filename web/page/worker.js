// The page's worker: runs the join off the page's main thread. It lets the
// core's own file system read the chosen files where the browser keeps
// them, calls the core's run, hands every caption, question and message to
// the page, and sends back the files the run wrote, which left the core's
// memory as they were written. Under Node, the tests call RunJoin the same
// way, with a host of their own.
'use strict';

// The learner's files, which the run reads from the learner folder.
const kLearnerFiles = ['grammar.txt', 'programtrace.txt', 'parameters.params'];
// How many bytes a store keeps as one part, and how much of an input is
// read at once into the core's memory.
const kPartSize = 2 << 20;
// How often, in milliseconds, the page hears how much the run has written.
const kProgressInterval = 250;
// The core's error numbers (emscripten's, WASI's), for its file system.
const kEio = 29;
const kEperm = 63;

// --- Bytes kept outside the core ---------------------------------------------

// Bytes kept in a store that a host gives, a part at a time, so that they
// never sit in the core's memory: the last part, still growing, is kept
// here. They may be written anywhere up to their end (the zip writer goes
// back to a member's header once its data are written), read anywhere, and
// given back once read. A store has
//   partSize: how many bytes it takes as one part (kPartSize if it does not say);
//   put(start, bytes): the part at start is bytes, copied (a new last part,
//     or in place of one put before);
//   get(start, offset, target): fills target (a Uint8Array) with bytes of
//     the part put at start, from offset;
//   drop(start): the part at start is no longer needed;
//   finish(): the whole, in order, as the host delivers it;
//   discard(): forgets it all.
// Once a store fails, so does every later write, read and finish.
class SpilledBytes {
  constructor(store) {
    this.store = store;
    this.partSize = store.partSize || kPartSize;
    this.size = 0;
    this.stored = 0;    // bytes in the store, whole parts
    this.released = 0;  // bytes given back, whole parts
    this.tail = new Uint8Array(0);
    this.tailStored = false;  // whether the store holds the last part as it is
    this.failure = null;
  }

  // work(), unless a store's call failed before; a failure now is kept.
  Unbroken(work) {
    if (this.failure) throw this.failure;
    try {
      return work();
    } catch (error) {
      this.failure = error;
      throw error;
    }
  }

  // Writes bytes (a Uint8Array) at position, which is at most the size.
  write(bytes, position) {
    this.Unbroken(() => this.WriteAt(bytes, position));
  }

  WriteAt(bytes, position) {
    if (position > this.size) throw new RangeError('A write past the end');
    let at = 0;
    while (at < bytes.length) {
      const where = position + at;
      if (where < this.stored) {
        const start = where - (where % this.partSize);
        if (start < this.released) throw new RangeError('A write into bytes given back');
        const part = new Uint8Array(this.partSize);
        this.store.get(start, 0, part);
        const count = Math.min(bytes.length - at, start + this.partSize - where);
        part.set(bytes.subarray(at, at + count), where - start);
        this.store.put(start, part);
        at += count;
      } else {
        const offset = where - this.stored;
        const count = Math.min(bytes.length - at, this.partSize - offset);
        this.Room(offset + count);
        this.tail.set(bytes.subarray(at, at + count), offset);
        this.tailStored = false;
        this.size = Math.max(this.size, where + count);
        at += count;
        if (this.size - this.stored === this.partSize) {
          this.store.put(this.stored, this.tail);
          this.stored += this.partSize;
        }
      }
    }
  }

  // Room in the last part for size bytes: it grows as a small file does.
  Room(size) {
    if (this.tail.length >= size) return;
    const grown = new Uint8Array(Math.min(this.partSize, Math.max(size, this.tail.length * 2, 65536)));
    grown.set(this.tail.subarray(0, this.size - this.stored));
    this.tail = grown;
  }

  // Reads into target (a Uint8Array) from position; gives the count.
  read(target, position) {
    return this.Unbroken(() => this.ReadAt(target, position));
  }

  ReadAt(target, position) {
    const end = Math.min(this.size, position + target.length);
    for (let at = position; at < end;) {
      if (at < this.stored) {
        const start = at - (at % this.partSize);
        if (start < this.released) throw new RangeError('A read of bytes given back');
        const count = Math.min(end, start + this.partSize) - at;
        this.store.get(start, at - start, target.subarray(at - position, at - position + count));
        at += count;
      } else {
        target.set(this.tail.subarray(at - this.stored, end - this.stored), at - position);
        at = end;
      }
    }
    return Math.max(0, end - position);
  }

  // The bytes before position are not read again.
  release(position) {
    this.Unbroken(() => this.ReleaseBefore(position));
  }

  ReleaseBefore(position) {
    while (this.released + this.partSize <= Math.min(position, this.stored)) {
      this.store.drop(this.released);
      this.released += this.partSize;
    }
  }

  // Puts the last part into the store too, as it is now: once this has
  // succeeded, finish() has nothing left to put.
  storeAll() {
    this.Unbroken(() => {
      if (this.size > this.stored && !this.tailStored) {
        this.store.put(this.stored, this.tail.subarray(0, this.size - this.stored));
      }
      this.tailStored = true;
    });
  }

  finish() {
    return this.Unbroken(() => {
      if (this.released > 0) throw new RangeError('Bytes given back cannot be delivered');
      this.storeAll();
      this.tail = new Uint8Array(0);
      return this.store.finish();
    });
  }

  discard() {
    this.tail = new Uint8Array(0);
    this.store.discard();
  }
}

// A store in the worker's own memory, for bytes read once soon after they
// are written: the workbook library's temporary files, whose parts are
// given back as they are read. As Blobs they cost the browser a round trip
// through its blob store for every part, which made a run of a million
// annotation lines half again as slow, and more of them stayed alive.
class MemoryStore {
  constructor() {
    this.parts = new Map();
  }
  put(start, bytes) {
    this.parts.set(start, bytes.slice());
  }
  get(start, offset, target) {
    target.set(this.parts.get(start).subarray(offset, offset + target.length));
  }
  drop(start) {
    this.parts.delete(start);
  }
  finish() {
    const parts = Array.from(this.parts.values());
    const whole = new Uint8Array(parts.reduce((size, part) => size + part.length, 0));
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    this.parts.clear();
    return whole;
  }
  discard() {
    this.parts.clear();
  }
}

// The browser's store: each part a Blob, which the browser keeps (on disk
// when it is short of memory), read back synchronously, as only a worker may.
class BlobStore {
  constructor() {
    this.parts = new Map();
  }
  put(start, bytes) {
    this.parts.set(start, new Blob([bytes]));
  }
  get(start, offset, target) {
    const part = this.parts.get(start).slice(offset, offset + target.length);
    target.set(new Uint8Array(new FileReaderSync().readAsArrayBuffer(part)));
  }
  drop(start) {
    this.parts.delete(start);
  }
  finish() {
    const whole = new Blob(Array.from(this.parts.values()));
    this.parts.clear();
    return whole;
  }
  discard() {
    this.parts.clear();
  }
}

// The workbook library's temporary files (web/xlsxwriter/PageTemporaryFiles.c),
// each spilled into a store from makeStore(): made, written at their end,
// read once from their start, giving back what was read, and closed. Each
// call gives -1 where it fails; the library's side fails the workbook then.
function TemporaryFiles(makeStore) {
  const files = new Map();
  let next = 0;
  const attempt = (work) => {
    try {
      return work();
    } catch (error) {
      return -1;
    }
  };
  return {
    make: () =>
      attempt(() => {
        files.set(next, { bytes: new SpilledBytes(makeStore()), read: 0 });
        return next++;
      }),
    write: (id, bytes) =>
      attempt(() => {
        const file = files.get(id);
        file.bytes.write(bytes, file.bytes.size);
        return 0;
      }),
    read: (id, target) =>
      attempt(() => {
        const file = files.get(id);
        const count = file.bytes.read(target, file.read);
        file.read += count;
        file.bytes.release(file.read);
        return count;
      }),
    close: (id) => {
      const file = files.get(id);
      files.delete(id);
      if (file) attempt(() => file.bytes.discard());
    },
    // Forgets the files the library left open.
    discardAll: () => {
      for (const file of files.values()) attempt(() => file.bytes.discard());
      files.clear();
    },
  };
}

// --- The core's file system ---------------------------------------------------

// Runs work for the core's file system, which takes only its own errors:
// any other failure of a source or a store is an input/output error there.
function Guarded(FS, work) {
  try {
    return work();
  } catch (error) {
    if (error instanceof FS.ErrnoError) throw error;
    throw new FS.ErrnoError(kEio);
  }
}

// count bytes of the core's memory (buffer, one of its views) from offset.
function Bytes(buffer, offset, count) {
  return new Uint8Array(buffer.buffer, buffer.byteOffset + offset, count);
}

// Room in the core's memory for a private map of length bytes, made as the
// file system makes its own (so that unmapping frees it), filled by
// fill(bytes), a view of that room.
function Mapped(core, length, prot, flags, fill) {
  const empty = { node: { mode: 0o100000, contents: new Uint8Array(0) } };
  const kMapPrivate = 2;
  const mapped = core.FS.filesystems.MEMFS.stream_ops.mmap(empty, 0, length, 0, prot, flags | kMapPrivate);
  fill(core.HEAPU8.subarray(mapped.ptr, mapped.ptr + length));
  return mapped;
}

// An input's bytes as a source: { size, read(target, position) }, which
// fills target (a Uint8Array) from position and gives how many bytes it
// had. bytes: a File or Blob (read where the browser keeps it), or a
// source already.
function SourceOf(bytes) {
  if (typeof Blob !== 'undefined' && bytes instanceof Blob) {
    return {
      size: bytes.size,
      read: (target, position) => {
        const part = bytes.slice(position, position + target.length);
        const got = new Uint8Array(new FileReaderSync().readAsArrayBuffer(part));
        target.set(got);
        return got.length;
      },
    };
  }
  return bytes;
}

// A file at path in the core's file system that reads from source, which
// it never copies whole but into a map the core asks for.
function PlaceInput(core, path, source) {
  const FS = core.FS;
  const MEMFS = FS.filesystems.MEMFS;
  const node = FS.mknod(path, 0o100666, 0);
  node.usedBytes = source.size;
  const take = (target, position) => {
    if (source.read(target, position) !== target.length) {
      throw new RangeError('The file changed while it was read');
    }
  };
  node.node_ops = Object.assign({}, node.node_ops, {
    setattr: (target, attr) => {
      if (attr.size !== undefined && attr.size !== source.size) throw new FS.ErrnoError(kEperm);
      MEMFS.node_ops.setattr(target, { mode: attr.mode, timestamp: attr.timestamp });
    },
  });
  node.stream_ops = {
    llseek: MEMFS.stream_ops.llseek,
    read: (stream, buffer, offset, length, position) =>
      Guarded(FS, () => {
        const count = Math.max(0, Math.min(length, source.size - position));
        if (count > 0) take(Bytes(buffer, offset, count), position);
        return count;
      }),
    write: () => {
      throw new FS.ErrnoError(kEperm);
    },
    mmap: (stream, address, length, position, prot, flags) =>
      Guarded(FS, () =>
        Mapped(core, length, prot, flags, (room) => {
          const end = Math.min(length, Math.max(0, source.size - position));
          for (let at = 0; at < end; at += kPartSize) {
            take(room.subarray(at, Math.min(end, at + kPartSize)), position + at);
          }
        })),
    msync: () => 0,
  };
}

// Puts a learner folder's files (name to bytes, only those of kLearnerFiles
// that it holds) into the core's file system at folder, a path below the
// working folder.
function PlaceLearnerFolder(core, folder, files) {
  const FS = core.FS;
  FS.mkdirTree(FS.cwd() + '/' + folder);  // it makes every path from the root
  for (const name of kLearnerFiles) {
    if (files[name]) PlaceInput(core, folder + '/' + name, SourceOf(files[name]));
  }
}

// Puts the run's inputs into the core's file system, where the run reads
// them: each learner folder, added to the run in turn, and
// request.annotation as request.annotationName in the working folder, which
// is the run's program folder.
function PlaceInputs(core, request) {
  const FS = core.FS;
  FS.mkdir('/page');
  FS.chdir('/page');
  const placed = new Set();  // a folder given twice is placed once, and the run refuses it
  for (const folder of request.learnerFolders) {
    if (!placed.has(folder.path)) PlaceLearnerFolder(core, folder.path, folder.files);
    placed.add(folder.path);
    core.ccall('tessary_page_add_learner_folder', null, ['string'], [folder.path]);
  }
  PlaceInput(core, request.annotationName, SourceOf(request.annotation));
}

// From now on every file made in the core's file system keeps its bytes in
// a store from makeStore rather than in the core's memory; each one's
// SpilledBytes joins spilled, and wrote(count) hears of every write.
function SpillNewFiles(core, makeStore, spilled, wrote) {
  const FS = core.FS;
  const MEMFS = FS.filesystems.MEMFS;
  const Spill = (node) => {
    node.spilled = new SpilledBytes(makeStore());
    spilled.add(node.spilled);
    node.usedBytes = 0;
  };
  const nodeOps = Object.assign({}, MEMFS.ops_table.file.node, {
    // Cut to nothing (a file opened anew for writing) or left as long as it is.
    setattr: (node, attr) => {
      if (attr.size !== undefined && attr.size !== node.spilled.size) {
        if (attr.size !== 0) throw new FS.ErrnoError(kEperm);
        Guarded(FS, () => node.spilled.discard());
        Spill(node);
      }
      MEMFS.node_ops.setattr(node, { mode: attr.mode, timestamp: attr.timestamp });
    },
  });
  const streamOps = {
    llseek: MEMFS.stream_ops.llseek,
    read: (stream, buffer, offset, length, position) =>
      Guarded(FS, () => stream.node.spilled.read(Bytes(buffer, offset, length), position)),
    write: (stream, buffer, offset, length, position) =>
      Guarded(FS, () => {
        const node = stream.node;
        node.spilled.write(Bytes(buffer, offset, length), position);
        node.usedBytes = node.spilled.size;
        node.timestamp = Date.now();
        wrote(length);
        return length;
      }),
    mmap: (stream, address, length, position, prot, flags) =>
      Guarded(FS, () => Mapped(core, length, prot, flags, (room) => stream.node.spilled.read(room, position))),
    msync: () => 0,
  };
  // A file takes its name once all its bytes are in its store: a store
  // that fails then fails the rename, which the run reports, rather than
  // the delivery of a file the run has called done.
  const dirOps = MEMFS.ops_table.dir.node;
  const rename = dirOps.rename;
  dirOps.rename = (node, folder, name) => {
    if (node.spilled) Guarded(FS, () => node.spilled.storeAll());
    rename(node, folder, name);
  };
  const plain = MEMFS.createNode;
  MEMFS.createNode = (parent, name, mode, dev) => {
    const node = plain(parent, name, mode, dev);
    if (FS.isFile(mode)) {
      Spill(node);
      node.node_ops = nodeOps;
      node.stream_ops = streamOps;
    }
    return node;
  };
}

// The file at path as its store delivers it, or null when there is none.
function Delivered(FS, path) {
  let node = null;
  try {
    node = FS.lookupPath(path).node;
  } catch (error) {
    return null;
  }
  if (!node.spilled) return null;
  node.spilled.delivered = true;
  return node.spilled.finish();
}

// What a run that ended with end gives: { name, bytes, refusal } for the
// interpreted file and the workbook where the run wrote them, and
// { name, bytes, amended } for the annotation file when Add Missing to File
// replaced it (annotationFile, its inode before the run). bytes are what
// the host's store delivers.
function TakeOutputs(core, request, end, annotationFile) {
  const FS = core.FS;
  const outputs = [];
  // Completed, or declined after the outputs were complete: both are offered.
  if (end !== 0 && end !== 1) return outputs;
  for (const fn of ['tessary_page_table_name', 'tessary_page_workbook_name']) {
    const name = core.ccall(fn, 'string', [], []);
    if (!name) continue;  // an output the run did not write
    const refusal = core.ccall('tessary_page_replaces_input', 'string', ['string'], [name]);
    const bytes = Delivered(FS, name);
    if (bytes) outputs.push({ name, bytes, refusal });
  }
  if (FS.stat(request.annotationName).ino !== annotationFile) {
    outputs.push({ name: request.annotationName, bytes: Delivered(FS, request.annotationName),
                   amended: true });
  }
  return outputs;
}

// One run. request: learnerFolders, one for a run or several whose runs are
// compared, each { path (relative, as the run names it), files (name to
// bytes, only those of kLearnerFiles that the folder holds) }; annotationName,
// annotation (bytes), decimalSeparator; bytes as SourceOf takes them.
// host: caption(bytes), ask(bytes) giving a promise of 0 Yes, 1 Yes to All,
// 2 Add Missing to File, 3 No, failure(bytes, advice bytes, empty where there
// is none), notice(bytes), ended(), progress(bytes written so far, told
// every quarter of a second or so while the run writes), store(), a new
// store for bytes the run writes (SpilledBytes says what a store does), and
// optionally temporaryStore(), one for the workbook library's temporary
// files in place of store().
// Gives { end, outputs } (TakeOutputs); the files the run made and did not
// deliver are discarded.
async function RunJoin(TessaryCore, request, host) {
  const makeStore = () => host.store();
  const temporaryFiles =
    TemporaryFiles(host.temporaryStore ? () => host.temporaryStore() : makeStore);
  const spilled = new Set();
  try {
    const core = await TessaryCore({ host, temporaryFiles, print: () => {}, printErr: () => {} });
    PlaceInputs(core, request);
    let written = 0;
    let told = Date.now();
    SpillNewFiles(core, makeStore, spilled, (count) => {
      written += count;
      const now = Date.now();
      if (now - told >= kProgressInterval) {
        told = now;
        host.progress(written);
      }
    });
    // Add Missing to File replaces the annotation file with a new one.
    const annotationFile = core.FS.stat(request.annotationName).ino;
    const end = await core.ccall('tessary_page_run', 'number', ['string', 'string'],
                                 [request.annotationName, request.decimalSeparator], { async: true });
    return { end, outputs: TakeOutputs(core, request, end, annotationFile) };
  } finally {
    temporaryFiles.discardAll();
    for (const bytes of spilled) {
      if (!bytes.delivered) {
        try {
          bytes.discard();
        } catch (error) {
          // Nothing more to give back.
        }
      }
    }
  }
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = { RunJoin, kLearnerFiles, SpilledBytes, TemporaryFiles, MemoryStore };
} else if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let answer = null;  // resolves the question the run waits on
  const post = (message, transfer) => self.postMessage(message, transfer || []);
  const host = {
    caption: (text) => post({ type: 'caption', text }),
    failure: (text, advice) => post({ type: 'failure', text, advice }),
    notice: (text) => post({ type: 'notice', text }),
    ended: () => post({ type: 'ended' }),
    progress: (written) => post({ type: 'progress', written }),
    ask: (text) =>
      new Promise((resolve) => {
        answer = resolve;
        post({ type: 'ask', text });
      }),
    store: () => new BlobStore(),
    temporaryStore: () => new MemoryStore(),
  };
  self.onmessage = async (event) => {
    const message = event.data;
    if (message.type === 'answer') {
      const resolve = answer;
      answer = null;
      if (resolve) resolve(message.value);
    } else if (message.type === 'run') {
      try {
        // Each output's bytes are a Blob already: the page's thread only passes them on.
        const result = await RunJoin(TessaryCore, message.request, host);
        const outputs = result.outputs.map((output) => ({
          name: output.name,
          amended: Boolean(output.amended),
          refusal: output.refusal,
          bytes: output.bytes,
        }));
        post({ type: 'done', end: result.end, outputs });
      } catch (error) {
        post({ type: 'crashed', text: String(error && error.message ? error.message : error) });
      }
    }
  };
}
