// Checks the DXCC entity history that make-lookup builds in, and the
// answers it gives, against the entity list of the signing library of the
// QSL confirmation service (Debian package trustedqsl, config.xml): its
// DXCC entities with their numbers, names and the moments they were valid.
//
// 1. Every row of the history names an entity of that list by its number,
//    with a name that shares a word with the list's name, and lies within
//    the entity's time there.
// 2. No two rows for one prefix overlap in time.
// 3. A log of random contacts from 1975 to 2026 over every prefix that the
//    history holds, converted with the batch command and the sample lookup
//    database: every DXCC number written names an entity that existed at the
//    contact's date and time by that list, or the record's call is in
//    KSTR.ERR.
//
// Usage: node check.mjs CLI HISTORY_TSV LOOKUP_MDB CONFIG_XML WORK_FOLDER
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [cli, historyPath, lookupPath, configPath, work] = process.argv.slice(2);
const failures = [];
const fail = (text) => failures.push(text);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM[:SS]" as minutes since 1970 (UTC).
function minutesOf(text) {
    const m = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::\d{2})?)?$/.exec(text);
    if (!m) throw new Error(`not a moment: ${text}`);
    return Date.UTC(+m[1], +m[2] - 1, +m[3], +(m[4] ?? 0), +(m[5] ?? 0)) / 60000;
}

function readHistory() {
    return readFileSync(historyPath, "latin1")
        .split("\n")
        .filter((line) => line && !line.startsWith("#"))
        .map((line) => {
            const [prefix, dxcc, name, starts, ends, source] = line.split("\t");
            return {
                prefix, dxcc: +dxcc, name, source,
                starts: starts ? minutesOf(starts) : -Infinity,
                ends: ends ? minutesOf(ends) : Infinity,
                text: line,
            };
        });
}

function readEntityList() {
    const entities = new Map();
    const xml = readFileSync(configPath, "utf8");
    for (const m of xml.matchAll(/<entity arrlId="(\d+)"([^>]*)>([^<]*)<\/entity>/g)) {
        const attribute = (name) => new RegExp("\\s" + name + '="([^"]*)"').exec(m[2])?.[1];
        const valid = attribute("valid");
        const invalid = attribute("invalid");
        entities.set(+m[1], {
            name: m[3],
            valid: valid ? minutesOf(valid) : -Infinity,
            invalid: invalid ? minutesOf(invalid) : Infinity,
        });
    }
    return entities;
}

// The words of a name that say which place it is: upper case, four letters
// or more, without the words every other name has.
const GENERIC = new Set(["ISLAND", "ISLANDS", "REPUBLIC", "DELETED", "PEOPLE", "PEOPLES", "DEMOCRATIC", "SAINT",
    "NORTH", "SOUTH", "EAST", "WEST", "FEDERAL", "KINGDOM", "STATE", "STATES", "REEF", "ATOLL"]);
function placeWords(name) {
    return name.toUpperCase().normalize("NFD").replace(/[^A-Z0-9 ]/g, " ").split(/\s+/)
        .filter((word) => word.length >= 4 && !GENERIC.has(word));
}

function checkRows(rows, entities) {
    for (const row of rows) {
        const entity = entities.get(row.dxcc);
        if (!entity) {
            fail(`history row for ${row.prefix}: entity ${row.dxcc} is not in the entity list`);
            continue;
        }
        const listed = new Set(placeWords(entity.name));
        if (!placeWords(row.name).some((word) => listed.has(word))) {
            fail(`history row for ${row.prefix}: entity ${row.dxcc} is "${entity.name}" in the list, not "${row.name}"`);
        }
        if ((row.starts !== -Infinity && row.starts < entity.valid) || row.ends > entity.invalid) {
            fail(`history row for ${row.prefix}: its time lies outside entity ${row.dxcc}'s in the list`);
        }
        if (!row.source.startsWith("http")) fail(`history row for ${row.prefix}: no source`);
    }
    const byPrefix = new Map();
    for (const row of rows) byPrefix.set(row.prefix, [...(byPrefix.get(row.prefix) ?? []), row]);
    for (const [prefix, periods] of byPrefix) {
        periods.sort((a, b) => a.starts - b.starts);
        for (let i = 1; i < periods.length; ++i) {
            if (periods[i].starts < periods[i - 1].ends) fail(`history rows for ${prefix} overlap in time`);
        }
    }
}

// A reproducible stream of numbers in [0, 1).
function random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state * 1664525 + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}

const pad = (n, width = 2) => String(n).padStart(width, "0");

// One "Ver 3.06" line per contact: a call of one of the prefixes, at a
// random minute from 1975 to 2026.
function randomLog(prefixes, count) {
    const next = random(20270104);
    const pick = (text) => text[Math.floor(next() * text.length)];
    const first = Date.UTC(1975, 0, 1) / 60000;
    const last = Date.UTC(2026, 11, 31, 23, 59) / 60000;
    const contacts = [];
    for (let i = 0; i < count; ++i) {
        const prefix = prefixes[Math.floor(next() * prefixes.length)];
        const digit = /[0-9]$/.test(prefix) ? "" : pick("0123456789");
        const call = prefix + digit + pick("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + pick("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const when = new Date((first + Math.floor(next() * (last - first))) * 60000);
        contacts.push({ call, minutes: when.getTime() / 60000 });
        const date = `${pad(when.getUTCMonth() + 1)}/${pad(when.getUTCDate())}/${pad(when.getUTCFullYear() % 100)}`;
        const time = `${pad(when.getUTCHours())}${pad(when.getUTCMinutes())}`;
        contacts[i].line = `${date},${time},${call},599,599,20M,14.025,CW,100,Op,Town,,,,N,N,14,,X`;
    }
    return contacts;
}

// The records of an ADIF file as maps of upper-case tag to value.
function adifRecords(text) {
    const records = [];
    let record = new Map();
    const body = text.slice(text.indexOf("<EOH>") + 5);
    for (let at = body.indexOf("<"); at !== -1; at = body.indexOf("<", at)) {
        const close = body.indexOf(">", at);
        const [tag, length] = body.slice(at + 1, close).split(":");
        if (tag.toUpperCase() === "EOR") {
            records.push(record);
            record = new Map();
            at = close + 1;
            continue;
        }
        record.set(tag.toUpperCase(), body.substr(close + 1, +length));
        at = close + 1 + +length;
    }
    return records;
}

function checkRandomLog(rows, entities) {
    const prefixes = [...new Set(rows.map((row) => row.prefix))];
    const contacts = randomLog(prefixes, 4000);
    rmSync(work, { recursive: true, force: true });
    mkdirSync(work, { recursive: true });
    copyFileSync(lookupPath, join(work, "lookup.mdb"));
    writeFileSync(join(work, "dated.txt"), contacts.map((c) => c.line).join("\r\n") + "\r\n");
    try {
        execFileSync(cli, ["convert", "--operator", "N0CALL", "--date-order", "MMDDYY", "--layout", "ver306",
            "--data-dir", work, join(work, "dated.txt"), join(work, "dated.adi")], { stdio: "pipe" });
    } catch (error) {
        // Exit 1 only says that some records had problems.
        if (error.status !== 1) throw error;
    }
    const records = adifRecords(readFileSync(join(work, "dated.adi"), "latin1"));
    // A run without problems leaves no KSTR.ERR.
    const problemFile = join(work, "KSTR.ERR");
    const problems = existsSync(problemFile) ? readFileSync(problemFile, "latin1") : "";
    if (records.length !== contacts.length) fail(`random log: ${records.length} records for ${contacts.length} lines`);
    let existed = 0;
    records.forEach((record, i) => {
        const contact = contacts[i];
        const number = record.get("DXCC");
        const entity = entities.get(+number);
        if (number && entity && entity.valid <= contact.minutes && contact.minutes < entity.invalid) {
            ++existed;
        } else if (!problems.includes(contact.call)) {
            fail(`random log: ${contact.call} on ${new Date(contact.minutes * 60000).toISOString()} is written ` +
                `as DXCC ${number || "(none)"} (${entity?.name ?? "no entity"}), which did not exist then`);
        }
    });
    console.log(`random log: ${contacts.length} contacts over ${prefixes.length} prefixes, ` +
        `${(100 * existed / records.length).toFixed(1)} % written with an entity that existed then`);
}

const rows = readHistory();
const entities = readEntityList();
// The list's own dates, read as the check reads them: a wrong reading would
// let every answer pass.
const gdr = entities.get(229);
if (gdr?.valid !== minutesOf("1973-09-17") || gdr?.invalid !== minutesOf("1990-10-03")) {
    fail("the entity list's times of entity 229 do not read as 1973-09-17 to 1990-10-03");
}
checkRows(rows, entities);
console.log(`history: ${rows.length} rows checked against ${entities.size} entities`);
checkRandomLog(rows, entities);
for (const failure of failures.slice(0, 40)) console.log(`FAIL: ${failure}`);
if (failures.length > 40) console.log(`... and ${failures.length - 40} more`);
process.exit(failures.length === 0 ? 0 : 1);
