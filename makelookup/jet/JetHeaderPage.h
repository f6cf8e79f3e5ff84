#pragma once

// Page 0, the database definition page. Layout (Jet 4):
//   0x00  1 byte    page type 0x00
//   0x01  3 bytes   01 00 00
//   0x04  16 bytes  format name "Standard Jet DB" and a NUL
//   0x14  4 bytes   format version: 1 = Jet 4
//   0x18  128 bytes masked with RC4 under the fixed key c7 da 39 6b; the
//                   offsets below are those of the unmasked bytes:
//     0x3C  2 bytes   code page of the database: 1252
//     0x3E  4 bytes   database key: 0 = pages are not encrypted (read
//                     unmasked, this would be garbage and every page
//                     would be decrypted with it)
//     0x42  40 bytes  password: none (zeros)
//     0x6E  2 bytes   collating sort order: 0x0409 "General"
//     0x72  8 bytes   creation date: zero
//   the rest of the page is zero.

#include "JetBytes.h"

namespace kestrane::jet {

Page RenderHeaderPage();

}  // namespace kestrane::jet
