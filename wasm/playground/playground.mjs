// The playground: every keystroke reads the query again with the package
// and redraws the coloured copy, the error marks and list, the statement
// tree and the rendered DQL. User text only ever reaches the page as
// text nodes.
import { load } from './kqdql.mjs';

const example = 'SELECT DISTINCT o.id AS ident, COUNT(*) n\n' +
  'FROM orders o, customers c\n' +
  "WHERE o.total > 10 AND NOT o.state LIKE 'x%' AND (o.region = 'n' OR o.region = 's')\n" +
  'GROUP BY o.id\nHAVING COUNT(*) >= 2\nORDER BY ident DESC, n';

const exampleProcedure = '<Procedure uid="17" qualifier="SALES" owner="dbo" name="GetOrders">\n' +
  '  <Option name="ActiveFlux" value="2"/>\n' +
  '  <Parameter name="from_date" type="Date" value="2008-01-01" formatString="yyyy-MM-dd" ' +
  'prompt="First order date"/>\n' +
  '  <Parameter name="region" type="String" value="north &amp; east" mode="InOut"/>\n' +
  '  <Parameter name="rows" type="RefCursor"/>\n' +
  '</Procedure>';

const paramTypes = ['Default', 'String', 'Binary', 'UInt8', 'SInt8', 'UInt16', 'SInt16', 'UInt32',
  'SInt32', 'UInt64', 'SInt64', 'Float32', 'Float64', 'Time', 'Date', 'TimeStamp', 'RefCursor'];
const paramModes = ['In', 'Out', 'InOut'];

const $ = (selector) => document.querySelector(selector);

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (name === 'class') node.className = value;
    else node.setAttribute(name, value);
  }
  node.append(...children);
  return node;
}

// Coalesces the redraws of one frame.
function scheduler(draw) {
  let pending = false;
  return () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      draw();
    });
  };
}

// The query pane.

function drawTokens(text, tokens) {
  const parts = [];
  let at = 0;
  for (const token of tokens) {
    if (token.start > at) parts.push(text.slice(at, token.start));
    parts.push(element('span', { class: `token ${token.kind}` }, text.slice(token.start, token.end)));
    at = token.end;
  }
  // A final line feed needs something after it to take up its line.
  parts.push(text.slice(at) + '\n');
  $('#tokens').replaceChildren(...parts);
}

function drawMarks(text, diagnostics) {
  const parts = [];
  let at = 0;
  const ranges = diagnostics.map((d) => [d.start, d.end]).sort((a, b) => a[0] - b[0]);
  for (const [start, end] of ranges) {
    if (start < at) continue; // overlapping marks show once
    parts.push(text.slice(at, start));
    const empty = end === start;
    parts.push(element('mark', { class: empty ? 'empty' : '' }, text.slice(start, end)));
    at = end;
  }
  parts.push(text.slice(at) + '\n');
  $('#marks').replaceChildren(...parts);
}

function drawErrors(list, diagnostics, select) {
  list.replaceChildren(...diagnostics.map((d) => {
    const item = element('li', { 'data-start': d.start, 'data-end': d.end },
      element('span', { class: 'place' }, `${d.line}:${d.column}`), ' ', d.message);
    if (d.expected.length > 0) {
      item.append(' ', element('span', { class: 'expected' }, `(expected: ${d.expected.join(', ')})`));
    }
    item.addEventListener('click', () => select(d.start, d.end));
    return item;
  }));
}

function textItem(text, alias) {
  const item = element('li', {}, element('code', {}, text));
  if (alias) item.append(' AS ', element('code', {}, alias));
  return item;
}

function clause(title, ...items) {
  return element('li', {}, element('span', { class: 'clause' }, title), element('ul', {}, ...items));
}

function drawTree(statement) {
  const tree = element('ul');
  const select = statement.allColumns ? [element('li', {}, element('code', {}, '*'))]
    : statement.columns.map((c) => textItem(c.name, c.alias));
  tree.append(clause(statement.distinct ? 'SELECT DISTINCT' : 'SELECT', ...select));
  tree.append(clause('FROM', ...statement.tables.map((t) => {
    const item = textItem(t.procedureDocument ? 'procedure document' : t.name, t.alias);
    if (t.procedureDocument) item.title = t.name;
    return item;
  })));
  if (statement.where) tree.append(clause('WHERE', ...conditionTree(statement.where)));
  if (statement.groupBy.length) tree.append(clause('GROUP BY', ...statement.groupBy.map((g) => textItem(g.column))));
  if (statement.having) tree.append(clause('HAVING', ...conditionTree(statement.having)));
  if (statement.orderBy.length) {
    tree.append(clause('ORDER BY', ...statement.orderBy.map((o) =>
      textItem(o.sortOrder ? `${o.column} ${o.sortOrder}` : o.column))));
  }
  $('#tree').replaceChildren(tree);
}

// A condition's chain: each level lists its predicates, then the next
// level inside it.
function conditionTree(condition) {
  const levels = [];
  for (let level = condition; level !== null; level = level.nested) levels.push(level);
  let inner = [];
  for (let i = levels.length - 1; i >= 0; i--) {
    const level = levels[i];
    const predicates = level.expressions.map((p) => {
      const text = `${p.left} ${p.op} ${p.right}`;
      return element('li', {}, element('code', {}, p.negated ? `NOT( ${text} )` : text));
    });
    const joined = level.expressions.length + inner.length > 1 ? level.operator : '';
    inner = [element('li', { class: 'level' }, element('span', { class: 'clause' }, joined),
      element('ul', {}, ...predicates, ...inner))];
  }
  return inner;
}

function drawStatement(statement, kq) {
  if (statement === null) {
    $('#tree').replaceChildren();
    $('#dql').textContent = '';
    return;
  }
  drawTree(statement);
  $('#dql').textContent = (kq.toDql(statement) ?? '').replaceAll('\r\n', '\n');
}

// A stored-procedure query: its select list and the procedure read from
// its document, with that document written back.
function drawProcedureQuery(kq, result) {
  const procedure = result.procedure;
  const from = textItem(`procedure ${procedure.name}`, result.tableAlias);
  from.append(element('ul', {}, ...procedure.parameters.map((p) =>
    textItem(`${p.name} ${p.type} ${p.mode}${p.value ? ` = ${p.value}` : ''}`))));
  $('#tree').replaceChildren(element('ul', {},
    clause('SELECT', ...result.columns.map((c) => textItem(c.name, c.alias))),
    clause('FROM', from)));
  $('#dql').textContent = (kq.writeProcedure(procedure) ?? '').replaceAll('\n\r', '\n');
}

function readQuery(kq) {
  const query = $('#query');
  const text = query.value;
  const mode = $('#mode').value;
  drawTokens(text, kq.tokenize(text));
  const result = kq[mode](text);
  const diagnostics = result.ok ? [] : result.diagnostics;
  drawMarks(text, diagnostics);
  drawErrors($('#errors'), diagnostics, (start, end) => {
    query.focus();
    query.setSelectionRange(start, end);
  });
  if (!result.ok) {
    drawStatement(null, kq);
  } else if (mode === 'storedProcedureQuery') {
    drawProcedureQuery(kq, result);
  } else {
    drawStatement(result.statement, kq);
  }
}

// The procedure pane: the descriptor read from the document, its
// parameters editable in the table, and the document written back.

function drawProcedure(kq, procedure) {
  const fields = ['uid', 'qualifier', 'owner', 'name', 'type', 'activeFlux'];
  $('#procedure-fields').replaceChildren(...fields.flatMap((f) =>
    [element('dt', {}, f), element('dd', {}, String(procedure[f]))]));
  const writeBack = () => {
    const document = kq.writeProcedure(procedure);
    $('#procedure-document').textContent = document === null
      ? '(not written: the descriptor is not valid)'
      : document.replaceAll('\n\r', '\n');
  };
  const cell = (parameter, member, choices) => {
    const input = choices
      ? element('select', { 'data-member': member }, ...choices.map((c) => element('option', { value: c }, c)))
      : element('input', { 'data-member': member, spellcheck: 'false' });
    input.value = parameter[member];
    input.addEventListener(choices ? 'change' : 'input', () => {
      parameter[member] = input.value;
      writeBack();
    });
    return element('td', {}, input);
  };
  $('#parameters tbody').replaceChildren(...procedure.parameters.map((p) => element('tr', {},
    cell(p, 'name'), cell(p, 'type', paramTypes), cell(p, 'mode', paramModes),
    cell(p, 'value'), cell(p, 'formatString'), cell(p, 'prompt'))));
  writeBack();
}

function readProcedureDocument(kq) {
  const input = $('#procedure');
  const result = kq.readProcedure(input.value);
  drawErrors($('#procedure-errors'), result.ok ? [] : result.diagnostics, (start, end) => {
    input.focus();
    input.setSelectionRange(start, end);
  });
  if (result.ok) {
    drawProcedure(kq, result.procedure);
  } else {
    $('#procedure-fields').replaceChildren();
    $('#parameters tbody').replaceChildren();
    $('#procedure-document').textContent = '';
  }
}

function showTab(name) {
  for (const tab of ['query', 'procedure']) {
    $(`#${tab}-tab`).setAttribute('aria-selected', String(tab === name));
    $(`#${tab}-pane`).hidden = tab !== name;
  }
}

async function start() {
  const kq = await load();
  $('#version').textContent = `library ${kq.version}`;

  const query = $('#query');
  const redrawQuery = scheduler(() => readQuery(kq));
  query.addEventListener('input', redrawQuery);
  $('#mode').addEventListener('change', redrawQuery);
  // The copies under the textarea scroll with it.
  query.addEventListener('scroll', () => {
    for (const layer of [$('#tokens'), $('#marks')]) {
      layer.scrollTop = query.scrollTop;
      layer.scrollLeft = query.scrollLeft;
    }
  });
  query.value = example;
  readQuery(kq);

  const procedure = $('#procedure');
  procedure.addEventListener('input', scheduler(() => readProcedureDocument(kq)));
  procedure.value = exampleProcedure;
  readProcedureDocument(kq);

  $('#query-tab').addEventListener('click', () => showTab('query'));
  $('#procedure-tab').addEventListener('click', () => showTab('procedure'));
  document.body.dataset.ready = 'true';
}

start();
