// Reads interop.mdb with mdb-reader, a reader written independently of
// libmdb, and compares every table with expected.json.
// Usage: node check.mjs FOLDER   (exit 0 equal, 1 different, 77 no reader)

import { readFileSync } from "node:fs";
import { join } from "node:path";

let MDBReader;
try {
    MDBReader = (await import("mdb-reader")).default;
} catch {
    console.log("mdb-reader is not installed: run tests/makelookup/jet/interop/install.sh");
    process.exit(77);
}

const folder = process.argv[2];
const expected = JSON.parse(readFileSync(join(folder, "expected.json"), "latin1"));
const reader = new MDBReader(readFileSync(join(folder, "interop.mdb")));

const problems = [];
const same = (what, actual, wanted) => {
    if (JSON.stringify(actual) !== JSON.stringify(wanted)) {
        problems.push(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(wanted)}`);
    }
};

same("table names", reader.getTableNames(), expected.map((t) => t.name));
for (const table of expected) {
    const read = reader.getTable(table.name);
    const names = table.columns.map((c) => c.name);
    same(`${table.name}: columns`, read.getColumnNames(), names);
    same(`${table.name}: column types`, read.getColumns().map((c) => c.type),
        table.columns.map((c) => (c.type === "text" ? "text" : "long")));
    same(`${table.name}: row count`, read.rowCount, table.rows.length);
    const rows = read.getData();
    same(`${table.name}: rows read`, rows.length, table.rows.length);
    for (let r = 0; r < Math.min(rows.length, table.rows.length) && problems.length < 20; ++r) {
        same(`${table.name}: row ${r + 1}`, names.map((n) => rows[r][n]), table.rows[r]);
    }
}

if (problems.length > 0) {
    console.error(problems.join("\n"));
    process.exit(1);
}
console.log(`mdb-reader read ${expected.length} tables exactly as written`);
