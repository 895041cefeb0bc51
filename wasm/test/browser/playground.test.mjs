// The playground in a real headless Chromium (the system's, from
// KQDQL_CHROMIUM or PATH), served from KQDQL_PLAYGROUND_DIR on 127.0.0.1
// only: a query typed in gives the tree and the DQL, a broken one its
// error at its place, a procedure document its table and the document
// written back. A screenshot goes to KQDQL_ARTEFACTS.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const root = process.env.KQDQL_PLAYGROUND_DIR;
if (!root) throw new Error('KQDQL_PLAYGROUND_DIR must name the laid-out playground');
const artefacts = process.env.KQDQL_ARTEFACTS ?? path.join(process.cwd(), 'artefacts');

function findChromium() {
  if (process.env.KQDQL_CHROMIUM) return process.env.KQDQL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH
    }
  }
  throw new Error('no Chromium found: install chromium or set KQDQL_CHROMIUM');
}

const types = { '.html': 'text/html', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm' };

// Serves the playground's files, and nothing outside its folder.
function serve() {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const { load } = await import(pathToFileURL(path.join(root, 'kqdql.mjs')).href);
const kq = await load();

let server;
let context;
let page;
let profile;

before(async () => {
  server = await serve();
  profile = mkdtempSync(path.join(tmpdir(), 'kqdql-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1200, height: 1000 },
  });
  // Only the local server is reached.
  await context.route('**/*', (route) =>
    (new URL(route.request().url()).hostname === '127.0.0.1' ? route.continue() : route.abort()));
  page = context.pages()[0] ?? await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  assert.deepEqual(problems, []);
});

after(async () => {
  await context?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

async function typeQuery(text) {
  const query = page.locator('#query');
  await query.fill('');
  await query.pressSequentially(text);
  // Redraws happen on the next frame.
  await page.waitForFunction((expected) => {
    const tokens = document.querySelector('#tokens').textContent;
    return tokens === `${expected}\n`;
  }, text);
}

test('a typed query shows its tokens, tree and DQL', async () => {
  const text = "SELECT DISTINCT a, b AS c FROM t x WHERE a = 1 AND (b LIKE 'q%' OR c IS NULL d) ORDER BY a DESC";
  await typeQuery(text);
  const expected = kq.parseStatement(text);
  assert.equal(expected.ok, true);
  assert.equal(await page.locator('#errors li').count(), 0);
  assert.equal(await page.locator('#dql').textContent(),
    kq.toDql(expected.statement).replaceAll('\r\n', '\n'));
  const tree = await page.locator('#tree').innerText();
  for (const part of ['SELECT DISTINCT', 'FROM', 'WHERE', 'ORDER BY', 'b AS c', 't AS x', 'a = 1',
    "b LIKE 'q%'", 'c IS NULL d', 'a DESC']) {
    assert.ok(tree.includes(part), `${part} in ${tree}`);
  }
  const tokens = await page.locator('#tokens > span').evaluateAll((spans) =>
    spans.map((s) => [s.classList[1], s.textContent]));
  assert.deepEqual(tokens, kq.tokenize(text).map((t) => [t.kind, text.slice(t.start, t.end)]));
});

test('a broken query shows its error at its place', async () => {
  const text = 'SELECT \u{1F600}x, FROM t';
  await typeQuery(text);
  const [expected] = kq.parseStatement(text).diagnostics;
  const errors = page.locator('#errors li');
  assert.ok(await errors.count() >= 1);
  const first = errors.first();
  const shown = await first.textContent();
  assert.ok(shown.includes(`${expected.line}:${expected.column}`), shown);
  assert.ok(shown.includes(expected.message), shown);
  assert.equal(Number(await first.getAttribute('data-start')), expected.start);
  assert.equal(Number(await first.getAttribute('data-end')), expected.end);
  // The mark under the editor covers exactly the offending text.
  const mark = page.locator('#marks mark').first();
  assert.equal(await mark.textContent(), text.slice(expected.start, expected.end));
  assert.equal(await page.locator('#tokens .invalid').count(), 1);
  assert.equal(await page.locator('#dql').textContent(), '');
  // Clicking the error selects its text in the editor.
  await first.click();
  const selection = await page.locator('#query').evaluate((q) => [q.selectionStart, q.selectionEnd]);
  assert.deepEqual(selection, [expected.start, expected.end]);
  mkdirSync(artefacts, { recursive: true });
  await page.screenshot({ path: path.join(artefacts, 'playground-error.png'), fullPage: true });
});

test('a procedure document shows its parameters and is written back', async () => {
  await page.click('#procedure-tab');
  const xml = '<Procedure name="GetOrders" owner="dbo">\n' +
    '  <Parameter name="from_date" type="Date" value="2008-01-01"/>\n' +
    '  <Parameter name="rows" type="RefCursor"/>\n</Procedure>';
  const input = page.locator('#procedure');
  await input.fill(xml);
  const { procedure } = kq.readProcedure(xml);
  await page.waitForFunction(() => document.querySelectorAll('#parameters tbody tr').length === 2);
  const names = await page.locator('#parameters tbody input[data-member="name"]').evaluateAll(
    (inputs) => inputs.map((i) => i.value));
  assert.deepEqual(names, ['from_date', 'rows']);
  assert.equal(await page.locator('#procedure-document').textContent(),
    kq.writeProcedure(procedure).replaceAll('\n\r', '\n'));

  // An edited value is written back.
  await page.locator('#parameters tbody tr').first().locator('input[data-member="value"]').fill('2024-02-29');
  procedure.parameters[0].value = '2024-02-29';
  await page.waitForFunction(() => document.querySelector('#procedure-document').textContent.includes('2024-02-29'));
  assert.equal(await page.locator('#procedure-document').textContent(),
    kq.writeProcedure(procedure).replaceAll('\n\r', '\n'));

  // A broken document lists its error.
  await input.fill('<Procedure name="p"><x');
  await page.waitForFunction(() => document.querySelectorAll('#procedure-errors li').length === 1);
  const [expected] = kq.readProcedure('<Procedure name="p"><x').diagnostics;
  assert.ok((await page.locator('#procedure-errors li').textContent())
    .includes(`${expected.line}:${expected.column}`));
  await input.fill(xml);
  await page.waitForFunction(() => document.querySelectorAll('#parameters tbody tr').length === 2);
  await page.screenshot({ path: path.join(artefacts, 'playground-procedure.png'), fullPage: true });
  await page.click('#query-tab');
  await typeQuery('SELECT DISTINCT o.id AS ident, COUNT(*) n\nFROM orders o\nWHERE o.total > 10 AND (o.region = \'n\' OR o.region = \'s\')\nORDER BY ident DESC');
  await page.screenshot({ path: path.join(artefacts, 'playground.png'), fullPage: true });
});
