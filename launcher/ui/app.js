// The launcher's page: everything it shows arrives as events (window.zef.emit), every
// request leaves as a command (window.ipc.postMessage). In an ordinary browser a
// simulator answers the commands so the page can be previewed.
(function () {
  'use strict';

  var $ = function (id) { return document.getElementById(id); };
  var BUSY = ['checking', 'downloading', 'applying', 'verifying'];
  var TAGS = { news: ['Notícia', 'news'], patch: ['Patch', 'patch'], event: ['Evento', 'event'], warn: ['Aviso', 'warn'] };
  var TAB_TITLES = { home: 'Novidades', news: 'Notícias', events: 'Eventos', patch: 'Notas do patch' };
  var SITE = 'https://zefonline.com.br/';

  var model = {
    state: { phase: 'checking', text: 'Verificando atualizações…', done: 0, total: 0, speed_bps: 0, eta_s: null },
    version: { version: null, cliver: 0, latest: null },
    feed: [], notes: [], settings: null, prefs: null, gameRunning: false, readError: null,
    tab: 'home', hero: [], heroIdx: 0, post: null,
    launcher: typeof window.zefLauncherVersion === 'string' ? window.zefLauncherVersion : ''
  };
  var native = !!(window.ipc && typeof window.ipc.postMessage === 'function');
  var mac = window.zefNativeMac === true;
  var simulator = null;

  function send(word, extra) {
    var message = { cmd: word };
    if (extra) for (var k in extra) message[k] = extra[k];
    if (native) window.ipc.postMessage(JSON.stringify(message));
    else if (simulator) simulator(message);
  }

  function el(tag, cls, text) {
    var node = document.createElement(tag);
    if (cls) node.className = cls;
    if (text != null) node.textContent = text;
    return node;
  }

  function clear(node) { while (node.firstChild) node.removeChild(node.firstChild); }

  // ---- formatting ----
  function mb(bytes) {
    var parts = (bytes / 1048576).toFixed(1).split('.');
    return parts[0].replace(/\B(?=(\d{3})+(?!\d))/g, '.') + ',' + parts[1];
  }
  function timeLeft(eta) {
    var s = Math.max(0, Math.round(eta));
    if (s < 60) return s + ' s restantes';
    if (s < 3600) return Math.floor(s / 60) + ' min ' + (s % 60) + ' s restantes';
    return Math.floor(s / 3600) + ' h ' + Math.floor((s % 3600) / 60) + ' min restantes';
  }
  function ymd(date) { return /^(\d{4})-(\d{2})-(\d{2})/.exec(date || ''); }
  function dayMonth(date) { var m = ymd(date); return m ? m[3] + '/' + m[2] : ''; }
  function fullDate(date) { var m = ymd(date); return m ? m[3] + '/' + m[2] + '/' + m[1] : ''; }
  function tagOf(kind) { return TAGS[kind] || TAGS.news; }
  function setTag(node, kind, text) {
    var tag = tagOf(kind);
    node.className = 'tag ' + tag[1];
    node.textContent = text != null ? text : tag[0];
  }
  // Text with every version number in bold, built from text nodes only.
  function fillWithVersions(node, text) {
    clear(node);
    var re = /\d+\.\d+\.\d+/g, last = 0, m;
    while ((m = re.exec(text))) {
      node.appendChild(document.createTextNode(text.slice(last, m.index)));
      node.appendChild(el('b', null, m[0]));
      last = m.index + m[0].length;
    }
    node.appendChild(document.createTextNode(text.slice(last)));
  }

  // ---- progress block ----
  function renderProgress() {
    var s = model.state, phase = s.phase, busy = BUSY.indexOf(phase) >= 0;
    var detail = '';
    if (s.total > 0) {
      if (phase === 'downloading') detail = ' · ' + mb(s.done) + ' de ' + mb(s.total) + ' MB';
      else if (phase === 'applying' || phase === 'verifying') detail = ' · ' + s.done + ' de ' + s.total + ' arquivos';
    }
    fillWithVersions($('prog-text'), (s.text || '') + detail);
    var rate = '';
    if (phase === 'downloading' && s.speed_bps > 0) {
      rate = mb(s.speed_bps) + ' MB/s';
      if (s.eta_s != null) rate += ' · ' + timeLeft(s.eta_s);
    }
    $('prog-rate').textContent = rate;

    var fill = $('fill'), measured = busy && s.total > 0;
    var width = measured ? Math.min(100, s.done / s.total * 100)
      : (phase === 'ready' || phase === 'error' || phase === 'game_running') ? 100 : 0;
    fill.style.width = width.toFixed(2) + '%';
    fill.classList.toggle('busy', busy);
    fill.classList.toggle('indeterminate', busy && !measured);
    fill.classList.toggle('error', phase === 'error');

    $('btn-play').disabled = !(phase === 'ready' || (phase === 'offline' && model.version.cliver > 0));
    $('btn-verify').disabled = busy || (mac && phase === 'game_running');
    $('btn-retry').hidden = !(phase === 'error' || phase === 'offline' || phase === 'game_running');
  }

  function renderVersion() {
    var v = model.version, text;
    if (!v.version && !v.cliver) text = v.latest ? 'Cliente não instalado → ' + v.latest : 'Cliente não instalado';
    else if (v.latest && v.latest !== v.version) text = 'Cliente ' + (v.version || '?') + ' → ' + v.latest;
    else text = 'Cliente ' + (v.version || '?');
    $('meta-client').textContent = text;
    $('meta-launcher').textContent = model.launcher ? 'Launcher ' + model.launcher : '';
  }

  // ---- lists ----
  // One line of the notes' Markdown as the reader shows its words: no heading, quote or list
  // markers, emphasis, code marks, link or image syntax; a rule or an underline is no text.
  // Escaped characters stay literal. Raw HTML stays text as well, never markup.
  var BLOCK_MARK = /^(?:>\s*|#{1,6}(?=\s|$)\s*|[-*+•]\s+|\d{1,9}[.)]\s+)/;
  function plainLine(line) {
    var escaped = [];
    var text = line.replace(/\\([!-\/:-@\[-`{-~])/g, function (_, c) { escaped.push(c); return '\uE000'; }).trim();
    if (/^(?:[-*_=]\s*){3,}$/.test(text)) return '';
    while (BLOCK_MARK.test(text)) text = text.replace(BLOCK_MARK, '');
    text = text.replace(/^[-*•]\s*/, '')
      .replace(/\s+#+$/, '')
      .replace(/!?\[([^\]]*)\]\([^)]*\)/g, '$1')
      .replace(/<((?:https?|mailto):[^\s<>]*)>/gi, '$1')
      .replace(/`+([^`]*)`+/g, '$1')
      .replace(/(\*{1,3})(?=\S)(.*?\S)\1/g, '$2')
      .replace(/(^|[^\p{L}\p{N}])(_{1,3})(?=\S)(.*?\S)\2(?![\p{L}\p{N}])/gu, '$1$3')
      .trim();
    return text.replace(/\uE000/g, function () { return escaped.shift(); });
  }
  function noteEntry(item) {
    var lines = String(item.notes || '').replace(/\*\*/g, '').split(/\r?\n/).map(plainLine)
      .filter(function (line) { return line.length > 0; });
    var first = lines[0], patch = 'Patch ' + item.version;
    return {
      kind: 'patch', date: item.date, order: item.cliver, url: null, image: null, key: 'patch-' + item.cliver,
      cliver: item.cliver, slug: null, title: patch + (first ? ': ' + first : ''),
      heroTag: patch, heroTitle: first || patch, heroText: lines.slice(1).join(' ')
    };
  }
  function feedEntry(item) {
    var kind = TAGS[item.kind] ? item.kind : 'news';
    return {
      kind: kind, date: item.date, order: 0, url: item.url || null, image: item.image || null, key: item.slug || null,
      cliver: null, slug: item.slug || null, title: item.title || '',
      heroTag: tagOf(kind)[0], heroTitle: item.title || '', heroText: item.summary || ''
    };
  }
  function openable(entry) { return !!(entry.slug || entry.cliver != null || entry.url); }
  function makeOpenable(row, entry) {
    if (!openable(entry)) return;
    row.classList.add('openable');
    row.addEventListener('click', function () { openEntry(entry); });
  }
  function byDate(a, b) {
    var da = a.entry.date || '', db = b.entry.date || '';
    if (da !== db) return da < db ? 1 : -1;
    if (a.entry.order !== b.entry.order) return b.entry.order - a.entry.order;
    return a.index - b.index;
  }
  function sortEntries(entries) {
    return entries.map(function (entry, index) { return { entry: entry, index: index }; })
      .sort(byDate).map(function (x) { return x.entry; });
  }

  function currentEntries() {
    var tab = model.tab, entries = [];
    if (tab === 'home' || tab === 'patch') model.notes.forEach(function (n) { entries.push(noteEntry(n)); });
    model.feed.forEach(function (item) {
      var entry = feedEntry(item), k = entry.kind;
      if (tab === 'home' || (tab === 'news' && (k === 'news' || k === 'warn')) ||
          (tab === 'events' && k === 'event') || (tab === 'patch' && k === 'patch')) entries.push(entry);
    });
    return sortEntries(entries);
  }

  function renderList() {
    var list = $('list'), entries = currentEntries();
    $('feed-title').textContent = TAB_TITLES[model.tab];
    clear(list);
    if (!entries.length) list.appendChild(el('div', 'empty', 'Nada por aqui ainda.'));
    entries.forEach(function (entry) {
      var row = el('div', 'row-entry');
      row.appendChild(el('span', 'date', dayMonth(entry.date)));
      row.appendChild(el('span', 'title', entry.title));
      var tag = el('span');
      setTag(tag, entry.kind);
      row.appendChild(tag);
      makeOpenable(row, entry);
      list.appendChild(row);
    });
    if (model.tab === 'home') buildHero(entries);
    else { model.hero = []; renderHero(); }
  }

  // ---- highlight ----
  var heroTimer = null;
  function buildHero(entries) {
    var withImage = entries.filter(function (e) { return e.image; });
    model.hero = (withImage.length ? withImage : entries).slice(0, 3);
    if (model.heroIdx >= model.hero.length) model.heroIdx = 0;
    renderHero();
    restartHeroTimer();
  }
  function restartHeroTimer() {
    if (heroTimer) clearInterval(heroTimer);
    heroTimer = null;
    if (model.hero.length > 1) {
      heroTimer = setInterval(function () {
        if (document.hidden) return;
        model.heroIdx = (model.heroIdx + 1) % model.hero.length;
        renderHero();
      }, 8000);
    }
  }
  function renderHero() {
    var hero = $('hero'), entry = model.hero[model.heroIdx];
    if (!entry || model.post) { hero.hidden = true; if (!entry) return; }
    else hero.hidden = false;
    setTag($('hero-tag'), entry.kind, entry.heroTag);
    $('hero-title').textContent = entry.heroTitle;
    $('hero-text').textContent = entry.heroText;
    var image = entry.image ? String(entry.image).replace(/["\\\n\r()]/g, '') : '';
    hero.style.backgroundImage = (image ? 'url("' + image + '"), ' : '') + 'url("assets/bg_battle.jpg")';
    $('hero-mark').hidden = !!image;
    hero.classList.toggle('openable', openable(entry));
    var dots = $('hero-dots');
    clear(dots);
    if (model.hero.length > 1) model.hero.forEach(function (_, i) {
      var dot = el('button', i === model.heroIdx ? 'current' : '');
      dot.setAttribute('aria-label', 'Destaque ' + (i + 1));
      dot.addEventListener('click', function (e) {
        e.stopPropagation();
        model.heroIdx = i;
        renderHero();
        restartHeroTimer();
      });
      dots.appendChild(dot);
    });
  }

  function renderEvents() {
    var box = $('events');
    var events = sortEntries(model.feed.map(feedEntry).filter(function (e) { return e.kind === 'event'; })).slice(0, 3);
    clear(box);
    if (!events.length) box.appendChild(el('div', 'empty', 'Nenhum evento agendado.'));
    events.forEach(function (entry) {
      var row = el('div', 'event-row');
      row.appendChild(el('span', 'when', dayMonth(entry.date)));
      row.appendChild(el('span', 'title', entry.title));
      makeOpenable(row, entry);
      box.appendChild(row);
    });
  }

  function renderStatus(ev) {
    if (mac) return;
    var dot = $('server-dot'), text = $('server-text');
    dot.className = 'dot ' + (ev.online ? 'online' : 'offline');
    clear(text);
    if (!ev.online) { text.textContent = 'Offline'; return; }
    text.appendChild(document.createTextNode('Online'));
    if (ev.players != null) {
      text.appendChild(document.createTextNode(' · '));
      text.appendChild(el('b', null, String(ev.players)));
      text.appendChild(document.createTextNode(ev.players === 1 ? ' jogador' : ' jogadores'));
    }
  }

  // ---- toasts ----
  function toast(kind, text) {
    var box = $('toasts'), note = el('div', 'toast ' + (kind === 'ok' || kind === 'error' ? kind : 'info'), text);
    box.appendChild(note);
    while (box.children.length > 3) box.removeChild(box.firstChild);
    setTimeout(function () { if (note.parentNode) note.parentNode.removeChild(note); }, kind === 'error' ? 8000 : 4500);
  }

  // ---- post reader ----
  function openEntry(entry) {
    if (entry.cliver != null) startReader(entry, 'open_note', { cliver: entry.cliver });
    else if (entry.slug) startReader(entry, 'open_post', { slug: entry.slug });
    else if (entry.url) send('open_url', { url: entry.url });
  }
  function startReader(entry, word, extra) {
    var scroll = model.post ? model.post.scroll : $('list').scrollTop;
    model.post = { key: entry.key, entry: entry, state: 'loading', scroll: scroll };
    $('hero').hidden = true;
    $('list').hidden = true;
    $('post').hidden = false;
    showPost({ kind: entry.kind, title: entry.title, date: entry.date, url: null }, 'loading');
    send(word, extra);
  }
  function closeReader(restore) {
    if (!model.post) return;
    var scroll = model.post.scroll;
    model.post = null;
    clear($('post-body'));
    $('post').hidden = true;
    $('list').hidden = false;
    renderHero();
    if (restore) $('list').scrollTop = scroll;
  }
  function showPost(p, state) {
    setTag($('post-tag'), TAGS[p.kind] ? p.kind : 'news');
    $('post-date').textContent = fullDate(p.date);
    $('post-title').textContent = p.title || '';
    var body = $('post-body');
    clear(body);
    body.scrollTop = 0;
    if (state === 'ready') renderBlocks(body, p.blocks || [], 0);
    else body.appendChild(el('p', 'muted', state === 'failed' ? 'Não foi possível abrir a notícia.' : 'Carregando…'));
    var url = state === 'ready' ? p.url : null;
    $('post-foot').hidden = !url;
    $('post-site').title = url || '';
    $('post-site').dataset.url = url || '';
  }
  function onPost(ev) {
    var post = model.post;
    if (!post || ev.key !== post.key) return;
    if (ev.state === 'loading' && post.state === 'ready') return;
    post.state = ev.state === 'ready' || ev.state === 'failed' ? ev.state : 'loading';
    var e = post.entry;
    showPost({ kind: ev.kind || e.kind, title: ev.title || e.title, date: ev.date || e.date, url: ev.url, blocks: ev.blocks },
      post.state);
  }

  var MAX_DEPTH = 12;
  function renderBlocks(parent, blocks, depth) {
    if (depth > MAX_DEPTH || !Array.isArray(blocks)) return;
    blocks.forEach(function (b) {
      if (!b) return;
      var node = null;
      switch (b.t) {
        case 'heading': {
          var level = typeof b.level === 'number' ? b.level : 1;
          node = el('h' + Math.min(4, Math.max(1, level)));
          renderInlines(node, b.c, 0);
          break;
        }
        case 'para': node = el('p'); renderInlines(node, b.c, 0); break;
        case 'list':
          node = el(b.ordered === true ? 'ol' : 'ul');
          (Array.isArray(b.items) ? b.items : []).forEach(function (item) {
            var li = el('li');
            renderBlocks(li, item, depth + 1);
            node.appendChild(li);
          });
          break;
        case 'quote': node = el('blockquote'); renderBlocks(node, b.c, depth + 1); break;
        case 'code': node = el('pre'); node.appendChild(el('code', null, String(b.s || ''))); break;
        case 'rule': node = el('hr'); break;
        default: return;
      }
      parent.appendChild(node);
    });
  }
  function renderInlines(parent, inlines, depth) {
    if (depth > MAX_DEPTH || !Array.isArray(inlines)) return;
    inlines.forEach(function (n) {
      if (!n) return;
      var node = null;
      switch (n.t) {
        case 'text': node = document.createTextNode(String(n.s || '')); break;
        case 'strong': case 'em':
          node = el(n.t === 'strong' ? 'strong' : 'em'); renderInlines(node, n.c, depth + 1); break;
        case 'code': node = el('code', null, String(n.s || '')); break;
        case 'break': node = el('br'); break;
        case 'link': {
          var href = String(n.href || '');
          node = el('a');
          node.href = '#';
          node.title = href;
          node.addEventListener('click', function (e) { e.preventDefault(); send('open_url', { url: href }); });
          renderInlines(node, n.c, depth + 1);
          break;
        }
        case 'image': {
          var src = String(n.src || '');
          if (!(src.indexOf('cache/news/') === 0 || src.indexOf('assets/') === 0) || src.indexOf('..') >= 0) return;
          node = el('img');
          node.src = src;
          node.alt = String(n.alt || '');
          node.draggable = false;
          node.addEventListener('error', function () { node.hidden = true; });
          break;
        }
        default: return;
      }
      parent.appendChild(node);
    });
  }

  // ---- options dialog ----
  var form = { wantOpen: false, timer: null, resKey: null, saving: false };
  var controls = function () { return Array.prototype.slice.call($('modal').querySelectorAll('[data-k],[data-p]')); };
  function dialogOpen() { return !$('modal').hidden; }
  function locked() { return model.gameRunning || !!model.readError; }

  function fillForm() {
    var s = model.settings || {}, p = model.prefs || {};
    var resolutions = Array.isArray(s.resolutions) ? s.resolutions : [];
    var key = JSON.stringify(resolutions);
    if (key !== form.resKey) {
      form.resKey = key;
      var select = $('opt-res');
      clear(select);
      resolutions.forEach(function (r) {
        var option = el('option', null, String(r.label));
        option.value = String(r.index);
        select.appendChild(option);
      });
    }
    controls().forEach(function (c) {
      var member = c.dataset.k || c.dataset.p, value = c.dataset.k ? s[member] : p[member];
      if (member === 'max_kbps') {
        c.value = typeof value === 'number' && value !== 0 ? String(value) : '';
        return;
      }
      if (value == null) return;
      if (c.type === 'checkbox') c.checked = !!value;
      else c.value = String(value);
    });
    updateSliders();
    applyLock();
  }
  function updateSliders() {
    Array.prototype.forEach.call($('modal').querySelectorAll('input[type=range]'), function (r) {
      r.nextElementSibling.textContent = r.value + (r.dataset.suffix || '');
    });
  }
  function applyLock() {
    var lock = locked();
    controls().forEach(function (c) {
      c.disabled = lock;
      c.closest('.row').classList.toggle('disabled', lock);
    });
    var note = $('lock-note');
    note.hidden = !lock;
    note.textContent = lock ? (model.readError || 'Feche o jogo para alterar as opções') : '';
    var res = $('opt-res'), borderless = $('opt-mode').value === 'borderless';
    res.disabled = lock || borderless;
    res.closest('.row').classList.toggle('disabled', res.disabled);
    res.title = borderless ? 'Sem bordas usa a área de trabalho' : '';
    $('btn-save').disabled = lock || form.saving;
  }
  function readForm() {
    var settings = {}, prefs = {};
    controls().forEach(function (c) {
      if (c.dataset.p) return;
      var member = c.dataset.k;
      if (c.type === 'checkbox') settings[member] = c.checked;
      else if (member === 'hardware_cursor') settings[member] = c.value === 'true';
      else if (c.tagName === 'SELECT' && isNaN(Number(c.value))) settings[member] = c.value;
      else settings[member] = Number(c.value);
    });
    var kbps = $('opt-kbps').value.trim(), n = Number(kbps);
    prefs.max_kbps = kbps !== '' && isFinite(n) && n > 0 ? Math.round(n) : null;
    prefs.on_play = $('modal').querySelector('[data-p=on_play]').value;
    return { settings: settings, prefs: prefs };
  }
  function focusables() {
    return Array.prototype.slice.call($('modal').querySelectorAll('button, input, select, textarea, [tabindex]'))
      .filter(function (n) { return !n.disabled && !n.hidden && n.tabIndex !== -1 && n.offsetParent !== null; });
  }
  function openDialog() {
    $('modal').hidden = false;
    fillForm();
    if (form.timer) clearInterval(form.timer);
    form.timer = setInterval(function () { send('settings_get'); }, 2000);
    var first = controls().filter(function (c) { return !c.disabled; })[0];
    (first || $('btn-save')).focus();
  }
  function closeDialog() {
    $('modal').hidden = true;
    form.wantOpen = false;
    if (form.saving) { form.saving = false; $('btn-save').textContent = 'Salvar'; }
    if (form.timer) clearInterval(form.timer);
    form.timer = null;
    $('btn-settings').focus();
  }
  function save() {
    if ($('btn-save').disabled || form.saving) return;
    var values = readForm();
    form.saving = true;
    $('btn-save').disabled = true;
    $('btn-save').textContent = 'Salvando…';
    send('prefs_save', { prefs: values.prefs });
    send('settings_save', { settings: values.settings });
  }
  function endSave() {
    form.saving = false;
    $('btn-save').textContent = 'Salvar';
    applyLock();
  }
  function onSettings(ev) {
    var wasLocked = locked();
    if (ev.settings) model.settings = ev.settings;
    if (ev.prefs) model.prefs = ev.prefs;
    model.gameRunning = !!ev.game_running;
    model.readError = ev.read_error || null;
    if (form.saving) {
      if (ev.saved) { endSave(); closeDialog(); }
      return;
    }
    if (form.wantOpen) { form.wantOpen = false; openDialog(); return; }
    if (!dialogOpen()) return;
    if (wasLocked && !locked()) fillForm();
    applyLock();
  }

  // ---- events from the launcher ----
  var handlers = {
    state: function (ev) { model.state = ev; renderProgress(); },
    version: function (ev) { model.version = ev; renderVersion(); renderProgress(); },
    status: renderStatus,
    notes: function (ev) { model.notes = Array.isArray(ev.items) ? ev.items : []; renderList(); },
    feed: function (ev) { model.feed = Array.isArray(ev.items) ? ev.items : []; renderList(); renderEvents(); },
    post: onPost,
    settings: onSettings,
    toast: function (ev) {
      if (ev.kind === 'error' && form.saving) endSave();
      toast(ev.kind, ev.text);
    }
  };
  window.zef = Object.freeze({
    emit: function (ev) {
      if (!ev || !Object.prototype.hasOwnProperty.call(handlers, ev.type)) return;
      try { handlers[ev.type](ev); } catch (e) { console.error(e); }
    }
  });

  // ---- controls ----
  function onPress(node) {
    node.addEventListener('mousedown', function (e) {
      if (e.button !== 0) return;
      e.preventDefault();
      send('drag');
    });
  }
  onPress($('dragzone'));
  onPress($('logo'));
  $('btn-min').addEventListener('click', function () { send('minimize'); });
  $('btn-close').addEventListener('click', function () { send('close'); });
  $('btn-verify').addEventListener('click', function () { send('verify'); });
  $('btn-retry').addEventListener('click', function () { send('retry'); });
  $('btn-play').addEventListener('click', function () { if (!$('btn-play').disabled) send('play'); });
  $('tab-site').addEventListener('click', function () { send('open_url', { url: SITE }); });
  Array.prototype.forEach.call(document.querySelectorAll('.tab[data-tab]'), function (button) {
    button.addEventListener('click', function () {
      Array.prototype.forEach.call(document.querySelectorAll('.tab'), function (b) { b.classList.toggle('current', b === button); });
      model.tab = button.dataset.tab;
      model.heroIdx = 0;
      closeReader(false);
      renderList();
    });
  });
  $('hero').addEventListener('click', function () {
    var entry = model.hero[model.heroIdx];
    if (entry && openable(entry)) openEntry(entry);
  });
  $('post-back').addEventListener('click', function () { closeReader(true); });
  $('post-site').addEventListener('click', function () {
    var url = $('post-site').dataset.url;
    if (url) send('open_url', { url: url });
  });
  $('btn-settings').addEventListener('click', function () {
    if (dialogOpen()) { closeDialog(); return; }
    form.wantOpen = true;
    send('settings_get');
  });
  $('btn-cancel').addEventListener('click', closeDialog);
  $('modal-x').addEventListener('click', closeDialog);
  $('btn-save').addEventListener('click', save);
  $('opt-mode').addEventListener('change', applyLock);
  $('modal').addEventListener('input', updateSliders);
  $('modal').addEventListener('mousedown', function (e) {
    if (e.target === $('modal') && e.button === 0 && e.clientY - $('win').getBoundingClientRect().top < 92) send('drag');
  });
  document.addEventListener('keydown', function (e) {
    if (dialogOpen()) {
      if (e.key === 'Escape') { e.preventDefault(); closeDialog(); return; }
      if (e.key !== 'Tab') return;
      var items = focusables();
      e.preventDefault();
      if (!items.length) return;
      var i = items.indexOf(document.activeElement);
      if (i < 0) items[e.shiftKey ? items.length - 1 : 0].focus();
      else items[(i + (e.shiftKey ? items.length - 1 : 1)) % items.length].focus();
      return;
    }
    if (e.key === 'Escape' && model.post) closeReader(true);
  });
  if (native) {
    document.documentElement.classList.add('native');
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    document.addEventListener('dragstart', function (e) { e.preventDefault(); });
  }
  if (mac) {
    $('server-dot').remove();
    $('server-text').textContent = 'Sem informação';
    $('btn-verify').textContent = 'Verificar e reparar';
  }


  // ---- the simulator: answers commands in an ordinary browser ----
  function makeSimulator(emit) {
    var later = function (ms, ev) { return setTimeout(function () { emit(ev); }, ms); };
    var running = false;
    var gameOpen = location.hash.indexOf('jogo-aberto') >= 0;
    var notes = [
      { cliver: 42, version: '1.4.2', date: '2026-10-19', notes: 'Casa de Leilões chega a Velmora\n- Compre e venda itens com o Leiloeiro.\n- Novas taxas e busca por nome.' },
      { cliver: 41, version: '1.4.1', date: '2026-10-18', notes: 'Correções na mira em área e no frame do alvo\n- A mira em área respeita o alcance da habilidade.' },
      { cliver: 40, version: '1.4.0', date: '2026-10-12', notes: 'Câmbio de Platina\n- Livro de ofertas entre Cash e gold, sem taxa.' }
    ];
    var feed = [
      ['news', '2026-10-20', 'lancamento-leilao', 'A Casa de Leilões abriu', 'Compre e venda com outros jogadores.'],
      ['event', '2026-10-25', 'caca-abobora', 'Caçada das Abóboras', 'Monstros deixam abóboras raras.'],
      ['warn', '2026-10-21', 'manutencao-21', 'Manutenção programada', 'Servidor fora do ar por duas horas.'],
      ['patch', '2026-10-19', 'patch-1-4-2', 'Patch 1.4.2 publicado', 'Leilões e correções.'],
      ['event', '2026-11-01', 'arena-dupla', 'Arena em duplas', 'Inscrições abertas no fim de semana.'],
      ['news', '2026-10-10', 'novo-mapa', 'Novas terras ao norte', 'Explore as Colinas de Gelo.']
    ].map(function (f, i) {
      var item = { kind: f[0], date: f[1], title: f[3], summary: f[4], url: SITE + 'noticias/' + f[2], slug: f[2] };
      if (i === 0) item.image = 'assets/bg_battle.jpg';
      return item;
    });
    var options = {
      res_index: 7, display_mode: 'window', sfx_volume: 60, music_volume: 35, brightness: 57, hardware_cursor: true,
      camera_rotation: false, camera_lock: false, dxt_textures: true, key_type: 0, view_distance: 1, hide_scenery: false,
      hide_effects: false, hide_skill_effects: false, show_fps: false, ui_scale_percent: 100,
      resolutions: ['640x480', '800x600', '1024x768', '1152x864', '1280x720', '1280x768', '1280x800', '1280x960',
        '1280x1024', '1360x768', '1366x768', '1440x900', '1600x900', '1600x1200', '1680x1050', '1920x1080',
        '1920x1200', '2560x1440', '3840x2160'].map(function (label, i) { return { index: i + 1, label: label }; })
    };
    var prefs = { max_kbps: null, on_play: 'minimize' };
    var state = function (phase, text, done, total, speed, eta) {
      return { type: 'state', phase: phase, text: text, done: done || 0, total: total || 0, speed_bps: speed || 0, eta_s: eta == null ? null : eta };
    };
    var info = function (text) { emit({ type: 'toast', kind: 'info', text: text }); };
    var settingsEvent = function (saved) {
      var ev = { type: 'settings', settings: options, prefs: prefs, game_running: gameOpen };
      if (saved) ev.saved = true;
      return ev;
    };

    function update() {
      running = true;
      emit({ type: 'version', version: '1.4.1', cliver: 41, latest: '1.4.2' });
      emit(state('checking', 'Verificando atualizações…'));
      var total = 42048307, done = 0, i = 0;
      setTimeout(function step() {
        if (done < total) {
          var speed = Math.round(8000000 + 1500000 * Math.sin(i / 4));
          done = Math.min(total, done + Math.round(speed / 10));
          emit(state('downloading', 'Baixando patch 1.4.2', done, total, speed, Math.ceil((total - done) / speed)));
          i++;
          setTimeout(step, 100);
          return;
        }
        var file = 0;
        setTimeout(function apply() {
          file++;
          emit(state('applying', 'Aplicando patch 1.4.2', file, 37));
          if (file < 37) { setTimeout(apply, 60); return; }
          emit({ type: 'version', version: '1.4.2', cliver: 42, latest: '1.4.2' });
          emit(state('ready', 'Pronto para jogar'));
          running = false;
        }, 60);
      }, 1200);
    }
    function verify() {
      running = true;
      var done = 0;
      setTimeout(function step() {
        done = Math.min(1834, done + 61);
        emit(state('verifying', 'Verificando arquivos', done, 1834));
        if (done < 1834) { setTimeout(step, 100); return; }
        emit(state('ready', 'Pronto para jogar'));
        emit({ type: 'toast', kind: 'ok', text: 'Tudo certo: ' + 1834 + ' arquivos verificados.' });
        running = false;
      }, 100);
    }
    function noteBlocks(text) {
      var blocks = [], list = null;
      String(text).split('\n').forEach(function (line) {
        if (/^\s*- /.test(line)) {
          if (!list) { list = { t: 'list', ordered: false, items: [] }; blocks.push(list); }
          list.items.push([{ t: 'para', c: [{ t: 'text', s: line.replace(/^\s*- /, '') }] }]);
          return;
        }
        list = null;
        if (line.trim()) blocks.push({ t: 'para', c: [{ t: 'text', s: line.trim() }] });
      });
      return blocks;
    }

    if (!model.launcher) { model.launcher = '1.0.0'; renderVersion(); }
    emit({ type: 'status', online: true, players: 312 });
    emit({ type: 'notes', items: notes });
    emit({ type: 'feed', items: feed });
    update();

    return function (c) {
      switch (c.cmd) {
        case 'retry': if (!running) update(); break;
        case 'verify': if (!running) verify(); break;
        case 'play': info('Demonstração: o jogo não é iniciado.'); break;
        case 'open_url': info('Abriria no navegador: ' + c.url); break;
        case 'minimize': info('Demonstração no navegador: minimizar.'); break;
        case 'close': info('Demonstração no navegador: fechar.'); break;
        case 'drag': break;
        case 'open_post': {
          var item = feed.filter(function (f) { return f.slug === c.slug; })[0] || { kind: 'news', title: '', date: '' };
          var post = { type: 'post', key: c.slug, kind: item.kind, title: item.title, date: item.date, url: item.url || null, state: 'loading', blocks: [] };
          emit(post);
          later(350, Object.assign({}, post, { state: 'ready', blocks: [
            { t: 'heading', level: 2, c: [{ t: 'text', s: item.title }] },
            { t: 'para', c: [{ t: 'text', s: 'Uma notícia de exemplo com ' }, { t: 'strong', c: [{ t: 'text', s: 'texto em negrito' }] },
              { t: 'text', s: ' e um ' }, { t: 'link', href: SITE, c: [{ t: 'text', s: 'link para o site' }] }, { t: 'text', s: '.' }] },
            { t: 'image', src: 'assets/bg_battle.jpg', alt: '' },
            { t: 'list', ordered: false, items: [[{ t: 'para', c: [{ t: 'text', s: 'Primeiro ponto' }] }], [{ t: 'para', c: [{ t: 'text', s: 'Segundo ponto' }] }]] }
          ] }));
          break;
        }
        case 'open_note': {
          var note = notes.filter(function (n) { return n.cliver === c.cliver; })[0];
          var key = 'patch-' + c.cliver;
          if (!note) { emit({ type: 'post', key: key, kind: 'patch', title: '', date: '', url: null, state: 'failed', blocks: [] }); break; }
          emit({ type: 'post', key: key, kind: 'patch', title: 'Notas do patch ' + note.version, date: note.date, url: null, state: 'ready', blocks: noteBlocks(note.notes) });
          break;
        }
        case 'settings_get': emit(settingsEvent(false)); break;
        case 'prefs_save': prefs = c.prefs; emit(settingsEvent(false)); break;
        case 'settings_save':
          if (gameOpen) { emit({ type: 'toast', kind: 'error', text: 'Feche o jogo para alterar as opções.' }); break; }
          for (var k in c.settings) options[k] = c.settings[k];
          emit({ type: 'toast', kind: 'ok', text: 'Opções salvas.' });
          emit(settingsEvent(true));
          break;
      }
    };
  }

  renderVersion();
  renderProgress();
  renderList();
  renderEvents();
  if (!native) simulator = makeSimulator(window.zef.emit);
})();
