// One schema: the package gives what the kqdql tool's --json output gives
// for the same text (run only where the tool is built beside the package).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import test from 'node:test';

import { astral, kq, worked } from './support.mjs';

const tool = process.env.KQDQL_TOOL;
const skip = !tool && 'the kqdql tool is not built here';

function run(args, input) {
  const result = spawnSync(tool, [...args, '--json', '-'], { input, encoding: 'utf8' });
  return JSON.parse(result.stdout);
}

// The tool places in bytes of UTF-8, the package in UTF-16 units; an
// offset inside a character stands for that character's end.
function units(text, offset) {
  let bytes = 0;
  let index = 0;
  for (const character of text) {
    if (bytes >= offset) break;
    bytes += Buffer.byteLength(character, 'utf8');
    index += character.length;
  }
  return index;
}

function toolDiagnostics(text, errors) {
  return errors.map((e) => ({
    line: e.line,
    column: e.column,
    start: units(text, e.offset),
    end: units(text, e.offset + e.length),
    message: e.message,
    expected: e.expected,
  }));
}

const statementMembers = ['distinct', 'allColumns', 'columns', 'tables', 'where', 'groupBy', 'having',
  'orderBy'];

function pick(object, members) {
  return Object.fromEntries(members.map((m) => [m, object[m]]));
}

const queries = [
  worked.query,
  'SELECT * FROM t',
  `SELECT "${astral}" AS x, b FROM t WHERE a IN (1, 2) ORDER BY b ASC`,
  `SELECT a FROM ${worked.procedure} AS p`,
  `SELECT '${astral}' AS x FROM t WHERE`,
  'SELECT a FROM t WHERE a = 1 AND b = 2 OR c = 3',
  'SELECT a,, b FROM t',
  'SELECT a FROM t #',
  '',
];

test('parse --full --json and parseStatement, toDql agree', { skip }, () => {
  for (const text of queries) {
    const fromTool = run(['parse', '--full'], text);
    const result = kq.parseStatement(text);
    assert.equal(result.ok, fromTool.accepted, text);
    if (result.ok) {
      assert.deepEqual(result.statement, pick(fromTool, statementMembers), text);
      assert.equal(kq.toDql(result.statement), fromTool.dql, text);
    } else {
      assert.equal(result.error, fromTool.error, text);
      assert.deepEqual(result.diagnostics, toolDiagnostics(text, fromTool.errors), text);
    }
  }
});

test('parse --json and parse agree', { skip }, () => {
  for (const text of queries) {
    const fromTool = run(['parse'], text);
    const result = kq.parse(text);
    assert.equal(result.ok, fromTool.accepted, text);
    if (result.ok) {
      const members = ['distinct', 'allColumns', 'columns', 'tables'];
      assert.deepEqual(pick(result.statement, members), pick(fromTool, members), text);
      assert.equal(kq.toDql(result.statement), fromTool.dql, text);
    } else {
      assert.equal(result.error, fromTool.error, text);
      assert.deepEqual(result.diagnostics, toolDiagnostics(text, fromTool.errors), text);
    }
  }
});

test('procedure --json and readProcedure, writeProcedure agree', { skip }, () => {
  const documents = [worked.procedure, `<Procedure name="${astral}"><Parameter name="a" type="Nope"/></Procedure>`,
    '<Procedure name="p"><x'];
  for (const text of documents) {
    const fromTool = run(['procedure'], text);
    const result = kq.readProcedure(text);
    assert.equal(result.ok, fromTool.accepted, text);
    if (result.ok) {
      assert.deepEqual(result.procedure, fromTool.procedure);
      assert.equal(kq.writeProcedure(result.procedure), fromTool.document);
    } else {
      assert.deepEqual(result.diagnostics, toolDiagnostics(text, fromTool.errors), text);
    }
  }
});

test('spquery --json and storedProcedureQuery agree', { skip }, () => {
  const texts = [`SELECT a, b AS c FROM ${worked.procedure} o`, 'SELECT a FROM t',
    `SELECT ${astral} FROM ${worked.procedure}`];
  for (const text of texts) {
    const fromTool = run(['spquery'], text);
    const result = kq.storedProcedureQuery(text);
    assert.equal(result.ok, fromTool.accepted, text);
    if (result.ok) {
      const members = ['columns', 'tableAlias', 'procedure', 'nbCustomParams'];
      assert.deepEqual(pick(result, members), pick(fromTool, members), text);
    } else {
      assert.equal(result.error, fromTool.error, text);
      assert.deepEqual(result.diagnostics, toolDiagnostics(text, fromTool.errors), text);
    }
  }
});

test('tokens --json and tokenize agree', { skip }, () => {
  const text = `/* ${astral} */ SELECT 1.5, '${astral}' x\r\nFROM ${worked.procedure} ; # ${astral}\u00e9 <= "q`;
  const fromTool = run(['tokens'], text);
  // A token that ends inside a character has no units of its own in a
  // string; the binding leaves it out.
  const placed = fromTool.tokens.map((t) => ({
    kind: t.kind,
    line: t.line,
    column: t.column,
    start: units(text, t.offset),
    end: units(text, t.offset + t.length),
    length: t.length,
  })).filter((t) => t.start < t.end || t.length === 0);
  assert.deepEqual(kq.tokenize(text), placed.map(({ length, ...token }) => token));
});
