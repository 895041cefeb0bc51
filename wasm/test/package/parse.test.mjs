// parse and parseStatement: the statement's shape, and each error placed
// by UTF-16 indices into the string passed in, whatever stands before it.
import assert from 'node:assert/strict';
import test from 'node:test';

import { astral, kq, worked } from './support.mjs';

test('parseStatement gives every clause in the shape of the tool', () => {
  const result = kq.parseStatement(worked.query);
  assert.deepEqual(result, {
    ok: true,
    statement: {
      distinct: true,
      allColumns: false,
      columns: [{ name: 'o.id', alias: 'ident' }, { name: 'COUNT(*)', alias: 'n' }],
      tables: [
        { name: 'orders', alias: 'o', procedureDocument: false },
        { name: 'customers', alias: '', procedureDocument: false },
      ],
      where: {
        operator: 'AND',
        expressions: [
          { negated: false, left: 'o.total', op: '>', right: '10' },
          { negated: true, left: 'o.state', op: 'LIKE', right: "'x%'" },
        ],
        nested: {
          operator: 'OR',
          expressions: [
            { negated: false, left: 'o.region', op: '=', right: "'n'" },
            { negated: false, left: 'o.region', op: 'IS NULL', right: 'x' },
          ],
          nested: null,
        },
      },
      groupBy: [{ column: 'o.id' }],
      having: {
        operator: 'AND',
        expressions: [{ negated: false, left: 'COUNT(*)', op: '>=', right: '2' }],
        nested: null,
      },
      orderBy: [{ column: 'ident', sortOrder: 'DESC' }, { column: 'n', sortOrder: null }],
    },
  });
});

test('parse reads the select list and FROM, with empty clauses', () => {
  const cases = [
    ['SELECT * FROM t', { allColumns: true, columns: [], tables: [['t', '']] }],
    ['select distinct a, b c from t1 x, t2', {
      distinct: true, columns: [['a', ''], ['b', 'c']], tables: [['t1', 'x'], ['t2', '']],
    }],
    [`SELECT "${astral}" AS "${astral}x" FROM t`, {
      columns: [[astral, `${astral}x`]], tables: [['t', '']],
    }],
  ];
  for (const [text, expected] of cases) {
    const result = kq.parse(text);
    assert.equal(result.ok, true, text);
    assert.deepEqual(result.statement, {
      distinct: expected.distinct ?? false,
      allColumns: expected.allColumns ?? false,
      columns: expected.columns.map(([name, alias]) => ({ name, alias })),
      tables: expected.tables.map(([name, alias]) => ({ name, alias, procedureDocument: false })),
      where: null,
      groupBy: [],
      having: null,
      orderBy: [],
    }, text);
  }
});

// [call, text, the offending text, line, column] for the first diagnostic.
const refused = [
  ['parse', 'SELECT FROM t', 'FROM', 1, 8],
  ['parse', 'SELECT a,, b FROM t', ',', 1, 10],
  ['parse', 'SELECT a FROM', '', 1, 14],
  ['parse', 'SELECT a FROM t WHERE a = 1', 'WHERE a = 1', 1, 17],
  ['parse', 'SELECT a\nFROM t\nWHERE b = 1', 'WHERE b = 1', 3, 1],
  ['parse', 'SELECT a FROM t #', '#', 1, 17],
  ['parse', 'SELECT a FROM t /* open', '/* open', 1, 17],
  ['parse', 'SELECT a FROM t\r\n  x y z', 'y', 2, 5],
  ['parse', '', '', 1, 1],
  ['parseStatement', 'SELECT FROM t', 'FROM', 1, 8],
  ['parseStatement', 'SELECT a FROM t WHERE a = 1 AND b = 2 OR c = 3', 'OR', 1, 39],
  ['parseStatement', 'SELECT a FROM t WHERE a BETWEEN 1 AND 2', 'BETWEEN', 1, 25],
  ['parseStatement', 'SELECT a\nFROM t\nWHERE', '', 3, 6],
  ['parseStatement', 'SELECT "a FROM t', '"a FROM t', 1, 8],
  ['parseStatement', 'SELECT a FROM t; x', 'x', 1, 18],
];

function firstDiagnostic(call, text) {
  const result = kq[call](text);
  assert.equal(result.ok, false, text);
  assert.deepEqual(Object.keys(result), ['ok', 'error', 'diagnostics']);
  assert.ok(result.diagnostics.length >= 1, text);
  return result;
}

test('each error is placed in the string passed in', () => {
  for (const [call, text, offending, line, column] of refused) {
    const result = firstDiagnostic(call, text);
    const [first] = result.diagnostics;
    assert.deepEqual(Object.keys(first), ['line', 'column', 'start', 'end', 'message', 'expected']);
    assert.equal(text.slice(first.start, first.end), offending, `${call} ${text}`);
    assert.equal(first.line, line, text);
    assert.equal(first.column, column, text);
    // The error text holds one line per diagnostic, with its message.
    const lines = result.error.split('\n').slice(0, -1);
    assert.equal(lines.length, result.diagnostics.length, text);
    result.diagnostics.forEach((d, i) =>
      assert.equal(lines[i], `parse error (line ${d.line}): ${d.message}`, text));
  }
});

test('characters outside the BMP before an error move start by two units each', () => {
  const prefixes = [
    [`/* ${astral} */ `, 0],
    [`/* ${astral}\r\n${astral}${astral} */ `, 1],
    [`/* \uD800 lone \uDC00 */ `, 0], // lone surrogates travel as U+FFFD
  ];
  for (const [prefix, extraLines] of prefixes) {
    const lastLine = prefix.slice(prefix.lastIndexOf('\n') + 1);
    const characters = [...lastLine].length;
    for (const [call, text, offending, line, column] of refused) {
      if (text === '') continue;
      const placed = prefix + text;
      const [first] = firstDiagnostic(call, placed).diagnostics;
      assert.equal(placed.slice(first.start, first.end), offending, `${call} ${placed}`);
      assert.equal(first.line, line + extraLines, placed);
      assert.equal(first.column, line === 1 ? column + characters : column, placed);
    }
  }
});

test('an error after astral characters in the statement itself', () => {
  const text = `SELECT '${astral}' AS x, "${astral}${astral}" y FROM t WHERE`;
  const [first] = firstDiagnostic('parse', text).diagnostics;
  assert.equal(text.slice(first.start, first.end), 'WHERE');
  assert.equal(first.column, [...text.slice(0, first.start)].length + 1);
  const [whole] = firstDiagnostic('parseStatement', text).diagnostics;
  assert.equal(whole.start, text.length);
  assert.equal(whole.end, text.length);
});

test('a syntax error lists the tokens expected there', () => {
  const [first] = firstDiagnostic('parseStatement', 'SELECT a FROM t; x').diagnostics;
  assert.deepEqual(first.expected, [';', 'end of text']);
  const [where] = firstDiagnostic('parse', 'SELECT a FROM t WHERE a = 1').diagnostics;
  assert.equal(where.message, 'The WHERE clause is not supported in stored procedure queries');
  assert.deepEqual(where.expected, []);
});

test('a query over a procedure document gives the document as the table name', () => {
  const result = kq.parse(`SELECT a FROM ${worked.procedure} AS p`);
  assert.equal(result.ok, true);
  assert.deepEqual(result.statement.tables, [
    { name: worked.procedure, alias: 'p', procedureDocument: true },
  ]);
});
