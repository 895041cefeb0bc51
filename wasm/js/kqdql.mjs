// The JavaScript face of kqdql, appended to the module that emscripten
// writes (whose factory is createKqdqlModule). Objects have the shapes of
// the kqdql tool's JSON output; places in a text are UTF-16 indices into
// the string passed in. Values cross into and out of the WebAssembly
// memory as records: see wasm/src/Records.h for the layout and
// wasm/src/ModelRecords.h for the order of the fields, which the readers
// and writers below follow.

const tokenKinds = ['keyword', 'name', 'quoted', 'number', 'operator', 'punctuation', 'comment',
  'document', 'invalid'];
const operators = ['=', '<>', '>', '>=', '<', '<=', 'LIKE', 'IS NULL', 'IS NOT NULL', 'IN'];
const connectives = ['AND', 'OR'];
// Numbered from -1 (SortNone, Default).
const sortOrders = [null, 'ASC', 'DESC'];
const paramTypes = ['Default', 'String', 'Binary', 'UInt8', 'SInt8', 'UInt16', 'SInt16', 'UInt32',
  'SInt32', 'UInt64', 'SInt64', 'Float32', 'Float64', 'Time', 'Date', 'TimeStamp', 'RefCursor'];
const paramModes = ['In', 'Out', 'InOut'];

const notAString = 'The text must be a string';
const outOfMemory = 'Out of memory';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Why a call failed inside: JavaScript out of memory, or a fault of the
// module (which the library's own checks should never let happen).
function reasonOf(error) {
  return error instanceof RangeError ? outOfMemory : `Internal error: ${error?.message ?? error}`;
}

// A name from its table, or the number as text for a value outside it, as
// the tool shows one.
function nameOf(names, value, first = 0) {
  const name = names[value - first];
  return name === undefined ? String(value) : name;
}

// Thrown while encoding an object that is not one the library can take.
class NotAnObject extends Error {}

function refuse() {
  throw new NotAnObject();
}

class RecordReader {
  constructor(heap, block) {
    const counts = new Int32Array(heap.buffer, block, 2);
    this.numbers = new Int32Array(heap.buffer, block + 8, counts[0]);
    const texts = block + 8 + 4 * counts[0];
    this.bytes = heap.subarray(texts, texts + counts[1]);
    this.nextNumber = 0;
    this.nextByte = 0;
  }

  number() {
    return this.numbers[this.nextNumber++];
  }

  flag() {
    return this.number() !== 0;
  }

  text() {
    const length = this.number();
    if (length === 0) return '';
    const bytes = this.bytes.subarray(this.nextByte, this.nextByte + length);
    this.nextByte += length;
    return decoder.decode(bytes);
  }

  list(readItem) {
    const count = this.number();
    const items = [];
    for (let i = 0; i < count; i++) items.push(readItem(this));
    return items;
  }
}

class RecordWriter {
  constructor() {
    this.numbers = [];
    this.texts = [];
    this.textLength = 0;
  }

  number(value) {
    this.numbers.push(value);
  }

  flag(value) {
    this.number(value ? 1 : 0);
  }

  text(value) {
    const bytes = encoder.encode(value);
    this.number(bytes.length);
    this.texts.push(bytes);
    this.textLength += bytes.length;
  }

  list(items, writeItem) {
    this.number(items.length);
    for (let i = 0; i < items.length; i++) writeItem(this, items[i]);
  }

  size() {
    return 8 + 4 * this.numbers.length + this.textLength;
  }

  // Writes the block at at, size() bytes of heap; returns at.
  copyTo(heap, at) {
    new Int32Array(heap.buffer, at, 2).set([this.numbers.length, this.textLength]);
    new Int32Array(heap.buffer, at + 8, this.numbers.length).set(this.numbers);
    let next = at + 8 + 4 * this.numbers.length;
    for (const bytes of this.texts) {
      heap.set(bytes, next);
      next += bytes.length;
    }
    return at;
  }
}

// Reading the library's objects.

function readDiagnostic(r) {
  return {
    line: r.number(),
    column: r.number(),
    start: r.number(),
    end: r.number(),
    message: r.text(),
    expected: r.list((e) => e.text()),
  };
}

function readFailure(r) {
  return { ok: false, error: r.text(), diagnostics: r.list(readDiagnostic) };
}

function readColumn(r) {
  return { name: r.text(), alias: r.text() };
}

function readPredicate(r) {
  return {
    negated: r.flag(),
    left: r.text(),
    op: nameOf(operators, r.number()),
    right: r.text(),
  };
}

// The levels of the chain, each the next one's parent; null for none.
function readCondition(r) {
  const levels = r.number();
  let first = null;
  let last = null;
  for (let i = 0; i < levels; i++) {
    const level = {
      operator: nameOf(connectives, r.number()),
      expressions: r.list(readPredicate),
      nested: null,
    };
    if (last === null) first = level;
    else last.nested = level;
    last = level;
  }
  return first;
}

function readStatement(r) {
  return {
    distinct: r.flag(),
    allColumns: r.flag(),
    columns: r.list(readColumn),
    tables: r.list((t) => ({ name: t.text(), alias: t.text(), procedureDocument: t.flag() })),
    where: readCondition(r),
    groupBy: r.list((g) => ({ column: g.text() })),
    having: readCondition(r),
    orderBy: r.list((o) => ({ column: o.text(), sortOrder: nameOf(sortOrders, o.number(), -1) })),
  };
}

function readParameter(r) {
  return {
    name: r.text(),
    type: nameOf(paramTypes, r.number(), -1),
    mode: nameOf(paramModes, r.number()),
    value: r.text(),
    formatString: r.text(),
    prompt: r.text(),
  };
}

function readProcedure(r) {
  return {
    uid: r.text(),
    qualifier: r.text(),
    owner: r.text(),
    name: r.text(),
    type: r.text(),
    activeFlux: r.number(),
    parameters: r.list(readParameter),
  };
}

function readToken(r) {
  return {
    kind: nameOf(tokenKinds, r.number()),
    line: r.number(),
    column: r.number(),
    start: r.number(),
    end: r.number(),
  };
}

// Writing objects built in JavaScript: a member left out takes its default;
// a member of the wrong type, or a name outside its table, refuses the
// object.

function isObject(value) {
  return typeof value === 'object' && value !== null;
}

function textOf(value) {
  if (value === undefined) return '';
  return typeof value === 'string' ? value : refuse();
}

function flagOf(value) {
  if (value === undefined) return false;
  return typeof value === 'boolean' ? value : refuse();
}

function listOf(value) {
  if (value === undefined) return [];
  return Array.isArray(value) ? value : refuse();
}

function objectOf(value) {
  return isObject(value) ? value : refuse();
}

function numberIn(names, value, fallback, first = 0) {
  if (value === undefined) value = fallback;
  const index = names.indexOf(value);
  return index < 0 ? refuse() : index + first;
}

function writeColumn(w, column) {
  objectOf(column);
  w.text(textOf(column.name));
  w.text(textOf(column.alias));
}

function writePredicate(w, predicate) {
  objectOf(predicate);
  w.flag(flagOf(predicate.negated));
  w.text(textOf(predicate.left));
  w.number(numberIn(operators, predicate.op, '='));
  w.text(textOf(predicate.right));
}

function writeCondition(w, condition) {
  const levels = [];
  const seen = new Set();
  for (let level = condition; level !== null && level !== undefined; level = level.nested) {
    if (!isObject(level) || seen.has(level)) refuse();
    seen.add(level);
    levels.push(level);
  }
  w.list(levels, (lw, level) => {
    lw.number(numberIn(connectives, level.operator, 'AND'));
    lw.list(listOf(level.expressions), writePredicate);
  });
}

function writeStatement(w, statement) {
  objectOf(statement);
  w.flag(flagOf(statement.distinct));
  w.flag(flagOf(statement.allColumns));
  w.list(listOf(statement.columns), writeColumn);
  w.list(listOf(statement.tables), (tw, table) => {
    writeColumn(tw, table);
    tw.flag(false);
  });
  writeCondition(w, statement.where);
  w.list(listOf(statement.groupBy), (gw, item) => gw.text(textOf(objectOf(item).column)));
  writeCondition(w, statement.having);
  w.list(listOf(statement.orderBy), (ow, item) => {
    ow.text(textOf(objectOf(item).column));
    ow.number(numberIn(sortOrders, item.sortOrder === undefined ? null : item.sortOrder, null, -1));
  });
}

function writeParameter(w, parameter) {
  objectOf(parameter);
  w.text(textOf(parameter.name));
  w.number(numberIn(paramTypes, parameter.type, 'Default', -1));
  w.number(numberIn(paramModes, parameter.mode, 'In'));
  w.text(textOf(parameter.value));
  w.flag(parameter.formatString !== undefined);
  w.text(textOf(parameter.formatString));
  w.text(textOf(parameter.prompt));
}

function writeProcedure(w, procedure) {
  objectOf(procedure);
  for (const member of ['uid', 'qualifier', 'owner', 'name', 'type']) w.text(textOf(procedure[member]));
  const flux = procedure.activeFlux === undefined ? -1 : procedure.activeFlux;
  if (!Number.isInteger(flux) || flux < -2147483648 || flux > 2147483647) refuse();
  w.number(flux);
  w.list(listOf(procedure.parameters), writeParameter);
}

// One instance of the module, with the calls of the package. None of them
// throws: a refused input, a lack of memory and even a fault inside the
// module come back as the call's failure value.
class Kqdql {
  #module;

  constructor(module) {
    this.#module = module;
    const heap = module.HEAPU8;
    const at = module._kqdql_version();
    this.version = decoder.decode(heap.subarray(at, heap.indexOf(0, at)));
    // For the tests: the bytes the module's allocator has handed out.
    Object.defineProperty(this, Symbol.for('kqdql.heapInUse'), {
      value: () => module._kqdql_heap_in_use(),
    });
    Object.freeze(this);
  }

  parseStatement(text) {
    return this.#parse(text, 1);
  }

  parse(text) {
    return this.#parse(text, 0);
  }

  toDql(statement) {
    return this.#withRecord(statement, writeStatement, this.#module._kqdql_to_dql);
  }

  tokenize(text) {
    return this.#withText(text, this.#module._kqdql_tokenize, (r) => r.list(readToken), () => []);
  }

  readProcedure(xml) {
    return this.#withFailure(xml, this.#module._kqdql_read_procedure, (r) => ({
      ok: true,
      procedure: readProcedure(r),
    }));
  }

  writeProcedure(procedure) {
    return this.#withRecord(procedure, writeProcedure, this.#module._kqdql_write_procedure);
  }

  storedProcedureQuery(text) {
    return this.#withFailure(text, this.#module._kqdql_stored_procedure_query, (r) => ({
      ok: true,
      columns: r.list(readColumn),
      tableAlias: r.text(),
      procedure: readProcedure(r),
      nbCustomParams: r.number(),
    }));
  }

  #parse(text, wholeStatement) {
    const call = (at, length) => this.#module._kqdql_parse(at, length, wholeStatement);
    return this.#withFailure(text, call, (r) => ({ ok: true, statement: readStatement(r) }));
  }

  // The call's answer: ok and what readSuccess reads, or the failure.
  #withFailure(text, call, readSuccess) {
    const failure = (error) => ({ ok: false, error, diagnostics: [] });
    if (typeof text !== 'string') return failure(notAString);
    return this.#withText(text, call, (r) => (r.flag() ? readSuccess(r) : readFailure(r)),
      (reason) => failure(reason));
  }

  // Runs call over the UTF-8 form of text and reads its answer; otherwise
  // what fail gives for the reason.
  #withText(text, call, read, fail) {
    if (typeof text !== 'string') return fail(notAString);
    let bytes;
    try {
      bytes = encoder.encode(text);
    } catch (error) {
      return fail(reasonOf(error));
    }
    return this.#run(bytes.length + 1, (at) => {
      this.#module.HEAPU8.set(bytes, at);
      return call(at, bytes.length);
    }, read, fail);
  }

  // Runs call over the record of value, written by write, and gives the
  // text it answers; null when value is refused, the library refuses the
  // object, or memory runs out.
  #withRecord(value, write, call) {
    const w = new RecordWriter();
    try {
      write(w, value);
    } catch {
      // Not an object the library can take, or one whose members throw.
      return null;
    }
    return this.#run(w.size(), (at) => call(w.copyTo(this.#module.HEAPU8, at)),
      (r) => (r.flag() ? r.text() : null), () => null);
  }

  // Allocates size bytes for the input, runs call on them, reads the
  // answer block and frees both, whatever happens.
  #run(size, call, read, fail) {
    const module = this.#module;
    let input = 0;
    let block = 0;
    try {
      input = module._malloc(size);
      if (input === 0) return fail(outOfMemory);
      block = call(input);
      return block === 0 ? fail(outOfMemory) : read(new RecordReader(module.HEAPU8, block));
    } catch (error) {
      return fail(reasonOf(error));
    } finally {
      try {
        if (input !== 0) module._free(input);
        if (block !== 0) module._free(block);
      } catch {
        // A module that faulted may fault again; the answer stands.
      }
    }
  }
}

function inNode() {
  return typeof process === 'object' && typeof process.versions?.node === 'string';
}

// Loads and starts the module. In node the wasm file beside this module is
// read, unless options.wasmBinary gives the bytes; a page fetches it from
// beside this module (or from where options.locateFile says).
export async function load(options = {}) {
  const settings = {};
  if (options.wasmBinary !== undefined) {
    settings.wasmBinary = options.wasmBinary;
  } else if (inNode()) {
    const { readFile } = await import('node:fs/promises');
    settings.wasmBinary = await readFile(new URL('kqdql.wasm', import.meta.url));
  }
  if (options.locateFile !== undefined) settings.locateFile = options.locateFile;
  return new Kqdql(await createKqdqlModule(settings));
}
