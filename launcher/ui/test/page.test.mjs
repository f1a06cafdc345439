import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, state, convertedPosts, optionEvents } from './harness.mjs';

let h;
before(async () => { h = await start(); });
after(async () => { await h.stop(); });

async function withPage(fn, options) {
  const p = await h.open(options);
  try {
    await fn(p);
    assert.deepEqual(p.errors, []);
  } finally {
    await p.close();
  }
}

const MiB = 1048576;

test('progress block follows the state and version events', () => withPage(async (p) => {
  await p.emit({ type: 'version', version: '1.4.1', cliver: 41, latest: '1.4.2' });
  await p.emit(state('downloading', 'Baixando atualização', 10 * MiB, 20 * MiB, 1.5 * MiB, 75));
  assert.equal(await p.text('#prog-text'), 'Baixando atualização · 10,0 de 20,0 MB');
  assert.equal(await p.text('#prog-rate'), '1,5 MB/s · 1 min 15 s restantes');
  assert.equal(await p.page.$eval('#fill', (n) => parseFloat(n.style.width)), 50);
  assert.equal(await p.text('#meta-client'), 'Cliente 1.4.1 → 1.4.2');
  assert.equal(await p.text('#meta-launcher'), 'Launcher 1.0.0');
  assert.equal(await p.page.isDisabled('#btn-play'), true);
  assert.equal(await p.page.isDisabled('#btn-verify'), true);

  await p.emit(state('checking', 'Verificando atualizações…'));
  assert.equal(await p.page.$eval('#fill', (n) => n.classList.contains('indeterminate')), true);
  assert.equal(await p.text('#prog-rate'), '');
  await p.emit(state('verifying', 'Verificando arquivos', 61, 1834));
  assert.equal(await p.text('#prog-text'), 'Verificando arquivos · 61 de 1834 arquivos');

  // Version numbers in the line are bold; the line is text, never markup.
  await p.emit(state('applying', 'Aplicando patch 1.4.2 <b>x</b>', 1, 37));
  assert.equal(await p.page.$eval('#prog-text b', (n) => n.textContent), '1.4.2');
  assert.match(await p.text('#prog-text'), /<b>x<\/b>/);

  const etas = [[3600, '1 h 0 min restantes'], [59.6, '1 min 0 s restantes'], [5, '5 s restantes'], [7322, '2 h 2 min restantes']];
  for (const [eta, text] of etas) {
    await p.emit(state('downloading', 'B', 0, 10 * MiB, 2 * MiB, eta));
    assert.equal(await p.text('#prog-rate'), `2,0 MB/s · ${text}`);
  }
  await p.emit(state('downloading', 'B', 1536 * MiB, 2048 * MiB, 0, null));
  assert.equal(await p.text('#prog-text'), 'B · 1.536,0 de 2.048,0 MB');
}));

test('play, verify and retry follow the phase', () => withPage(async (p) => {
  const cases = [
    // phase, installed cliver, play enabled, retry shown, verify enabled
    ['ready', 41, true, false, true],
    ['offline', 0, false, true, true],
    ['offline', 41, true, true, true],
    ['error', 41, false, true, true],
    ['game_running', 41, false, true, true],
    ['downloading', 41, false, false, false],
  ];
  for (const [phase, cliver, play, retry, verify] of cases) {
    await p.emit({ type: 'version', version: cliver ? '1.4.1' : null, cliver, latest: null });
    await p.emit(state(phase, 'x'));
    assert.equal(await p.page.isEnabled('#btn-play'), play, phase);
    assert.equal(await p.page.isVisible('#btn-retry'), retry, phase);
    assert.equal(await p.page.isEnabled('#btn-verify'), verify, phase);
  }
  await p.emit({ type: 'version', version: null, cliver: 0, latest: '1.4.2' });
  assert.equal(await p.text('#meta-client'), 'Cliente não instalado → 1.4.2');
  await p.emit(state('error', 'Erro na atualização. Tente de novo.'));
  assert.equal(await p.page.$eval('#fill', (n) => n.classList.contains('error') && parseFloat(n.style.width)), 100);
}));

test('status, notes, feed, tabs, highlight and events card', () => withPage(async (p) => {
  await p.emit({ type: 'status', online: true, players: 1 });
  assert.equal(await p.text('#server-text'), 'Online · 1 jogador');
  await p.emit({ type: 'status', online: true, players: null });
  assert.equal(await p.text('#server-text'), 'Online');
  await p.emit({ type: 'status', online: false, players: null });
  assert.equal(await p.text('#server-text'), 'Offline');

  await p.emit({ type: 'notes', items: [
    { cliver: 41, version: '1.4.1', date: '2026-10-19', notes: '**Correções**\n  - mira em área\n' },
    { cliver: 42, version: '1.4.2', date: '2026-10-19', notes: '• Leilões\r\n* taxas' },
  ] });
  await p.emit({ type: 'feed', items: [
    { kind: 'news', date: '2026-10-20', title: 'Notícia', slug: 'n' },
    { kind: 'warn', date: '2026-10-21', title: 'Aviso', url: 'https://example.org/a' },
    { kind: 'event', date: '2026-10-25', title: 'Caçada', slug: 'e1' },
    { kind: 'event', date: '2026-11-01', title: 'Arena', slug: 'e2' },
    { kind: 'patch', date: '2026-10-18', title: 'Post de patch', slug: 'p' },
    { kind: 'mystery', date: '2026-10-01', title: 'Outro' },
  ] });
  const titles = () => p.page.$$eval('#list .title', (n) => n.map((x) => x.textContent));
  assert.deepEqual(await titles(), ['Arena', 'Caçada', 'Aviso', 'Notícia',
    'Patch 1.4.2: Leilões', 'Patch 1.4.1: Correções', 'Post de patch', 'Outro']);
  assert.equal(await p.text('#hero-title'), 'Arena');
  assert.equal(await p.page.$$eval('#hero-dots button', (n) => n.length), 3);
  assert.deepEqual(await p.page.$$eval('#events .title', (n) => n.map((x) => x.textContent)), ['Arena', 'Caçada']);

  const tabs = [
    ['news', 'Notícias', ['Aviso', 'Notícia', 'Outro']],
    ['events', 'Eventos', ['Arena', 'Caçada']],
    ['patch', 'Notas do patch', ['Patch 1.4.2: Leilões', 'Patch 1.4.1: Correções', 'Post de patch']],
  ];
  for (const [tab, title, expected] of tabs) {
    await p.page.click(`.tab[data-tab=${tab}]`);
    assert.equal(await p.text('#feed-title'), title.toUpperCase());
    assert.deepEqual(await titles(), expected);
    assert.equal(await p.page.isVisible('#hero'), false);
  }
  await p.emit({ type: 'feed' });
  await p.page.click('.tab[data-tab=events]');
  assert.equal(await p.text('#list'), 'Nada por aqui ainda.');
  assert.equal(await p.text('#events'), 'Nenhum evento agendado.');
}));

test('release-note titles and highlights are the notes\' plain text, not their Markdown', () => withPage(async (p) => {
  const cases = [
    ['## Versão 1.0.0\n\nNovidades da versão.', 'Versão 1.0.0', 'Novidades da versão.'],
    ['# Arena *nova* e __duelos__ ##\n===', 'Arena nova e duelos', ''],
    ['> 1. [Leilões](https://zefonline.com.br/l) com `/leilao`\n---\n- ![mapa](mapa.png) _Velmora_', 'Leilões com /leilao', 'mapa Velmora'],
    ['\\# não é título, nem \\*isto\\*\nvar_nome_longo', '# não é título, nem *isto*', 'var_nome_longo'],
  ];
  for (const [notes, title, text] of cases) {
    await p.emit({ type: 'notes', items: [{ cliver: 7, version: '1.0.0', date: '2026-10-19', notes }] });
    assert.equal(await p.text('#list .title'), 'Patch 1.0.0: ' + title);
    assert.equal(await p.text('#hero-title'), title);
    assert.equal(await p.page.$eval('#hero-text', (n) => n.textContent), text);
  }
}));

test('toasts keep the last three', () => withPage(async (p) => {
  for (let i = 1; i <= 5; i++) await p.emit({ type: 'toast', kind: i === 5 ? 'error' : 'info', text: `t${i}` });
  assert.deepEqual(await p.page.$$eval('.toast', (n) => n.map((x) => x.textContent)), ['t3', 't4', 't5']);
  assert.equal(await p.page.$eval('.toast:last-child', (n) => n.className), 'toast error');
  await p.emit({ type: 'nonsense' });
  await p.emit(null);
}));

test('every control sends its command', () => withPage(async (p) => {
  await p.emit({ type: 'version', version: '1.4.2', cliver: 42, latest: '1.4.2' });
  await p.emit(state('error', 'x'));
  await p.emit({ type: 'notes', items: [{ cliver: 42, version: '1.4.2', date: '2026-10-19', notes: 'a' }] });
  await p.emit({ type: 'feed', items: [
    { kind: 'news', date: '2026-10-21', title: 'Com slug', slug: 'com-slug' },
    { kind: 'warn', date: '2026-10-20', title: 'Só endereço', url: 'https://example.org/x' },
  ] });
  await p.clearSent();
  await p.page.mouse.move(900, 75);  // the drag zone, clear of tabs and buttons
  await p.page.mouse.down();
  await p.page.mouse.up();
  await p.page.dispatchEvent('#logo', 'mousedown', { button: 0 });
  await p.page.click('#btn-min');
  await p.page.click('#btn-close');
  await p.page.click('#btn-retry');
  await p.page.click('#tab-site');
  await p.page.click('#list .row-entry:has-text("Só endereço")');
  await p.page.click('#list .row-entry:has-text("Com slug")');
  await p.page.click('#post-back');
  await p.page.click('#list .row-entry:has-text("Patch 1.4.2")');
  await p.page.click('#post-back');
  await p.emit(state('ready', 'Pronto para jogar'));
  await p.page.click('#btn-verify');
  await p.page.click('#btn-play');
  await p.page.click('#btn-settings');
  assert.deepEqual(await p.sent(), [
    { cmd: 'drag' }, { cmd: 'drag' }, { cmd: 'minimize' }, { cmd: 'close' }, { cmd: 'retry' },
    { cmd: 'open_url', url: 'https://zefonline.com.br/' },
    { cmd: 'open_url', url: 'https://example.org/x' },
    { cmd: 'open_post', slug: 'com-slug' },
    { cmd: 'open_note', cliver: 42 },
    { cmd: 'verify' }, { cmd: 'play' }, { cmd: 'settings_get' },
  ]);
}));

test('post reader renders only safe blocks and ignores stale answers', () => withPage(async (p) => {
  await p.emit({ type: 'feed', items: [
    { kind: 'news', date: '2026-10-21', title: 'Primeiro', slug: 'a' },
    { kind: 'news', date: '2026-10-20', title: 'Segundo', slug: 'b' },
  ] });
  await p.page.click('#list .row-entry:has-text("Primeiro")');
  assert.equal(await p.text('#post-body'), 'Carregando…');
  await p.page.click('#post-back');
  await p.page.click('#list .row-entry:has-text("Segundo")');
  await p.emit({ type: 'post', key: 'a', kind: 'news', title: 'Tarde', date: '', url: null, state: 'ready', blocks: [] });
  assert.equal(await p.text('#post-title'), 'Segundo');

  const text = (s) => ({ t: 'text', s });
  const blocks = [
    { t: 'heading', level: 6, c: [text('h6')] },
    { t: 'heading', level: 0, c: [text('h0')] },
    { t: 'heading', c: [text('hx')] },
    { t: 'para', c: [text('<script>alert(1)</script>'), { t: 'strong', c: [text('forte')] }, { t: 'break' },
      { t: 'link', href: 'https://example.org/l', c: [text('link')] }, { t: 'code', s: 'x<y' }] },
    { t: 'list', ordered: true, items: [[{ t: 'para', c: [text('um')] }]] },
    { t: 'quote', c: [{ t: 'code', s: 'bloco' }] },
    { t: 'rule' },
    { t: 'para', c: [{ t: 'image', src: 'cache/news/ab.png', alt: 'ok' }, { t: 'image', src: 'https://evil/x.png', alt: 'fora' },
      { t: 'image', src: 'assets/../x.png', alt: 'pontos' }, { t: 'bogus' }, null] },
    { t: 'unknown' },
  ];
  await p.emit({ type: 'post', key: 'b', kind: 'warn', title: 'Pronto', date: '2026-10-20T10:00:00Z', url: 'https://example.org/b', state: 'ready', blocks });
  await p.emit({ type: 'post', key: 'b', kind: 'warn', title: 'Pronto', date: '', url: null, state: 'loading', blocks: [] });
  assert.equal(await p.text('#post-date'), '20/10/2026');
  assert.deepEqual(await p.page.$$eval('#post-body h4, #post-body h1', (n) => n.map((x) => x.tagName + x.textContent)),
    ['H4h6', 'H1h0', 'H1hx']);
  assert.equal(await p.page.$$eval('#post-body script', (n) => n.length), 0);
  assert.deepEqual(await p.page.$$eval('#post-body img', (n) => n.map((x) => x.getAttribute('src'))), ['cache/news/ab.png']);
  assert.equal(await p.page.$$eval('#post-body ol li', (n) => n.length), 1);
  assert.equal(await p.page.$$eval('#post-body blockquote pre code', (n) => n.length), 1);
  assert.equal(await p.page.isVisible('#post-site'), true);
  await p.clearSent();
  await p.page.click('#post-body a');
  await p.page.click('#post-site');
  assert.deepEqual(await p.sent(), [{ cmd: 'open_url', url: 'https://example.org/l' }, { cmd: 'open_url', url: 'https://example.org/b' }]);
  await p.shot('post-reader');

  await p.page.keyboard.press('Escape');
  assert.equal(await p.page.isVisible('#post'), false);
  await p.page.click('#list .row-entry:has-text("Primeiro")');
  await p.emit({ type: 'post', key: 'a', kind: 'news', title: 'x', date: '', url: null, state: 'failed', blocks: [] });
  assert.equal(await p.text('#post-body'), 'Não foi possível abrir a notícia.');
}));

test('bodies the converter made from hostile Markdown stay inert', () => withPage(async (p) => {
  const allowed = new Set(['H1', 'H2', 'H3', 'H4', 'P', 'UL', 'OL', 'LI', 'BLOCKQUOTE', 'PRE', 'CODE', 'HR', 'STRONG', 'EM', 'BR', 'A', 'IMG']);
  const posts = convertedPosts();
  assert.deepEqual(posts.map((x) => x.name).sort(), ['emphasis', 'junk', 'nested-quotes', 'raw-html', 'schemes']);
  await p.emit({ type: 'feed', items: posts.map((x) => ({ kind: 'news', date: '2026-10-21', title: x.name, slug: x.name })) });
  for (const { name, event } of posts) {
    await p.page.click(`#list .row-entry:has-text("${name}")`);
    await p.clearSent();
    await p.emit(event);
    assert.equal(await p.text('#post-title'), name);
    const seen = await p.page.$$eval('#post-body *', (nodes) => nodes.map((n) => ({
      tag: n.tagName,
      attrs: Array.from(n.attributes).map((a) => a.name),
      src: n.getAttribute('src'),
    })));
    for (const node of seen) {
      assert.ok(allowed.has(node.tag), `${name}: ${node.tag}`);
      assert.ok(node.attrs.every((a) => ['href', 'title', 'src', 'alt', 'draggable', 'hidden'].includes(a)), `${name}: ${node.attrs}`);
      if (node.tag === 'IMG') assert.match(node.src, /^cache\/news\/[0-9a-f]{64}\.png$/, name);
    }
    // Every link only asks the launcher to open its address.
    const links = await p.page.$$('#post-body a');
    for (const link of links.slice(0, 20)) await link.click();
    const sent = await p.sent();
    assert.ok(sent.every((c) => c.cmd === 'open_url' && /^https?:\/\//i.test(c.url)), `${name}: ${JSON.stringify(sent)}`);
    assert.equal(await p.page.evaluate(() => window.__pwned), undefined, name);
    if (name === 'schemes') {
      assert.equal(sent.length, 2);
      // The cached picture shows; one whose file is missing is hidden once it fails to load.
      await p.page.waitForFunction(() => Array.from(document.querySelectorAll('#post-body img')).every((i) => i.complete));
      assert.deepEqual(await p.page.$$eval('#post-body img', (n) => n.map((i) => [i.alt, i.naturalWidth > 0, i.offsetHeight > 0])),
        [['conhecida', true, true], ['falha', false, false]]);
      await p.shot('post-hostile-schemes');
    }
    await p.page.click('#post-back');
  }
}));

const settingsEvent = (extra = {}) => ({
  type: 'settings',
  settings: { res_index: 7, display_mode: 'window', brightness: 57, ui_scale_percent: 100, sfx_volume: 60, music_volume: 35,
    hardware_cursor: true, camera_rotation: false, camera_lock: false, dxt_textures: true, key_type: 0, view_distance: 1,
    hide_scenery: false, hide_effects: false, hide_skill_effects: false, show_fps: false,
    resolutions: [{ index: 1, label: '640x480' }, { index: 7, label: '1280x800' }] },
  prefs: { max_kbps: null, on_play: 'minimize' },
  game_running: false,
  ...extra,
});

test('options dialog opens on the answer, locks while the game runs and saves', () => withPage(async (p) => {
  await p.page.click('#btn-settings');
  await p.page.click('#btn-settings');  // twice before the answer: still opens once
  assert.equal(await p.page.isVisible('#modal'), false);
  await p.emit(settingsEvent({ game_running: true }));
  assert.equal(await p.page.isVisible('#modal'), true);
  assert.equal(await p.text('#lock-note'), 'Feche o jogo para alterar as opções');
  assert.equal(await p.page.isDisabled('#btn-save'), true);
  await p.shot('options-locked');
  await p.emit(settingsEvent({ settings: { ...settingsEvent().settings, brightness: 80 } }));
  assert.equal(await p.page.isVisible('#lock-note'), false);
  assert.equal(await p.page.$eval('[data-k=brightness]', (n) => n.value), '80');

  await p.page.selectOption('#opt-mode', 'borderless');
  assert.equal(await p.page.isDisabled('#opt-res'), true);
  await p.page.selectOption('#opt-mode', 'window');
  assert.equal(await p.page.isDisabled('#opt-res'), false);

  for (const [typed, expected] of [['', null], ['0', null], ['-5', null], ['1e400', null], ['250.4', 250]]) {
    await p.clearSent();
    await p.page.fill('#opt-kbps', typed);
    await p.page.click('#btn-save');
    const sent = (await p.sent()).filter((c) => c.cmd !== 'settings_get');  // the dialog polls
    assert.equal(sent[0].cmd, 'prefs_save');
    assert.equal(sent[0].prefs.max_kbps, expected, typed);
    assert.equal(sent[1].cmd, 'settings_save');
    assert.deepEqual({ ...sent[1].settings }, { ...sent[1].settings, res_index: 7, display_mode: 'window', hardware_cursor: true, brightness: 80, show_fps: false });
    await p.emit(settingsEvent());  // no "saved": the save keeps waiting
    assert.equal(await p.text('#btn-save'), 'Salvando…');
    await p.emit({ type: 'toast', kind: 'error', text: 'Feche o jogo para alterar as opções.' });
    assert.equal(await p.text('#btn-save'), 'Salvar');
    assert.equal(await p.page.isVisible('#modal'), true);
  }
  await p.page.click('#btn-save');
  await p.emit(settingsEvent({ saved: true }));
  assert.equal(await p.page.isVisible('#modal'), false);
}));

test('the real settings, notes and status events fill the form, the lists and the card', () => withPage(async (p) => {
  const events = optionEvents();
  await p.emit(events.status_online);
  assert.equal(await p.text('#server-text'), 'Online · 37 jogadores');
  assert.equal(await p.page.getAttribute('#server-dot', 'class'), 'dot online');
  await p.emit(events.status_offline);
  assert.equal(await p.text('#server-text'), 'Offline');
  assert.equal(await p.page.getAttribute('#server-dot', 'class'), 'dot offline');

  await p.emit(events.notes);
  const titles = () => p.page.$$eval('#list .title', (n) => n.map((x) => x.textContent));
  assert.deepEqual(await titles(), ['Patch 1.4.2: Leilões & taxas',
    'Patch 1.4.1: <img src=x onerror="window.__pwned=1"> <b>Mira</b>']);
  await p.page.click('.tab[data-tab=patch]');
  assert.equal((await titles()).length, 2);
  assert.equal(await p.page.$$eval('#list img, #list script, #list b', (n) => n.length), 0);
  assert.equal(await p.page.evaluate(() => window.__pwned), undefined);

  await p.page.click('#btn-settings');
  await p.emit(events.settings_running);
  assert.equal(await p.text('#lock-note'), 'Feche o jogo para alterar as opções');
  assert.equal(await p.page.isDisabled('#btn-save'), true);
  await p.emit(events.settings);
  assert.equal(await p.page.isVisible('#lock-note'), false);
  const value = (k) => p.page.$eval(`[data-k=${k}]`, (n) => (n.type === 'checkbox' ? n.checked : n.value));
  assert.equal(await p.page.$eval('#opt-mode', (n) => n.value), 'borderless');
  assert.equal(await p.page.$eval('#opt-res', (n) => n.value), '14');
  assert.equal(await p.page.$eval('#opt-res option[value="14"]', (n) => n.textContent), '1920x1080');
  assert.equal(await value('brightness'), '65');
  assert.equal(await value('view_distance'), '2');
  assert.equal(await value('show_fps'), true);
  assert.equal(await value('hardware_cursor'), 'false');
  await p.shot('options-real-files');
  await p.emit(events.settings_unreadable);
  assert.equal(await p.text('#lock-note'), 'Não foi possível ler o Config.bin (arquivo em uso?). Tente de novo.');
  assert.equal(await p.page.isDisabled('#btn-save'), true);
}));

test('screenshots of the main states', () => withPage(async (p) => {
  await p.emit({ type: 'version', version: '1.4.1', cliver: 41, latest: '1.4.2' });
  await p.emit({ type: 'status', online: true, players: 312 });
  await p.emit({ type: 'notes', items: [{ cliver: 42, version: '1.4.2', date: '2026-10-19', notes: 'Casa de Leilões chega a Velmora\n- Compre e venda itens.' }] });
  await p.emit({ type: 'feed', items: [
    { kind: 'news', date: '2026-10-20', title: 'A Casa de Leilões abriu', summary: 'Compre e venda.', image: 'assets/bg_battle.jpg', slug: 'a' },
    { kind: 'event', date: '2026-10-25', title: 'Caçada das Abóboras', slug: 'b' },
  ] });
  await p.emit(state('checking', 'Verificando atualizações…'));
  await p.shot('checking');
  await p.emit(state('downloading', 'Baixando atualização', 10 * MiB, 20 * MiB, 1.5 * MiB, 75));
  await p.shot('downloading');
  await p.emit(state('offline', 'Sem conexão com o servidor de atualização.'));
  await p.emit({ type: 'toast', kind: 'error', text: 'Sem conexão com o servidor de atualização.' });
  await p.shot('offline');
  await p.emit({ type: 'version', version: '1.4.2', cliver: 42, latest: '1.4.2' });
  await p.emit(state('ready', 'Pronto para jogar'));
  await p.shot('ready');
}));

test('in a plain browser the simulator plays an update to the end', () => withPage(async (p) => {
  await p.page.waitForFunction(() => document.getElementById('prog-text').textContent === 'Pronto para jogar', null, { timeout: 60000 });
  assert.equal(await p.text('#meta-client'), 'Cliente 1.4.2');
  assert.equal(await p.text('#server-text'), 'Online · 312 jogadores');
  await p.page.click('#btn-play');
  assert.equal(await p.text('.toast:last-child'), 'Demonstração: o jogo não é iniciado.');
  await p.shot('simulator');
}, { native: false }));
