// npm pack of the package folder gives a tarball that installs in a fresh
// folder and works there as 'kqdql'.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { gzipSync } from 'node:zlib';

import { packageDir } from './support.mjs';

const npm = process.env.KQDQL_NPM;
const manifest = JSON.parse(readFileSync(path.join(packageDir, 'package.json'), 'utf8'));

test('package.json names the module, its types and its version', () => {
  assert.equal(manifest.name, 'kqdql');
  assert.equal(manifest.type, 'module');
  assert.match(manifest.version, /^\d+\.\d+\.\d+$/);
  assert.deepEqual(manifest.exports['.'], { types: './kqdql.d.ts', default: './kqdql.mjs' });
  for (const file of manifest.files) readFileSync(path.join(packageDir, file));
});

test('the module and its wasm stay under 200 KB gzipped', () => {
  const size = ['kqdql.mjs', 'kqdql.wasm'].reduce(
    (sum, file) => sum + gzipSync(readFileSync(path.join(packageDir, file)), { level: 9 }).length, 0);
  assert.ok(size < 200 * 1024, `${size} bytes gzipped`);
});

test('the packed tarball installs and loads in a fresh folder', { skip: !npm && 'npm not found' }, (t) => {
  const work = mkdtempSync(path.join(tmpdir(), 'kqdql-pack-'));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  const quiet = ['--no-audit', '--no-fund', '--offline', '--loglevel=error'];
  execFileSync(npm, ['pack', packageDir, '--pack-destination', work, '--loglevel=error'], { cwd: work });
  const tarball = `kqdql-${manifest.version}.tgz`;
  assert.deepEqual(readdirSync(work), [tarball]);
  const app = path.join(work, 'app');
  mkdirSync(app);
  writeFileSync(path.join(app, 'package.json'), '{"name": "app", "private": true, "type": "module"}');
  execFileSync(npm, ['install', ...quiet, path.join(work, tarball)], { cwd: app });
  writeFileSync(path.join(app, 'main.mjs'), [
    "import { load } from 'kqdql';",
    'const kq = await load();',
    "const { statement } = kq.parseStatement('SELECT a FROM t');",
    'console.log(JSON.stringify([kq.version, kq.toDql(statement)]));',
  ].join('\n'));
  const out = execFileSync(process.execPath, ['main.mjs'], { cwd: app, encoding: 'utf8' });
  assert.deepEqual(JSON.parse(out), [manifest.version, 'SELECT \r\n  a\r\nFROM \r\n  t\r\n']);
});
