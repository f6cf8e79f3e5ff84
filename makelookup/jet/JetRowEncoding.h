#pragma once

#include "JetBytes.h"
#include "JetColumnLayout.h"
#include "JetWriter.h"

namespace kestrane::jet {

// Encodes one row in the Jet 4 row format. The cells must already match
// the layout's columns in number and type.
//
// Row layout, offsets from the row's first byte:
//   0       2 bytes  number of columns in the row
//   2       the fixed-length columns, each at its fixed offset; a NULL
//           Long Integer still takes its 4 bytes (zeros)
//   ...     the variable-length values, in variable-index order; a NULL or
//           empty value takes no bytes
// and, only when the table has variable-length columns:
//   ...     2 bytes  end of the variable values (offset from row start)
//   ...     2 bytes per variable column: its start offset, LAST column first
//   ...     2 bytes  number of variable columns
// and always:
//   ...     null mask, (columns + 7) / 8 bytes: bit n (least significant bit
//           of the first byte first) is 1 when column n holds a value and
//           0 when it is NULL
// Readers find the offset table and the null mask from the row's end.
Bytes EncodeRow(const ColumnLayout& layout, const Row& row);

}  // namespace kestrane::jet
