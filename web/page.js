'use strict';
// The page around the program: loads its resources and its module, shows its frames, hands it the
// page's events, and carries out what it asks of the page (web/PageBridge.h). What the page knows
// of the run is in window.curvemill: phase ('loading', 'running', 'ended', 'failed'), the output
// lines, the frames shown and run, when the first one came (and, with keepFirstFrame set before
// it, its picture as a PNG data URL), whether the frames sleep on a still picture, the durations
// of the latest frames that changed the picture, and what went wrong.
(() => {
  const screen = document.getElementById('screen');
  const context = screen.getContext('2d', { alpha: false });
  const status = document.getElementById('status');
  const log = document.getElementById('lines');
  const message = document.getElementById('message');
  const messageTitle = document.getElementById('message-title');
  const messageText = document.getElementById('message-text');
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();

  // The log keeps the latest lines, each cut to a readable length; the console gets them whole.
  const kLogLines = 500;
  const kLogLineLength = 2000;
  const kKeptLines = 1000;

  // A page that embeds this one (or a test) may ask for the first frame's pixels beforehand.
  const wishes = window.curvemill || {};
  const run = (window.curvemill = {
    phase: 'loading',
    lines: [],
    framesShown: 0,
    firstFrameMs: null,
    problem: null,
    note: null,
    keepFirstFrame: Boolean(wishes.keepFirstFrame),
    firstFrame: null,
    get framesRun() {
      return program ? program._cm_frames_run() : 0;
    },
    get sleeping() {
      return program ? program._cm_sleeping() === 1 : false;
    },
    frameDurations() {
      if (!program) return [];
      const kMost = 256;
      const at = program._malloc(kMost * 8);
      const count = program._cm_frame_durations(at, kMost);
      const durations = Array.from(program.HEAPF64.subarray(at >> 3, (at >> 3) + count));
      program._free(at);
      return durations;
    },
  });
  let program = null; // the module, once its main has run

  function show(text, kind) {
    status.textContent = text;
    status.className = kind || '';
    status.hidden = false;
  }

  function fail(text) {
    if (run.phase === 'failed') return;
    run.phase = 'failed';
    run.problem = text;
    program = null;
    show(text + ' Reload the page to try again.', 'problem');
    console.error('curvemill: ' + text);
  }

  function reason(error) {
    return error && error.message ? error.message : String(error);
  }

  // ---- what the program asks of the page ----
  const page = {
    text(heap, pointer, length) {
      return decoder.decode(heap.subarray(pointer, pointer + length));
    },
    present(pixels, width, height, areas) {
      const picture = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4),
                                    width, height);
      for (let i = 0; i + 3 < areas.length; i += 4)
        context.putImageData(picture, 0, 0, areas[i], areas[i + 1], areas[i + 2], areas[i + 3]);
      run.framesShown++;
      if (run.firstFrameMs === null) {
        run.firstFrameMs = performance.now();
        if (run.keepFirstFrame) run.firstFrame = screen.toDataURL('image/png');
        if (!run.note) status.hidden = true;
      }
    },
    // The lines a frame prints are written once the frame is over, in order: the console and the
    // log cost the frame nothing, so its picture is on the canvas sooner.
    printLine(line) {
      if (!unwritten.length) queueMicrotask(writeLines);
      unwritten.push(line);
    },
    showMessage(title, text) {
      messageTitle.textContent = title;
      messageText.textContent = text;
      message.showModal();
    },
    handOver(bytes, name) {
      handOver(bytes, name).then((handed) => {
        if (program) program._cm_save_settled(handed ? 1 : 0);
      });
    },
    setTitle(title) {
      document.title = title;
      messageTitle.textContent = title;
    },
    ended() {
      run.phase = 'ended';
      program = null;
      show('Curvemill has ended. Reload the page to start it again.');
    },
    failed(why) {
      fail('Curvemill stopped: ' + why + '.');
    },
  };

  const unwritten = [];

  function writeLines() {
    const lines = unwritten.splice(0);
    const shown = document.createDocumentFragment();
    for (const line of lines) {
      console.log(line);
      run.lines.push(line);
      shown.append(line.length > kLogLineLength
        ? line.slice(0, kLogLineLength) + ` … (${line.length - kLogLineLength} more characters)\n` : line + '\n');
    }
    if (run.lines.length > kKeptLines) run.lines.splice(0, run.lines.length - kKeptLines);
    log.append(shown);
    while (log.childNodes.length > kLogLines) log.firstChild.remove();
  }

  // A save: the user picks the name where the browser offers a save picker, and only a name
  // ending in .png is written, as on the desktop; elsewhere the file is downloaded. Resolves to
  // whether the file was handed over; a cancelled or refused save hands over nothing.
  async function handOver(bytes, name) {
    const blob = new Blob([bytes], { type: 'image/png' });
    if (typeof window.showSaveFilePicker !== 'function') {
      const url = URL.createObjectURL(blob);
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      return true;
    }
    let writable = null;
    try {
      const handle = await window.showSaveFilePicker({
        suggestedName: name,
        types: [{ description: 'Image File', accept: { 'image/png': ['.png'] } }],
      });
      if (!handle.name.trim().endsWith('.png')) return false;
      writable = await handle.createWritable();
      await writable.write(blob);
      await writable.close();
      return true;
    } catch (error) {
      // Cancelled (AbortError), refused, or the write failed: what was there stays.
      if (writable) writable.abort().catch(() => {});
      return false;
    }
  }

  // ---- the page's events, for the program ----
  function running() {
    return program !== null && run.phase === 'running';
  }

  // A text in the program's memory, allocated there; the program frees it.
  function toProgram(text) {
    const bytes = encoder.encode(text);
    const pointer = program._malloc(bytes.length + 1);
    if (!pointer) return [0, 0];
    program.HEAPU8.set(bytes, pointer);
    program.HEAPU8[pointer + bytes.length] = 0;
    return [pointer, bytes.length];
  }

  // The character a key types, as a code point, or 0 for a key that types none ('Enter', 'Dead').
  function typedCharacter(key) {
    const first = key.codePointAt(0);
    return first !== undefined && String.fromCodePoint(first).length === key.length && first >= 32 && first !== 127
      ? first : 0;
  }

  // The keys held down, by code: a focus lost with none held has nothing to let go.
  const keysHeld = new Set();

  function sendKey(event, down) {
    if (down) keysHeld.add(event.code);
    else keysHeld.delete(event.code);
    const [code] = toProgram(event.code);
    program._cm_key(code, typedCharacter(event.key), down ? 1 : 0, down && event.repeat ? 1 : 0);
    program._free(code);
  }

  // Whether the page keeps a key from the browser while the canvas has the focus: every key the
  // program reads, and Ctrl+P (print) and F1 (help), which it takes. Ctrl+C and Ctrl+V go on to
  // the copy and paste events, where the program answers; the browser keeps its other shortcuts
  // (those with Control, Alt or Meta, and F2 to F24: reload, full screen, its tools).
  function takenByProgram(event) {
    if (event.code === 'F1') return true;
    if (event.ctrlKey && !event.altKey && !event.metaKey) return event.key.toLowerCase() === 'p';
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    return !/^F\d+$/.test(event.code);
  }

  screen.addEventListener('keydown', (event) => {
    if (!running()) return;
    sendKey(event, true);
    const typed = typedCharacter(event.key);
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (typed && !event.isComposing && ((!event.ctrlKey && !event.metaKey) || altGraph)) {
      const [text, length] = toProgram(event.key);
      program._cm_text(text, length);
    }
    if (takenByProgram(event)) event.preventDefault();
  });

  screen.addEventListener('keyup', (event) => {
    if (!running()) return;
    sendKey(event, false);
    if (takenByProgram(event)) event.preventDefault();
  });

  // Ctrl+C: the program handles the keys at once, inside the event, and its text goes into it.
  screen.addEventListener('copy', (event) => {
    if (!running()) return;
    event.preventDefault();
    const lengthAt = program._malloc(4);
    const text = program._cm_copy(lengthAt);
    const length = program.HEAP32[lengthAt >> 2];
    program._free(lengthAt);
    if (text) event.clipboardData.setData('text/plain', page.text(program.HEAPU8, text, length));
  });

  // Ctrl+V: the text comes with the event; a clipboard without text offers nothing to paste.
  screen.addEventListener('paste', (event) => {
    if (!running()) return;
    event.preventDefault();
    const data = event.clipboardData;
    if (data && Array.from(data.types).includes('text/plain')) {
      const [text, length] = toProgram(data.getData('text/plain'));
      if (text) {
        program._cm_paste(text, length);
        return;
      }
    }
    program._cm_paste(0, 0);
  });

  // The pointer in the program's pixels; outside the canvas while it captures the pointer, too.
  function pointerAt(event) {
    const box = screen.getBoundingClientRect();
    return [Math.floor(((event.clientX - box.left) * screen.width) / box.width),
            Math.floor(((event.clientY - box.top) * screen.height) / box.height)];
  }

  // The buttons as the program has them: bit 1 left, 2 right, 4 middle (the program's 1, 2, 3).
  const kButtons = [[1, 1], [2, 2], [4, 3]];
  let buttonsHeld = 0;
  // Buttons let go when the focus went, still physically down: ignored until they come up.
  let buttonsIgnored = 0;

  function syncButtons(event) {
    buttonsIgnored &= event.buttons;
    const now = event.buttons & ~buttonsIgnored & 7;
    for (const [bit, button] of kButtons) {
      if ((now & bit) === (buttonsHeld & bit)) continue;
      program._cm_button(button, now & bit ? 1 : 0);
    }
    buttonsHeld = now;
  }

  function releaseButtons() {
    for (const [bit, button] of kButtons) if (buttonsHeld & bit) program._cm_button(button, 0);
    buttonsIgnored |= buttonsHeld;
    buttonsHeld = 0;
  }

  function pointerEvent(event) {
    if (!running()) return;
    const [x, y] = pointerAt(event);
    program._cm_pointer(x, y);
    syncButtons(event);
  }

  screen.addEventListener('pointerdown', (event) => {
    if (!running()) return;
    screen.focus({ preventScroll: true });
    // A drag that leaves the canvas goes on until the button comes up.
    screen.setPointerCapture(event.pointerId);
    event.preventDefault();
    pointerEvent(event);
  });
  screen.addEventListener('pointermove', pointerEvent);
  screen.addEventListener('pointerup', pointerEvent);
  screen.addEventListener('pointercancel', () => {
    if (running()) releaseButtons();
  });
  screen.addEventListener('lostpointercapture', () => {
    if (running() && buttonsHeld) releaseButtons();
  });
  // Without a held button the pointer leaves for good: outside the picture, so the plot's
  // read-out goes, as it does when the pointer leaves the desktop's window.
  screen.addEventListener('pointerleave', (event) => {
    if (!running() || buttonsHeld) return;
    let [x, y] = pointerAt(event);
    if (x >= 0 && y >= 0 && x < screen.width && y < screen.height) x = y = -1;
    program._cm_pointer(x, y);
  });
  screen.addEventListener('contextmenu', (event) => event.preventDefault());

  // One notch of a wheel is one step. A mouse's notch comes as one event of about 100 pixels
  // (3 lines); a touchpad's small deltas add up to steps of that size.
  const kPixelsPerNotch = 100;
  let wheelRest = 0;
  screen.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (!running()) return;
    const pixels = event.deltaY * (event.deltaMode === 1 ? kPixelsPerNotch / 3 : event.deltaMode === 2 ? kPixelsPerNotch : 1);
    let notches = 0;
    if (Math.abs(pixels) >= kPixelsPerNotch / 2) {
      notches = Math.sign(pixels) * Math.max(1, Math.round(Math.abs(pixels) / kPixelsPerNotch));
      wheelRest = 0;
    } else {
      if (Math.sign(pixels) !== Math.sign(wheelRest)) wheelRest = 0;
      wheelRest += pixels;
      notches = Math.trunc(wheelRest / kPixelsPerNotch);
      wheelRest -= notches * kPixelsPerNotch;
    }
    // Away from the user (a negative delta) is a positive notch for the program.
    if (notches) program._cm_wheel(-notches);
  }, { passive: false });

  // The releases of keys and buttons held when the canvas loses the focus never come to it.
  function letGo() {
    if (!running() || (!buttonsHeld && !keysHeld.size)) return;
    releaseButtons();
    keysHeld.clear();
    program._cm_release_all();
  }
  screen.addEventListener('blur', letGo);
  window.addEventListener('blur', letGo);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) letGo();
  });

  // A canvas whose pixels the browser dropped comes back blank: the program shows it all again.
  screen.addEventListener('contextrestored', () => {
    if (running()) program._cm_picture_lost();
  });

  message.addEventListener('close', () => {
    if (running()) program._cm_message_closed();
    screen.focus({ preventScroll: true });
  });

  // ---- loading ----
  async function fetchBytes(path) {
    const response = await fetch(path);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
    return new Uint8Array(await response.arrayBuffer());
  }

  // The resources, at the paths the program reads them from (the page lists them); a missing one
  // is named, and the program goes on without it as on the desktop (its built-in font, plain
  // widgets).
  async function loadResources() {
    const list = JSON.parse(document.getElementById('resources').textContent);
    const loaded = await Promise.all(list.map(async (path) => {
      try {
        return { path, bytes: await fetchBytes(path) };
      } catch (error) {
        return { path, error: reason(error) };
      }
    }));
    return {
      files: loaded.filter((file) => file.bytes),
      missing: loaded.filter((file) => file.error).map((file) => `${file.path} (${file.error})`),
    };
  }

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${source} could not be loaded`));
      document.head.append(script);
    });
  }

  // The module, compiled as it streams in; a server that labels the file wrongly costs a copy,
  // not the start.
  async function compile(response) {
    if (!response.ok) throw new Error(`curvemill.wasm: ${response.status} ${response.statusText}`.trim());
    try {
      return await WebAssembly.compileStreaming(response.clone());
    } catch (error) {
      return WebAssembly.compile(await response.arrayBuffer());
    }
  }

  async function start() {
    // The program is compiled while its script and its resources come.
    const compiled = fetch('curvemill.wasm').then(compile);
    compiled.catch(() => {});
    const resources = loadResources();
    try {
      await loadScript('curvemill.js');
    } catch (error) {
      fail(`The program could not be loaded: ${reason(error)}.`);
      return;
    }
    const { files, missing } = await resources;
    if (missing.length) {
      run.note = `Could not load ${missing.join(', ')}: Curvemill goes on without ${missing.length > 1 ? 'them' : 'it'}.`;
      console.warn('curvemill: ' + run.note);
    }
    let module;
    try {
      module = await createCurvemill({
        page,
        thisProgram: 'curvemill',
        print: (line) => console.log(line),
        printErr: (line) => console.warn(line),
        onAbort: (what) => fail(`The program stopped: ${what}.`),
        instantiateWasm(imports, receive) {
          compiled.then((compiledModule) => WebAssembly.instantiate(compiledModule, imports)
                          .then((instance) => ({ instance, compiledModule })))
            .then(({ instance, compiledModule }) => receive(instance, compiledModule),
                  (error) => fail(`The program could not be loaded: ${reason(error)}.`));
          return {};
        },
        preRun: [(module) => {
          for (const { path, bytes } of files) {
            module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            module.FS.writeFile(path, bytes);
          }
        }],
      });
    } catch (error) {
      fail(`The program could not be started: ${reason(error)}.`);
      return;
    }
    if (run.phase !== 'loading') return;
    program = module;
    run.phase = 'running';
    if (run.note) show(run.note, 'note');
    screen.focus({ preventScroll: true });
  }

  window.addEventListener('error', (event) => {
    if (run.phase === 'loading' || run.phase === 'running') fail(`The program stopped: ${reason(event.error || event.message)}.`);
  });
  start();
})();
