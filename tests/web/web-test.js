'use strict';
// The browser version of Curvemill in Debian's Chromium, headless, driven with puppeteer-core
// (tests/web/run.sh installs it and writes the desktop program's references first).
//
// - The steps of scenario.txt: each picture equals the desktop program's (drawn in-process by the
//   software executor, whose pictures are the desktop window's), the frame-rate figure aside; the
//   first picture is the page's first frame. The printed lines, step by step, the saved PNG and
//   the help text equal the desktop's; the clipboard holds what was copied.
// - Faults: a paste of megabytes, a paste that is not text, clipboard permissions refused, saves
//   cancelled or refused, the tab hidden and shown again, the focus lost with a key or the button
//   held, the program's files failing to load, Escape.
// - Still: no frame runs while ten curves stand still.
// - With --part figures, instead of all of the above, the budgets (make bench), as ratios: the
//   frame of a drag with ten curves on against the native software executor's same frame,
//   measured in this run (budget 1.5); page open to first frame against one second; the .wasm
//   and .js against 2 MB. Timed budgets stay out of the tests: a loaded machine breaks them.
//
// Usage: node web-test.js --site BUILD-WEB --references FOLDER --native WEB_REFERENCES --scenario FILE
//                         [--part tests|figures]
const puppeteer = require('puppeteer-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['site', 'references', 'native', 'scenario']) {
  if (!args[name]) {
    console.error('usage: node web-test.js --site DIR --references DIR --native PROGRAM --scenario FILE');
    process.exit(2);
  }
}

const part = args.part || 'tests';
if (part !== 'tests' && part !== 'figures') {
  console.error(`web-test.js: --part is tests or figures, not ${part}`);
  process.exit(2);
}

const kWidth = 1000;
const kHeight = 500;
// The frame-rate figure in the plot's top-left corner depends on the clock.
const kFigure = { x: 0, y: 0, w: 25, h: 13 };
const kTimeoutMs = 20000;
// The frames each step ends with, as in WebReferences.cpp: a click's down and up fall in one
// frame, the next sees the button up, and the panel handles the widget's event in the third.
const kStepFrames = 3;

// ---------------------------------------------------------------- results
let passed = 0;
let failed = 0;
const figures = [];

async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok - ${name}`);
  } catch (error) {
    failed++;
    console.log(`not ok - ${name}: ${error && error.message ? error.message : error}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

function same(actual, wanted, what) {
  const a = JSON.stringify(actual);
  const w = JSON.stringify(wanted);
  if (a !== w) throw new Error(`${what}: got ${a.slice(0, 400)}, wanted ${w.slice(0, 400)}`);
}

// ---------------------------------------------------------------- PNG
// Decodes the non-interlaced 8-bit RGB or RGBA PNG files the program and the canvas write.
function decodePng(bytes) {
  expect(bytes.readUInt32BE(0) === 0x89504e47, 'not a PNG file');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      expect(body[8] === 8 && body[12] === 0 && (body[9] === 6 || body[9] === 2), 'an unexpected kind of PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = value & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    for (let k = 0; k < 3; k++) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The pixels that differ between two pictures, the frame-rate figure aside: a count and the first.
function differences(a, b) {
  expect(a.width === b.width && a.height === b.height, `sizes differ: ${a.width}x${a.height}, ${b.width}x${b.height}`);
  let count = 0, first = null;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      if (x >= kFigure.x && x < kFigure.x + kFigure.w && y >= kFigure.y && y < kFigure.y + kFigure.h) continue;
      const i = (y * a.width + x) * 4;
      if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] || a.rgba[i + 2] !== b.rgba[i + 2]) {
        if (!first) first = `(${x}, ${y}): ${[...a.rgba.subarray(i, i + 3)]} against ${[...b.rgba.subarray(i, i + 3)]}`;
        count++;
      }
    }
  }
  return { count, first };
}

function fromDataUrl(url) {
  return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// ---------------------------------------------------------------- the site
// The web build served on 127.0.0.1, under a first path part that names a fault: /ok/ serves
// everything; the others answer 404 for one file.
const kFaults = {
  ok: [],
  'no-wasm': ['curvemill.wasm'],
  'no-script': ['curvemill.js'],
  'no-font': ['res/04B_03__.ttf'],
};
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.png': 'image/png', '.ttf': 'font/ttf', '.txt': 'text/plain',
};

// The reference of the load figure: a page that paints its canvas in its first animation frame.
const kReferencePage = `<!doctype html><meta charset="utf-8"><canvas id="c" width="${kWidth}" height="${kHeight}"></canvas>
<script>requestAnimationFrame(() => { c.getContext('2d').fillRect(0, 0, ${kWidth}, ${kHeight});
window.firstFrameMs = performance.now(); });</script>`;

function serve(site) {
  const root = fs.realpathSync(site);
  const server = http.createServer((request, response) => {
    if (request.url === '/reference/') {
      response.writeHead(200, { 'content-type': 'text/html', 'cache-control': 'no-store' });
      response.end(kReferencePage);
      return;
    }
    const parts = decodeURIComponent(new URL(request.url, 'http://x').pathname).split('/').filter(Boolean);
    const fault = parts.shift();
    const file = parts.join('/') || 'index.html';
    const where = path.resolve(root, file);
    if (!(fault in kFaults) || kFaults[fault].includes(file) || !where.startsWith(root + path.sep) ||
        !fs.existsSync(where) || !fs.statSync(where).isFile()) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, { 'content-type': kTypes[path.extname(where)] || 'application/octet-stream',
                              'cache-control': 'no-store' });
    fs.createReadStream(where).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---------------------------------------------------------------- the page
let browser, origin;

// A page of its own browser context (its own permissions, storage and clipboard grants).
async function open(options = {}) {
  const context = await browser.createBrowserContext();
  if (options.permissions !== undefined) await context.overridePermissions(origin, options.permissions);
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  await page.setViewport({ width: 1100, height: 700, deviceScaleFactor: options.scale || 1 });
  if (options.beforeLoad) await page.evaluateOnNewDocument(options.beforeLoad);
  await page.goto(`${origin}/${options.fault || 'ok'}/`);
  if (options.fault === undefined || options.fault === 'no-font')
    await page.waitForFunction(() => curvemill.phase === 'running' && curvemill.framesShown > 0, { timeout: kTimeoutMs });
  const box = await (await page.$('#screen')).boundingBox();
  page.at = (x, y) => [box.x + x, box.y + y];
  page.close = () => context.close();
  return page;
}

const state = (page) => page.evaluate(() => ({
  phase: curvemill.phase, framesRun: curvemill.framesRun, sleeping: curvemill.sleeping,
  lines: curvemill.lines.length,
}));

// Waits until at least `count` more frames ran than when called (they polled the input given
// before this call), or the frames sleep: the input changed nothing more, or there was none. (The
// page's events wake the frames before the browser reports them dispatched.)
async function frames(page, count = 1) {
  const from = await page.evaluate(() => curvemill.framesRun);
  await page.waitForFunction((until) => curvemill.framesRun >= until || curvemill.sleeping,
                             { timeout: kTimeoutMs, polling: 5 }, from + count);
}

// Waits until the frames sleep on a still picture.
async function still(page) {
  await page.waitForFunction(() => curvemill.sleeping, { timeout: kTimeoutMs, polling: 10 });
}

async function picture(page) {
  return fromDataUrl(await page.evaluate(() => document.getElementById('screen').toDataURL('image/png')));
}

async function lines(page, from = 0) {
  return page.evaluate((from) => curvemill.lines.slice(from), from);
}

async function click(page, x, y) {
  await page.mouse.click(...page.at(x, y));
  await frames(page, kStepFrames);
}

async function park(page) {
  await page.mouse.move(2, 2);
  await frames(page, kStepFrames);
}

async function chord(page, keys) {
  const names = keys.split('+');
  for (const name of names.slice(0, -1)) await page.keyboard.down(name);
  await page.keyboard.press(names[names.length - 1]);
  for (const name of names.slice(0, -1).reverse()) await page.keyboard.up(name);
  await frames(page, kStepFrames);
}

async function drag(page, x0, y0, x1, y1, steps) {
  await page.mouse.move(...page.at(x0, y0));
  await frames(page);
  await page.mouse.down();
  await frames(page);
  for (let k = 1; k <= steps; k++) {
    await page.mouse.move(...page.at(x0 + Math.trunc(((x1 - x0) * k) / steps), y0 + Math.trunc(((y1 - y0) * k) / steps)));
    await frames(page);
  }
  await page.mouse.up();
  await frames(page, kStepFrames);
}

// A save picker in the page's place: answers as `answer` says and keeps what was written.
// answer: a file name, 'cancel' (the user closed the picker) or 'refuse' (the write fails).
function pickerStub(answer) {
  window.__saves = { asked: 0, written: [] };
  window.showSaveFilePicker = async (options) => {
    window.__saves.asked++;
    window.__saves.options = options;
    if (answer === 'cancel') throw new DOMException('The user aborted a request.', 'AbortError');
    return {
      name: answer,
      async createWritable() {
        if (answer === 'refuse.png') throw new DOMException('Refused', 'NotAllowedError');
        const chunks = [];
        return {
          async write(blob) { chunks.push(new Uint8Array(await blob.arrayBuffer())); },
          async close() { window.__saves.written.push(Array.from(chunks.flatMap((c) => Array.from(c)))); },
          async abort() {},
        };
      },
    };
  };
}

// ---------------------------------------------------------------- the scenario
function readScenario() {
  return fs.readFileSync(args.scenario, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
}

function referenceLines() {
  const byStep = new Map();
  for (const line of fs.readFileSync(path.join(args.references, 'lines.txt'), 'utf8').split('\n')) {
    if (!line) continue;
    const tab = line.indexOf('\t');
    const step = Number(line.slice(0, tab));
    if (!byStep.has(step)) byStep.set(step, []);
    byStep.get(step).push(line.slice(tab + 1));
  }
  return byStep;
}

// A held button prints the view's offset in every frame, so how often a value repeats depends on
// the frame rate; the values and their order must be the same.
function collapsed(lines) {
  return lines.filter((line, i) => i === 0 || line !== lines[i - 1]);
}

async function runScenario() {
  const page = await open({ permissions: ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write'],
                            beforeLoad: () => { window.curvemill = { keepFirstFrame: true }; } });
  const wanted = referenceLines();
  const steps = readScenario();
  let copied = null;
  for (let index = 0; index < steps.length; index++) {
    const step = steps[index];
    const [verb, ...rest] = step.split(' ');
    const numbers = rest.map(Number);
    const from = (await state(page)).lines;
    await check(`step ${index + 1}: ${step}`, async () => {
      if (verb === 'picture') {
        const name = rest[0];
        let shown;
        if (name === 'first') {
          const url = await page.evaluate(() => curvemill.firstFrame);
          expect(url, 'the page kept no first frame');
          shown = fromDataUrl(url);
        } else {
          await still(page);
          shown = await picture(page);
        }
        const reference = decodePng(fs.readFileSync(path.join(args.references, `${name}.png`)));
        const { count, first } = differences(shown, reference);
        expect(count === 0, `${count} pixels differ from the desktop's ${name} picture, the first at ${first}`);
      } else if (verb === 'click') {
        await click(page, numbers[0], numbers[1]);
      } else if (verb === 'drag') {
        await drag(page, ...numbers);
      } else if (verb === 'wheel') {
        await page.mouse.move(...page.at(numbers[0], numbers[1]));
        await frames(page);
        for (let k = 0; k < Math.abs(numbers[2]); k++) {
          await page.mouse.wheel({ deltaY: numbers[2] > 0 ? -100 : 100 });
          await frames(page);
        }
        await frames(page, kStepFrames);
      } else if (verb === 'park') {
        await park(page);
      } else if (verb === 'key') {
        await chord(page, rest[0]);
      } else if (verb === 'type') {
        await page.keyboard.type(step.slice('type '.length));
        await frames(page, kStepFrames);
      } else if (verb === 'copy') {
        await chord(page, 'Control+KeyC');
        copied = await page.evaluate(() => navigator.clipboard.readText());
      } else if (verb === 'paste') {
        await page.evaluate((text) => navigator.clipboard.writeText(text), step.slice('paste '.length));
        await chord(page, 'Control+KeyV');
      } else if (verb === 'save') {
        await page.evaluate(pickerStub, `${rest[0]}.png`);
        await chord(page, 'Control+KeyP');
        await page.waitForFunction(() => window.__saves.written.length > 0, { timeout: kTimeoutMs });
        await page.waitForFunction((from) => curvemill.lines.length > from, { timeout: kTimeoutMs }, from);
        const bytes = Buffer.from(await page.evaluate(() => window.__saves.written[0]));
        const reference = fs.readFileSync(path.join(args.references, `${rest[0]}.png`));
        expect(bytes.equals(reference), `the saved file (${bytes.length} bytes) differs from the desktop's export (${reference.length} bytes)`);
      } else if (verb === 'help') {
        await page.keyboard.press('F1');
        await page.waitForFunction(() => document.getElementById('message').open, { timeout: kTimeoutMs });
        const shown = await page.evaluate(() => ({
          title: document.getElementById('message-title').textContent,
          text: document.getElementById('message-text').textContent,
          buttons: Array.from(document.querySelectorAll('#message button')).map((b) => b.textContent),
        }));
        same(shown.title, 'Curvemill  v0.3', 'the help box\'s title');
        same(shown.text, fs.readFileSync(path.join(args.references, 'help.txt'), 'utf8'), 'the help text');
        same(shown.buttons, ['OK'], 'the help box\'s buttons');
        // The frames wait while the box is open: a key for the program does not reach it.
        const before = await state(page);
        await page.keyboard.press('KeyR');
        await new Promise((resolve) => setTimeout(resolve, 300));
        const during = await state(page);
        same(during.framesRun, before.framesRun, 'frames run while the help box was open');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.getElementById('message').open, { timeout: kTimeoutMs });
        await frames(page, kStepFrames);
      } else {
        throw new Error(`unknown step ${step}`);
      }
      const printed = await lines(page, from);
      const reference = wanted.get(index) || [];
      if (verb === 'drag') same(collapsed(printed), collapsed(reference), 'the printed lines');
      else same(printed, reference, 'the printed lines');
      if (verb === 'copy') same(copied, reference[0] ? reference[0].replace(/^Added Clip: /, '') : null, 'the clipboard');
    });
  }
  await check('no script errors in the scenario', () => same(page.problems, [], 'errors'));
  await page.close();
}

// ---------------------------------------------------------------- faults
async function faults() {
  const grants = ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write'];

  await check('a paste of megabytes is pasted whole and printed whole', async () => {
    const page = await open({ permissions: grants });
    await click(page, 800, 13);
    await chord(page, 'End');
    const text = '+x'.repeat(2 << 20);  // 4 MB
    await page.evaluate((text) => navigator.clipboard.writeText(text), text);
    const from = (await state(page)).lines;
    await chord(page, 'Control+KeyV');
    await page.waitForFunction((from) => curvemill.lines.length > from, { timeout: 60000 }, from);
    const printed = await page.evaluate((from) => curvemill.lines.slice(from).map((l) => [l.length, l.slice(0, 20)]), from);
    same(printed, [[13 + text.length, 'pasted Clip: +x+x+x+']], 'the printed line (length, start)');
    // Still answering: Enter takes the text (a sum of four million terms) and the page goes on.
    await chord(page, 'Enter');
    await park(page);
    same((await state(page)).phase, 'running', 'the phase');
    same(page.problems, [], 'script errors');
    await page.close();
  });

  await check('a paste that is not text pastes nothing and prints nothing', async () => {
    const page = await open({ permissions: grants });
    await click(page, 800, 13);
    await park(page);
    await still(page);
    const before = await picture(page);
    const from = (await state(page)).lines;
    await page.evaluate(async () => {
      const canvas = new OffscreenCanvas(4, 4);
      canvas.getContext('2d').fillRect(0, 0, 2, 2);
      const blob = await canvas.convertToBlob({ type: 'image/png' });
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
    });
    await chord(page, 'Control+KeyV');
    await still(page);
    same(await lines(page, from), [], 'the printed lines');
    same(differences(await picture(page), before).count, 0, 'pixels changed');
    await page.close();
  });

  await check('clipboard permissions refused: copy and paste go through their events', async () => {
    const page = await open({ permissions: grants });
    await page.evaluate(() => navigator.clipboard.writeText('cos(x)'));
    await page.browserContext().clearPermissionOverrides();
    await page.browserContext().overridePermissions(origin, []);
    same(await page.evaluate(() => navigator.clipboard.readText().then(() => 'read', () => 'refused')), 'refused',
         'reading the clipboard from the page');
    await click(page, 800, 13);
    await chord(page, 'Shift+Home');
    const from = (await state(page)).lines;
    await chord(page, 'Control+KeyV');
    await chord(page, 'Shift+Home');
    await chord(page, 'Control+KeyC');
    same(await lines(page, from), ['pasted Clip: cos(x)', 'Added Clip: cos(x)'], 'the printed lines');
    same(page.problems, [], 'script errors');
    await page.close();
  });

  const saveWith = async (answer) => {
    const page = await open({ beforeLoad: pickerStub, permissions: grants });
    await page.evaluate(pickerStub, answer);
    const from = (await state(page)).lines;
    await chord(page, 'Control+KeyP');
    await page.waitForFunction(() => window.__saves.asked > 0, { timeout: kTimeoutMs });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const result = { lines: await lines(page, from), written: await page.evaluate(() => window.__saves.written.length),
                     options: await page.evaluate(() => window.__saves.options) };
    // The program goes on: a slot switched on prints its line.
    await click(page, 546, 11);
    result.after = await lines(page, from);
    result.problems = page.problems;
    await page.close();
    return result;
  };

  await check('a save the user cancels writes nothing and prints nothing', async () => {
    const result = await saveWith('cancel');
    same([result.lines, result.written, result.after, result.problems], [[], 0, ['1'], []], 'lines, files written, lines after, errors');
  });

  await check('a save under a name not ending in .png writes nothing and prints nothing', async () => {
    const result = await saveWith('plot.PNG');
    same([result.lines, result.written, result.after], [[], 0, ['1']], 'lines, files written, lines after');
    same(result.options.suggestedName, 'curvemill.png', 'the name proposed');
  });

  await check('a save whose file cannot be written prints nothing', async () => {
    const result = await saveWith('refuse.png');
    same([result.lines, result.written, result.after], [[], 0, ['1']], 'lines, files written, lines after');
  });

  await check('without a save picker the plot is downloaded as curvemill.png, then "Saved"', async () => {
    const page = await open({ beforeLoad: () => { delete window.showSaveFilePicker; }, permissions: grants });
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'curvemill-download-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
                                                       browserContextId: page.browserContext().id });
    const from = (await state(page)).lines;
    await chord(page, 'Control+KeyP');
    await page.waitForFunction((from) => curvemill.lines.length > from, { timeout: kTimeoutMs }, from);
    same(await lines(page, from), ['Saved'], 'the printed lines');
    const file = path.join(folder, 'curvemill.png');
    for (let waited = 0; !fs.existsSync(file) && waited < kTimeoutMs; waited += 50) await new Promise((r) => setTimeout(r, 50));
    const bytes = fs.readFileSync(file);
    const plot = decodePng(bytes);
    same([plot.width, plot.height], [500, 500], 'the size of the saved picture');
    fs.rmSync(folder, { recursive: true, force: true });
    await page.close();
  });

  await check('a tab hidden and shown again lets go of a held key and goes on', async () => {
    const page = await open({ permissions: grants });
    await page.mouse.move(...page.at(250, 250));
    await frames(page);
    await page.keyboard.down('ArrowUp');  // zooms in every frame while held
    await frames(page, 3);
    const other = await page.browserContext().newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: kTimeoutMs });
    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden, { timeout: kTimeoutMs });
    // The key's release went to the other tab; the zoom stops all the same.
    await still(page);
    const before = await picture(page);
    await new Promise((resolve) => setTimeout(resolve, 300));
    same(differences(await picture(page), before).count, 0, 'pixels changed after the key was let go');
    await page.keyboard.up('ArrowUp');
    await click(page, 546, 11);
    same((await lines(page)).slice(-1), ['1'], 'the last line');
    await other.close();
    await page.close();
  });

  await check('the canvas losing the focus lets go of a held key and of the held button', async () => {
    const page = await open({ permissions: grants });
    await page.mouse.move(...page.at(250, 250));
    await frames(page);
    await page.keyboard.down('ArrowUp');
    await frames(page, 3);
    await page.evaluate(() => document.querySelector('#log summary').focus());
    await still(page);
    const zoomed = await picture(page);
    await new Promise((resolve) => setTimeout(resolve, 300));
    same(differences(await picture(page), zoomed).count, 0, 'pixels changed after the key was let go');
    await page.keyboard.up('ArrowUp');
    // The button: a drag, the focus taken away, and the pointer moving on with the button down.
    await page.focus('#screen');
    await page.mouse.down();
    await frames(page);
    await page.mouse.move(...page.at(260, 250));
    await frames(page);
    await page.evaluate(() => document.querySelector('#log summary').focus());
    const from = (await state(page)).lines;
    await page.mouse.move(...page.at(300, 260));
    await frames(page);
    await page.mouse.move(...page.at(320, 280));
    await frames(page);
    same(await lines(page, from), [], 'lines printed after the focus went');
    await page.mouse.up();
    await still(page);
    same(page.problems, [], 'script errors');
    await page.close();
  });

  for (const [fault, file] of [['no-wasm', 'curvemill.wasm'], ['no-script', 'curvemill.js']]) {
    await check(`${file} failing to load: a clear message on the page`, async () => {
      const page = await open({ fault });
      await page.waitForFunction(() => curvemill.phase === 'failed', { timeout: kTimeoutMs });
      const shown = await page.evaluate(() => ({ hidden: document.getElementById('status').hidden,
                                                text: document.getElementById('status').textContent }));
      expect(!shown.hidden, 'the message is hidden');
      expect(shown.text.includes(file) && shown.text.includes('could not be loaded'), `the message says: ${shown.text}`);
      await page.close();
    });
  }

  await check('a resource failing to load: named on the page, and the program runs without it', async () => {
    const page = await open({ fault: 'no-font' });
    const shown = await page.evaluate(() => ({ hidden: document.getElementById('status').hidden,
                                              text: document.getElementById('status').textContent }));
    expect(!shown.hidden && shown.text.includes('res/04B_03__.ttf'), `the message says: ${shown.text}`);
    await click(page, 546, 11);
    same(await lines(page), ['1'], 'the printed lines');
    await page.close();
  });

  await check('Escape ends the program and the page says so', async () => {
    const page = await open();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => curvemill.phase === 'ended', { timeout: kTimeoutMs });
    const text = await page.evaluate(() => document.getElementById('status').textContent);
    expect(/ended/.test(text) && /[Rr]eload/.test(text), `the page says: ${text}`);
    // Nothing reaches the ended program, and nothing fails.
    await page.mouse.click(...page.at(546, 11));
    await page.keyboard.press('KeyR');
    same(await lines(page), [], 'the printed lines');
    same(page.problems, [], 'script errors');
    await page.close();
  });

  await check('crisp at a device pixel ratio of 2: the backing store stays 1000 by 500, unsmoothed', async () => {
    const page = await open({ scale: 2 });
    const shown = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const box = screen.getBoundingClientRect();
      return [screen.width, screen.height, box.width, box.height, getComputedStyle(screen).imageRendering];
    });
    same(shown, [kWidth, kHeight, kWidth, kHeight, 'pixelated'], 'backing store, CSS size, rendering');
    await page.close();
  });
}

// ---------------------------------------------------------------- figures
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function figureChecks() {
  const kDragFrames = 120;
  await check('figure: a moving frame (ten curves on, dragging) against the native software executor', async () => {
    const web = [], native = [];
    for (let round = 0; round < 3; round++) {
      const page = await open();
      for (let slot = 0; slot < 10; slot++) await click(page, 546, 11 + 30 * slot);
      await page.mouse.move(...page.at(200, 250));
      await frames(page);
      await page.mouse.down();
      await frames(page);
      for (let k = 1; k <= kDragFrames; k++) {
        await page.mouse.move(...page.at(200 + (k % 120 < 60 ? k % 60 : 60 - (k % 60)), 250));
        await frames(page);
      }
      // The frames that changed the picture: one for each move (the others, while the button is
      // held between moves, found nothing to draw).
      const durations = await page.evaluate(() => curvemill.frameDurations());
      await page.mouse.up();
      await page.close();
      web.push(median(durations.slice(-kDragFrames)));
      native.push(Number(execFileSync(args.native, ['--time-drag', String(kDragFrames)]).toString()) / 1000);
    }
    const ratio = Math.min(...web) / Math.min(...native);
    figures.push(`drag frame, web / native: ${Math.min(...web).toFixed(2)} / ${Math.min(...native).toFixed(2)} ms = ${ratio.toFixed(2)} (budget 1.5)`);
    expect(ratio <= 1.5, `the web frame costs ${ratio.toFixed(2)} times the native one`);
  });

  await check('figure: page open to first frame', async () => {
    // Each load in a fresh context (nothing cached), alternating with the reference page's.
    const times = [], reference = [];
    for (let k = 0; k < 3; k++) {
      const page = await open();
      times.push(await page.evaluate(() => curvemill.firstFrameMs));
      await page.close();
      const context = await browser.createBrowserContext();
      const plain = await context.newPage();
      await plain.goto(`${origin}/reference/`);
      await plain.waitForFunction(() => window.firstFrameMs, { timeout: kTimeoutMs });
      reference.push(await plain.evaluate(() => window.firstFrameMs));
      await context.close();
    }
    const best = Math.min(...times), plain = Math.min(...reference);
    figures.push(`page open to first frame: ${best.toFixed(0)} ms / 1000 ms = ${(best / 1000).toFixed(2)} (budget 1); ` +
                 `${(best / plain).toFixed(1)} times a page that paints a canvas in its first frame (${plain.toFixed(0)} ms)`);
    expect(best <= 1000, `the first frame came ${best.toFixed(0)} ms after the page opened`);
  });

  await check('figure: the program\'s .wasm and .js', async () => {
    const wasm = fs.statSync(path.join(args.site, 'curvemill.wasm')).size;
    const script = fs.statSync(path.join(args.site, 'curvemill.js')).size;
    const total = wasm + script;
    figures.push(`.wasm + .js: ${wasm} + ${script} = ${total} bytes / 2 MB = ${(total / (2 << 20)).toFixed(2)} (budget 1)`);
    expect(total <= 2 << 20, `${total} bytes`);
  });
}

// A still picture costs the page nothing: no frame runs.
async function stillChecks() {
  await check('ten curves on and nothing moving: the main thread idle for 10 s', async () => {
    const page = await open();
    for (let slot = 0; slot < 10; slot++) await click(page, 546, 11 + 30 * slot);
    await park(page);
    await still(page);
    // The frame-rate figure changes a few more times after the clicks' frames, until every
    // second it counts holds paced frames only: three seconds without a frame (at most 20).
    const start = Date.now();
    let ran = (await state(page)).framesRun, quietSince = Date.now();
    while (Date.now() - quietSince < 3000 && Date.now() - start < 20000) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      const now = (await state(page)).framesRun;
      if (now !== ran) {
        ran = now;
        quietSince = Date.now();
      }
    }
    await still(page);
    const session = await page.createCDPSession();
    await session.send('Performance.enable');
    const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = { ...(await state(page)), ...(await metric()) };
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const after = { ...(await state(page)), ...(await metric()) };
    const framesRun = after.framesRun - before.framesRun;
    const busy = after.ScriptDuration - before.ScriptDuration;
    figures.push(`idle with ten curves on: ${framesRun} frames run in 10 s; script time ${(busy * 1000).toFixed(1)} ms / 10 s = ${(busy / 10).toFixed(4)}`);
    same(framesRun, 0, 'frames run over 10 s');
    await page.close();
  });
}

// ---------------------------------------------------------------- main
(async () => {
  const server = await serve(args.site);
  origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'curvemill-chromium-'));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    if (part === 'figures') {
      await figureChecks();
    } else {
      await runScenario();
      await faults();
      await stillChecks();
    }
  } catch (error) {
    failed++;
    console.log(`not ok - the test itself: ${error.stack || error}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  for (const figure of figures) console.log(`figure: ${figure}`);
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
