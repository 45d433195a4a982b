// The page's core under Node, as the page's worker runs it: reads a learner
// folder and an annotation file from disk, runs the join, and writes what
// the page would offer as downloads into an output folder.
//   node --no-experimental-fetch page-core.js CORE LEARNER-FOLDER ANNOTATION-FILE OUTPUT-FOLDER [ANSWER...]
// LEARNER-FOLDER may name several folders, separated by ":", whose runs are
// compared; each is named as given when it is a path below the working
// folder, else by its last component, as the page names a chosen folder.
// Each ANSWER (yes, all, add, no) answers one coverage question in turn; a
// question with none left is answered yes. Prints each caption, question,
// failure, its advice and notice as a line, and exits 0 after a completed run, 1 after
// a declined or failed one.
'use strict';

const fs = require('fs');
const path = require('path');
const { RunJoin, kLearnerFiles } = require('../page/worker.js');

async function Main() {
  const [corePath, learnerFolder, annotationPath, outputFolder, ...answers] = process.argv.slice(2);
  const TessaryCore = require(path.resolve(corePath));
  const codes = { yes: 0, all: 1, add: 2, no: 3 };
  // The texts' own bytes, as tessary-cli writes them.
  const say = (kind, bytes) =>
    process.stdout.write(Buffer.concat([Buffer.from(kind + ': '), Buffer.from(bytes), Buffer.from('\n')]));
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
  };
  // The bytes as read, without a copy: the core's file system takes them over.
  const bytesOf = (file) => {
    const buffer = fs.readFileSync(file);
    return new Uint8Array(buffer.buffer, buffer.byteOffset, buffer.length);
  };
  const learnerFolders = learnerFolder.split(':').map((folder) => {
    const files = {};
    for (const name of kLearnerFiles) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) files[name] = bytesOf(file);
    }
    const below = path.relative('.', folder);
    const named = below && !below.startsWith('..') && !path.isAbsolute(below);
    return { path: named ? below : path.basename(path.resolve(folder)), files };
  });
  const result = await RunJoin(TessaryCore, {
    learnerFolders,
    annotationName: path.basename(annotationPath),
    annotation: bytesOf(annotationPath),
    decimalSeparator: '.',
  }, host);
  fs.mkdirSync(outputFolder, { recursive: true });
  for (const output of result.outputs) {
    fs.writeFileSync(path.join(outputFolder, output.name), output.bytes);
  }
  process.exitCode = result.end === 0 ? 0 : 1;
}

Main().catch((error) => {
  process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
  process.exitCode = 2;
});
