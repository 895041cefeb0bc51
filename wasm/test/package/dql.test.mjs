// toDql: the library's rendering of a statement object, parsed or built
// by hand; null for anything the library cannot render.
import assert from 'node:assert/strict';
import test from 'node:test';

import { astral, kq, worked } from './support.mjs';

test('a parsed statement renders and reads back to itself', () => {
  const texts = [
    worked.query,
    'SELECT * FROM t',
    `SELECT DISTINCT a AS "${astral}", b FROM t1 x, t2 WHERE NOT a IN (1, 2) ORDER BY a ASC`,
    'SELECT a FROM t WHERE a = 1 OR (b = 2 OR (c = 3 AND d <> 4))',
  ];
  for (const text of texts) {
    const { statement } = kq.parseStatement(text);
    const dql = kq.toDql(statement);
    assert.equal(typeof dql, 'string', text);
    assert.match(dql, /\r\n$/);
    const again = kq.parseStatement(dql);
    assert.equal(again.ok, true, dql);
    assert.deepEqual(again.statement, statement, dql);
    assert.equal(kq.toDql(again.statement), dql);
  }
});

test('a statement built by hand, members left out taking their defaults', () => {
  assert.equal(kq.toDql({ columns: [{ name: 'a' }], tables: [{ name: 't' }] }),
    'SELECT \r\n  a\r\nFROM \r\n  t\r\n');
  const built = {
    distinct: true,
    columns: [{ name: 'a', alias: 'x' }],
    tables: [{ name: 't' }],
    where: { expressions: [{ left: 'a', op: 'IS NULL', right: 'x' }], nested: { operator: 'OR', expressions: [{ left: 'b', right: '1' }, { left: 'c', op: 'LIKE', right: "'%'", negated: true }] } },
    groupBy: [{ column: 'a' }],
    having: { expressions: [{ left: 'COUNT(*)', op: '>', right: '1' }] },
    orderBy: [{ column: 'a', sortOrder: 'DESC' }, { column: 'b' }],
  };
  const dql = kq.toDql(built);
  const read = kq.parseStatement(dql);
  assert.equal(read.ok, true, dql);
  assert.equal(kq.toDql(read.statement), dql);
  assert.deepEqual(read.statement.where.nested.expressions[1],
    { negated: true, left: 'c', op: 'LIKE', right: "'%'" });
});

test('a deep chain of nested conditions renders', () => {
  let where = null;
  for (let i = 0; i < 2000; i++) where = { operator: 'OR', expressions: [{ left: `c${i}`, right: '1' }], nested: where };
  const dql = kq.toDql({ columns: [{ name: 'a' }], tables: [{ name: 't' }], where });
  assert.equal(typeof dql, 'string');
  assert.equal(dql.split('c1999').length, 2);
});

test('what the library cannot render, or is no statement, gives null', () => {
  const column = [{ name: 'a' }];
  const table = [{ name: 't' }];
  const cyclic = { expressions: [{ left: 'a', right: '1' }] };
  cyclic.nested = cyclic;
  const throwing = { get columns() { throw new Error('no'); } };
  const refused = [
    undefined, null, 5, 'SELECT a FROM t', [],
    {}, // no columns and no "*"
    { allColumns: true, columns: column, tables: table }, // both "*" and columns
    { columns: [{ name: '' }], tables: table },
    { columns: [{ name: 5 }], tables: table },
    { columns: 'a', tables: table },
    { columns: [null], tables: table },
    { columns: new Array(3), tables: table }, // holes
    { columns: column, tables: table, distinct: 'yes' },
    { columns: column, tables: table, where: { expressions: [{ left: 'a', op: '==', right: '1' }] } },
    { columns: column, tables: table, where: { operator: 'XOR', expressions: [] } },
    { columns: column, tables: table, where: { expressions: [{ left: 'a', right: '' }] } },
    { columns: column, tables: table, where: cyclic },
    { columns: column, tables: table, orderBy: [{ column: 'a', sortOrder: 'UP' }] },
    throwing,
  ];
  refused.forEach((statement, i) => assert.equal(kq.toDql(statement), null, `case ${i}`));
});
