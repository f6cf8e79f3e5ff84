// Reads a comma-separated Kestrane log on its own, without the converter's
// code, and says which ADIF fields each line must become. Text is handled as
// Latin-1 throughout so that one character stands for one byte.

import {
    adifCqZone, blankControlBytes, CALL_CHARACTERS_PROBLEM, callWithDigitZeros, hasOnlyCallCharacters, radioFields,
} from "./value-rules.mjs";

const BAD_RECORD = "Bad input record : ";

export const trimControl = (text) => text.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, "");

// The bytes EF BB BF that editors saving UTF-8 put in front of the text.
const BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A byte-order mark as the very first bytes is no part of the first line.
// A Ctrl-Z ends the data when nothing but bytes 0 to 32 (more Ctrl-Z bytes,
// line ends, blanks) follows it; any other Ctrl-Z is dropped and the data
// goes on, so that two logs joined end to end read whole. Lines end at LF;
// every CR is dropped (one before LF ends the line with it, a lone one
// simply vanishes). A line of nothing but bytes 0 to 32 is no line.
export function readLines(text) {
    let data = text.startsWith(BYTE_ORDER_MARK) ? text.slice(BYTE_ORDER_MARK.length) : text;
    const end = /\x1a[\x00-\x20]*$/.exec(data);
    if (end) data = data.slice(0, end.index);
    return data.replaceAll("\x1a", "").replaceAll("\r", "").split("\n").filter((line) => /[^\x00-\x20]/.test(line));
}

const isBlank = (ch) => ch !== undefined && ch.charCodeAt(0) >= 1 && ch.charCodeAt(0) <= 32;

// Blanks (codes 1 to 32) and commas separate columns, blanks around commas
// vanish, double quotes protect blanks and commas, "" inside quotes is one
// quote, a trailing comma adds an empty column.
export function splitColumns(line) {
    const nul = line.indexOf("\0");
    const text = nul === -1 ? line : line.slice(0, nul);
    const columns = [];
    let i = 0;
    const skipBlanks = () => {
        while (i < text.length && isBlank(text[i])) ++i;
    };
    skipBlanks();
    while (i < text.length) {
        let value = "";
        if (text[i] === '"') {
            ++i;
            for (;;) {
                const close = text.indexOf('"', i);
                if (close === -1) {
                    value += text.slice(i);
                    i = text.length;
                    break;
                }
                value += text.slice(i, close);
                if (text[close + 1] === '"') {
                    value += '"';
                    i = close + 2;
                } else {
                    i = close + 1;
                    break;
                }
            }
        } else {
            const start = i;
            while (i < text.length && text[i] !== "," && !isBlank(text[i])) ++i;
            value = text.slice(start, i);
        }
        columns.push(value);
        skipBlanks();
        if (text[i] === ",") {
            if (i === text.length - 1) columns.push("");
            ++i;
            skipBlanks();
        }
    }
    return columns;
}

// Where the year, month and day groups of the 8-byte date column stand.
const DATE_GROUPS = {
    MMDDYY: { year: 6, month: 0, day: 3 },
    DDMMYY: { year: 6, month: 3, day: 0 },
    YYMMDD: { year: 0, month: 3, day: 6 },
    YYDDMM: { year: 0, month: 6, day: 3 },
};

// YYYYMMDD, or null for a date that cannot exist (the line is rejected).
export function adifDate(column, order) {
    const groups = DATE_GROUPS[order];
    return adifDateOf(column.substr(groups.year, 2), column.substr(groups.month, 2), column.substr(groups.day, 2));
}

const isLeapYear = (year) => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
const daysInMonth = (year, month) =>
    [31, isLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1];

// YYYYMMDD from the year, month and day groups, or null. The year group up
// to a NUL byte is blanks, a sign and digits (40 and above are 19xx); in a
// month or day group a blank or NUL before a digit is a zero; then the day
// must exist in that month of that year.
export function adifDateOf(yearText, monthText, dayText) {
    const yearDigits = yearText.replace(/\x00[\s\S]*$/, "");
    if (!/^ *[+-]?\d+$/.test(yearDigits)) return null;
    const yy = Number.parseInt(yearDigits, 10);
    const year = yy >= 40 ? 1900 + yy : 2000 + yy;
    const group = (text) => {
        const padded = text.replace(/^[ \x00](?=\d$)/, "0");
        return /^\d\d$/.test(padded) ? Number(padded) : null;
    };
    const month = group(monthText);
    const day = group(dayText);
    if (month === null || day === null || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return null;
    }
    return `${year}${String(month).padStart(2, "0")}${String(day).padStart(2, "0")}`;
}

// HHMM, HHMMSS or "" (no time logged) from a log's time, or null when it is
// no time of day (the record is rejected). Blanks and control bytes around
// it and one "Z" (UTC) at its end go; H:MM, HH:MM, H:MM:SS and HH:MM:SS,
// with ":" or "." throughout, lose the separators; 1 to 3 digits get
// leading zeros.
export function adifTime(text) {
    let time = trimControl(text);
    if (/[Zz]$/.test(time)) time = trimControl(time.slice(0, -1));
    const separated = /^(\d{1,2})([:.])(\d\d)(?:\2(\d\d))?$/.exec(time);
    if (separated) {
        time = separated[1].padStart(2, "0") + separated[3] + (separated[4] ?? "");
    } else if (/^\d{1,3}$/.test(time)) {
        time = time.padStart(4, "0");
    }
    return time === "" || /^([01]\d|2[0-3])[0-5]\d([0-5]\d)?$/.test(time) ? time : null;
}

// An "L" (any case) in the QSL-sent column means the card was requested.
const qslSent = (column) => (column.toUpperCase() === "L" ? "R" : column);

function layoutFields(layout, c) {
    if (layout === "other") {
        // A time off that is no time of day is written as logged.
        return [["COMMENT", c[10]], ["NOTES", c[11]], ["TIME_OFF", adifTime(c[16]) ?? c[16]],
            ["QSL_SENT", qslSent(c[17])], ["QSL_RCVD", c[18]], ["COUNTRY", c[20]]];
    }
    return [["QTH", c[10]], ["ADDRESS", trimControl(`${c[12]} ${c[13]}`)], ["NOTES", c[11]],
        ["QSL_SENT", qslSent(c[14])], ["QSL_RCVD", c[15]], ["CQZ", adifCqZone(c[16])], ["Country", c[17]],
        ["PFX", c[18]]];
}

const US_ENTITIES = new Set(["6", "110", "291"]);

// The station call sign and the DXCC number do not come from the source;
// every other value is written with its control bytes as blanks.
const FROM_PROGRAM = new Set(["station_callsign", "DXCC"]);
export const withBlankedControlBytes = (fields) =>
    fields.map(([tag, value]) => [tag, FROM_PROGRAM.has(tag) ? value : blankControlBytes(value)]);

// The problem line of a record whose call resolved, if any: a call with
// characters that no call sign has. An unresolved call has its own line.
export function callProblem(call, dxcc) {
    if (dxcc === null) return { call };
    return hasOnlyCallCharacters(call) ? undefined : { line: CALL_CHARACTERS_PROBLEM + call };
}

// Returns { records, problems }: records are arrays of [tag, value] in the
// order in which they must appear, each with the call it carries
// (sourceCall), the tags written as logged for want of an ADIF form
// (asLogged) and the logged band, frequency, mode and power (logged);
// problems are the KSTR.ERR lines that are known exactly (rejected lines,
// calls with characters no call has) and, for unresolved calls, the call.
export function expectTextLog(text, { dateOrder, layout, operator, dxccOf, stateOf }) {
    const records = [];
    const problems = [];
    const needed = layout === "other" ? 21 : 19;
    for (const line of readLines(text)) {
        // Every value but the date's loses the bytes 0 to 32 around it.
        const c = splitColumns(line).map((value, index) => (index === 0 ? value : trimControl(value)));
        const date = c.length > 0 && c[0].length === 8 ? adifDate(c[0], dateOrder) : null;
        if (date === null) {
            problems.push({ line: BAD_RECORD + line });
            continue;
        }
        if (c.length < needed) {
            throw new Error(`sample line has ${c.length} columns, the layout reads ${needed}: ${line}`);
        }
        // Then the time, then the call; a rejected line is never looked up.
        const time = adifTime(c[1]);
        if (time === null || c[2] === "") {
            problems.push({ line: BAD_RECORD + line });
            continue;
        }
        const call = callWithDigitZeros(c[2], false);
        const dxcc = dxccOf(call);
        const problem = callProblem(call, dxcc);
        if (problem) problems.push(problem);
        const radio = radioFields(c[5], c[6], c[7], c[8], false);
        const fields = withBlankedControlBytes([["station_callsign", operator], ["QSO_DATE", date],
            ["TIME_ON", time], ["CALL", call], ["DXCC", dxcc ?? ""], ["RST_RCVD", c[3]], ["RST_SENT", c[4]],
            ...radio.fields, ["NAME", c[9]], ...layoutFields(layout, c)]);
        if (dxcc !== null && US_ENTITIES.has(dxcc)) {
            const state = stateOf(c[17]);
            if (state !== undefined) fields.push(["State", blankControlBytes(state)]);
        }
        fields.sourceCall = fields.find(([tag]) => tag === "CALL")[1];
        fields.asLogged = radio.asLogged;
        fields.logged = { BAND: c[5], FREQ: c[6], MODE: c[7], TX_PWR: c[8] };
        records.push(fields);
    }
    return { records, problems };
}
