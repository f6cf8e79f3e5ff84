// Converts every sample log, and the two logs of rule-cases.mjs, with the
// built batch command and reads each output with adif-parser-ts, an ADIF
// parser written independently of this project. Every record must carry
// exactly the fields and values that the source, read here on its own,
// calls for, and its MODE, SUBMODE, BAND, FREQ, TX_PWR and CQZ must be ADIF
// values; the header must parse with its ADIF_VER and end at <EOH>.
//
// Usage: node check.mjs CLI SAMPLES_FOLDER LOOKUP_MDB WORK_FOLDER SUPPORT_ADDRESS
// Exit 0 all equal, 1 differences (listed on stderr), 77 parser missing.

import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import {
    ADIF_IMPORT_ONLY_MODES, ADIF_MODES, bandByName, bandHolds, loadSubmodes, SIGNING_LIBRARY_CONFIG,
} from "./adif-enumerations.mjs";
import { recodeRecord } from "./charset.mjs";
import { expectFixedLog } from "./fixed-log.mjs";
import { loadStateTable } from "./state-table.mjs";
import { RULE_CASE_DXCC, RULE_CASE_LOGS } from "./rule-cases.mjs";
import { expectTextLog } from "./text-log.mjs";

let AdifParser;
try {
    ({ AdifParser } = await import("adif-parser-ts"));
} catch {
    console.log("adif-parser-ts is not installed: run tests/interop/adif/install.sh");
    process.exit(77);
}

const [cli, samplesFolder, lookupMdb, work, supportAddress] = process.argv.slice(2);
if (!supportAddress) {
    console.error("usage: node check.mjs CLI SAMPLES_FOLDER LOOKUP_MDB WORK_FOLDER SUPPORT_ADDRESS");
    process.exit(2);
}
const manifest = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), "samples.json"), "utf8"));

const problems = [];
const same = (what, actual, wanted) => {
    if (JSON.stringify(actual) !== JSON.stringify(wanted)) {
        problems.push(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(wanted)}`);
    }
};

// A sample that nobody checks would rot unnoticed.
const notLogs = ["States.txt", "CMakeLists.txt"];
const sampleLogs = readdirSync(samplesFolder).filter((name) => /\.(txt|dat)$/i.test(name) && !notLogs.includes(name));
same("sample logs listed in samples.json", manifest.logs.map((log) => log.source).sort(), sampleLogs.sort());

// The calls looked up: an entity that no log asks for is a slip in the
// lists or in the readers here.
const dxccOfCall = { ...manifest.dxccOfCall, ...RULE_CASE_DXCC };
const callsLookedUp = new Set();
const dxccOf = (call) => {
    if (!(call in dxccOfCall)) {
        throw new Error(`neither samples.json nor rule-cases.mjs gives the DXCC entity of ${JSON.stringify(call)}`);
    }
    callsLookedUp.add(call);
    return dxccOfCall[call];
};

rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
copyFileSync(lookupMdb, join(work, "lookup.mdb"));
copyFileSync(join(samplesFolder, "States.txt"), join(work, "States.txt"));
const stateOf = loadStateTable(readFileSync(join(work, "States.txt"), "latin1"));

function expectedFor(log, sourceBytes) {
    const context = { operator: manifest.operator, dxccOf, stateOf, ...log };
    return /\.dat$/i.test(log.source) ? expectFixedLog(sourceBytes, context)
        : expectTextLog(sourceBytes.toString("latin1"), context);
}

function convert(log, charset, sourcePath, outputPath) {
    const options = log.dateOrder ? ["--date-order", log.dateOrder, "--layout", log.layout] : [];
    return spawnSync(cli, ["convert", "--operator", manifest.operator, ...options, "--charset", charset,
        "--data-dir", work, sourcePath, outputPath], { encoding: "latin1" });
}

// What a run with charset must write: the expected values recoded.
function expectedWith(log, charset, expected) {
    const fixedRecord = /\.dat$/i.test(log.source);
    return { ...expected, records: expected.records.map((fields) => recodeRecord(fields, charset, fixedRecord)) };
}

// A character of two to four bytes as UTF-8 writes it; raw is Latin-1.
const holdsUtf8Sequence = (raw) =>
    /[\xc2-\xdf][\x80-\xbf]|[\xe0-\xef][\x80-\xbf]{2}|[\xf0-\xf4][\x80-\xbf]{3}/.test(raw);

// The whole file in the charset it was asked for.
function checkCharset(name, raw, charset) {
    if (charset === "ascii" && /[^\x20-\x7e\r\n]/.test(raw)) {
        const at = raw.search(/[^\x20-\x7e\r\n]/);
        problems.push(`${name}: a byte that is not printable ASCII: ${JSON.stringify(raw.slice(at - 20, at + 5))}`);
    }
    if (charset === "utf-8") {
        try {
            new TextDecoder("utf-8", { fatal: true }).decode(Buffer.from(raw, "latin1"));
        } catch {
            problems.push(`${name}: not valid UTF-8`);
        }
    }
}

function checkHeader(name, raw, parsed, version) {
    const header = `ADIF conversion by Varnhold <ADIF_VER:3>${version}\r\nFor support: ${supportAddress}<EOH>\r\n`;
    same(`${name}: header bytes`, raw.slice(0, header.length), header);
    // Everything up to <EOH> must land in the header and nowhere else.
    same(`${name}: parsed header`, parsed.header, { text: "ADIF conversion by Varnhold", adif_ver: version });
}

function checkRecords(name, parsedRecords, expectedRecords) {
    same(`${name}: record count`, parsedRecords.length, expectedRecords.length);
    const count = Math.min(parsedRecords.length, expectedRecords.length);
    for (let r = 0; r < count; ++r) {
        const wanted = Object.fromEntries(expectedRecords[r].map(([tag, value]) => [tag.toLowerCase(), value]));
        same(`${name}: record ${r + 1} fields in order`, Object.keys(parsedRecords[r]), Object.keys(wanted));
        for (const [field, value] of Object.entries(wanted)) {
            same(`${name}: record ${r + 1} ${field}`, parsedRecords[r][field], value);
        }
    }
}

// Every value must end exactly where the next tag begins: a declared length
// that differs from the value's bytes makes importers swallow or cut the
// next field. raw is Latin-1, one character per byte.
function checkDeclaredLengths(name, raw) {
    let at = raw.indexOf("<EOH>") + "<EOH>".length;
    let record = 1;
    for (;;) {
        const open = raw.indexOf("<", at);
        if (open === -1) break;
        const close = raw.indexOf(">", open);
        const tagText = raw.slice(open + 1, close);
        if (tagText.toUpperCase() === "EOR") {
            ++record;
            at = close + 1;
            continue;
        }
        const [tag, declared] = tagText.split(":");
        const valueStart = close + 1;
        const valueEnd = valueStart + Number(declared);
        const nextTag = raw.indexOf("<", valueStart);
        if (nextTag !== valueEnd) {
            problems.push(`${name}: record ${record} ${tag}: declared ${declared} bytes, the value holds ` +
                `${JSON.stringify(raw.slice(valueStart, nextTag))}`);
        }
        at = nextTag === -1 ? raw.length : nextTag;
    }
}

// A time of day as HHMM or HHMMSS, or empty for a time the log does not hold.
const isAdifTime = (value) => typeof value === "string" && /^(([01]\d|2[0-3])[0-5]\d([0-5]\d)?)?$/.test(value);
function isRealDate(value) {
    const parts = /^(\d{4})(\d\d)(\d\d)$/.exec(value ?? "");
    if (!parts) return false;
    const [year, month, day] = parts.slice(1).map(Number);
    const date = new Date(Date.UTC(year, month - 1, day));
    return year >= 1930 && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

// An ADIF number: a point, never a decimal comma (which some readers take
// for a field separator and others for thousands).
const isAdifNumber = (value) => typeof value === "string" && /^(-?(\d+(\.\d*)?|\.\d+))?$/.test(value);

// What an importer needs of each record, however it decodes the bytes: a
// call, and a date, a time and a frequency it can store. Records whose date,
// time or call is none are rejected, so every record must pass.
function checkEssentials(name, parsedRecords, expectedRecords) {
    same(`${name}: record count`, parsedRecords.length, expectedRecords.length);
    const count = Math.min(parsedRecords.length, expectedRecords.length);
    for (let r = 0; r < count; ++r) {
        const record = parsedRecords[r];
        same(`${name}: record ${r + 1} call`, record.call, expectedRecords[r].sourceCall);
        if (!/[^\x00-\x20]/.test(record.call ?? "")) problems.push(`${name}: record ${r + 1} has no call`);
        if (!isRealDate(record.qso_date)) problems.push(`${name}: record ${r + 1} QSO_DATE ${record.qso_date}`);
        if (!isAdifTime(record.time_on)) {
            problems.push(`${name}: record ${r + 1} TIME_ON ${JSON.stringify(record.time_on)} is no HHMM or HHMMSS`);
        }
        if (!isAdifNumber(record.freq)) problems.push(`${name}: record ${r + 1} FREQ ${JSON.stringify(record.freq)}`);
    }
}

// ADIF's Submode enumeration as the signing library's configuration pairs
// it with the modes.
let submodesOfMode = new Map();
try {
    submodesOfMode = loadSubmodes();
} catch (error) {
    problems.push(`the Submode enumeration: cannot read ${SIGNING_LIBRARY_CONFIG} (install the Debian package ` +
        `trustedqsl, as scripts/setup.sh does): ${error.message}`);
}

// Logged modes that name no one ADIF mode (JT6 may be JT6M or JT65; DIG
// and DIGI any data mode): written as logged, in upper case, as nothing
// could be chosen for them.
const MODES_WITHOUT_ONE_MEANING = new Set(["JT6", "DIG", "DIGI"]);

// An ADIF Number as a plain decimal ("14." -> "14", ".5" -> "0.5"), or
// undefined; frequencies and powers are never negative.
function plainNumber(text) {
    const number = /^(\d*)(?:\.(\d*))?$/.exec(text);
    if (!number || number[1] + (number[2] ?? "") === "") return undefined;
    return number[2] ? `${number[1] || "0"}.${number[2]}` : number[1] || "0";
}

// Values that are not today's ADIF form but what the source calls for,
// each said once: what the check lets through is on record.
const valuesAsExpected = new Set();

// MODE, SUBMODE, BAND, FREQ, TX_PWR and CQZ of every record must be ADIF
// values: MODE in the Mode enumeration, SUBMODE among its mode's
// submodes, BAND in the Band enumeration, FREQ a number of MHz inside
// BAND, TX_PWR a number of watts, CQZ a zone 1 to 40; each may be empty.
// Only what the source leaves no ADIF form for may be otherwise, and is
// listed: an import-only mode, a mode without one meaning, and a band,
// frequency or power written as logged because the log gives no band,
// no number.
function checkAdifValues(log, name, parsedRecords, expectedRecords) {
    const count = Math.min(parsedRecords.length, expectedRecords.length);
    for (let r = 0; r < count; ++r) {
        const record = parsedRecords[r];
        const expected = expectedRecords[r];
        const where = `${name}: record ${r + 1} (${record.call})`;
        const bad = (what) => problems.push(`${where}: ${what}`);
        const asExpected = (what) => valuesAsExpected.add(`${log.source} ${record.call}: ${what}`);
        const writtenAsLogged = (tag, value) =>
            expected.asLogged?.has(tag) && value === expected.logged[tag];

        const mode = record.mode ?? "";
        if (ADIF_IMPORT_ONLY_MODES.has(mode)) {
            asExpected(`MODE ${mode}, one of the modes ADIF keeps for import only`);
        } else if (MODES_WITHOUT_ONE_MEANING.has(mode) && expected.logged.MODE.toUpperCase() === mode) {
            asExpected(`MODE ${mode} as logged: it names no one ADIF mode`);
        } else if (mode !== "" && !ADIF_MODES.has(mode)) {
            bad(`MODE ${JSON.stringify(mode)} is not in ADIF's Mode enumeration`);
        }
        if (record.submode !== undefined && !submodesOfMode.get(mode)?.has(record.submode)) {
            bad(`SUBMODE ${JSON.stringify(record.submode)} is no submode of MODE ${JSON.stringify(mode)}`);
        }

        const bandName = record.band ?? "";
        const band = bandByName(bandName);
        if (!band && bandName !== "") {
            if (writtenAsLogged("BAND", bandName)) {
                asExpected(`BAND ${bandName} as logged: it names no band, nor does its frequency`);
            } else {
                bad(`BAND ${JSON.stringify(bandName)} is not in ADIF's Band enumeration`);
            }
        }

        const freq = record.freq ?? "";
        const mhz = plainNumber(freq);
        if (freq !== "" && mhz === undefined) {
            if (writtenAsLogged("FREQ", freq)) asExpected(`FREQ ${freq} as logged: the log gives no number`);
            else bad(`FREQ ${JSON.stringify(freq)} is no number of MHz`);
        } else if (mhz !== undefined && band && !bandHolds(band, mhz)) {
            bad(`FREQ ${freq} MHz lies outside BAND ${bandName} (${band.lower} to ${band.upper} MHz)`);
        }

        const power = record.tx_pwr ?? "";
        if (power !== "" && plainNumber(power) === undefined) {
            if (writtenAsLogged("TX_PWR", power)) asExpected(`TX_PWR ${power} as logged: the log gives no number`);
            else bad(`TX_PWR ${JSON.stringify(power)} is no number of watts`);
        }

        const zone = record.cqz ?? "";
        if (zone !== "" && !(/^\d+$/.test(zone) && Number(zone) >= 1 && Number(zone) <= 40)) {
            bad(`CQZ ${JSON.stringify(zone)} is no CQ zone 1 to 40`);
        }
    }
}

function checkProblemFile(name, expectedProblems) {
    const path = join(work, "KSTR.ERR");
    if (expectedProblems.length === 0) {
        same(`${name}: KSTR.ERR written`, existsSync(path), false);
        return;
    }
    if (!existsSync(path)) {
        problems.push(`${name}: KSTR.ERR not written, expected ${expectedProblems.length} lines, the first ` +
            `${JSON.stringify(expectedProblems[0].line ?? expectedProblems[0].call)}`);
        return;
    }
    const lines = readFileSync(path, "latin1").split("\r\n");
    same(`${name}: KSTR.ERR ends with CR LF`, lines.pop(), "");
    same(`${name}: KSTR.ERR line count`, lines.length, expectedProblems.length);
    expectedProblems.forEach((problem, i) => {
        const line = lines[i] ?? "";
        if (problem.line !== undefined) {
            same(`${name}: KSTR.ERR line ${i + 1}`, line, problem.line);
        } else if (!line.includes(problem.call)) {
            problems.push(`${name}: KSTR.ERR line ${i + 1} "${line}" does not name ${problem.call}`);
        }
    });
}

function checkRun(log, charset) {
    const name = charset === "as-is" ? log.source : `${log.source} --charset ${charset}`;
    // Each check converts its own copy: the converter locks its source, and
    // the other interop check may be converting the same sample meanwhile.
    const sourcePath = join(work, log.source);
    if (log.bytes) writeFileSync(sourcePath, log.bytes);
    else copyFileSync(join(samplesFolder, log.source), sourcePath);
    const outputPath = join(work, `${log.source}.adi`);
    const sourceBefore = readFileSync(sourcePath);
    const expected = expectedWith(log, charset, expectedFor(log, sourceBefore));
    rmSync(join(work, "KSTR.ERR"), { force: true });

    const run = convert(log, charset, sourcePath, outputPath);
    same(`${name}: exit status`, run.status, 0);
    same(`${name}: count on stderr`, run.stderr.split("\n")[0], `${expected.records.length} QSO's written.`);
    same(`${name}: source unchanged`, readFileSync(sourcePath).equals(sourceBefore), true);
    if (run.status !== 0) {
        problems.push(`${name}: ${run.stderr}`);
        return;
    }

    // Latin-1 keeps one character per byte, so the byte lengths in the tags
    // measure the JavaScript strings the parser cuts: the file is read as
    // the byte-counting readers read it, and the values compared as bytes.
    const raw = readFileSync(outputPath, "latin1");
    const parsed = AdifParser.parseAdi(raw);
    checkHeader(name, raw, parsed, log.adifVersion);
    checkDeclaredLengths(name, raw);
    checkCharset(name, raw, charset);
    checkRecords(name, parsed.records ?? [], expected.records);
    checkEssentials(`${name} as Latin-1`, parsed.records ?? [], expected.records);
    checkAdifValues(log, name, parsed.records ?? [], expected.records);
    // Importers that decode the file as UTF-8 must still find every call.
    // Such a reader counts characters, not bytes, so it cannot read values
    // that are UTF-8 (a --charset utf-8 output, or a UTF-8 log copied as it
    // is), whose lengths are counted in bytes for the readers that count
    // bytes (the confirmation service's library among them); --charset
    // ascii is the output for it.
    if (!holdsUtf8Sequence(raw)) {
        const asUtf8 = AdifParser.parseAdi(readFileSync(outputPath, "utf8"));
        checkEssentials(`${name} as UTF-8`, asUtf8.records ?? [], expected.records);
    }
    checkProblemFile(name, expected.problems);
    const parsedCount = parsed.records?.length ?? 0;
    console.log(`${name}: ${parsedCount} records parsed, ${expected.problems.length} problem lines`);
}

for (const log of [...manifest.logs, ...RULE_CASE_LOGS]) {
    for (const charset of manifest.charsets) checkRun(log, charset);
}

for (const call of Object.keys(dxccOfCall)) {
    if (!callsLookedUp.has(call)) {
        problems.push(`the DXCC entity of ${JSON.stringify(call)} is given, but no log looks it up`);
    }
}

console.log("Values that are not today's ADIF form, as their sources call for:");
for (const value of valuesAsExpected) console.log(`  ${value}`);
if (problems.length > 0) {
    console.error(problems.slice(0, 40).join("\n"));
    process.exit(1);
}
console.log("adif-parser-ts read every sample output as the sources call for");
