// Checks the DXCC entity history that make-lookup builds in, and the
// answers it gives, against the entity list of the signing library of the
// QSL confirmation service (Debian package trustedqsl, config.xml): its
// DXCC entities with their numbers, names and the moments they were valid.
//
// 1. Every row of the history names an entity of that list by its number
//    and its name there (without "(DELETED)"), or entity 0 for none, and
//    lies within the entity's time there; the entity that its calls count
//    for afterwards existed then.
// 2. No two rows for one pattern overlap in time.
// 3. Every entity of the list deleted since 1973-09-17 has a row, and so has
//    every entity that began since, saying what its calls counted for
//    before.
// 4. A log of random contacts from 1975 to 2026 over every pattern of the
//    history (a prefix's calls; for @N, the prefixes and exact calls that
//    today's country file gives to entity N), converted with the batch
//    command and the sample lookup database: every DXCC number written names
//    an entity that existed at the contact's date and time by that list, or
//    the record's call is in KSTR.ERR.
//
// Usage: node check.mjs CLI HISTORY_TSV LOOKUP_MDB CONFIG_XML COUNTRY_CSV WORK_FOLDER
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [cli, historyPath, lookupPath, configPath, countryPath, work] = process.argv.slice(2);
const AWARD_CUTOFF = "1973-09-17";
const failures = [];
const fail = (text) => failures.push(text);

// "YYYY-MM-DD", "YYYY-MM-DDTHH:MMZ" or "YYYY-MM-DD HH:MM:SS" as minutes
// since 1970 (UTC).
function minutesOf(text) {
    const m = /^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::\d{2})?Z?)?$/.exec(text);
    if (!m) throw new Error(`not a moment: ${text}`);
    return Date.UTC(+m[1], +m[2] - 1, +m[3], +(m[4] ?? 0), +(m[5] ?? 0)) / 60000;
}

function readHistory() {
    return readFileSync(historyPath, "latin1")
        .split("\n")
        .filter((line) => line && !line.startsWith("#"))
        .map((line) => {
            const [pattern, dxcc, name, starts, ends, then, kind, basis, source] = line.split("\t");
            return {
                pattern, dxcc: +dxcc, name, source, kind,
                then: then === "" ? undefined : +then,
                starts: starts ? minutesOf(starts) : -Infinity,
                ends: ends ? minutesOf(ends) : Infinity,
                label: `${pattern || "(location)"} ${dxcc} until ${ends || "open"}`,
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
            name: m[3].replace(/&amp;/g, "&").replace(/&apos;/g, "'").replace(/&quot;/g, '"'),
            deleted: attribute("deleted") === "1",
            valid: valid ? minutesOf(valid) : -Infinity,
            invalid: invalid ? minutesOf(invalid) : Infinity,
        });
    }
    return entities;
}

const listName = (name) => name.replace(/ \(DELETED\)$/, "").replace(/\s+/g, " ").toUpperCase();
const existedAt = (entity, minutes) => entity && entity.valid <= minutes && minutes < entity.invalid;

function checkRows(rows, entities) {
    for (const row of rows) {
        const entity = entities.get(row.dxcc);
        if (!row.source.startsWith("http")) fail(`history row ${row.label}: no source`);
        if (row.dxcc === 0) continue;
        if (!entity) {
            fail(`history row ${row.label}: entity ${row.dxcc} is not in the entity list`);
            continue;
        }
        if (listName(entity.name) !== listName(row.name)) {
            fail(`history row ${row.label}: entity ${row.dxcc} is "${entity.name}" in the list, not "${row.name}"`);
        }
        // The award program's dates hold where the list's are wider; it
        // starts Geyser Reef a day late.
        const listStart = row.dxcc === 93 ? minutesOf("1967-05-04") : entity.valid;
        if ((row.starts !== -Infinity && row.starts < listStart) || row.ends > entity.invalid) {
            fail(`history row ${row.label}: its time lies outside entity ${row.dxcc}'s in the list`);
        }
        if (row.then !== undefined && !existedAt(entities.get(row.then), row.ends)) {
            fail(`history row ${row.label}: entity ${row.then}, which its calls count for afterwards, did not exist then`);
        }
    }
    const byPattern = new Map();
    for (const row of rows.filter((r) => r.pattern)) byPattern.set(row.pattern, [...(byPattern.get(row.pattern) ?? []), row]);
    for (const [pattern, periods] of byPattern) {
        periods.sort((a, b) => a.starts - b.starts);
        for (let i = 1; i < periods.length; ++i) {
            if (periods[i].starts < periods[i - 1].ends) fail(`history rows for ${pattern} overlap in time`);
        }
    }
    const cutoff = minutesOf(AWARD_CUTOFF);
    for (const [number, entity] of entities) {
        if (entity.deleted && entity.invalid > cutoff && !rows.some((row) => row.dxcc === number)) {
            fail(`entity ${number} (${entity.name}) ended after ${AWARD_CUTOFF} but has no history row`);
        }
        if (!entity.deleted && entity.valid >= cutoff &&
            !rows.some((row) => row.pattern === `@${number}` || row.then === number)) {
            fail(`entity ${number} (${entity.name}) began after ${AWARD_CUTOFF} but no row says what came before`);
        }
    }
}

// Today's prefixes and exact calls of each entity in the country file.
function callsOfEntities() {
    const calls = new Map();
    for (const line of readFileSync(countryPath, "latin1").split("\n")) {
        const fields = line.split(",");
        if (fields.length < 10) continue;
        const tokens = fields[9].replace(/;\s*$/, "").trim().split(/\s+/)
            .map((token) => token.replace(/\(.*?\)|\[.*?\]|<.*?>|\{.*?\}|~.*?~/g, ""));
        calls.set(+fields[2], [...(calls.get(+fields[2]) ?? []), ...tokens.filter(Boolean)]);
    }
    return calls;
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

// A contact's "Ver 3.06" line: call at the minute given.
function contactAt(call, minutes) {
    const when = new Date(minutes * 60000);
    const date = `${pad(when.getUTCMonth() + 1)}/${pad(when.getUTCDate())}/${pad(when.getUTCFullYear() % 100)}`;
    const time = `${pad(when.getUTCHours())}${pad(when.getUTCMinutes())}`;
    return { call, minutes, line: `${date},${time},${call},599,599,20M,14.025,CW,100,Op,Town,,,,N,N,14,,X` };
}

// A call of a prefix ("=CALL": that very call).
function callOf(prefix, letters) {
    if (prefix.startsWith("=")) return prefix.slice(1);
    return prefix + (/[0-9]$/.test(prefix) ? "" : "1") + letters;
}

// Contacts with calls of the prefixes at random minutes from 1975 to 2026.
function randomLog(prefixes, count) {
    const next = random(20270104);
    const pick = (text) => text[Math.floor(next() * text.length)];
    const first = Date.UTC(1975, 0, 1) / 60000;
    const last = Date.UTC(2026, 11, 31, 23, 59) / 60000;
    const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return Array.from({ length: count }, () => {
        const prefix = prefixes[Math.floor(next() * prefixes.length)];
        return contactAt(callOf(prefix, pick(letters) + pick(letters)), first + Math.floor(next() * (last - first)));
    });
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

// Each contact's DXCC field as the batch command writes it, and the text of
// KSTR.ERR.
function convertContacts(contacts, name) {
    rmSync(work, { recursive: true, force: true });
    mkdirSync(work, { recursive: true });
    copyFileSync(lookupPath, join(work, "lookup.mdb"));
    writeFileSync(join(work, `${name}.txt`), contacts.map((c) => c.line).join("\r\n") + "\r\n");
    try {
        execFileSync(cli, ["convert", "--operator", "N0CALL", "--date-order", "MMDDYY", "--layout", "ver306",
            "--data-dir", work, join(work, `${name}.txt`), join(work, `${name}.adi`)], { stdio: "pipe" });
    } catch (error) {
        // Exit 1 only says that some records had problems.
        if (error.status !== 1) throw error;
    }
    const records = adifRecords(readFileSync(join(work, `${name}.adi`), "latin1"));
    if (records.length !== contacts.length) fail(`${name}: ${records.length} records for ${contacts.length} lines`);
    // A run without problems leaves no KSTR.ERR.
    const problemFile = join(work, "KSTR.ERR");
    return {
        numbers: records.map((record) => record.get("DXCC")),
        problems: existsSync(problemFile) ? readFileSync(problemFile, "latin1") : "",
    };
}

const isoOf = (minutes) => new Date(minutes * 60000).toISOString().slice(0, 16);

function checkRandomLog(prefixes, entities) {
    const contacts = randomLog(prefixes, 4000);
    const { numbers, problems } = convertContacts(contacts, "random");
    let existed = 0;
    contacts.forEach((contact, i) => {
        const entity = entities.get(+numbers[i]);
        if (numbers[i] && existedAt(entity, contact.minutes)) {
            ++existed;
        } else if (!problems.includes(contact.call)) {
            fail(`random log: ${contact.call} on ${isoOf(contact.minutes)} is written as DXCC ` +
                `${numbers[i] || "(none)"} (${entity?.name ?? "no entity"}), which did not exist then`);
        }
    });
    console.log(`random log: ${contacts.length} contacts over ${prefixes.length} prefixes and calls, ` +
        `${(100 * existed / contacts.length).toFixed(1)} % written with an entity that existed then`);
}

// Every row's first and last minute (within the years a log's two-digit
// years reach, 1940 to 2039), with a call of its pattern: the row's entity,
// or for entity 0 a problem line.
function checkBoundaries(rows, todays) {
    const lowest = Date.UTC(1940, 0, 1) / 60000;
    const highest = Date.UTC(2039, 11, 31) / 60000;
    const contacts = [];
    // A prefix row decides before an @N row: an @N row is tried with a call
    // that no prefix row covers at that minute.
    const prefixRowCovers = (call, minutes) => rows.some((r) => r.pattern && !r.pattern.startsWith("@") &&
        call.startsWith(r.pattern) && r.starts <= minutes && minutes < r.ends);
    for (const row of rows.filter((r) => r.pattern)) {
        for (const minutes of [row.starts, row.ends - 1]) {
            if (minutes < lowest || minutes > highest) continue;
            const calls = row.pattern.startsWith("@")
                ? (todays.get(+row.pattern.slice(1)) ?? []).map((token) => callOf(token, "AB"))
                : [callOf(row.pattern, "AB")];
            const call = calls.find((c) => !c.includes("/") && (!row.pattern.startsWith("@") || !prefixRowCovers(c, minutes)));
            // Every call of the entity under a prefix row (4O: Montenegro)
            // leaves the @N row nothing to decide then.
            if (call) contacts.push({ ...contactAt(call, minutes), row });
            else if (calls.length === 0) fail(`history row ${row.label}: no call of its pattern to try`);
        }
    }
    const { numbers, problems } = convertContacts(contacts, "boundaries");
    contacts.forEach((contact, i) => {
        const expected = contact.row.dxcc === 0 ? "" : String(contact.row.dxcc);
        const reported = contact.row.dxcc !== 0 || problems.split(/\r?\n/).includes(`Could not find country for ${contact.call}`);
        if (numbers[i] !== expected || !reported) {
            fail(`boundary: ${contact.call} on ${isoOf(contact.minutes)} is written as DXCC ` +
                `${numbers[i] || "(none)"}, not ${contact.row.dxcc} by history row ${contact.row.label}`);
        }
    });
    console.log(`boundaries: ${contacts.length} contacts at the first and last minute of the rows`);
}

const rows = readHistory();
if (rows.length < 100) fail(`the history holds only ${rows.length} rows`);
const entities = readEntityList();
// The list's own dates, read as the check reads them: a wrong reading would
// let every answer pass.
const gdr = entities.get(229);
if (gdr?.valid !== minutesOf("1973-09-17") || gdr?.invalid !== minutesOf("1990-10-03")) {
    fail("the entity list's times of entity 229 do not read as 1973-09-17 to 1990-10-03");
}
checkRows(rows, entities);
console.log(`history: ${rows.length} rows checked against ${entities.size} entities`);
const todays = callsOfEntities();
checkBoundaries(rows, todays);
checkRandomLog([...new Set(rows.filter((row) => row.pattern).flatMap(
    (row) => row.pattern.startsWith("@") ? todays.get(+row.pattern.slice(1)) ?? [] : [row.pattern]))], entities);
for (const failure of failures.slice(0, 40)) console.log(`FAIL: ${failure}`);
if (failures.length > 40) console.log(`... and ${failures.length - 40} more`);
process.exit(failures.length === 0 ? 0 : 1);
