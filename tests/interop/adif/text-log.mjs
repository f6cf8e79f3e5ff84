// Reads a comma-separated Kestrane log on its own, without the converter's
// code, and says which ADIF fields each line must become. Text is handled as
// Latin-1 throughout so that one character stands for one byte.

const BAD_RECORD = "Bad input record : ";

export const trimControl = (text) => text.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, "");

// The bytes EF BB BF that editors saving UTF-8 put in front of the text.
const BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A byte-order mark as the very first bytes is no part of the first line.
// Lines end at LF; every CR is dropped (one before LF ends the line with it,
// a lone one simply vanishes); a Ctrl-Z ends the data. A final line break
// does not start another line.
export function readLines(text) {
    const start = text.startsWith(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.length : 0;
    const ctrlZ = text.indexOf("\x1a", start);
    const data = text.slice(start, ctrlZ === -1 ? text.length : ctrlZ).replaceAll("\r", "");
    const lines = data.split("\n");
    if (lines.length > 1 && lines[lines.length - 1] === "") lines.pop();
    return lines;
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

// A decimal comma ("14,025") becomes a point; anything else stays.
export const adifFreq = (text) => (/^\d+,\d+$/.test(text) ? text.replace(",", ".") : text);


// An "L" (any case) in the QSL-sent column means the card was requested.
const qslSent = (column) => (column.toUpperCase() === "L" ? "R" : column);

function layoutFields(layout, c) {
    if (layout === "other") {
        // A time off that is no time of day is written as logged.
        return [["COMMENT", c[10]], ["NOTES", c[11]], ["TIME_OFF", adifTime(c[16]) ?? c[16]],
            ["QSL_SENT", qslSent(c[17])], ["QSL_RCVD", c[18]], ["COUNTRY", c[20]]];
    }
    return [["QTH", c[10]], ["ADDRESS", trimControl(`${c[12]} ${c[13]}`)], ["NOTES", c[11]],
        ["QSL_SENT", qslSent(c[14])], ["QSL_RCVD", c[15]], ["CQZ", c[16]], ["Country", c[17]], ["PFX", c[18]]];
}

const US_ENTITIES = new Set(["6", "110", "291"]);

// Returns { records, problems }: records are arrays of [tag, value] in the
// order in which they must appear; problems are the KSTR.ERR lines that are
// known exactly (rejected lines) and, for unresolved calls, the call.
export function expectTextLog(text, { dateOrder, layout, operator, dxccOf, stateOf }) {
    const records = [];
    const problems = [];
    const needed = layout === "other" ? 21 : 19;
    for (const line of readLines(text)) {
        const c = splitColumns(line);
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
        if (time === null || trimControl(c[2]) === "") {
            problems.push({ line: BAD_RECORD + line });
            continue;
        }
        const dxcc = dxccOf(c[2]);
        if (dxcc === null) problems.push({ call: c[2] });
        const fields = [["station_callsign", operator], ["QSO_DATE", date], ["TIME_ON", time],
            ["CALL", c[2]], ["DXCC", dxcc ?? ""], ["RST_RCVD", c[3]], ["RST_SENT", c[4]], ["BAND", c[5]],
            ["FREQ", adifFreq(c[6])], ["MODE", c[7]], ["TX_PWR", c[8]], ["NAME", c[9]], ...layoutFields(layout, c)];
        if (dxcc !== null && US_ENTITIES.has(dxcc)) {
            const state = stateOf(c[17]);
            if (state !== undefined) fields.push(["State", state]);
        }
        fields.sourceCall = c[2];
        records.push(fields);
    }
    return { records, problems };
}
