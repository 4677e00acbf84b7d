// Frame times of a fight in the browser build, in headless Chromium with SwiftShader:
//   node frame_times.js URL SCRIPT [SECONDS]
// runs SCRIPT in the page (it starts the fight), waits until it has begun, then records the
// interval between the page's animation frames for SECONDS and prints the percentiles as JSON.
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');

const [url, scriptFile, seconds = '10'] = process.argv.slice(2);
const sleep = ms => new Promise(r => setTimeout(r, ms));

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
    await page.setViewport({width: 1280, height: 720});
    const log = [];
    page.on('console', m => log.push(m.text()));
    await page.evaluateOnNewDocument(text => { window.forgeonTest = {script: text}; }, fs.readFileSync(scriptFile, 'utf8'));
    await page.goto(url, {waitUntil: 'load'});
    // The fight has begun once the script holds the trigger (its twenty walkers counted).
    await page.waitForFunction(() => typeof Module === 'object' && Module.calledRun, {timeout: 120000});
    await sleep(20000);
    if (await page.evaluate(() => Module.forgeonExitStatus !== undefined))
      throw new Error('the script ended before the fight:\n' + log.slice(-20).join('\n'));
    const times = await page.evaluate(ms => new Promise(resolve => {
      const out = [];
      let last = performance.now();
      const end = last + ms;
      const tick = now => {
        out.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(tick); else resolve(out);
      };
      requestAnimationFrame(tick);
    }), Number(seconds) * 1000);
    times.shift();
    const sorted = [...times].sort((a, b) => a - b);
    const at = p => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
    console.log(JSON.stringify({frames: times.length, p50: at(0.5), p90: at(0.9), p99: at(0.99), max: sorted[sorted.length - 1]}));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
})().catch(e => { console.error(e.message || e); process.exit(1); });
