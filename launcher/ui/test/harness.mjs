// Serves the page's folder on a loopback port and opens it in Debian's Chromium, with a
// stand-in for the launcher's bridge that records every command the page sends.
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ui = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.png': 'image/png', '.jpg': 'image/jpeg' };

export const artefacts = process.env.ZEF_PAGE_ARTEFACTS || fs.mkdtempSync(path.join(os.tmpdir(), 'zef-page-'));
fs.mkdirSync(artefacts, { recursive: true });

// The post events the launcher's converter made (tests/launcher/post_events_main.cpp), and
// the news cache they point into, served under "cache/news/" as the launcher does.
const postEvents = process.env.ZEF_POST_EVENTS || '';
export const convertedPosts = () => JSON.parse(fs.readFileSync(path.join(postEvents, 'post-events.json'), 'utf8'));
// The settings, notes and status events of the launcher's real code (launcher_option_events).
export const optionEvents = () => JSON.parse(fs.readFileSync(path.join(postEvents, 'option-events.json'), 'utf8'));
const newsCache = path.join(postEvents, 'cache', 'news');

export async function start() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const cached = /^cache\/news\/([0-9a-f]{64}\.(png|jpg|gif|webp))$/.exec(name);
    const file = cached ? path.join(newsCache, cached[1]) : path.join(ui, name);
    const outside = !cached && (!file.startsWith(ui + path.sep) || file.includes(`${path.sep}test${path.sep}`));
    if (outside || !fs.existsSync(file)) {
      res.writeHead(404).end('nao encontrado');
      return;
    }
    res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream', 'cache-control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    // Playwright gives every launch a fresh, empty profile folder of its own.
  });
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  return {
    base,
    // A page as the launcher shows it: the bridge and the launcher version exist first.
    async open({ native = true, hash = '' } = {}) {
      const context = await browser.newContext({ viewport: { width: 1100, height: 660 }, reducedMotion: 'reduce' });
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      page.on('console', (m) => { if (m.type() === 'error' && !/favicon|404/.test(m.text() + (m.location().url || ''))) errors.push(m.text()); });
      if (native) {
        await page.addInitScript(() => {
          window.__sent = [];
          window.ipc = { postMessage: (text) => window.__sent.push(JSON.parse(text)) };
          window.zefLauncherVersion = '1.0.0';
          window.zefNativeMac = false;
        });
      }
      await page.goto(base + hash);
      return {
        page, errors,
        emit: (ev) => page.evaluate((e) => window.zef.emit(e), ev),
        sent: () => page.evaluate(() => window.__sent.slice()),
        clearSent: () => page.evaluate(() => { window.__sent.length = 0; }),
        text: (selector) => page.locator(selector).innerText(),
        shot: (name) => page.screenshot({ path: path.join(artefacts, name + '.png') }),
        close: () => context.close(),
      };
    },
    async stop() {
      await browser.close();
      server.close();
    },
  };
}

export const state = (phase, text, done = 0, total = 0, speed_bps = 0, eta_s = null) =>
  ({ type: 'state', phase, text, done, total, speed_bps, eta_s });
