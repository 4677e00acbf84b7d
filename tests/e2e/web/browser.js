// The browser build as a player meets it, in Debian's Chromium (headless, WebGL 2 on SwiftShader):
//   node browser.js URL OUT_DIR
// opens the page, checks the front page draws, wins level 0 with an automation script run by the
// page's own program, reloads, finds level 1 open (progress kept in IndexedDB), then opens the page
// in a phone's touch emulation (390x844) and checks the touch pads show in the fight. Captures go to
// OUT_DIR: front.png, fight.png, levels-after-reload.png, phone-fight.png; timings to timings.json.
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');

const [url, out] = process.argv.slice(2);
const sleep = ms => new Promise(r => setTimeout(r, ms));

function chromium() {
  if (process.env.FORGEON_CHROMIUM) return process.env.FORGEON_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

function launch(profile) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
                '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium will not start as root without it; a normal user keeps the sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromium(), args, userDataDir: profile, protocolTimeout: 600000});
}

// Runs `script` in the page (its program's automation run) and waits for the run to end.
async function runScript(page, script, seconds) {
  await page.evaluateOnNewDocument(text => { window.forgeonTest = {script: text}; }, script);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof Module === 'object' && Module.forgeonExitStatus !== undefined,
                             {timeout: seconds * 1000, polling: 200});
  return page.evaluate(() => Module.forgeonExitStatus);
}

function expectOk(what, status, log) {
  if (status !== 0) throw new Error(`${what}: the page's run ended with status ${status}\n${log.join('\n')}`);
  console.log(`${what}: passed`);
}

// Waits until the player's progress has been saved into IndexedDB at least `count` times.
async function waitSaved(page) {
  await page.waitForFunction(() => (Module.forgeonSaved || 0) > 0 && !Module.forgeonSaving, {timeout: 60000});
}

(async () => {
  fs.mkdirSync(out, {recursive: true});
  const timings = {};
  const log = [];
  const profile = fs.mkdtempSync(path.join(out, 'profile-'));
  let browser = await launch(profile);
  try {
    let page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720});
    page.on('console', m => log.push(m.text()));
    page.on('pageerror', e => log.push('pageerror: ' + e.message));

    // The front page: the first frame with the game's name drawn.
    const opened = Date.now();
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => typeof Module === 'object' && Module.calledRun === true, {timeout: 60000});
    timings.frontPageMs = Date.now() - opened;
    await sleep(1000);
    await page.screenshot({path: path.join(out, 'front.png')});
    const transfer = await page.evaluate(() => performance.getEntriesByType('resource')
      .concat(performance.getEntriesByType('navigation'))
      .map(e => ({name: e.name, transferred: e.transferSize, decoded: e.decodedBodySize})));
    timings.firstVisitBytes = transfer.reduce((sum, e) => sum + e.transferred, 0);
    timings.files = transfer;

    // Level 0, won by the page's program itself, then the fight captured on the way.
    const win = fs.readFileSync(path.join(__dirname, 'win_level0.script'), 'utf8');
    await page.close();
    page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720});
    page.on('console', m => log.push(m.text()));
    expectOk('level 0 won', await runScript(page, win, 900), log);
    // The script's own capture of the fight, drawn by the page's renderer.
    const shot = await page.evaluate(() => Array.from(FS.readFile('/fight.png')));
    fs.writeFileSync(path.join(out, 'fight.png'), Buffer.from(shot));
    await waitSaved(page);
    await page.close();

    // A reload (a new page, the same profile): the saved progress opens level 1.
    page = await browser.newPage();
    await page.setViewport({width: 1280, height: 720});
    page.on('console', m => log.push(m.text()));
    const again = fs.readFileSync(path.join(__dirname, 'after_reload.script'), 'utf8');
    expectOk('level 1 open after a reload', await runScript(page, again, 300), log);
    // The page's own capture: once the run has ended the canvas holds no frame.
    const levels = await page.evaluate(() => Array.from(FS.readFile('/levels.png')));
    fs.writeFileSync(path.join(out, 'levels-after-reload.png'), Buffer.from(levels));
    await page.close();

    // A phone: a touch screen and no keyboard. The fight shows the touch pads.
    page = await browser.newPage();
    await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true});
    page.on('console', m => log.push(m.text()));
    const phone = fs.readFileSync(path.join(__dirname, 'phone_level0.script'), 'utf8');
    expectOk('the touch pads on a phone', await runScript(page, phone, 600), log);
    const phoneShot = await page.evaluate(() => Array.from(FS.readFile('/phone-fight.png')));
    fs.writeFileSync(path.join(out, 'phone-fight.png'), Buffer.from(phoneShot));
    await page.close();
  } finally {
    fs.writeFileSync(path.join(out, 'timings.json'), JSON.stringify(timings, null, 2));
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n'));
    await browser.close();
  }
})().catch(e => { console.error(e.message || e); process.exit(1); });
