// Reads a fixed-record Kestrane log (.DAT) on its own, without the
// converter's code, and says which ADIF fields each record must become.
// The buffer is taken as Latin-1 so that one character stands for one byte.

const HEADER_SIZE = 261;
const RECORD_SIZE = 256;

import { adifDateOf, adifFreq, adifTime, trimControl } from "./text-log.mjs";

// The three-byte mode field cuts longer modes short.
const FULL_MODES = { RTY: "RTTY", RTT: "RTTY", SST: "SSTV", HEL: "HELL", AMT: "AMTOR", MFS: "MFSK" };
const fullMode = (mode) => FULL_MODES[mode.toUpperCase()] ?? mode;

// 1-based positions, as the record layout is described.
const at = (record, first, width) => record.substr(first - 1, width);

// A text field: blanks and control bytes in front skipped, then the text up
// to a NUL byte (what follows is left over from an older record), without
// blanks and control bytes at its end.
const textAt = (record, first, width) =>
    trimControl(/^[\x00-\x20]*([^\x00]*)/.exec(at(record, first, width))[1]);

export function expectFixedLog(bytes, { operator, dxccOf }) {
    const text = bytes.toString("latin1");
    if (text.length < HEADER_SIZE || (text.length - HEADER_SIZE) % RECORD_SIZE !== 0) {
        throw new Error(`sample .DAT is ${text.length} bytes: not a header and whole records`);
    }
    const records = [];
    const problems = [];
    for (let offset = HEADER_SIZE, number = 1; offset < text.length; offset += RECORD_SIZE, ++number) {
        const record = text.substr(offset, RECORD_SIZE);
        // The date, then the time, then the call; a rejected record is never
        // looked up.
        const date = adifDateOf(at(record, 1, 2), at(record, 3, 2), at(record, 5, 2));
        const time = date === null ? null : adifTime(at(record, 8, 4));
        const call = textAt(record, 13, 11);
        if (time === null || call === "") {
            problems.push({ line: `Bad input record : record ${number}` });
            continue;
        }
        const dxcc = dxccOf(call);
        if (dxcc === null) problems.push({ call });
        const fields = [
            ["station_callsign", operator],
            ["qso_date", date],
            ["time_on", time],
            ["call", call],
            ["DXCC", dxcc ?? ""],
            ["RST_RCVD", textAt(record, 25, 3)],
            ["RST_SENT", textAt(record, 29, 3)],
            ["BAND", textAt(record, 33, 3)],
            ["FREQ", adifFreq(textAt(record, 37, 6))],
            ["MODE", fullMode(textAt(record, 44, 3))],
            ["TX_PWR", textAt(record, 48, 4)],
            ["NAME", textAt(record, 53, 20)],
            ["COMMENT", textAt(record, 68, 30)],
            ["QSL_SENT", textAt(record, 198, 1)],
            ["QSL_RCVD", textAt(record, 200, 1)],
        ];
        fields.sourceCall = call;
        records.push(fields);
    }
    return { records, problems };
}
