// The browser build as a player meets it, in Debian's Chromium (headless, WebGL 2 on SwiftShader):
//   node browser.js URL OUT_DIR
// opens the page, checks the front page draws, wins level 0 with an automation script run by the
// page's own program, reloads, finds level 1 open (progress kept in IndexedDB), then opens the page
// in a phone's touch emulation (390x844) and wins level 0 again with touches on the pads and
// buttons alone (the page's script only says where things are). Captures go to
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

// A phone player's thumbs, steered by what the page's script reports on its output:
// `locate NAME X Y` (a control to tap, or a touch pad's place) and `bearing NAME RIGHT UP METRES`
// (which way to look). Places come in the 1280x720 reference, fitted into the page as the program
// fits its interface: one scale, centred.
class Thumbs {
  constructor(page, width, height) {
    this.page = page;
    this.scale = Math.min(width / 1280, height / 720);
    this.left = (width - 1280 * this.scale) / 2;
    this.top = (height - 720 * this.scale) / 2;
    this.pads = {};     // pad name -> its middle, in page pixels
    this.held = {};     // pad name -> {touch, x, y}
    this.shoot = null;  // the fire switch's place, once known
    this.firing = false;
  }
  toPage(x, y) { return [this.left + x * this.scale, this.top + y * this.scale]; }
  async frames(n) {
    await this.page.evaluate(n => new Promise(done => {
      const next = left => left ? requestAnimationFrame(() => next(left - 1)) : done();
      next(n);
    }), n);
  }
  // A finger down and up on the control, held for two frames so the program sees both.
  async tap(x, y) {
    const [px, py] = this.toPage(x, y);
    const touch = await this.page.touchscreen.touchStart(px, py);
    await this.frames(2);
    await touch.end();
  }
  // Holds a pad pushed by (right, up), each -1..1 of its full travel (80 reference units).
  async push(pad, right, up) {
    const [cx, cy] = this.pads[pad];
    const travel = 80 * this.scale;
    const x = Math.round(cx + right * travel), y = Math.round(cy - up * travel);
    let held = this.held[pad];
    if (!held) held = this.held[pad] = {touch: await this.page.touchscreen.touchStart(cx, cy), x: cx, y: cy};
    if (held.x === x && held.y === y) return;
    held.x = x;
    held.y = y;
    await held.touch.move(x, y);
  }
  async lift(pad) {
    const held = this.held[pad];
    if (!held) return;
    delete this.held[pad];
    await held.touch.end();
  }
  async liftAll() { for (const pad of Object.keys(this.held)) await this.lift(pad); }
  async onLocate(name, x, y) {
    if (name.endsWith('Touchpad')) { this.pads[name] = this.toPage(x, y); return; }
    if (name === 'Shoot') { this.shoot = [x, y]; return; }
    // Taking the pistol: the look thumb stays where it is; anything else, both thumbs lift first.
    if (name !== 'ButtonGetWeapon') await this.liftAll();
    console.log(`  tap ${name} at ${x} ${y}`);
    await this.tap(x, y);
  }
  // The fire switch, flipped by a tap of the other thumb: on while a walker is in the sights, off
  // while the view swings (the pistol's rounds are few).
  async fire(on) {
    if (!this.shoot || on === this.firing) return;
    this.firing = on;
    console.log(`  fire ${on ? 'on' : 'off'}`);
    await this.tap(...this.shoot);
  }
  // Steers the view towards what the bearing names; towards a pickup the other thumb walks, at a
  // walker it fires.
  async onBearing(name, right, up, metres) {
    const steer = degrees => Math.abs(degrees) < 1.5 ? 0 : Math.max(-1, Math.min(1, degrees / 40));
    await this.push('TurnAndLookTouchpad', steer(right), steer(up));
    const walk = name.startsWith('Pickup') && metres > 1.4 && Math.abs(right) < 30;
    if (walk) await this.push('MoveTouchpad', 0, 0.8);
    else await this.lift('MoveTouchpad');
    if (name.startsWith('Enemy')) {
      // The sights are on the walker's body: half its width to either side, most of its height.
      const onTarget = Math.abs(right) < Math.atan2(0.3, metres) * 57.3 && Math.abs(up) < Math.atan2(0.6, metres) * 57.3;
      const offTarget = Math.abs(right) > 3 * Math.atan2(0.3, metres) * 57.3 + 2;
      if (onTarget) await this.fire(true);
      else if (offTarget) await this.fire(false);
    }
  }
  async onNothingLiving() {
    await this.lift('TurnAndLookTouchpad');
    await this.fire(false);
  }
}

// Runs `script` in the page and plays by touch what it reports, until the run ends.
async function playByTouch(page, script, seconds) {
  const said = [];
  page.on('console', m => said.push(m.text()));
  await page.evaluateOnNewDocument(text => { window.forgeonTest = {script: text}; }, script);
  await page.goto(url, {waitUntil: 'load'});
  const thumbs = new Thumbs(page, 390, 844);
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const status = await page.evaluate(() => typeof Module === 'object' ? Module.forgeonExitStatus : undefined);
    if (status !== undefined) return status;
    // Every place in order; of the bearings only the latest counts.
    const lines = said.splice(0);
    let bearing = null;
    for (const line of lines) {
      const place = /^locate (\S+) (-?\d+) (-?\d+)$/.exec(line);
      if (place) {
        bearing = null;
        await thumbs.onLocate(place[1], Number(place[2]), Number(place[3]));
      }
      const aim = /^bearing (\S+) (-?[\d.]+) (-?[\d.]+) ([\d.]+)$/.exec(line);
      if (aim) bearing = aim;
      if (/^bearing \S+ none$/.test(line)) bearing = 'none';
    }
    if (bearing === 'none') await thumbs.onNothingLiving();
    else if (bearing) await thumbs.onBearing(bearing[1], Number(bearing[2]), Number(bearing[3]), Number(bearing[4]));
    else if (!lines.length) await sleep(20);
  }
  throw new Error('the touch play did not end in time');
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
    // The page's program wrote its settings file with the defaults (a browser has no hard links).
    if (!await page.evaluate(() => FS.analyzePath(gameFolder + '/config/settings.json').exists))
      throw new Error('the page wrote no settings file');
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

    // A phone: a touch screen and no keyboard. The test's fingers play level 0 on the touch pads.
    // A storage of its own, so this win is the phone's and not the progress saved above.
    const phoneProfile = await browser.createBrowserContext();
    page = await phoneProfile.newPage();
    await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true});
    page.on('console', m => log.push(m.text()));
    const phone = fs.readFileSync(path.join(__dirname, 'phone_level0.script'), 'utf8');
    expectOk('level 0 won by touch on a phone', await playByTouch(page, phone, 900), log);
    const phoneShot = await page.evaluate(() => Array.from(FS.readFile('/phone-fight.png')));
    fs.writeFileSync(path.join(out, 'phone-fight.png'), Buffer.from(phoneShot));
    await page.close();
  } finally {
    fs.writeFileSync(path.join(out, 'timings.json'), JSON.stringify(timings, null, 2));
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n'));
    await browser.close();
  }
})().catch(e => { console.error(e.message || e); process.exit(1); });
