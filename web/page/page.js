// The page's own script: the boxes, the button, the dialogs and the files.
// It only arranges and forwards, as the window does: the run, with every rule
// of the join, is the core's, in the worker.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const kLearnerFiles = ['grammar.txt', 'programtrace.txt', 'parameters.params'];
  const kDefaultAnnotation = 'AnnotatedTempGrammar.txt';
  const kRememberedName = 'tessary.annotationFileName';
  const decode = (bytes) => new TextDecoder('utf-8').decode(bytes);

  const button = $('Command1');
  const state = {
    // The chosen learner folders, one or several whose runs are compared:
    // each { path, as the run names it, files: the learner's files it holds, by name }.
    learnerFolders: [],
    annotation: null,      // the chosen annotation file (a File), or the amended one
    annotationHandle: null,  // its handle, where the browser gives one
    outputFolder: null,    // a folder the user granted for the outputs
    phase: 'ready',        // ready, running, done
    worker: null,
    ended: false,          // the run has ended early, by No or a failure
    answer: null,          // the last answer to the question
    offered: [],           // the object URLs of the outputs offered
  };

  // --- Messages and the question -------------------------------------------

  function ShowDialog(dialog) {
    return new Promise((resolve) => {
      dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
      dialog.showModal();
    });
  }

  // Every message is plain text, shown as it stands, with the advice, one
  // line on what to do about it, below it where there is one.
  async function ShowMessage(text, advice) {
    $('messageText').textContent = text;
    $('messageAdvice').textContent = advice || '';
    $('messageAdvice').hidden = !advice;
    $('message').returnValue = '';
    await ShowDialog($('message'));
  }

  // The window's four answers, with its keyboard access: Alt and the
  // underlined letter; Escape answers No.
  const question = $('question');
  const mnemonics = { y: 'answerYes', a: 'answerYesToAll', m: 'answerAddMissing', n: 'answerNo' };
  question.addEventListener('keydown', (event) => {
    const id = event.altKey && mnemonics[event.key.toLowerCase()];
    if (id) {
      event.preventDefault();
      question.close($(id).value);
    }
  });
  question.addEventListener('cancel', (event) => {
    event.preventDefault();
    question.close($('answerNo').value);
  });

  async function Ask(text) {
    $('questionText').textContent = text;
    question.returnValue = '';
    const answer = await ShowDialog(question);
    $('answerYes').focus();
    return answer === '' ? 0 : Number(answer);
  }

  // --- The learner folder ---------------------------------------------------

  // The folders shown as the window's box shows them.
  function ShowLearnerFolder() {
    const paths = state.learnerFolders.map((folder) => folder.path);
    $('learnerFolderName').textContent = paths.length ? paths.join(' | ') : 'No folder chosen';
    $('learnerNote').textContent = paths.length > 1
      ? 'The runs in these ' + paths.length + ' folders are compared side by side.'
      : '';
    // The comparison's outputs are named as the window names them.
    $('Label3').textContent = 'Program output will be offered below to download, same name as above but ' +
      'prefixed with "' + (paths.length > 1 ? 'Compared' : 'Interpreted') + '".';
  }

  // The learner folders in the folder top, from entries, [path, File] pairs
  // of what it holds with paths that begin with top: top itself where it
  // holds one of the learner's files, else every folder inside it that does,
  // in the order of their paths (a folder that holds several runs, compared),
  // else top, whose run then names the file it lacks.
  function LearnerFoldersIn(top, entries) {
    const byFolder = new Map();
    for (const [path, file] of entries) {
      const cut = path.lastIndexOf('/');
      if (cut < 0 || !kLearnerFiles.includes(path.slice(cut + 1))) continue;
      const folder = path.slice(0, cut);
      if (!byFolder.has(folder)) byFolder.set(folder, {});
      byFolder.get(folder)[path.slice(cut + 1)] = file;
    }
    if (byFolder.has(top)) return [{ path: top, files: byFolder.get(top) }];
    const inside = [...byFolder.keys()].sort();
    if (inside.length) return inside.map((path) => ({ path, files: byFolder.get(path) }));
    return [{ path: top, files: {} }];
  }

  function TakeLearnerFolders(folders) {
    if (!folders.length) return;
    state.learnerFolders = folders;
    ShowLearnerFolder();
  }

  // The page's own buttons open the browser's pickers, so that they read
  // the same in every browser.
  $('learnerFolderButton').addEventListener('click', () => $('learnerFolderInput').click());
  $('annotationFileButton').addEventListener('click', () => $('annotationFileInput').click());

  $('learnerFolderInput').addEventListener('change', (event) => {
    const entries = [...event.target.files].map((file) => [file.webkitRelativePath || file.name, file]);
    // Emptied, so that choosing the same folder again is a choice again.
    event.target.value = '';
    if (!entries.length) {
      ShowMessage('The folder chosen holds no files. Choose the folder where the learner ran, ' +
                  'which holds ' + kLearnerFiles.join(', ') + '.');
      return;
    }
    // A picker gives one folder and everything inside it.
    TakeLearnerFolders(LearnerFoldersIn(entries[0][0].split('/')[0], entries));
  });

  // What a dropped folder holds: [path, File] pairs of the learner's files
  // in it, and with deep in the folders inside it too, paths beginning
  // with path. Read through its handle (the File System Access API) or,
  // where the browser gives none, its entry.
  async function ReadFolderHandle(folder, path, deep) {
    const found = [];
    for await (const [name, child] of folder.entries()) {
      if (child.kind === 'file' && kLearnerFiles.includes(name)) {
        found.push([path + '/' + name, await child.getFile()]);
      } else if (child.kind === 'directory' && deep) {
        found.push(...(await ReadFolderHandle(child, path + '/' + name, deep)));
      }
    }
    return found;
  }

  async function ReadFolderEntry(folder, path, deep) {
    const entries = await new Promise((resolve, reject) => {
      const reader = folder.createReader();
      const all = [];
      const more = () =>
        reader.readEntries((batch) => {
          if (!batch.length) return resolve(all);
          all.push(...batch);
          more();
        }, reject);
      more();
    });
    const found = [];
    for (const entry of entries) {
      if (entry.isFile && kLearnerFiles.includes(entry.name)) {
        const file = await new Promise((done) => entry.file(done, () => done(null)));
        if (file) found.push([path + '/' + entry.name, file]);
      } else if (entry.isDirectory && deep) {
        found.push(...(await ReadFolderEntry(entry, path + '/' + entry.name, deep)));
      }
    }
    return found;
  }

  // --- The annotation file --------------------------------------------------

  function ShowAnnotation(name, note) {
    $('annotationFileName').textContent = name;
    $('annotationNote').textContent = note || '';
  }

  function TakeAnnotation(file, handle) {
    // The run names its outputs after the file, and no output's name may hold "/".
    if (file.name.includes('/')) {
      ShowMessage('The annotation file "' + file.name + '" cannot be used: its name holds "/", ' +
                  'which the names of its outputs cannot hold.',
                  'Rename the file without "/" and choose it again.');
      return;
    }
    state.annotation = file;
    state.annotationHandle = handle || null;
    ShowAnnotation(file.name);
    try {
      localStorage.setItem(kRememberedName, file.name);
    } catch (error) {
      // A browser that keeps nothing for this page remembers nothing.
    }
    // A file chosen without a handle must not leave an older one kept.
    if (handle) StoreHandle(handle);
    else HandleStore('readwrite', (store) => store.delete('annotation'));
  }

  $('annotationFileInput').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) TakeAnnotation(file, null);
  });

  // Where the browser can keep a handle to the file (the File System Access
  // API), the picker gives one, kept in IndexedDB for the next visit.
  const kHandles = 'tessary';
  function HandleStore(mode, use) {
    return new Promise((resolve) => {
      if (!window.indexedDB) return resolve(null);
      const open = indexedDB.open(kHandles, 1);
      open.onupgradeneeded = () => open.result.createObjectStore('handles');
      open.onerror = () => resolve(null);
      open.onsuccess = () => {
        try {
          const transaction = open.result.transaction('handles', mode);
          const request = use(transaction.objectStore('handles'));
          transaction.oncomplete = () => resolve(request ? request.result : null);
          transaction.onerror = () => resolve(null);
        } catch (error) {
          resolve(null);
        }
      };
    });
  }
  function StoreHandle(handle) {
    return HandleStore('readwrite', (store) => store.put(handle, 'annotation'));
  }

  if (window.showOpenFilePicker) {
    $('annotationFilePicker').hidden = false;
    $('annotationFilePicker').addEventListener('click', async () => {
      try {
        const [handle] = await window.showOpenFilePicker({ multiple: false });
        TakeAnnotation(await handle.getFile(), handle);
      } catch (error) {
        // Cancelled: the box keeps what it had.
      }
    });
  }

  async function RestoreAnnotation() {
    let name = kDefaultAnnotation;
    try {
      name = localStorage.getItem(kRememberedName) || kDefaultAnnotation;
    } catch (error) {
      // Nothing remembered.
    }
    const handle = await HandleStore('readonly', (store) => store.get('annotation'));
    if (handle && handle.name === name) {
      state.annotationHandle = handle;
      ShowAnnotation(name, 'Kept from your last visit.');
    } else {
      ShowAnnotation(name, 'Choose this file again: the browser keeps only its name.');
    }
  }

  // The file to run with: the kept handle's, as it is now, for which the
  // browser may ask the user's leave once more, or else the one chosen.
  async function AnnotationFile() {
    const handle = state.annotationHandle;
    if (!handle) return state.annotation;
    try {
      if ((await handle.queryPermission({ mode: 'read' })) !== 'granted' &&
          (await handle.requestPermission({ mode: 'read' })) !== 'granted') {
        return null;
      }
      return await handle.getFile();
    } catch (error) {
      return null;
    }
  }

  // --- Drops ----------------------------------------------------------------

  function DropTarget(element, take) {
    element.addEventListener('dragover', (event) => {
      event.preventDefault();
      element.classList.add('over');
    });
    element.addEventListener('dragleave', () => element.classList.remove('over'));
    element.addEventListener('drop', async (event) => {
      event.preventDefault();
      element.classList.remove('over');
      await take(event.dataTransfer);
    });
  }

  // The folders dropped, each { name, read(path, deep) } as ReadFolderHandle
  // reads. Both ways of reaching them are asked for at once: a drop's items
  // are gone once its handler first waits. Chromium reads a folder's entry
  // only in a page from a web server, its handle also in a page opened
  // from a file.
  async function DroppedFolders(data) {
    const items = [...data.items].filter((item) => item.kind === 'file');
    const handles = items.map((item) =>
      item.getAsFileSystemHandle ? item.getAsFileSystemHandle().catch(() => null) : null);
    const entries = items.map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry());
    const folders = [];
    for (let i = 0; i < items.length; ++i) {
      const handle = await handles[i];
      const entry = entries[i];
      if (handle && handle.kind === 'directory') {
        folders.push({ name: handle.name, read: (path, deep) => ReadFolderHandle(handle, path, deep) });
      } else if (!handle && entry && entry.isDirectory) {
        folders.push({ name: entry.name, read: (path, deep) => ReadFolderEntry(entry, path, deep) });
      }
    }
    return folders;
  }

  DropTarget($('txtDorranProgramFolder'), async (data) => {
    const folders = await DroppedFolders(data);
    if (!folders.length) {
      ShowMessage('Drop the folder where the learner ran, not a file in it.');
      return;
    }
    try {
      if (folders.length === 1) {
        const [folder] = folders;
        TakeLearnerFolders(LearnerFoldersIn(folder.name, await folder.read(folder.name, true)));
        return;
      }
      // Several dropped together are compared, each as it is. A drop tells
      // only their names; folders of one name are told apart by their place in it.
      const names = folders.map((folder) => folder.name);
      const clash = new Set(names).size !== names.length;
      TakeLearnerFolders(await Promise.all(folders.map(async (folder, i) => {
        const path = clash ? i + 1 + '/' + folder.name : folder.name;
        return LearnerFoldersIn(path, await folder.read(path, false))[0];
      })));
    } catch (error) {
      ShowMessage('The browser did not let the page read the folder dropped (' + error.name +
                  '): choose it with Choose Folder instead.');
    }
  });

  DropTarget($('Text1'), async (data) => {
    const item = [...data.items].find((candidate) => candidate.kind === 'file');
    if (!item) return;
    let handle = null;
    if (item.getAsFileSystemHandle) {
      try {
        handle = await item.getAsFileSystemHandle();
      } catch (error) {
        handle = null;
      }
    }
    const file = handle && handle.kind === 'file' ? await handle.getFile() : item.getAsFile();
    if (!file || (handle && handle.kind !== 'file')) {
      ShowMessage('Drop the annotation file itself, not a folder.');
      return;
    }
    TakeAnnotation(file, handle && handle.kind === 'file' ? handle : null);
  });

  // --- The output folder ----------------------------------------------------

  if (window.showDirectoryPicker) {
    $('outputBox').hidden = false;
    $('outputFolderPicker').addEventListener('click', async () => {
      try {
        state.outputFolder = await window.showDirectoryPicker({ mode: 'readwrite' });
        $('outputFolderName').textContent = state.outputFolder.name;
      } catch (error) {
        // Cancelled.
      }
    });
  }

  // --- The outputs ----------------------------------------------------------

  // "a", "a and b", "a, b and c".
  function Listed(names) {
    return names.length < 2 ? names.join('') : names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
  }

  // Forgets the outputs offered by the run before.
  function ClearOutputs() {
    for (const url of state.offered) URL.revokeObjectURL(url);
    state.offered = [];
    $('outputList').textContent = '';
    $('outputsNote').textContent = '';
    $('outputs').hidden = true;
  }

  // One line of the outputs' list: the file's name, as a link that downloads
  // it where bytes (a Blob) are given, and what it is.
  function ListOutput(name, bytes, what) {
    const item = document.createElement('li');
    if (bytes) {
      const url = URL.createObjectURL(bytes);
      state.offered.push(url);
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = name;
      item.appendChild(link);
    } else {
      item.textContent = name;
    }
    if (what) item.appendChild(document.createTextNode(', ' + what));
    $('outputList').appendChild(item);
  }


  // Whether handle names the same file as one of the run's inputs.
  async function IsInput(handle) {
    const inputs = [state.annotationHandle].filter(Boolean);
    for (const input of inputs) {
      if (await input.isSameEntry(handle)) return true;
    }
    return false;
  }

  // refusal: the message that refuses to write over an input.
  async function WriteInto(folder, name, bytes, refusalText) {
    let existing = null;
    try {
      existing = await folder.getFileHandle(name);
    } catch (error) {
      existing = null;
    }
    if (existing && (await IsInput(existing))) {
      const refusal = new Error(refusalText);
      refusal.refusal = true;
      throw refusal;
    }
    const handle = existing || (await folder.getFileHandle(name, { create: true }));
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
  }

  // Writes the amended annotation file back through its handle; false where
  // the browser does not let the page write it.
  async function WriteBack(bytes) {
    const handle = state.annotationHandle;
    if (!handle || !handle.createWritable) return false;
    try {
      if ((await handle.queryPermission({ mode: 'readwrite' })) !== 'granted' &&
          (await handle.requestPermission({ mode: 'readwrite' })) !== 'granted') {
        return false;
      }
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      return true;
    } catch (error) {
      return false;
    }
  }

  // Each output once: into the granted folder, else offered as a link of
  // its own, one click for one download, so that no browser drops one of
  // several downloads or holds it behind a question of its own. The amended
  // annotation file goes back where it came from when the browser lets the
  // page write it, else it too is offered; either way the next run reads it.
  // Gives what the button says of them.
  async function Deliver(outputs) {
    const offered = [];
    const written = [];
    for (const output of outputs) {
      const bytes = output.bytes instanceof Blob ? output.bytes : new Blob([output.bytes]);
      if (output.amended) {
        const name = output.name + ' (amended)';
        if (await WriteBack(bytes)) {
          ListOutput(output.name, null, 'your annotation file, amended in place with the missing constraints');
          written.push(name);
          state.annotation = null;
          ShowAnnotation(output.name, 'Amended in place with the missing constraints.');
        } else {
          ListOutput(output.name, bytes, 'your annotation file with the missing constraints added: ' +
                     'keep it in place of the one you chose');
          offered.push(name);
          state.annotation = new File([bytes], output.name, { type: 'text/plain' });
          state.annotationHandle = null;
          ShowAnnotation(output.name, 'The amended file, with the missing constraints added, offered below: ' +
                         'the next run reads it.');
        }
        continue;
      }
      if (state.outputFolder) {
        try {
          await WriteInto(state.outputFolder, output.name, bytes, output.refusal);
          ListOutput(output.name, null, 'written into the folder ' + state.outputFolder.name);
          written.push(output.name);
          continue;
        } catch (error) {
          await ShowMessage(error.message || String(error));
          // A refusal writes nothing; a folder the page may no longer write
          // leaves the download.
          if (error.refusal) continue;
        }
      }
      ListOutput(output.name, bytes, '');
      offered.push(output.name);
    }
    $('outputs').hidden = !outputs.length;
    const said = [];
    const are = (names) => Listed(names) + (names.length > 1 ? ' are' : ' is');
    if (offered.length) said.push(are(offered) + ' below, a click each to download');
    if (written.length) said.push(are(written) + ' written');
    return said.join('; ');
  }

  // --- The run --------------------------------------------------------------

  function SetCaption(text) {
    button.textContent = text;
  }

  function Reset() {
    if (state.worker) state.worker.terminate();
    state.worker = null;
    state.phase = 'ready';
    state.ended = false;
    button.disabled = false;
    SetCaption('Go');
  }

  function StartWorker() {
    const source = $('tessary-worker').textContent;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const worker = new Worker(url);
    URL.revokeObjectURL(url);
    return worker;
  }

  // Whether the page's worker can read Blobs, which WebKit does not let the
  // worker of a page opened from a file do, not even its own; asked once,
  // when the page starts.
  const workerReadsBlobs = new Promise((resolve) => {
    const worker = StartWorker();
    const answer = (reads) => {
      worker.terminate();
      resolve(reads);
    };
    worker.onmessage = (event) => answer(event.data.type === 'probed' && event.data.readsBlobs);
    worker.onerror = () => answer(false);
    worker.postMessage({ type: 'probe', blob: new Blob(['probe']) });
  });

  // The run's inputs, read where they can be: by the worker from the
  // browser's own store where it can read Blobs, else here, whole. Each
  // is checked to be readable as it is now: a browser refuses to read a
  // file saved again after it was chosen. Gives the request's inputs, and
  // the buffers to hand over; throws { text, advice } where one fails.
  async function ReadInputs(annotation) {
    const readsBlobs = await workerReadsBlobs;
    const buffers = [];
    const Read = async (file, path, advice) => {
      try {
        if (readsBlobs) {
          await file.slice(0, 1).arrayBuffer();
          return file;
        }
        const buffer = await file.arrayBuffer();
        buffers.push(buffer);
        return new Uint8Array(buffer);
      } catch (error) {
        throw { text: path + ' cannot be read: it changed after it was chosen.', advice };
      }
    };
    const learnerFolders = [];
    for (const folder of state.learnerFolders) {
      const files = {};
      for (const [name, file] of Object.entries(folder.files)) {
        files[name] = await Read(file, folder.path + '/' + name, 'Choose the learner folder again.');
      }
      learnerFolders.push({ path: folder.path, files });
    }
    const bytes = await Read(annotation, './' + annotation.name, 'Choose the annotation file again.');
    return { request: { learnerFolders, annotation: bytes, inMemory: !readsBlobs }, buffers };
  }

  // What the page knows of a failure that the core does not: which of the
  // inputs (by the paths the run reads them under) could not be read, as a
  // file saved again after it was chosen cannot, and, after Add Missing to
  // File, that the outputs offered were made before the question.
  function PageAdvice(unreadable, annotationName) {
    const advice = unreadable.map((path) =>
      path === annotationName
        ? './' + path + ' changed after it was chosen: choose the annotation file again.'
        : path + ' changed after its folder was chosen: choose the learner folder again.');
    if (state.answer === 2) {
      advice.push('The outputs offered are those made before the question, without rows for the missing ' +
                  'constraints.');
    }
    return advice;
  }

  function DecimalSeparator() {
    try {
      const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal');
      return part ? part.value : '.';
    } catch (error) {
      return '.';
    }
  }

  async function Go() {
    if (state.phase === 'running') return;
    if (state.phase === 'done') {
      // The run is over; as a program started again, the page is ready for the next.
      Reset();
      return;
    }
    if (!state.learnerFolders.length) {
      await ShowMessage('Choose the learner folder first: the folder where the learner ran, ' +
                        'which holds ' + kLearnerFiles.join(', ') + '.');
      return;
    }
    const annotation = await AnnotationFile();
    if (!annotation) {
      await ShowMessage('Choose the annotation file ' + $('annotationFileName').textContent +
                        ' first.');
      return;
    }
    state.phase = 'running';
    button.disabled = true;
    let caption = 'Reading the files...';
    SetCaption(caption);
    $('notices').textContent = '';
    let inputs;
    try {
      inputs = await ReadInputs(annotation);
    } catch (failure) {
      await ShowMessage(failure.text, failure.advice);
      Reset();
      return;
    }
    ClearOutputs();
    state.answer = null;
    const worker = StartWorker();
    state.worker = worker;
    const finished = new Promise((resolve) => {
      worker.onmessage = async (event) => {
        const message = event.data;
        switch (message.type) {
          case 'progress':
            // A long run says on its button how far it has got.
            SetCaption(caption + ' ' + Math.floor(message.written / 1048576) + ' MB written');
            break;
          case 'caption':
            caption = decode(message.text);
            SetCaption(caption);
            break;
          case 'notice':
            $('notices').textContent += decode(message.text) + '\n';
            break;
          case 'ask':
            state.answer = await Ask(decode(message.text));
            worker.postMessage({ type: 'answer', value: state.answer });
            break;
          case 'failure': {
            state.ended = true;
            const advice = [decode(message.advice)]
              .concat(PageAdvice(message.unreadable, annotation.name)).filter(Boolean);
            await ShowMessage(decode(message.text), advice.join('\n'));
            break;
          }
          case 'ended':
            state.ended = true;
            break;
          case 'done':
            resolve(message);
            break;
          case 'crashed':
            resolve({ end: 2, outputs: [], crash: message.text });
            break;
        }
      };
      worker.onerror = (event) => resolve({ end: 2, outputs: [], crash: event.message });
    });
    const request = Object.assign(inputs.request, {
      annotationName: annotation.name,
      decimalSeparator: DecimalSeparator(),
    });
    worker.postMessage({ type: 'run', request }, inputs.buffers);
    const result = await finished;
    worker.terminate();
    state.worker = null;
    if (result.crash) await ShowMessage('The page could not run Tessary: ' + result.crash);
    const said = await Deliver(result.outputs);
    state.phase = 'done';
    button.disabled = false;
    if (result.end === 0) {
      // The core's caption tells where the window put the file; the page says where its files are.
      SetCaption('Done.  ' + said + '.  Click this button again for another run.');
      $('outputsNote').textContent = "The run's outputs:";
    } else {
      $('outputsNote').textContent = result.end === 1
        ? 'The run stopped at your answer No; its outputs were complete before the question:'
        : 'The run failed after its outputs were complete; they are as they were before the question:';
      // After No or a failure the window would have ended; the page is ready again.
      Reset();
    }
  }

  button.addEventListener('click', Go);
  RestoreAnnotation();
})();
