// Frame times of a fight in the browser build, in headless Chromium with SwiftShader:
//   node frame_times.js URL SCRIPT [SECONDS] [WIDTHxHEIGHT[@SCALE]]
// runs SCRIPT in the page (it starts the fight), waits until the fight has begun, then records for
// SECONDS the interval between the page's animation frames and how long the program's own part of
// each frame took (its main-loop call: the game's step and its GL calls, which the browser's GPU
// process then carries out), and prints the percentiles and the canvas's backing size as JSON.
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');

const [url, scriptFile, seconds = '10', screen = '1280x720@1'] = process.argv.slice(2);
const [, width, height, scale = '1'] = /^(\d+)x(\d+)(?:@([\d.]+))?$/.exec(screen) || [];
if (!url || !scriptFile || !width) {
  console.error('usage: node frame_times.js URL SCRIPT [SECONDS] [WIDTHxHEIGHT[@SCALE]]');
  process.exit(2);
}

function percentiles(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = p => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
  const round = v => Math.round(v * 10) / 10;
  return {p50: round(at(0.5)), p90: round(at(0.9)), p99: round(at(0.99)), max: round(sorted[sorted.length - 1])};
}

(async () => {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const executablePath = process.env.FORGEON_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'forgeon-frames-'));
  const browser = await puppeteer.launch({executablePath, args, userDataDir: profile, protocolTimeout: 600000});
  try {
    const page = await browser.newPage();
    await page.setViewport({width: Number(width), height: Number(height), deviceScaleFactor: Number(scale)});
    const log = [];
    let fightBegun = false;
    page.on('console', m => {
      log.push(m.text());
      // The script reports where the walkers are on every frame of the fight.
      if (m.text().startsWith('bearing ')) fightBegun = true;
    });
    await page.evaluateOnNewDocument(text => {
      window.forgeonTest = {script: text};
      // The program's part of each frame, timed around its main-loop call.
      window.forgeonBusy = [];
      let began = 0;
      window.Module = window.Module || {};
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get() { return this.__module; },
        set(m) {
          m.preMainLoop = () => { began = performance.now(); };
          m.postMainLoop = () => { window.forgeonBusy.push(performance.now() - began); };
          this.__module = m;
        },
      });
    }, fs.readFileSync(scriptFile, 'utf8'));
    await page.goto(url, {waitUntil: 'load'});
    // The script holds the trigger once its twenty walkers are counted: the fight has begun.
    for (let waited = 0; !fightBegun; waited += 200) {
      if (waited > 300000 || await page.evaluate(() => typeof Module === 'object' && Module.forgeonExitStatus !== undefined))
        throw new Error('the fight did not begin:\n' + log.slice(-20).join('\n'));
      await new Promise(r => setTimeout(r, 200));
    }
    const measured = await page.evaluate(ms => new Promise(resolve => {
      const frames = [];
      window.forgeonBusy.length = 0;
      let last = performance.now();
      const end = last + ms;
      const tick = now => {
        frames.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick);
        else resolve({frames, busy: window.forgeonBusy.slice(),
                      canvas: [Module.canvas.width, Module.canvas.height]});
      };
      requestAnimationFrame(tick);
    }), Number(seconds) * 1000);
    measured.frames.shift();
    if (await page.evaluate(() => Module.forgeonExitStatus !== undefined))
      throw new Error('the fight ended while it was measured:\n' + log.slice(-20).join('\n'));
    console.log(JSON.stringify({frames: measured.frames.length, canvas: measured.canvas.join('x'),
                                interval: percentiles(measured.frames), program: percentiles(measured.busy)}));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
})().catch(e => { console.error(e.message || e); process.exit(1); });
