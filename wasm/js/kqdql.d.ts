// Types of the kqdql package: DQL statements and stored-procedure
// descriptors, read and written by the kqdql library compiled to
// WebAssembly. Objects have the shapes of the kqdql tool's JSON output.

/** One error, placed in the text that was passed in. */
export interface Diagnostic {
  /** The line of the error, from 1; lines end at a line feed. */
  line: number;
  /** The column of its first character, from 1, in Unicode characters. */
  column: number;
  /** UTF-16 index of the offending text in the string passed in. */
  start: number;
  /** UTF-16 index just after it: `text.slice(start, end)` is the text. */
  end: number;
  /** The message, as the error text has it. */
  message: string;
  /** For a syntax error, the tokens that could have stood there. */
  expected: string[];
}

/** What a refused call gives. */
export interface Failure {
  ok: false;
  /** The library's error text: one "parse error (line N): message" line per error for a query. */
  error: string;
  /** One diagnostic per error; empty when the input was not a string or memory ran out. */
  diagnostics: Diagnostic[];
}

export interface Column {
  name: string;
  /** Empty for none. */
  alias: string;
}

export interface Table {
  /** The table's name, or for a stored-procedure query the procedure document. */
  name: string;
  /** Empty for none. */
  alias: string;
  /** True when the name is a stored-procedure document (ignored by toDql). */
  procedureDocument: boolean;
}

export type Operator = '=' | '<>' | '>' | '>=' | '<' | '<=' | 'LIKE' | 'IS NULL' | 'IS NOT NULL' | 'IN';

export interface Predicate {
  /** Written inside NOT( ). */
  negated: boolean;
  left: string;
  op: Operator;
  right: string;
}

/** A WHERE or HAVING condition: its predicates, then its nested condition, joined by operator. */
export interface Condition {
  operator: 'AND' | 'OR';
  expressions: Predicate[];
  nested: Condition | null;
}

export interface Statement {
  distinct: boolean;
  /** True when the select list is "*". */
  allColumns: boolean;
  columns: Column[];
  tables: Table[];
  /** null when there is no WHERE clause. */
  where: Condition | null;
  groupBy: { column: string }[];
  /** null when there is no HAVING clause. */
  having: Condition | null;
  orderBy: { column: string; sortOrder: 'ASC' | 'DESC' | null }[];
}

/**
 * A statement built by hand for toDql: any member may be left out and takes
 * its default (false, "", [], null, "AND", "=").
 */
export type StatementInput = {
  distinct?: boolean;
  allColumns?: boolean;
  columns?: Partial<Column>[];
  tables?: Partial<Table>[];
  where?: ConditionInput | null;
  groupBy?: { column?: string }[];
  having?: ConditionInput | null;
  orderBy?: { column?: string; sortOrder?: 'ASC' | 'DESC' | null }[];
};

export type ConditionInput = {
  operator?: 'AND' | 'OR';
  expressions?: Partial<Predicate>[];
  nested?: ConditionInput | null;
};

export type ParamType = 'Default' | 'String' | 'Binary' | 'UInt8' | 'SInt8' | 'UInt16' | 'SInt16'
  | 'UInt32' | 'SInt32' | 'UInt64' | 'SInt64' | 'Float32' | 'Float64' | 'Time' | 'Date'
  | 'TimeStamp' | 'RefCursor';

export type ParamMode = 'In' | 'Out' | 'InOut';

export interface Parameter {
  name: string;
  type: ParamType;
  mode: ParamMode;
  value: string;
  formatString: string;
  prompt: string;
}

export interface Procedure {
  uid: string;
  qualifier: string;
  owner: string;
  name: string;
  type: string;
  /** -1 for none; only values above 0 are written to the document. */
  activeFlux: number;
  parameters: Parameter[];
}

/**
 * A procedure built by hand for writeProcedure: any member may be left out
 * (texts "", activeFlux -1, type "Default", mode "In"; a parameter without
 * formatString takes its type's default format).
 */
export type ProcedureInput = Partial<Omit<Procedure, 'parameters'>> & {
  parameters?: Partial<Parameter>[];
};

export type Token = {
  kind: 'keyword' | 'name' | 'quoted' | 'number' | 'operator' | 'punctuation' | 'comment'
    | 'document' | 'invalid';
  line: number;
  column: number;
  /** UTF-16 index of the token's first character. */
  start: number;
  /** UTF-16 index just after the token. */
  end: number;
};

/** One loaded instance of the library. No call throws, whatever it is given. */
export interface Kqdql {
  /** The library's version, "MAJOR.MINOR.PATCH". */
  readonly version: string;
  /** Reads a whole statement, every clause included: the inverse of toDql. */
  parseStatement(text: string): { ok: true; statement: Statement } | Failure;
  /** Reads the select list and FROM list; a WHERE, GROUP BY, HAVING or ORDER BY clause is refused. */
  parse(text: string): { ok: true; statement: Statement } | Failure;
  /** The statement as DQL text (CR LF line ends); null for an invalid statement. */
  toDql(statement: StatementInput): string | null;
  /** The tokens of the text in order, comments and documents included; never fails. */
  tokenize(text: string): Token[];
  /** Reads a procedure document. */
  readProcedure(xml: string): { ok: true; procedure: Procedure } | Failure;
  /** The procedure's document; null for an invalid procedure. */
  writeProcedure(procedure: ProcedureInput): string | null;
  /** Reads a query whose FROM list is one procedure document. */
  storedProcedureQuery(text: string):
    | { ok: true; columns: Column[]; tableAlias: string; procedure: Procedure; nbCustomParams: number }
    | Failure;
}

export interface LoadOptions {
  /** The bytes of kqdql.wasm, when they should not be read or fetched from beside the module. */
  wasmBinary?: ArrayBuffer | Uint8Array;
  /** Where a page fetches a file of the package from, given its name ("kqdql.wasm"). */
  locateFile?: (path: string, prefix: string) => string;
}

/** Loads and starts the library, in node or in a page. */
export function load(options?: LoadOptions): Promise<Kqdql>;
