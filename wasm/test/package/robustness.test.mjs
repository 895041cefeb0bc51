// No call throws, whatever it is given, and no call keeps memory of the
// module once it has returned.
import assert from 'node:assert/strict';
import test from 'node:test';

import { astral, kq, worked } from './support.mjs';

const heapInUse = kq[Symbol.for('kqdql.heapInUse')];

const textCalls = ['parseStatement', 'parse', 'readProcedure', 'storedProcedureQuery'];

function assertFailureShape(result, label) {
  assert.equal(result.ok, false, label);
  assert.deepEqual(Object.keys(result), ['ok', 'error', 'diagnostics'], label);
  assert.equal(typeof result.error, 'string', label);
  assert.ok(Array.isArray(result.diagnostics), label);
}

test('a value that is not a string gives the failure shape, or no tokens', () => {
  const values = [undefined, null, 42, {}, [], Symbol('s'), { toString() { throw new Error('x'); } }];
  for (const value of values) {
    for (const call of textCalls) {
      const result = kq[call](value);
      assertFailureShape(result, call);
      assert.deepEqual(result, { ok: false, error: 'The text must be a string', diagnostics: [] });
    }
    assert.deepEqual(kq.tokenize(value), []);
  }
});

test('hostile texts come back with a result of the documented shape', () => {
  const texts = [
    '\0', 'SELECT a\0 FROM t', '\uD800', '\uDFFF\uD800', astral.repeat(10000),
    `SELECT ${'('.repeat(100000)}a FROM t`,
    `SELECT a FROM t WHERE ${'('.repeat(50000)}a = 1${')'.repeat(50000)}`,
    `SELECT a FROM t WHERE ${Array.from({ length: 20000 }, (_, i) => `c${i} = 1`).join(' AND ')}`,
    `SELECT ${Array.from({ length: 100000 }, (_, i) => `c${i}`).join(', ')} FROM t`,
    `SELECT a FROM ${'<Procedure name="p">'.repeat(20000)}`,
    `<Procedure name="p">${'<a>'.repeat(100000)}`,
    '<!DOCTYPE d [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">' +
      '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY e "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>' +
      '<Procedure name="&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"/>',
    Array.from({ length: 4096 }, (_, i) => String.fromCharCode(i * 16)).join(''),
  ];
  for (const text of texts) {
    const label = text.slice(0, 40);
    for (const call of textCalls) {
      const result = kq[call](text);
      assert.equal(typeof result.ok, 'boolean', `${call} ${label}`);
      if (!result.ok) {
        assertFailureShape(result, `${call} ${label}`);
        for (const d of result.diagnostics) {
          assert.ok(d.start >= 0 && d.start <= d.end && d.end <= text.length, `${call} ${label}`);
        }
      }
    }
    const tokens = kq.tokenize(text);
    let last = 0;
    for (const token of tokens) {
      assert.ok(token.start >= last && token.end >= token.start && token.end <= text.length, label);
      last = token.end;
    }
  }
});

test('a text of several megabytes parses', () => {
  const columns = Array.from({ length: 200000 }, (_, i) => `"${astral}${i}"`);
  const text = `SELECT ${columns.join(', ')} FROM t #`;
  const result = kq.parse(text);
  assert.equal(result.ok, false);
  assert.equal(text.slice(result.diagnostics[0].start, result.diagnostics[0].end), '#');
});

test('a loop of 100,000 calls leaves the heap as it found it', () => {
  const statement = kq.parseStatement(worked.query).statement;
  const procedure = kq.readProcedure(worked.procedure).procedure;
  const spQuery = `SELECT a, b AS c FROM ${worked.procedure} AS o`;
  const calls = [
    () => kq.parseStatement(worked.query),
    () => kq.parseStatement('SELECT a,, b FROM t'),
    () => kq.parse(`SELECT ${astral} FROM t WHERE`),
    () => kq.parse('SELECT a, b FROM t'),
    () => kq.toDql(statement),
    () => kq.toDql({ columns: [{ name: '' }] }),
    () => kq.tokenize(worked.query),
    () => kq.readProcedure(worked.procedure),
    () => kq.readProcedure('<Procedure name="p"><x'),
    () => kq.writeProcedure(procedure),
    () => kq.writeProcedure({ name: '' }),
    () => kq.storedProcedureQuery(spQuery),
    () => kq.storedProcedureQuery('SELECT a FROM t'),
  ];
  for (const call of calls) call();
  const before = heapInUse();
  for (let i = 0; i < 100000; i++) calls[i % calls.length]();
  assert.equal(heapInUse(), before);
});

test('load takes the wasm bytes from the caller', async () => {
  const { readFile } = await import('node:fs/promises');
  const { load, packageDir } = await import('./support.mjs');
  const bytes = await readFile(`${packageDir}/kqdql.wasm`);
  const other = await load({ wasmBinary: bytes });
  assert.equal(other.version, kq.version);
  assert.match(other.version, /^\d+\.\d+\.\d+$/);
  assert.equal(other.parse('SELECT a FROM t').ok, true);
  await assert.rejects(load({ wasmBinary: new Uint8Array([0, 1, 2]) }));
});
