// The page's own keeping of bytes outside the core, under Node, with the
// stores page-core.js gives the page's core:
//   node --no-experimental-fetch temporary-files.js TEST-MODULE CORE EXAMPLES
// TEST-MODULE is web/tests/TemporaryFilesTest.c built by make web; CORE the
// page's core; EXAMPLES the examples folder. Prints each check and exits 1
// when any failed.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { RunJoin, kLearnerFiles, SpilledBytes, TemporaryFiles, MemoryStore } = require('../page/worker.js');
const { FileSource, FileStore } = require('./page-core.js');

const [testModulePath, corePath, examples] = process.argv.slice(2).map((arg) => path.resolve(arg));
const TemporaryFilesTest = require(testModulePath);
const TessaryCore = require(corePath);

let failed = 0;
function Report(name, problem) {
  if (problem) failed += 1;
  process.stdout.write((problem ? 'FAIL ' : 'ok   ') + name + (problem ? ': ' + problem : '') + '\n');
}

// A folder of its own for each check, which must be empty again at its end.
function InFolder(work) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessary-page-'));
  try {
    const problem = work(folder);
    const left = fs.readdirSync(folder);
    return problem || (left.length ? 'left behind: ' + left.join(', ') : '');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A store that fails its call number failAt (put or get, counted in calls.made).
class FailingStore extends FileStore {
  constructor(folder, partSize, calls, failAt) {
    super(folder, partSize);
    this.calls = calls;
    this.failAt = failAt;
  }
  Count() {
    if (this.calls.made++ === this.failAt) throw new Error('The store failed');
  }
  put(start, bytes) {
    this.Count();
    super.put(start, bytes);
  }
  get(start, offset, target) {
    this.Count();
    super.get(start, offset, target);
  }
}

// Each C check in a module of its own: a refusal fails every later read of
// the module's files.
async function CheckTemporaryFiles(name, fn, types, args, partSize, failAt) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessary-page-'));
  try {
    const calls = { made: 0 };
    const files = TemporaryFiles(() => new FailingStore(folder, partSize, calls, failAt));
    const module = await TemporaryFilesTest({ temporaryFiles: files });
    let problem = module.ccall(fn, 'string', types, args);
    files.discardAll();
    const left = fs.readdirSync(folder);
    if (!problem && left.length) problem = 'left behind: ' + left.join(', ');
    Report(name, problem);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// size, bytes per write, bytes per read, the store's part size.
const kRoundTrips = [
  [0, 1, 1, 7],
  [1, 1, 1, 7],
  [6, 3, 2, 7],
  [7, 7, 7, 7],
  [8, 1, 3, 7],
  [1000, 13, 64, 7],
  [100000, 4096, 4095, 4096],
  [3 << 20, 65536, (1 << 20) + 1, 1 << 16],
  [(3 << 20) + 5, 1 << 20, 1 << 20, undefined],
];

const kRefusals = ['back to the start', 'into the middle', 'past the end', 'a write after the rewind'];

// A twin of SpilledBytes, a plain array; both are written and read the same
// random way, and must agree at every read and at the end.
// makeStore(folder, partSize) gives the store; delivered(spilled) the bytes
// it delivers, as a Buffer.
function CheckAgainstPlainTwin(partSize, seed, makeStore, delivered) {
  return InFolder((folder) => {
    let state = seed;
    const random = (below) => {
      state = (state * 1103515245 + 12345) % 2147483648;
      return Math.floor((state / 2147483648) * below);
    };
    const spilled = new SpilledBytes(makeStore(folder, partSize));
    let twin = new Uint8Array(0);
    for (let step = 0; step < 400; ++step) {
      const length = random(3 * partSize + 2);
      const bytes = Uint8Array.from({ length }, () => random(256));
      // A third of the writes go back into what was written.
      const position = random(3) === 0 ? random(twin.length + 1) : twin.length;
      spilled.write(bytes, position);
      if (position + length > twin.length) {
        const grown = new Uint8Array(position + length);
        grown.set(twin);
        twin = grown;
      }
      twin.set(bytes, position);
      if (spilled.size !== twin.length) return 'size ' + spilled.size + ', twin ' + twin.length;
      const from = random(twin.length + 2);
      const target = new Uint8Array(random(2 * partSize + 3));
      const count = spilled.read(target, from);
      const expected = twin.subarray(from, from + target.length);
      if (count !== expected.length || !target.subarray(0, count).every((b, i) => b === expected[i])) {
        return 'read at ' + from + ' differs at step ' + step;
      }
    }
    return Buffer.compare(delivered(spilled), Buffer.from(twin)) === 0 ? '' : 'the delivered bytes differ';
  });
}

// Bytes given back are not read again, nor written.
function CheckGivenBack() {
  return InFolder((folder) => {
    const spilled = new SpilledBytes(new FileStore(folder, 4));
    spilled.write(new Uint8Array(10), 0);
    spilled.release(9);
    const refused = (work) => {
      try {
        work();
        return false;
      } catch (error) {
        return true;
      }
    };
    const problem = !refused(() => spilled.read(new Uint8Array(1), 3)) ? 'read bytes given back'
      : '';
    spilled.discard();
    return problem;
  });
}

// The example, run by the page's core with a store that fails its call N,
// for N = 0, 1, ... until a run completes: each run before fails with one
// message naming an output, offers nothing and leaves nothing behind.
async function CheckEveryStoreFailure() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessary-page-'));
  try {
    for (let failAt = 0; ; ++failAt) {
      const calls = { made: 0 };
      const failures = [];
      const host = {
        caption: () => {},
        failure: (bytes) => failures.push(Buffer.from(bytes).toString('latin1')),
        notice: () => {},
        ended: () => {},
        progress: () => {},
        ask: async () => 0,
        store: () => new FailingStore(folder, 512, calls, failAt),
      };
      const learnerFiles = {};
      for (const name of kLearnerFiles) {
        learnerFiles[name] = FileSource(path.join(examples, 'learner', name));
      }
      const result = await RunJoin(TessaryCore, {
        learnerFolders: [{ path: 'learner', files: learnerFiles }],
        annotationName: 'AnnotatedTempGrammar.txt',
        annotation: FileSource(path.join(examples, 'AnnotatedTempGrammar.txt')),
        decimalSeparator: '.',
      }, host);
      const left = fs.readdirSync(folder);
      if (calls.made <= failAt) {
        for (const output of result.outputs) fs.unlinkSync(output.bytes.path);
        return result.end === 0 && result.outputs.length === 2 ? ''
          : 'the run that met no failure ended ' + result.end;
      }
      const problem =
        result.end !== 2 ? 'ended ' + result.end
        : failures.length !== 1 || !failures[0].includes('InterpretedAnnotatedTempGrammar.')
          ? 'said ' + JSON.stringify(failures)
        : result.outputs.length ? 'offered ' + result.outputs.length + ' files'
        : left.length ? 'left behind ' + left.join(', ') : '';
      if (problem) return 'with call ' + failAt + ' failed: ' + problem;
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function Main() {
  for (const [size, writes, reads, partSize] of kRoundTrips) {
    await CheckTemporaryFiles(
      'temporary file of ' + size + ' bytes, written ' + writes + ' and read ' + reads +
        ' at a time, in parts of ' + (partSize || 'the page\'s size'),
      'tessary_test_round_trip', ['number', 'number', 'number'], [size, writes, reads], partSize, -1);
  }
  await CheckTemporaryFiles('three temporary files at once', 'tessary_test_interleaved', ['number'],
                            [1000], 7, -1);
  for (const kind of kRefusals) {
    await CheckTemporaryFiles('temporary file refuses a seek ' + kind, 'tessary_test_refusal',
                              ['string'], [kind], 7, -1);
  }
  await CheckTemporaryFiles('temporary file whose store fails', 'tessary_test_failed_store',
                            ['number'], [100], 7, 3);
  const fromFile = (spilled) => {
    const path = spilled.finish().path;
    const bytes = fs.readFileSync(path);
    fs.unlinkSync(path);
    return bytes;
  };
  const fromMemory = (spilled) => Buffer.from(spilled.finish());
  for (const partSize of [1, 7, 64]) {
    Report('spilled bytes against a plain twin, in parts of ' + partSize,
           CheckAgainstPlainTwin(partSize, partSize * 7919, (folder, size) => new FileStore(folder, size),
                                 fromFile));
    Report('spilled bytes in memory against a plain twin, in parts of ' + partSize,
           CheckAgainstPlainTwin(partSize, partSize * 104729, (folder, size) => {
             const store = new MemoryStore();
             store.partSize = size;
             return store;
           }, fromMemory));
  }
  Report('spilled bytes given back are not read again', CheckGivenBack());
  Report('every failure of a store fails the run', await CheckEveryStoreFailure());
  process.exitCode = failed ? 1 : 0;
}

Main().catch((error) => {
  process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
  process.exitCode = 2;
});
