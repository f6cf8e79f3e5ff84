#pragma once

#include <string>

namespace kestrane::cli {

// A "Ver 3.06" line (MMDDYY) of a contact that resolves, and one whose call
// does not, for the tests that run the batch command on logs of them.
inline const std::string kContact = "06/15/07,1432,W1AW,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,Texas,W\r\n";
inline const std::string kProblemContact =
    "06/15/07,1432,QZ9ZZ,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,Texas,W\r\n";

}  // namespace kestrane::cli
