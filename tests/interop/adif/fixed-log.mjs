// Reads a fixed-record Kestrane log (.DAT) on its own, without the
// converter's code, and says which ADIF fields each record must become.
// The buffer is taken as Latin-1 so that one character stands for one byte.

const HEADER_SIZE = 261;
const RECORD_SIZE = 256;

const trimControl = (text) => text.replace(/^[\x00-\x20]+|[\x00-\x20]+$/g, "");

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
    for (let offset = HEADER_SIZE; offset < text.length; offset += RECORD_SIZE) {
        const record = text.substr(offset, RECORD_SIZE);
        const yy = Number.parseInt(at(record, 1, 2), 10);
        const year = yy >= 40 ? 1900 + yy : 2000 + yy;
        const call = trimmedAt(record, 13, 11);
        const dxcc = dxccOf(call);
        if (dxcc === null) problems.push({ call });
        records.push([
            ["station_callsign", operator],
            ["qso_date", `${year}${at(record, 3, 4)}`],
            ["time_on", at(record, 8, 4)],
            ["call", call],
            ["DXCC", dxcc ?? ""],
            ["RST_RCVD", trimmedAt(record, 25, 3)],
            ["RST_SENT", trimmedAt(record, 29, 3)],
            ["BAND", trimmedAt(record, 33, 3)],
            ["FREQ", trimmedAt(record, 37, 6)],
            ["MODE", trimmedAt(record, 44, 3)],
            ["TX_PWR", trimmedAt(record, 48, 4)],
            ["NAME", trimmedAt(record, 53, 20)],
            ["COMMENT", trimmedAt(record, 68, 30)],
            ["QSL_SENT", trimmedAt(record, 198, 1)],
            ["QSL_RCVD", trimmedAt(record, 200, 1)],
        ]);
    }
    return { records, problems };
}
