// Reads a fixed-record Kestrane log (.DAT) on its own, without the
// converter's code, and says which ADIF fields each record must become.
// The buffer is taken as Latin-1 so that one character stands for one byte.

const HEADER_SIZE = 261;
const RECORD_SIZE = 256;

import { adifMonthDay, adifTime, isRecognisableTime, trimControl } from "./text-log.mjs";

// The three-byte mode field cuts longer modes short.
const FULL_MODES = { RTY: "RTTY", RTT: "RTTY", SST: "SSTV", HEL: "HELL", AMT: "AMTOR", MFS: "MFSK" };
const fullMode = (mode) => FULL_MODES[mode.toUpperCase()] ?? mode;

// 1-based positions, as the record layout is described.
const at = (record, first, width) => record.substr(first - 1, width);
const trimmedAt = (record, first, width) => trimControl(at(record, first, width));

export function expectFixedLog(bytes, { operator, dxccOf }) {
    const text = bytes.toString("latin1");
    if (text.length < HEADER_SIZE || (text.length - HEADER_SIZE) % RECORD_SIZE !== 0) {
        throw new Error(`sample .DAT is ${text.length} bytes: not a header and whole records`);
    }
    const records = [];
    const problems = [];
    for (let offset = HEADER_SIZE, number = 1; offset < text.length; offset += RECORD_SIZE, ++number) {
        const record = text.substr(offset, RECORD_SIZE);
        const yearText = at(record, 1, 2).replace(/\x00[\s\S]*$/, "");
        const monthDay = adifMonthDay(at(record, 3, 2), at(record, 5, 2));
        if (!/^ *[+-]?\d+$/.test(yearText) || monthDay === null) {
            problems.push({ line: `Bad input record : record ${number}` });
            continue;
        }
        const yy = Number.parseInt(yearText, 10);
        const year = yy >= 40 ? 1900 + yy : 2000 + yy;
        const call = trimmedAt(record, 13, 11);
        const dxcc = dxccOf(call);
        if (dxcc === null) problems.push({ call });
        const fields = [
            ["station_callsign", operator],
            ["qso_date", `${year}${monthDay}`],
            ["time_on", adifTime(at(record, 8, 4))],
            ["call", call],
            ["DXCC", dxcc ?? ""],
            ["RST_RCVD", trimmedAt(record, 25, 3)],
            ["RST_SENT", trimmedAt(record, 29, 3)],
            ["BAND", trimmedAt(record, 33, 3)],
            ["FREQ", trimmedAt(record, 37, 6)],
            ["MODE", fullMode(trimmedAt(record, 44, 3))],
            ["TX_PWR", trimmedAt(record, 48, 4)],
            ["NAME", trimmedAt(record, 53, 20)],
            ["COMMENT", trimmedAt(record, 68, 30)],
            ["QSL_SENT", trimmedAt(record, 198, 1)],
            ["QSL_RCVD", trimmedAt(record, 200, 1)],
        ];
        fields.sourceCall = call;
        fields.timeRecognisable = isRecognisableTime(at(record, 8, 4));
        records.push(fields);
    }
    return { records, problems };
}
