// tokenize: every token with its kind as the tool spells it, placed by
// UTF-16 indices into the string passed in.
import assert from 'node:assert/strict';
import test from 'node:test';

import { astral, kq } from './support.mjs';

function tokens(text) {
  return kq.tokenize(text).map((t) => [t.kind, text.slice(t.start, t.end), t.line, t.column]);
}

test('each kind of token, in order, with its text, line and column', () => {
  const text = `/* ${astral} */ SELECT 1.5, '${astral}' x\r\nFROM <Procedure name="p"/> ; # <= "q"`;
  assert.deepEqual(tokens(text), [
    ['comment', `/* ${astral} */`, 1, 1],
    ['keyword', 'SELECT', 1, 10],
    ['number', '1.5', 1, 17],
    ['punctuation', ',', 1, 20],
    ['quoted', `'${astral}'`, 1, 22],
    ['name', 'x', 1, 27],
    ['keyword', 'FROM', 2, 1],
    ['document', '<Procedure name="p"/>', 2, 6],
    ['punctuation', ';', 2, 28],
    ['invalid', '#', 2, 30],
    ['operator', '<=', 2, 32],
    ['quoted', '"q"', 2, 35],
  ]);
});

test('tokens have exactly the members of the tool', () => {
  const [first] = kq.tokenize('SELECT');
  assert.deepEqual(first, { kind: 'keyword', line: 1, column: 1, start: 0, end: 6 });
});

test('an unterminated text runs to the end as one invalid token', () => {
  const text = `SELECT '${astral} open`;
  assert.deepEqual(tokens(text), [
    ['keyword', 'SELECT', 1, 1],
    ['invalid', `'${astral} open`, 1, 8],
  ]);
});

test('a character the scanner cannot use is one invalid token', () => {
  const text = 'SELECT \u{1F600}x, \u00e9';
  assert.deepEqual(tokens(text), [
    ['keyword', 'SELECT', 1, 1],
    ['invalid', '\u{1F600}', 1, 8],
    ['name', 'x', 1, 9],
    ['punctuation', ',', 1, 10],
    ['invalid', '\u00e9', 1, 12],
  ]);
});

test('nothing to read gives no tokens', () => {
  assert.deepEqual(kq.tokenize(''), []);
  assert.deepEqual(kq.tokenize(' \r\n\t'), []);
});
