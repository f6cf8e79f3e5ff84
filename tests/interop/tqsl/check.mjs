// Converts every sample log with the built batch command and reads each
// output through the ADIF converter of the signing library libtqsllib
// (tqsl-adif-check), a reader written independently of this project that
// applies the checks a contact must pass before it can be signed. Without a
// callsign certificate, a contact that passes them all stops at the missing
// certificate ("ok-cert"); every written contact must do so, except those
// listed in expected-exceptions.txt, which must give exactly the error
// listed there (and must still occur). Every source record must be either
// written or rejected in KSTR.ERR.
//
// Usage: node check.mjs CHECKER CLI SAMPLES_FOLDER LOOKUP_MDB WORK_FOLDER
// Exit 0 all as expected, 1 differences (listed on stderr).

import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { fixedRecordCount } from "../adif/fixed-log.mjs";
import { readLines } from "../adif/text-log.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [checker, cli, samplesFolder, lookupMdb, work] = process.argv.slice(2);
if (!work) {
    console.error("usage: node check.mjs CHECKER CLI SAMPLES_FOLDER LOOKUP_MDB WORK_FOLDER");
    process.exit(2);
}
// The adif check's manifest says how each sample is converted (date order,
// layout) and which files are sample logs.
const manifest = JSON.parse(readFileSync(join(here, "../adif/samples.json"), "utf8"));

const CERTIFICATE_STOP = "ok-cert";
const BAD_RECORD = "Bad input record";

// What each allowed reason's error must speak of, so that a listed line
// cannot hide another fault under an allowed reason.
const REASONS = {
    "no-time": /time/i,
    "no-mode": /mode/i,
    "no-band": /band/i,
    "call-pattern": /^Invalid amateur CALL \(/,
    "mode-without-one-meaning": /^Invalid MODE \(/,
};

const problems = [];

// "SAMPLE CALL REASON ERROR" lines; # starts a comment line.
function loadExceptions(text) {
    const exceptions = new Map();
    for (const [index, line] of text.split("\n").entries()) {
        if (line.trim() === "" || line.trimStart().startsWith("#")) continue;
        const fields = /^\s*(\S+)\s+(\S+)\s+(\S+)\s+(.*\S)\s*$/.exec(line);
        const where = `expected-exceptions.txt line ${index + 1}`;
        if (!fields) {
            problems.push(`${where}: not "SAMPLE CALL REASON ERROR": ${line}`);
            continue;
        }
        const [, sample, call, reason, error] = fields;
        if (!(reason in REASONS)) problems.push(`${where}: reason ${reason} is not one of ${Object.keys(REASONS)}`);
        else if (!REASONS[reason].test(error)) problems.push(`${where}: the error "${error}" is not a ${reason} error`);
        if (!manifest.logs.some((log) => log.source === sample)) problems.push(`${where}: no sample log ${sample}`);
        const key = `${sample} ${call}`;
        if (exceptions.has(key)) problems.push(`${where}: ${sample} ${call} is listed twice`);
        exceptions.set(key, { error, where, seen: false });
    }
    return exceptions;
}

// The CALL of each record, in file order; the count of <EOR> is the count
// of records. raw is Latin-1, one character per byte, as the tag lengths
// count bytes.
function adifCalls(raw) {
    const calls = [];
    let call;
    let at = raw.search(/<eoh>/i) + "<EOH>".length;
    for (;;) {
        const open = raw.indexOf("<", at);
        if (open === -1) return calls;
        const close = raw.indexOf(">", open);
        if (close === -1) return calls;
        const [name, length] = raw.slice(open + 1, close).split(":");
        const value = raw.substr(close + 1, Number(length ?? 0));
        if (name.toUpperCase() === "EOR") {
            calls.push(call);
            call = undefined;
        } else if (name.toUpperCase() === "CALL") {
            call = value;
        }
        at = close + 1 + value.length;
    }
}

// The CALL as the library reports it: a C string (it ends at a NUL), C's
// white space trimmed, ASCII letters in upper case.
const asLibraryReads = (call) => (call ?? "").split("\0")[0].replace(/^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$/g, "")
    .replace(/[a-z]/g, (letter) => letter.toUpperCase());

// The records of a source as the ADIF check's readers count them: the
// lines of a .TXT that hold more than blanks, up to a Ctrl-Z with nothing
// but blanks and line ends after it; the 256-byte records of a .DAT after
// its header, a last one that the end of the file cuts short included.
function sourceRecordCount(name, bytes) {
    if (!/\.dat$/i.test(name)) return readLines(bytes.toString("latin1")).length;
    return fixedRecordCount(bytes.length);
}

function convert(log, charset, sourcePath, outputPath) {
    const options = log.dateOrder ? ["--date-order", log.dateOrder, "--layout", log.layout] : [];
    return spawnSync(cli, ["convert", "--operator", manifest.operator, ...options, "--charset", charset,
        "--data-dir", work, sourcePath, outputPath], { encoding: "latin1" });
}

// tqsl-adif-check's lines: NUMBER <TAB> CALL <TAB> OUTCOME.
function readThroughLibrary(name, outputPath, dataFolder) {
    const run = spawnSync(checker, [outputPath], { encoding: "latin1", env: { ...process.env, TQSLDIR: dataFolder } });
    if (run.status !== 0) {
        problems.push(`${name}: tqsl-adif-check exit ${run.status}: ${run.stderr}`);
        return [];
    }
    return run.stdout.split("\n").filter((line) => line !== "").map((line) => {
        const [number, call, outcome] = line.split("\t");
        return { number: Number(number), call, outcome };
    });
}

// The library's n-th answer must be about the n-th record: same number,
// same call. Otherwise the outcomes would be pinned on the wrong contacts:
// only the first step out is reported, and the outcomes are not judged.
function inStep(name, contacts, calls) {
    if (contacts.length !== calls.length) {
        problems.push(`${name}: the library read ${contacts.length} contacts, the file holds ${calls.length} records`);
    }
    const count = Math.min(contacts.length, calls.length);
    for (let i = 0; i < count; ++i) {
        if (contacts[i].number !== i + 1 || contacts[i].call !== asLibraryReads(calls[i])) {
            problems.push(`${name}: the library's contact ${contacts[i].number} (${contacts[i].call}) is not ` +
                `record ${i + 1} (${calls[i]}): its outcomes are not judged`);
            return false;
        }
    }
    return contacts.length === calls.length;
}

// The listed line for the n-th written contact with this call: CALL#n, or
// plain CALL when the log writes only one contact with that call.
function listedFor(exceptions, name, call, occurrence, total) {
    const numbered = exceptions.get(`${name} ${call}#${occurrence}`);
    if (numbered) return numbered;
    const plain = exceptions.get(`${name} ${call}`);
    if (plain && total > 1) {
        if (!plain.seen) {
            problems.push(`${plain.where}: ${name} writes ${total} contacts with ${call}: name one as ${call}#N`);
        }
        plain.seen = true;
        return undefined;
    }
    return plain;
}

// A call as the report shows it: quoted when it is empty or holds blanks
// or other bytes that would not show.
const shown = (call) => (/^[!-~]+$/.test(call) ? call : JSON.stringify(call));

function checkOutcomes(name, contacts, calls, exceptions) {
    const totals = new Map();
    for (const call of calls) totals.set(call ?? "", (totals.get(call ?? "") ?? 0) + 1);
    const occurrences = new Map();
    contacts.forEach((contact, i) => {
        const call = calls[i] ?? "";
        occurrences.set(call, (occurrences.get(call) ?? 0) + 1);
        const listed = listedFor(exceptions, name, call, occurrences.get(call), totals.get(call));
        const label = `${shown(call)}${totals.get(call) > 1 ? `#${occurrences.get(call)}` : ""}`;
        if (listed) {
            listed.seen = true;
            if (contact.outcome !== listed.error) {
                problems.push(`${name}: record ${contact.number} ${label}: "${contact.outcome}", listed ` +
                    `"${listed.error}" (${listed.where})`);
            }
        } else if (contact.outcome !== CERTIFICATE_STOP) {
            problems.push(`${name}: record ${contact.number} ${label}: ${contact.outcome}`);
        }
    });
}

// Every source record is written or stands in KSTR.ERR as a rejected line.
function checkNothingLost(name, sourceBytes, writtenCount) {
    const problemLines = readFileSyncOrEmpty(join(work, "KSTR.ERR")).split("\r\n");
    const rejected = problemLines.filter((line) => line.startsWith(BAD_RECORD)).length;
    const sourceCount = sourceRecordCount(name, sourceBytes);
    if (writtenCount + rejected !== sourceCount) {
        problems.push(`${name}: ${writtenCount} records written + ${rejected} rejected in KSTR.ERR, ` +
            `the source holds ${sourceCount}`);
    }
    return rejected;
}

function readFileSyncOrEmpty(path) {
    try {
        return readFileSync(path, "latin1");
    } catch {
        return "";
    }
}

// A log whose contacts cannot be judged (already a problem) cannot tell
// whether its listed lines still occur either.
function setAside(exceptions, source) {
    for (const [key, listed] of exceptions) if (key.startsWith(`${source} `)) listed.seen = true;
}

function checkLog(log, charset, exceptions, dataFolder) {
    // Each check converts its own copy: the converter locks its source, and
    // the other interop check may be converting the same sample meanwhile.
    const sourcePath = join(work, log.source);
    copyFileSync(join(samplesFolder, log.source), sourcePath);
    const outputPath = join(work, `${log.source}.adi`);
    rmSync(join(work, "KSTR.ERR"), { force: true });
    const run = convert(log, charset, sourcePath, outputPath);
    if (run.status !== 0) {
        problems.push(`${log.source}: the batch command exit ${run.status}: ${run.stderr}`);
        setAside(exceptions, log.source);
        return;
    }
    const calls = adifCalls(readFileSync(outputPath, "latin1"));
    const contacts = readThroughLibrary(log.source, outputPath, dataFolder);
    if (inStep(log.source, contacts, calls)) {
        checkOutcomes(log.source, contacts, calls, exceptions);
    } else {
        setAside(exceptions, log.source);
    }
    const rejected = checkNothingLost(log.source, readFileSync(sourcePath), calls.length);
    const stopped = contacts.filter((contact) => contact.outcome === CERTIFICATE_STOP).length;
    console.log(`${log.source} --charset ${charset}: ${calls.length} written (${stopped} ok-cert), ` +
        `${rejected} rejected`);
}

// A sample that nobody checks would rot unnoticed.
const notLogs = ["States.txt", "CMakeLists.txt"];
const sampleLogs = readdirSync(samplesFolder).filter((name) => /\.(txt|dat)$/i.test(name) && !notLogs.includes(name));
const unlisted = sampleLogs.filter((name) => !manifest.logs.some((log) => log.source === name));
if (unlisted.length > 0) problems.push(`sample logs missing from ../adif/samples.json: ${unlisted.join(", ")}`);

const exceptions = loadExceptions(readFileSync(join(here, "expected-exceptions.txt"), "utf8"));
rmSync(work, { recursive: true, force: true });
const dataFolder = join(work, "tqsl-data");
mkdirSync(dataFolder, { recursive: true });
copyFileSync(lookupMdb, join(work, "lookup.mdb"));
copyFileSync(join(samplesFolder, "States.txt"), join(work, "States.txt"));

// Every output charset is read whole, and each must stop exactly the
// listed contacts: the problems of a pass are marked with its charset.
for (const charset of manifest.charsets) {
    const before = problems.length;
    for (const listed of exceptions.values()) listed.seen = false;
    for (const log of manifest.logs) checkLog(log, charset, exceptions, dataFolder);
    for (const [key, listed] of exceptions) {
        if (!listed.seen) problems.push(`${listed.where}: ${key} no longer occurs: delete the line`);
    }
    for (let i = before; i < problems.length; ++i) problems[i] = `--charset ${charset}: ${problems[i]}`;
}

if (problems.length > 0) {
    console.error(problems.join("\n"));
    process.exit(1);
}
console.log("the signing library read every written contact as expected-exceptions.txt says");
