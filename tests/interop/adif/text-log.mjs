// Reads a comma-separated Kestrane log on its own, without the converter's
// code, and says which ADIF fields each line must become. Text is handled as
// Latin-1 throughout so that one character stands for one byte.

const BAD_RECORD = "Bad input record : ";

export const trimControl = (text) => text.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, "");

// Lines end at LF; every CR is dropped (one before LF ends the line with it,
// a lone one simply vanishes); a Ctrl-Z ends the data. A final line break
// does not start another line.
export function readLines(text) {
    const ctrlZ = text.indexOf("\x1a");
    const data = (ctrlZ === -1 ? text : text.slice(0, ctrlZ)).replaceAll("\r", "");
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
    const yearText = column.substr(groups.year, 2);
    if (!/^ *[+-]?\d+$/.test(yearText)) return null;
    const yy = Number.parseInt(yearText, 10);
    const year = yy >= 40 ? 1900 + yy : 2000 + yy;
    const monthDay = adifMonthDay(column.substr(groups.month, 2), column.substr(groups.day, 2));
    return monthDay === null ? null : `${year}${monthDay}`;
}

// A blank or NUL before a digit is a zero; then month 01-12, day 01-31.
export function adifMonthDay(monthText, dayText) {
    const group = (text) => {
        const padded = text.replace(/^[ \x00](?=\d$)/, "0");
        return /^\d\d$/.test(padded) ? Number(padded) : null;
    };
    const month = group(monthText);
    const day = group(dayText);
    if (month === null || day === null || month < 1 || month > 12 || day < 1 || day > 31) return null;
    return `${String(month).padStart(2, "0")}${String(day).padStart(2, "0")}`;
}

// A time that a reader of the log can tell: digits, or hours and minutes
// (and seconds) with colons. Its TIME_ON must have an ADIF form.
export const isRecognisableTime = (text) =>
    /^(\d{1,4}|\d{6}|\d{1,2}:\d\d|\d\d:\d\d:\d\d)$/.test(trimControl(text));

// HHMM or HHMMSS where the log's time is recognisable, else the text.
export function adifTime(text) {
    const time = trimControl(text);
    if (/^\d{1,3}$/.test(time)) return time.padStart(4, "0");
    const short = /^(\d{1,2}):(\d\d)$/.exec(time);
    if (short) return short[1].padStart(2, "0") + short[2];
    const long = /^(\d\d):(\d\d):(\d\d)$/.exec(time);
    if (long) return long[1] + long[2] + long[3];
    return time;
}


// An "L" (any case) in the QSL-sent column means the card was requested.
const qslSent = (column) => (column.toUpperCase() === "L" ? "R" : column);

function layoutFields(layout, c) {
    if (layout === "other") {
        return [["COMMENT", c[10]], ["NOTES", c[11]], ["TIME_OFF", c[16]], ["QSL_SENT", qslSent(c[17])],
            ["QSL_RCVD", c[18]], ["COUNTRY", c[20]]];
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
        const dxcc = dxccOf(c[2]);
        if (dxcc === null) problems.push({ call: c[2] });
        const fields = [["station_callsign", operator], ["QSO_DATE", date], ["TIME_ON", adifTime(c[1])],
            ["CALL", c[2]], ["DXCC", dxcc ?? ""], ["RST_RCVD", c[3]], ["RST_SENT", c[4]], ["BAND", c[5]],
            ["FREQ", c[6]], ["MODE", c[7]], ["TX_PWR", c[8]], ["NAME", c[9]], ...layoutFields(layout, c)];
        if (dxcc !== null && US_ENTITIES.has(dxcc)) {
            const state = stateOf(c[17]);
            if (state !== undefined) fields.push(["State", state]);
        }
        fields.sourceCall = c[2];
        fields.timeRecognisable = isRecognisableTime(c[1]);
        records.push(fields);
    }
    return { records, problems };
}
