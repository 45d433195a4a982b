// The page's core under Node, as the page's worker runs it: reads a learner
// folder and an annotation file from disk, runs the join, and writes what
// the page would offer as downloads into an output folder.
//   node --no-experimental-fetch page-core.js CORE LEARNER-FOLDER ANNOTATION-FILE OUTPUT-FOLDER [ANSWER...]
// LEARNER-FOLDER may name several folders, separated by ":", whose runs are
// compared; each is named as given when it is a path below the working
// folder, else by its last component, as the page names a chosen folder.
// Each ANSWER (yes, all, add, no) answers one coverage question in turn; a
// question with none left is answered yes. Prints each caption, question,
// failure, its advice and notice as a line, and exits 0 after a completed
// run, 1 after a declined or failed one. PAGE_CORE_PART_SIZE in the
// environment sets how many bytes the stores take as one part, so that a
// test's small files cross parts as a large run's do.
'use strict';

const fs = require('fs');
const path = require('path');
const { RunJoin, kLearnerFiles } = require('../page/worker.js');

// An input read where it lies, a piece at a time, as the page reads a File.
function FileSource(file) {
  const fd = fs.openSync(file, 'r');
  return {
    size: fs.fstatSync(fd).size,
    read: (target, position) => {
      let got = 0;
      while (got < target.length) {
        const count = fs.readSync(fd, target, got, target.length - got, position + got);
        if (count === 0) break;
        got += count;
      }
      return got;
    },
  };
}

// A store (worker.js's SpilledBytes) in a hidden file of folder, which
// delivers the file's path: the bytes the run writes go to the disk, as the
// programs' own do, not into memory.
let stores = 0;
class FileStore {
  constructor(folder, partSize) {
    this.partSize = partSize;
    this.path = path.join(folder, '.page-core-' + process.pid + '-' + stores++);
    this.fd = fs.openSync(this.path, 'wx+');
  }
  put(start, bytes) {
    for (let done = 0; done < bytes.length;) {
      done += fs.writeSync(this.fd, bytes, done, bytes.length - done, start + done);
    }
  }
  get(start, offset, target) {
    for (let got = 0; got < target.length;) {
      const count = fs.readSync(this.fd, target, got, target.length - got, start + offset + got);
      if (count === 0) throw new RangeError(this.path + ' is shorter than was written');
      got += count;
    }
  }
  drop() {}
  finish() {
    fs.closeSync(this.fd);
    this.fd = null;
    return { path: this.path };
  }
  discard() {
    if (this.fd === null) return;
    fs.closeSync(this.fd);
    this.fd = null;
    fs.unlinkSync(this.path);
  }
}

async function Main() {
  const [corePath, learnerFolder, annotationPath, outputFolder, ...answers] = process.argv.slice(2);
  const TessaryCore = require(path.resolve(corePath));
  const codes = { yes: 0, all: 1, add: 2, no: 3 };
  // The texts' own bytes, as tessary-cli writes them.
  const say = (kind, bytes) =>
    process.stdout.write(Buffer.concat([Buffer.from(kind + ': '), Buffer.from(bytes), Buffer.from('\n')]));
  fs.mkdirSync(outputFolder, { recursive: true });
  const host = {
    caption: (bytes) => say('caption', bytes),
    failure: (bytes, advice) => {
      say('failure', bytes);
      if (advice.length) say('advice', advice);
    },
    notice: (bytes) => say('notice', bytes),
    ended: () => process.stdout.write('ended\n'),
    progress: () => {},
    ask: async (bytes) => {
      say('question', bytes);
      return codes[answers.shift() || 'yes'];
    },
    store: () => new FileStore(outputFolder, Number(process.env.PAGE_CORE_PART_SIZE) || undefined),
  };
  const learnerFolders = learnerFolder.split(':').map((folder) => {
    const files = {};
    for (const name of kLearnerFiles) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) files[name] = FileSource(file);
    }
    const below = path.relative('.', folder);
    const named = below && !below.startsWith('..') && !path.isAbsolute(below);
    return { path: named ? below : path.basename(path.resolve(folder)), files };
  });
  const result = await RunJoin(TessaryCore, {
    learnerFolders,
    annotationName: path.basename(annotationPath),
    annotation: FileSource(annotationPath),
    decimalSeparator: '.',
  }, host);
  for (const output of result.outputs) {
    fs.renameSync(output.bytes.path, path.join(outputFolder, output.name));
  }
  process.exitCode = result.end === 0 ? 0 : 1;
}

if (require.main === module) {
  Main().catch((error) => {
    process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
    process.exitCode = 2;
  });
}

module.exports = { FileSource, FileStore };
